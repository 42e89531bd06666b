// Shown texts by dotted key ("UI.Modal.RestartTitle") in the player's language.
//
// Each language is an XML table (assets/lang/<name>.xml); a key is the path of node names below the table's
// document element. Values pass through FormatBB, a small markup ("[b]bold[~b]", "[s2]big[~s]", "[n]" for a
// line break), and optionally through argument substitution:
//
//   Lexicon::GetDef("UI.Game.Lvl", 12)                    // object form: "{0}", "{0:D2}", "{{" and "}}"
//   Lexicon::GetDef("UI.Menu.UnlockedCount", {3, 40})     // integer form: exact "{0}" replaced, braces kept
//
// A missing key shows the key itself and is logged once.
#pragma once

#include <array>
#include <initializer_list>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "data/CompositeFormat.h"
#include "data/XMLZip.h"
#include "engine/Describe.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Sprite.h"

namespace game {

class Lexicon : public engine::Component {
    BRAZIER_COMPONENT(Lexicon)
public:
    // One installed table (scene data).
    struct Translation {
        std::string translationTitle;  // the language's own name, shown by the settings panel
        std::string textAsset;         // the table, relative to the assets folder ("lang/english.xml")
        engine::SpriteRef translationImage;
        // The table's identifier, stored in the settings: the file name without folder and extension.
        std::string AssetName() const;
        void Describe(engine::Describer& d);
    };

    static constexpr int BB_TEXT_S1 = 16;
    static constexpr int BB_TEXT_S2 = 24;
    static constexpr int BB_TEXT_S3 = 32;
    static constexpr int BB_TEXT_S4 = 40;
    static constexpr int BB_TEXT_S5 = 48;

    // The instance; null when there is none.
    static Lexicon* lexicon();

    XMLZip::Ptr currentTranslation;  // the loaded table's document element; null until one is loaded
    std::string settingsLanguage = "en";
    std::vector<Translation> translations;  // cycling order; entry 0 is the fallback
    std::map<std::string, std::string> languageCode;

    void Describe(engine::Describer& d) override;
    void Awake() override;
    void OnEnable() override;
    void Start() override;

    // Translated text with markup converted, or the key itself when missing.
    static std::string GetDef(std::string_view root);
    // Markup first, then composite formatting; a text that does not format is shown unformatted.
    static std::string GetDef(std::string_view root, std::span<const FormatArg> args);
    template <class... Args>
        requires(sizeof...(Args) > 0 && (std::is_constructible_v<FormatArg, const Args&> && ...))
    static std::string GetDef(std::string_view root, const Args&... args) {
        const std::array<FormatArg, sizeof...(Args)> list{FormatArg(args)...};
        return GetDef(root, std::span<const FormatArg>(list));
    }
    // Exact "{i}" replaced by args[i], then markup; other braces are left alone.
    static std::string GetDef(std::string_view root, std::span<const int> args);
    static std::string GetDef(std::string_view root, std::initializer_list<int> args) {
        return GetDef(root, std::span<const int>(args.begin(), args.size()));
    }

    static std::string FormatBB(std::string_view content);

    // The tables by asset name, and their neighbours in cycling order; null without an instance or tables.
    static const Translation* FindTranslation(std::string_view language);
    static const Translation* FindNextTranslation(std::string_view language);
    static const Translation* FindPrevTranslation(std::string_view language);

    // (Re)loads the table named by the "Language" setting.
    void Translate();

    // Picks the language from the system language; run before the first frame while not yet detected.
    void DetectLanguage();

    // Logs "[Lexicon:Error] " + what + key, once per distinct line until the next table loads.
    static void ReportOnce(std::string_view what, std::string_view key);

private:
    enum class Load { Loaded, Failed };
    void Initialise();
    Load LoadTable(const Translation& t);
    // The value behind `root`, or null (logged once) when there is none.
    static const std::string* Lookup(std::string_view root);

    bool duplicate_ = false;
    bool initialised_ = false;

    static inline engine::Ref<Lexicon> lexicon_;
    // Keys already reported, so that a text refreshed every frame logs once.
    static inline std::unordered_set<std::string> reported_;
};

// Shorthands for texts held in data.
namespace LexiconExtensions {
std::string ToDef(std::string_view lxCombo);
// GetDef(lxCombo), then composite formatting with `args`.
std::string ToDef(std::string_view lxCombo, std::span<const std::string> args);
}  // namespace LexiconExtensions

}  // namespace game
