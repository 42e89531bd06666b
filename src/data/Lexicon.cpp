#include "data/Lexicon.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "data/XMLConstructor.h"
#include "engine/Application.h"
#include "engine/Assets.h"
#include "engine/Log.h"
#include "game/flow/Profiler.h"

namespace game {

BRAZIER_REGISTER_COMPONENT(Lexicon)

namespace {

// Every name the platform can report as the system language.
constexpr const char* kSystemLanguages[] = {
    "Arabic",    "Belarusian", "Bulgarian", "Czech",      "Danish",     "Dutch",      "English",
    "Finnish",   "French",     "German",    "Greek",      "Hebrew",     "Hungarian",  "Indonesian",
    "Italian",   "Japanese",   "Korean",    "Norwegian",  "Polish",     "Portuguese", "Romanian",
    "Russian",   "Slovak",     "Spanish",   "Swedish",    "Thai",       "Turkish",    "Ukrainian",
    "Vietnamese", "ChineseSimplified", "ChineseTraditional", "Unknown",
};

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

constexpr std::string_view kNotExisted = "[Lexicon:Error] File of Translation not existed!";
constexpr std::string_view kExtraction = "[Lexicon:Error] Some XML extraction errors.";
constexpr std::string_view kEmpty = "[Lexicon:Error] Translation is empty!";

}  // namespace

// ---- Translation

std::string Lexicon::Translation::AssetName() const { return std::filesystem::path(textAsset).stem().string(); }

void Lexicon::Translation::Describe(engine::Describer& d) {
    d.Field("translationTitle", translationTitle);
    d.Field("textAsset", textAsset);
    std::string image = translationImage.name();
    d.Field("translationImage", image);
    if (d.reading()) translationImage.SetName(image);
}

// ---- the instance

Lexicon* Lexicon::lexicon() { return lexicon_.get(); }

void Lexicon::Describe(engine::Describer& d) { d.Field("translations", translations); }

void Lexicon::Awake() {
    if (lexicon_ && lexicon_.get() != this) {
        duplicate_ = true;
        engine::Destroy(gameObject());
        return;
    }
    lexicon_ = this;
    // Scenes are loaded additively over the loading scene, so a per-scene lexicon would find the old one still
    // there, remove itself, and lose the old one with its scene. One lexicon for the process instead.
    if (!transform()->parent()) engine::DontDestroyOnLoad(gameObject());
    // The tables are read through the XML store, which needs its instance.
    if (!XMLConstructor::constructor()) gameObject()->AddComponent<XMLConstructor>();
}

void Lexicon::OnEnable() {
    if (duplicate_) return;
    if (lexicon_ && lexicon_.get() != this) {
        duplicate_ = true;
        engine::Destroy(gameObject());
        return;
    }
    lexicon_ = this;
}

void Lexicon::Start() {
    if (!duplicate_) Initialise();
}

void Lexicon::Initialise() {
    if (initialised_) return;
    initialised_ = true;
    if (!Profiler::GetSettingValueAsBool("SettingsDetected", false)) DetectLanguage();
    Translate();
}

void Lexicon::DetectLanguage() {
    for (const char* name : kSystemLanguages) languageCode.emplace(name, Lower(name));
    const std::string system = engine::Application::SystemLanguage();
    std::string name = Lower(system);
    if (system.empty() || system == "Unknown") name = translations.empty() ? "" : translations[0].AssetName();
    Profiler::SetSettingStringValue("Language", name);
    Profiler::SetSettingBoolValue("SettingsDetected", true);
    Profiler::Save();
}

// ---- loading

void Lexicon::Translate() {
    initialised_ = true;
    // At most two rounds: an unknown name is replaced by table 0, which always exists by name.
    for (int round = 0; round < 2; ++round) {
        settingsLanguage = Profiler::GetSettingValue("Language");
        // A language stored as a number (a damaged or hand-edited save) reads as empty; it is an unknown
        // name, not the wish for no table, or every text would show its key.
        const bool wrongType = Profiler::HasSettingOfOtherType("Language");
        if (wrongType) engine::Log::Warning("[Lexicon] the stored language is not a text; it is replaced");
        if ((settingsLanguage.empty() && !wrongType) || settingsLanguage == "Default") return;
        const Translation* table = nullptr;
        for (const Translation& t : translations)
            if (!t.textAsset.empty() && t.AssetName() == settingsLanguage) {
                table = &t;
                break;
            }
        if (!table) {
            engine::Log::Error(kNotExisted);
            // Without a usable table 0 there is nothing to fall back to.
            if (translations.empty() || translations[0].textAsset.empty()) return;
            Profiler::SetSettingStringValue("Language", translations[0].AssetName());
            continue;
        }
        if (LoadTable(*table) == Load::Loaded) return;
        // A damaged table leaves the texts in use as they are; with none yet, the first table stands in, so
        // that the player never sees keys on every screen.
        if (currentTranslation) {
            engine::Log::Error("[Lexicon:Error] Keeping the table in use instead of " + table->textAsset);
        } else if (table != &translations[0]) {
            engine::Log::Error("[Lexicon:Error] Using the first table instead: " + translations[0].textAsset);
            LoadTable(translations[0]);
        }
        return;
    }
}

Lexicon::Load Lexicon::LoadTable(const Translation& t) {
    std::string text;
    if (!engine::Assets::ReadText(engine::Assets::Path(t.textAsset), text)) {
        engine::Log::Error(std::string(kExtraction) + " " + t.textAsset + ": the file cannot be read");
        engine::Log::Error(kEmpty);
        return Load::Failed;
    }
    XMLConstructor::DocResult built = XMLConstructor::ExtractText(text);
    if (built.failed()) {
        engine::Log::Error(std::string(kExtraction) + " " + t.textAsset + ": " + built.error);
        engine::Log::Error(kEmpty);
        return Load::Failed;
    }
    // A table is its entries; a root that is a lone leaf (a store file saved without children) holds none.
    if (!built.zip || built.zip->ChildCount() == 0) {
        engine::Log::Error(std::string(kEmpty) + " " + t.textAsset);
        return Load::Failed;
    }
    currentTranslation = std::move(built.zip);
    reported_.clear();
    return Load::Loaded;
}

// ---- look-ups

void Lexicon::ReportOnce(std::string_view what, std::string_view key) {
    std::string line = "[Lexicon:Error] ";
    line += what;
    line += key;
    if (reported_.insert(line).second) engine::Log::Error(line);
}

const std::string* Lexicon::Lookup(std::string_view root) {
    Lexicon* lx = lexicon();
    // Labels may ask before the lexicon's first frame; load the table then rather than show keys.
    if (lx && !lx->initialised_ && !lx->duplicate_) lx->Initialise();
    if (!lx || !lx->currentTranslation) {
        ReportOnce("Translation not found: ", root);
        return nullptr;
    }
    const XMLZip* node = lx->currentTranslation->SearchRoot(root);
    if (!node) {
        ReportOnce("Root not found: ", root);
        return nullptr;
    }
    static const std::string kNone;
    return node->value ? &*node->value : &kNone;
}

std::string Lexicon::GetDef(std::string_view root) {
    const std::string* value = Lookup(root);
    return value ? FormatBB(*value) : std::string(root);
}

std::string Lexicon::GetDef(std::string_view root, std::span<const FormatArg> args) {
    const std::string* value = Lookup(root);
    if (!value) return std::string(root);
    std::string text = FormatBB(*value);
    std::string out, error;
    if (!CompositeFormat(text, args, out, &error)) {
        ReportOnce("Format error: ", std::string(root) + " (" + error + ")");
        return text;
    }
    return out;
}

std::string Lexicon::GetDef(std::string_view root, std::span<const int> args) {
    const std::string* value = Lookup(root);
    if (!value) return std::string(root);
    std::string text = *value;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string placeholder = "{" + std::to_string(i) + "}";
        const std::string number = std::to_string(args[i]);
        for (std::size_t at = text.find(placeholder); at != std::string::npos;
             at = text.find(placeholder, at + number.size()))
            text.replace(at, placeholder.size(), number);
    }
    return FormatBB(text);
}

std::string Lexicon::FormatBB(std::string_view content) {
    // The nine replacements in one pass. Every token starts with '[' and ends with ']' and no result holds a
    // bracket, so tokens never overlap and this equals applying them one after another.
    static constexpr std::pair<std::string_view, std::string_view> kTokens[] = {
        {"[b]", "<b>"},
        {"[~b]", "</b>"},
        {"[s1]", "<size='16'>"},
        {"[s2]", "<size='24'>"},
        {"[s3]", "<size='32'>"},
        {"[s4]", "<size='40'>"},
        {"[s5]", "<size='48'>"},
        {"[~s]", "</size>"},
        {"[n]", "\n"},
    };
    static_assert(BB_TEXT_S1 == 16 && BB_TEXT_S2 == 24 && BB_TEXT_S3 == 32 && BB_TEXT_S4 == 40 && BB_TEXT_S5 == 48);
    std::size_t at = content.find('[');
    if (at == std::string_view::npos) return std::string(content);
    std::string out;
    out.reserve(content.size() + 16);
    std::size_t from = 0;
    while (at != std::string_view::npos) {
        std::string_view rest = content.substr(at);
        bool matched = false;
        for (const auto& [token, result] : kTokens)
            if (rest.starts_with(token)) {
                out.append(content.substr(from, at - from));
                out.append(result);
                from = at + token.size();
                matched = true;
                break;
            }
        at = content.find('[', matched ? from : at + 1);
    }
    out.append(content.substr(from));
    return out;
}

// ---- cycling

const Lexicon::Translation* Lexicon::FindTranslation(std::string_view language) {
    Lexicon* lx = lexicon();
    if (!lx) return nullptr;
    for (const Translation& t : lx->translations)
        if (!t.textAsset.empty() && t.AssetName() == language) return &t;
    return nullptr;
}

const Lexicon::Translation* Lexicon::FindNextTranslation(std::string_view language) {
    Lexicon* lx = lexicon();
    if (!lx || lx->translations.empty()) return nullptr;
    const auto& list = lx->translations;
    for (std::size_t k = 0; k < list.size(); ++k)
        if (list[k].AssetName() == language) return &list[(k + 1) % list.size()];
    return &list[list.size() >= 2 ? 1 : 0];
}

const Lexicon::Translation* Lexicon::FindPrevTranslation(std::string_view language) {
    Lexicon* lx = lexicon();
    if (!lx || lx->translations.empty()) return nullptr;
    const auto& list = lx->translations;
    for (std::size_t k = 0; k < list.size(); ++k)
        if (list[k].AssetName() == language) return &list[(k + list.size() - 1) % list.size()];
    return &list.back();
}

// ---- LexiconExtensions

namespace LexiconExtensions {

std::string ToDef(std::string_view lxCombo) { return Lexicon::GetDef(lxCombo); }

std::string ToDef(std::string_view lxCombo, std::span<const std::string> args) {
    std::string text = Lexicon::GetDef(lxCombo);
    std::vector<FormatArg> list(args.begin(), args.end());
    std::string out, error;
    if (!CompositeFormat(text, list, out, &error)) {
        Lexicon::ReportOnce("Format error: ", std::string(lxCombo) + " (" + error + ")");
        return text;
    }
    return out;
}

}  // namespace LexiconExtensions

}  // namespace game
