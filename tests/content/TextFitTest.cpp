// Every text of every screen fits. Each template and scene with a text in it is laid out in every language at
// 1280x720 and 1920x1080 with all of its panels shown (a template without a canvas of its own is put on one),
// and each text must stay inside its own rectangle (no line cut off, no word split, nothing past its edges)
// and inside the panel it is drawn on: the nearest object above it that carries an image (a plate, a button),
// short of the outer half of that plate's frame, else the screen.
//
// Texts that code fills in at run time are checked with the contents the code gives them (Samples() below),
// and panels that move in are checked where they come to rest (Poses()): a screen that writes a text of its
// own, or animates a panel, adds its entries there.
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "../engine/ui/UiTestUtil.h"
#include "EngineFixture.h"
#include "data/Lexicon.h"
#include "engine/Assets.h"
#include "engine/Display.h"
#include "engine/Enum.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Template.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Fonts.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UISystem.h"
#include "game/flow/Profiler.h"
#include "core/Enums.h"
#include "publisher/UIADLoading.h"
#include "game/progression/AchievementID.h"
#include "game/progression/UIAchievementsUnlockManager.h"
#include "game/progression/TemporaryBuffUI.h"
#include "ui/UICredits.h"
#include "ui/UIDialogs.h"
#include "ui/UIControlls.h"
#include "ui/UISplashTitle.h"

namespace {
namespace fs = std::filesystem;
using engine::GameObject;
using engine::Rect;
using game::Lexicon;

// BRAZIER_SOURCE_DIR is a string literal put in at build time, so the test reads the assets of the
// source tree whatever directory it is started from.
const std::string kAssets = BRAZIER_SOURCE_DIR "/assets";
// These strings are the values of the "Language" setting, and they also end the names of the
// screenshots. A language added here is checked on every source without further changes.
constexpr const char* kLanguages[] = {"english", "russian", "chinesesimplified"};
constexpr std::pair<int, int> kScreens[] = {{1280, 720}, {1920, 1080}};

// Where the screens come from: a template ("ui/Hud") or a scene ("scene Menu").
struct Source {
    // For a template, the path below assets/templates without its extension, the form
    // engine::Spawn takes. For a scene, the file's stem, the form LoadScene takes.
    std::string name;
    // Decides how Show() loads the source, and keeps poses off scenes.
    bool scene = false;
    // Used both as the sort key and as the start of a failure message. With the prefix in front,
    // all scenes sort before all templates.
    std::string Label() const { return scene ? "scene " + name : "template " + name; }
};

// A file that cannot be opened gives an empty string, so the searches in Sources() find nothing in
// it and leave it out.
std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Every template and scene with a text in it, in a stable order.
std::vector<Source> Sources() {
    std::vector<Source> out;
    const fs::path templates = kAssets + "/templates";
    for (auto& e : fs::recursive_directory_iterator(templates)) {
        if (e.path().extension() != ".json") continue;
        // A search of the raw JSON, not a parse. The quotes are part of the needle, so "TextArea"
        // alone does not match. A file that merely has an object named "Text" passes too, which
        // costs an extra layout and no false failure.
        if (ReadFile(e.path()).find("\"Text\"") == std::string::npos) continue;
        // generic_string() gives forward slashes on each platform. The name must read "ui/Hud" on
        // Windows as well, since Samples() and Poses() compare it as plain text.
        std::string name = fs::relative(e.path(), templates).replace_extension().generic_string();
        out.push_back({name, false});
    }
    // Scenes are looked for in this one folder, not below it, because their name is just the stem
    // and a subfolder would be lost from it.
    for (auto& e : fs::directory_iterator(kAssets + "/scenes")) {
        if (e.path().extension() != ".json") continue;
        // Scenes are picked by their canvas, not by a text: Show() finds a scene's roots through
        // its canvases, and a scene without one would come back empty and fail the test as not
        // loading.
        if (ReadFile(e.path()).find("\"Canvas\"") == std::string::npos) continue;
        out.push_back({e.path().stem().string(), true});
    }
    // The file system may list a directory in any order; sorting keeps the failures of two runs
    // comparable.
    std::sort(out.begin(), out.end(), [](const Source& a, const Source& b) { return a.Label() < b.Label(); });
    return out;
}

// Texts that code writes, by the source and the text's object path below the screen's root: every content
// that text may show, in the current language.
struct Sample {
    // Compared with Source::name exactly.
    const char* source;
    // The path as PathOf() builds it, without the root's name. For a template that Show() puts on
    // a canvas of its own, that canvas is the root, so the path begins with the template's own top
    // object. A path that matches no object adds no contents and reports nothing, so renaming an
    // object means changing it here too.
    const char* path;
    // Called once the screen is up in the language under test, so lookups give that language.
    // `root` lets a sample read what it needs from the screen's own components.
    std::function<std::vector<std::string>(GameObject* root)> texts;
};

// Looks the keys up at the time of the call. Call it inside a sample's function: a result kept
// from outside would stay in the language of that moment.
std::vector<std::string> Keys(std::initializer_list<const char*> keys) {
    std::vector<std::string> out;
    for (const char* k : keys) out.push_back(Lexicon::GetDef(k));
    return out;
}

// The hints the loading overlays pick from.
std::vector<std::string> LoadingHints() {
    std::vector<std::string> out;
    // The keys run from Tutorial.Loading.Help0 to Tutorial.Loading.Help9. A hint added under a
    // higher number needs this bound raised.
    for (int i = 0; i < 10; ++i) out.push_back(Lexicon::GetDef("Tutorial.Loading.Help" + std::to_string(i)));
    return out;
}

// Every achievement's title or description (with a six-figure target: the widest there is).
std::vector<std::string> AchievementTexts(const std::string& part) {
    // `part` carries its leading dot, as in ".Title", and is appended to the key unchanged.
    std::vector<std::string> out;
    // Walks the enum itself, so a new achievement is covered as soon as it has an entry there.
    for (auto& e : engine::EnumTraits<game::AchievementID>::entries) {
        const std::string key = "Achievement." + engine::EnumName(e.value) + part;
        // Descriptions get a number to fill in, here 100000; titles are looked up without one.
        out.push_back(part == ".Desc" ? Lexicon::GetDef(key, {100000}) : Lexicon::GetDef(key));
    }
    return out;
}

const std::vector<Sample>& Samples() {
    // Built once, on the first call, and shared by all languages. That works because the table
    // holds functions and not finished strings; a string looked up while the table is built would
    // be frozen in the first language.
    static const std::vector<Sample> samples = {
        {"ui/GameOverPanel", "Panel/ReplayPrice",
         [](GameObject*) { return std::vector<std::string>{Lexicon::GetDef("UI.Game.GameOverReplayPrice", 99999)}; }},
        {"ui/GameOverPanel", "Panel/Notice",
         [](GameObject*) { return Keys({"UI.Game.GameOverWaiting", "UI.Game.GameOverNoVideo"}); }},
        {"ui/Hud", "Canvas/Level/Number",
         [](GameObject*) { return std::vector<std::string>{Lexicon::GetDef("UI.Game.Lvl", 999)}; }},
        {"ui/Hud", "Canvas/Level/Clock/Time/Value", [](GameObject*) { return std::vector<std::string>{"99:59:59"}; }},
        {"ui/Hud", "Canvas/Wallet/Gold/Value", [](GameObject*) { return std::vector<std::string>{"9999999"}; }},
        {"ui/Hud", "Canvas/Wallet/Crystals/Value", [](GameObject*) { return std::vector<std::string>{"99999"}; }},
        {"ui/Hud", "Canvas/Splash/Panel/Field/Title",
         [](GameObject* root) {
             // The lists are read from the splash on the screen, so places and adjectives added to
             // it are covered here by themselves. Each place is paired with each adjective: a list
             // with 3 places and 4 adjectives adds 12 titles, each laid out on its own.
             std::vector<std::string> out;
             for (auto* splash : root->GetComponentsInChildren<game::UISplashTitle>(true))
                 for (auto& list : splash->titleLists)
                     for (int p = 0; p < list.placesCount; ++p)
                         for (int a = 0; a < list.adjectivesCount; ++a)
                             out.push_back(game::UISplashTitle::ComposeTitle(list.endlessWorld, p, a));
             return out;
         }},
        {"ui/Hud", "Canvas/Splash/Panel/Field/Difficulty",
         [](GameObject*) {
             // One line for each entry of the enum, composed by the splash's own function so that
             // the check sees the same wording as the game.
             std::vector<std::string> out;
             for (auto& e : engine::EnumTraits<game::GeneratorDifficulty>::entries)
                 out.push_back(game::UISplashTitle::DifficultyLine(e.value));
             return out;
         }},
        {"ui/Leaderboard", "Panel/List/Row0/Name",
         [](GameObject*) {
             // The mark is translated, but the names are not: a Latin, a Cyrillic and a Chinese
             // name are tried in each language, as a row's name need not be in the script of the
             // interface.
             const std::string you = "(" + Lexicon::GetDef("UI.Services.You") + ")";
             return std::vector<std::string>{"9999. Ashen Warden of the Deep" + you, "9999. Пепельный Страж Глубин" + you,
                                             "9999. 林小雨林小雨林小雨林小雨林小雨" + you};
         }},
        {"ui/Leaderboard", "Panel/List/Row0/Level", [](GameObject*) { return std::vector<std::string>{"99999999"}; }},
        {"ui/Leaderboard", "Panel/Paging/PageNumber", [](GameObject*) { return std::vector<std::string>{"999/999"}; }},
        {"ui/Controls", "Pad/Tip/Text",
         [](GameObject* root) {
             // The tip keys come from the buttons themselves, so a button added to the pad brings
             // its tip into the check.
             std::vector<std::string> out;
             for (auto* button : root->GetComponentsInChildren<game::RepeatPressEventTrigger>(true))
                 out.push_back(Lexicon::GetDef(button->strtips));
             return out;
         }},
        {"ui/LevelEnd", "MainPanel/Statistics/LevelVictory",
         [](GameObject*) { return std::vector<std::string>{Lexicon::GetDef("UI.Game.LevelEnded", 999)}; }},
        {"ui/LevelEnd", "MainPanel/Statistics/Time/Value", [](GameObject*) { return std::vector<std::string>{"99:59:59"}; }},
        {"ui/LevelEnd", "MainPanel/Statistics/Levels/Value", [](GameObject*) { return std::vector<std::string>{"9999"}; }},
        {"ui/LevelEnd", "MainPanel/Statistics/Enemies/Value", [](GameObject*) { return std::vector<std::string>{"9999"}; }},
        {"ui/LevelEnd", "MainPanel/Statistics/Items/Value", [](GameObject*) { return std::vector<std::string>{"9999"}; }},
        {"ui/LevelEnd", "MainPanel/Statistics/Gold/Value", [](GameObject*) { return std::vector<std::string>{"999999"}; }},
        {"ui/Tutorial", "MainPanel/Card/Title",
         [](GameObject*) {
             return Keys({"Tutorial.Move.Title", "Tutorial.Brazier.Title", "Tutorial.Lever.Title", "Tutorial.Plate.Title",
                          "Tutorial.Secret.Title"});
         }},
        {"ui/Tutorial", "MainPanel/Card/Text",
         [](GameObject*) {
             return Keys({"Tutorial.Move.Text", "Tutorial.Brazier.Text", "Tutorial.Lever.Text", "Tutorial.Plate.Text",
                          "Tutorial.Secret.Text"});
         }},
        {"publisher/Publisher", "Health/Card/Notice",
         [](GameObject*) { return Keys({"Publisher.Host.HealthNotice", "Publisher.Health.BuiltIn"}); }},
        {"publisher/Publisher", "Document/Panel/Title",
         [](GameObject*) { return Keys({"Publisher.Consent.TermsTitle", "Publisher.Consent.PrivacyTitle"}); }},
        {"publisher/Publisher", "Document/Panel/View/Viewport/Content/TermsText",
         [](GameObject*) { return Keys({"Publisher.Host.TermsOfUse"}); }},
        {"publisher/Publisher", "Document/Panel/View/Viewport/Content/PrivacyText",
         [](GameObject*) { return Keys({"Publisher.Host.PrivacyPolicy"}); }},
        {"publisher/Publisher", "AdLoading/Title",
         [](GameObject*) {
             return std::vector<std::string>{game::WithRunningDots(Lexicon::GetDef("UI.Services.ADTitle01"), 2.5f),
                                             game::WithRunningDots(Lexicon::GetDef("UI.Services.ADTitle02"), 2.5f)};
         }},
        {"publisher/Publisher", "AuthProcess/Title",
         [](GameObject*) {
             return std::vector<std::string>{game::WithRunningDots(Lexicon::GetDef("UI.Services.Auth00"), 2.5f),
                                             game::WithRunningDots(Lexicon::GetDef("UI.Services.Auth01"), 2.5f)};
         }},
        {"publisher/Publisher", "AdLoading/Desc", [](GameObject*) { return LoadingHints(); }},
        {"publisher/Publisher", "AuthProcess/Desc", [](GameObject*) { return LoadingHints(); }},
        {"publisher/Publisher", "GeneralPopUp/Begin/Yes/Text", [](GameObject*) { return Keys({"UI.Modal.Yes"}); }},
        {"publisher/Publisher", "GeneralPopUp/Begin/NO/Text", [](GameObject*) { return Keys({"UI.Modal.No"}); }},
        // Progression: the longest of what the code writes.
        {"menu/AchievementsWindow", "Panel/List/Row0/Title", [](GameObject*) { return AchievementTexts(".Title"); }},
        {"menu/AchievementsWindow", "Panel/List/Row0/Desc", [](GameObject*) { return AchievementTexts(".Desc"); }},
        {"menu/AchievementsWindow", "Panel/Counter",
         [](GameObject*) { return std::vector<std::string>{Lexicon::GetDef("UI.Menu.UnlockedCount", 40, 40)}; }},
        {"menu/AchievementsWindow", "Panel/Pages", [](GameObject*) { return std::vector<std::string>{"10/10"}; }},
        {"menu/AchievementsWindow", "Panel/List/Row0/Bar/Empty",
         [](GameObject*) { return std::vector<std::string>{"100000/100000"}; }},
        {"ui/AchievementNotice", "MainPanel/Title", [](GameObject*) { return AchievementTexts(".Title"); }},
        {"ui/BuffChooser", "Panel/Box/Card0/Name",
         [](GameObject*) {
             // The key is built from the enum entry's name, so an entry added to the enum is
             // checked under "TemporaryBuff." and that name.
             std::vector<std::string> out;
             for (auto& e : engine::EnumTraits<game::TemporaryBuffType>::entries)
                 out.push_back(Lexicon::GetDef("TemporaryBuff." + engine::EnumName(e.value)));
             return out;
         }},
        {"menu/AdventureWindow", "Panel/Run/Level",
         [](GameObject*) { return std::vector<std::string>{Lexicon::GetDef("UI.Menu.Level", 999)}; }},
        {"menu/AdventureWindow", "Panel/Run/World",
         [](GameObject*) {
             // Two lookups, the inner first: the world's translated name is then passed to the
             // line that holds it.
             return std::vector<std::string>{Lexicon::GetDef("UI.Menu.World", Lexicon::GetDef("Enum.EndlessWorld.DungeonWorld"))};
         }},
        {"menu/AdventureWindow", "Panel/Run/GoldRow/Gold", [](GameObject*) { return std::vector<std::string>{"9999999"}; }},
        {"menu/AdventureWindow", "TournamentPanel/Box/Subscribe/Caption",
         [](GameObject*) { return Keys({"UI.Menu.Subscribe", "UI.Menu.Unsubscribe"}); }},
        {"menu/SettingsPanel", "Panel/LanguageRow/Name",
         [](GameObject*) { return std::vector<std::string>{"English", "Русский", "简体中文"}; }},
        {"ui/SpellsWindow", "MainPanel/Panel/Blank1/NotEnoughGold/Price",
         [](GameObject*) { return std::vector<std::string>{"4000", "- - -"}; }},
        {"ui/Treasury", "CoinsInfo/Gold", [](GameObject*) { return std::vector<std::string>{"9999999"}; }},
        {"ui/Treasury", "ShopInfo/Panel/Crystals/Count", [](GameObject*) { return std::vector<std::string>{"99999999"}; }},
        {"menu/PlayerData", "Count", [](GameObject*) { return std::vector<std::string>{"99999999"}; }},
        {"menu/ShopWindow", "Panel/Offers/Offer0/Counter", [](GameObject*) { return std::vector<std::string>{"5/5"}; }},
        {"menu/ShopWindow", "Panel/Items/AdBlock/Buy/Price", [](GameObject*) { return std::vector<std::string>{"99999"}; }},
        {"menu/MenuExtras", "Credits/Role",
         [](GameObject*) {
             // The roles are put through the credits' own ToUpper, as capitals usually take more
             // width than the small letters stored in the lexicon.
             std::vector<std::string> out;
             for (const char* a : {"Programming", "Art", "Music", "Design", "Testing", "SpecialThanks"})
                 out.push_back(game::UICredits::ToUpper(Lexicon::GetDef(std::string("Credits.Actor.") + a)));
             return out;
         }},
        {"menu/MenuExtras", "Version",
         [](GameObject*) { return std::vector<std::string>{Lexicon::GetDef("UI.Settings.Version", "10.10.10")}; }},
        {"ui/LevelDeath", "MainPanel/Statistics/Time/Value", [](GameObject*) { return std::vector<std::string>{"99:59:59"}; }},
        {"ui/LevelDeath", "MainPanel/Statistics/Gold/Value", [](GameObject*) { return std::vector<std::string>{"999999"}; }},
        {"ui/LevelDeath", "MainPanel/ReviveSelector/GoldDesc",
         [](GameObject*) {
             return std::vector<std::string>{Lexicon::GetDef("UI.Game.ReviveGoldDesc", 99999),
                                             Lexicon::GetDef("UI.Screens.ReviveNoGold")};
         }},
    };
    return samples;
}

// Screens whose panels move in: each put where the player reads it.
struct Pose {
    // Matched against the name of a template; Show() applies no pose to a scene.
    const char* source;
    // Runs after ShowAll() and before the first layout, so it may move or resize rectangles but
    // should not count on laid-out positions.
    std::function<void(GameObject* root)> apply;
};

const std::vector<Pose>& Poses() {
    // Built once. Each pose looks its components up from the root it is given, so nothing from an
    // earlier screen is kept between calls.
    static const std::vector<Pose> poses = {
        {"ui/AchievementNotice",
         [](GameObject* root) {
             // The unlock notice slid down to where it is read.
             for (auto* n : root->GetComponentsInChildren<game::UIAchievementsUnlockManager>(true))
                 if (engine::UIRect* panel = n->mainPanel.get()) panel->anchoredPosition.y = game::UIAchievementsUnlockManager::kShownY;
         }},
        {"ui/Dialogs",
         [](GameObject* root) {
             // The "tap to continue" bar slid up, as a conversation shows it.
             for (auto* dialogs : root->GetComponentsInChildren<game::UIDialogs>(true))
                 if (engine::UIRect* bar = dialogs->tapToSkip.get()) bar->anchoredPosition.y = 90;
         }},
        {"ui/Hud",
         [](GameObject* root) {
             // The level's title banner, dropped in and opened to its full height.
             for (auto* splash : root->GetComponentsInChildren<game::UISplashTitle>(true))
                 if (engine::UIRect* field = splash->titleField.get()) {
                     // The resting height is written here as a number, while the full size below
                     // comes from the splash's own constant. A change to where the banner rests
                     // has to be repeated here.
                     field->anchoredPosition.y = 0;
                     field->sizeDelta.y = game::UISplashTitle::kFieldFull;
                 }
         }},
    };
    return poses;
}

// Names from just below `root` down to `go`, joined by slashes. For the text Number it goes
// "Number", "Level/Number", "Canvas/Level/Number", and stops on reaching the root. If `root` is
// not above `go`, the path runs up to the topmost object.
std::string PathOf(GameObject* go, GameObject* root) {
    std::string path = go->name;
    for (engine::Transform* t = go->transform()->parent(); t && t->gameObject() != root; t = t->parent())
        path = t->gameObject()->name + "/" + path;
    return path;
}

// Switches on each object in the tree, not just the top one, because a child that is switched off
// itself would stay hidden under a parent that is on.
void ShowAll(GameObject* go) {
    go->SetActive(true);
    for (engine::Transform* t : go->transform()->children()) ShowAll(t->gameObject());
}

// The rectangle a text is drawn on: the nearest object above it with an image that its rectangle overlaps (a
// label placed beside its toggle's box is not on the box), else the screen. A sliced plate or button keeps the
// outer half of its frame (the 9-slice border) clear: the words never cover its outline and bevel.
Rect PanelOf(GameObject* go, int width, int height, std::string& name) {
    // The text's whole rectangle, not its ink, decides which image counts as lying behind it.
    const Rect own = engine::UIRect::Of(go)->screenRect();
    // Starts at the parent, so an image on the text's own object is not taken for its panel.
    for (engine::Transform* t = go->transform()->parent(); t; t = t->parent()) {
        auto* image = t->gameObject()->GetComponent<engine::Image>();
        // A switched-off image draws nothing, so the climb goes on past it to the next object up.
        if (!image || !image->enabled()) continue;
        Rect r = engine::UIRect::Of(t->gameObject())->screenRect();
        if (!r.Overlaps(own)) continue;
        name = t->gameObject()->name;
        // An image without a sprite name is not looked up; it has no frame to keep clear.
        const engine::Sprite* sp = image->sprite.name().empty() ? nullptr : engine::Sprites::Find(image->sprite.name());
        // Without a sliced sprite that was really found there is no border to read, and the whole
        // rectangle is open to the text.
        if (image->imageType != engine::ImageType::Sliced || !sp || sp->placeholder) return r;
        // The entries come from the latest UISystem::Layout(), so that must have run for the
        // screen size being checked. The image's entry holds the scales its border is drawn with.
        for (const auto& e : engine::UISystem::Get().entries()) {
            if (e.graphic != image) continue;
            // Turns a border length in sprite pixels into half its length on screen. With 100
            // reference pixels per unit, a sprite of 100 per unit, a canvas scale of 1.5 and a
            // multiplier of 1, k is 0.75, so a 20 pixel border keeps 15 screen pixels clear. A
            // sprite with no positive pixelsPerUnit counts as 16, which avoids a division by zero.
            const float k = e.referencePixelsPerUnit / (sp->pixelsPerUnit > 0 ? sp->pixelsPerUnit : 16) * e.canvasScale *
                            std::max(0.01f, image->pixelsPerUnitMultiplier) * 0.5f;
            // The border's x, y, z and w are left, bottom, right and top. Each is capped at half
            // the rectangle, so on a very small plate the two sides meet in the middle and the
            // size returned below does not turn negative.
            const float left = std::min(sp->border.x * k * e.elementScale.x, r.width / 2);
            const float bottom = std::min(sp->border.y * k * e.elementScale.y, r.height / 2);
            const float right = std::min(sp->border.z * k * e.elementScale.x, r.width / 2);
            const float top = std::min(sp->border.w * k * e.elementScale.y, r.height / 2);
            return {r.x + left, r.y + bottom, r.width - left - right, r.height - bottom - top};
        }
        // The image has no entry in this layout, so its scale is unknown and the plain rectangle
        // is used.
        return r;
    }
    // Reached when no object above carries an enabled image that overlaps the text. The name goes
    // into the failure message in place of a panel's.
    name = "the screen";
    return {0, 0, static_cast<float>(width), static_cast<float>(height)};
}

// Rounds to whole pixels for the message; the comparisons use the exact values.
std::string Px(float w, float h) {
    std::ostringstream s;
    s << static_cast<int>(std::lround(w)) << "x" << static_cast<int>(std::lround(h)) << " px";
    return s.str();
}

// What is wrong with one laid-out text; empty when it fits.
std::string Misfit(const engine::UISystem::Entry& e, engine::Text* text, int width, int height) {
    // Describes the content from the last SetText() and Layout(), so `e` must be this text's entry
    // from that same layout.
    const engine::TextLayoutResult& layout = text->CurrentLayout();
    // The entry's rectangle is in screen pixels, while the text is laid out before its scale is
    // applied. Dividing brings both to the same units: 300 pixels at a scale of 1.5 leave 200 for
    // the text.
    const float boxW = e.screen.width / e.elementScale.x, boxH = e.screen.height / e.elementScale.y;
    // Room for rounding, so a text that fills its rectangle exactly is not reported. It counts
    // layout units in the rectangle tests and screen pixels in the panel test.
    const float slack = 1;
    std::ostringstream why;
    // Reported even when all the pieces fit, since a word broken in two is a fault in itself.
    if (layout.brokeWords) why << "a word is split across lines; ";
    // Height is looked at only if all lines show; lines already dropped for lack of room would
    // otherwise be reported twice.
    if (text->visibleLineCount() < layout.lineCount())
        why << "only " << text->visibleLineCount() << " of its " << layout.lineCount() << " lines show; ";
    else if (layout.height > boxH + slack)
        why << "its " << layout.lineCount() << " lines are taller than the rectangle; ";
    // Independent of the tests above, so one text can be named for both its lines and its width.
    if (layout.width > boxW + slack) why << "it is wider than the rectangle; ";
    // A text that overflows its own rectangle is reported for that alone. The panel test below is
    // for texts that fit their rectangle but whose rectangle sits badly.
    if (!why.str().empty()) {
        why << "needs " << Px(layout.width, layout.height) << " at size " << text->resolvedFontSize() << ", has "
            << Px(boxW, boxH);
        return why.str();
    }
    // Where its glyphs are drawn, on screen (y up), against the panel behind it. A line's box holds the font's
    // leading; its ink is what a player sees.
    float left = 1e9f, right = -1e9f, inkTop = 1e9f, inkBottom = -1e9f;
    // Runs are placed from the top left of the text with y growing downwards, so the smaller y is
    // the higher edge here.
    for (const auto& run : layout.runs) {
        left = std::min(left, run.x);
        right = std::max(right, run.x + run.width);
        // The run's own face and pixel size, since the metrics must be those of the glyphs as
        // drawn. If the font is not available, the run still counts towards the width but adds no
        // ink height.
        TTF_Font* font = engine::Fonts::Get(run.face, run.pixelSize);
        if (!font) continue;
        const int ascent = TTF_FontAscent(font);
        for (char32_t c : engine::DecodeUtf8(run.text)) {
            int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
            // A space has no ink, and a nonzero result means the font has no metrics for the
            // character. Either would otherwise add a false edge from the zeros set above.
            if (c == ' ' || TTF_GlyphMetrics32(font, static_cast<Uint32>(c), &minx, &maxx, &miny, &maxy, &advance) != 0)
                continue;
            // Glyph metrics are measured upwards from the baseline, which lies `ascent` below the
            // top of the run. With an ascent of 30, a letter reaching 15 above and 7 below the
            // baseline (maxy 15, miny -7) has ink from 15 to 37 below the run's top.
            inkTop = std::min(inkTop, run.y + static_cast<float>(ascent - maxy));
            inkBottom = std::max(inkBottom, run.y + static_cast<float>(ascent - miny));
        }
    }
    // No visible glyph means nothing to place. The starting values of plus and minus 1e9 must not
    // get into the rectangle below.
    if (layout.runs.empty() || inkTop > inkBottom) return {};
    // How far alignment moves the text down inside its rectangle. With a box of 60, a text of 40
    // and a factor of 0.5 that is 10. The clamp to zero matters for a text that is taller by no
    // more than the slack: it starts at the top edge, not above it.
    const float offsetDown = std::max(0.0f, (boxH - layout.height) * engine::AnchorDown(text->alignment));
    // Flips from the layout's y, which grows down from the top, to the screen's, which grows up.
    // With the top at 500, an offset of 10, ink down to 40 and a scale of 1.5, the lower edge is
    // 500 - 50 * 1.5 = 425.
    const Rect ink{e.screen.x + left * e.elementScale.x, e.screen.yMax() - (offsetDown + inkBottom) * e.elementScale.y,
                   (right - left) * e.elementScale.x, (inkBottom - inkTop) * e.elementScale.y};
    // Placed after the rectangle tests on purpose: a clipped text must still fit its own rectangle
    // and is excused from the panel test alone.
    if (e.clipped) return {};  // a scrolled list: its mask bounds it
    std::string panelName;
    const Rect panel = PanelOf(text->gameObject(), width, height, panelName);
    // One side past the panel by more than the slack is enough. For a sliced plate the edges are
    // already drawn in by PanelOf().
    if (ink.x < panel.x - slack || ink.xMax() > panel.xMax() + slack || ink.y < panel.y - slack ||
        ink.yMax() > panel.yMax() + slack) {
        why << "it leaves its panel '" << panelName << "': drawn at (" << static_cast<int>(ink.x) << ", "
            << static_cast<int>(ink.y) << ") " << Px(ink.width, ink.height) << ", the panel at ("
            << static_cast<int>(panel.x) << ", " << static_cast<int>(panel.y) << ") " << Px(panel.width, panel.height);
    }
    return why.str();
}

using Contents = std::map<engine::Text*, std::vector<std::string>>;

// Lays the screen out at that size with each text showing each of its contents in turn; one line per text that
// does not fit, naming its object path, the screen size and the text.
std::vector<std::string> CheckTexts(const Contents& contents, int width, int height, int* checked = nullptr) {
    // `contents` is keyed by pointer, so the order of the problems follows memory addresses and
    // not the order on screen.
    std::vector<std::string> problems;
    for (auto& [text, list] : contents)
        for (const std::string& content : list) {
            // An empty text draws nothing; fields that are filled at run time are often authored
            // empty.
            if (content.empty()) continue;
            // The text keeps this content afterwards. When the call returns, each text shows the
            // last content tried on it, and that is what a screenshot shows.
            text->SetText(content);
            // Laid out again for each content, as the entries still describe the previous one.
            engine::UISystem::Get().Layout(width, height);
            for (const auto& e : engine::UISystem::Get().entries()) {
                // A text that has no entry in the layout is neither checked nor counted.
                if (e.graphic != text) continue;
                // Counts each content of each text at each size, so the caller can tell a clean
                // run from one that looked at nothing.
                if (checked) ++*checked;
                const std::string why = Misfit(e, text, width, height);
                if (why.empty()) continue;
                // The message starts at the topmost object, which for a template without a canvas
                // is the canvas added by Show().
                GameObject* root = text->gameObject();
                while (root->transform()->parent()) root = root->transform()->parent()->gameObject();
                std::ostringstream line;
                line << root->name << "/" << PathOf(text->gameObject(), root) << ", " << width << "x" << height
                     << ": \"" << content << "\": " << why;
                problems.push_back(line.str());
            }
        }
    return problems;
}

// Points the engine at the real assets for the length of a test and undoes it afterwards. Show()
// may be called many times within one test, and each call starts over from a reset engine.
class TextFitTest : public testutil::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Assets::SetRoot(kAssets);
        // Cleared right after the root changes, so that a template cached under another root is
        // not handed out. TearDown() does the same when it gives the root back.
        engine::Templates::ClearCache();
        engine::UISystem::Get().ResetPointers();
    }
    void TearDown() override {
        EngineTest::TearDown();
        engine::Assets::SetRoot("");
        engine::Templates::ClearCache();
        // Show() leaves the setting on the last language it was given; tests that run later expect
        // to start in English.
        game::Profiler::SetSettingStringValue("Language", "english");
    }

    // Puts the source on screen in `language` with every panel shown; its roots.
    static std::vector<GameObject*> Show(const Source& source, const char* language) {
        // Clears away the previous screen, so pointers from an earlier Show() must not be used
        // after this call.
        engine::Engine::Get().Reset();
        // Set before the lexicon and the screen are spawned, so that texts translated as they come
        // up are already in this language.
        game::Profiler::SetSettingStringValue("Language", language);
        game::Profiler::SetSettingBoolValue("SettingsDetected", true);
        engine::Spawn("system/Lexicon");
        std::vector<GameObject*> roots;
        if (source.scene) {
            auto op = engine::SceneManager::Get().LoadScene(source.name);
            // The load is carried out by this update, so op->failed has its answer only after it.
            engine::SceneManager::Get().Update();
            // An empty list is how a failed load reaches the test, which turns it into a failure
            // with the source's name.
            if (op->failed) return roots;
            for (auto* canvas : engine::FindObjectsOfType<engine::Canvas>(true)) {
                GameObject* top = canvas->gameObject();
                while (top->transform()->parent()) top = top->transform()->parent()->gameObject();
                // Several canvases can share one topmost object. Listed twice, it would have its
                // texts collected and checked twice.
                if (std::find(roots.begin(), roots.end(), top) == roots.end()) roots.push_back(top);
            }
        } else if (GameObject* root = engine::Spawn(source.name)) {
            // A template that is only a part of a screen has no canvas to be laid out on. It gets
            // one, and the canvas becomes the root, so sample paths and messages start from there.
            if (root->GetComponentsInChildren<engine::Canvas>(true).empty()) {
                GameObject* canvas = uitest::MakeCanvas("Canvas");
                root->transform()->SetParent(canvas->transform());
                root = canvas;
            }
            roots.push_back(root);
        }
        for (GameObject* r : roots) {
            // Shown first and posed second, so a pose has the last word if switching an object on
            // moves its panel.
            ShowAll(r);
            for (const Pose& p : Poses())
                if (!source.scene && source.name == p.source) p.apply(r);
        }
        return roots;
    }
};

// Each screen as the check laid it out, every panel shown, at 1280x720: BRAZIER_TEXTFIT_SHOTS names a folder
// to look at them in.
void Shoot(const std::string& dir, const Source& source, const char* language) {
    // The shots are an aid for the eye: if no display can be opened, the picture is skipped and
    // the test's result is unchanged.
    if (!engine::Display::Open(true, 1280, 720, "textfit")) return;
    // Needed again because the last check left the layout at 1920x1080.
    engine::UISystem::Get().Layout(1280, 720);
    engine::UISystem::Get().DrawAll(engine::Display::Renderer(), 720);
    std::string name = source.name;
    // A slash would be read as a folder, so "ui/Hud" in English is saved as ui-Hud-english.png.
    std::replace(name.begin(), name.end(), '/', '-');
    engine::Display::SaveScreenshot(dir + "/" + name + "-" + language + ".png");
    engine::Display::Close();
}

TEST_F(TextFitTest, EveryTextOfEveryScreenFitsInEveryLanguage) {
    testutil::LogCapture quiet;
    const auto sources = Sources();
    // Without this, a wrong assets path would leave the loops with nothing to do.
    ASSERT_FALSE(sources.empty());
    int checked = 0;
    for (const Source& source : sources)
        for (const char* language : kLanguages) {
            const auto roots = Show(source, language);
            // A screen that does not load ends the whole test here, while a misfit below is added
            // as a failure and the loop goes on, so one run lists all the misfits it meets.
            ASSERT_FALSE(roots.empty()) << source.Label() << " does not load";
            // Each text with each of its contents: the authored or translated one, then the samples.
            Contents contents;
            for (GameObject* root : roots)
                for (auto* text : root->GetComponentsInChildren<engine::Text>(false)) {
                    auto& list = contents[text];
                    // Read before CheckTexts() writes to the text; afterwards the authored content
                    // would be gone.
                    list.push_back(text->text);
                    // More than one sample may match a text, and their contents add up. A content
                    // that appears twice is just laid out twice.
                    for (const Sample& s : Samples())
                        if (source.name == s.source && PathOf(text->gameObject(), root) == s.path)
                            for (auto& t : s.texts(root)) list.push_back(t);
                }
            for (auto [width, height] : kScreens)
                for (const std::string& problem : CheckTexts(contents, width, height, &checked))
                    ADD_FAILURE() << source.Label() << ", " << language << ": " << problem;
            // Taken after the checks, so the picture shows the last content tried on each text,
            // samples included.
            if (const char* dir = std::getenv("BRAZIER_TEXTFIT_SHOTS")) Shoot(dir, source, language);
        }
    // Guards against a run in which no text ever had a layout entry, which would otherwise pass
    // with no problems found.
    EXPECT_GT(checked, 0);
}

// The check itself: on a plate built here, a text that fits passes, and a text cut off, one too wide and one
// that sticks out of its plate are each named with their path, the screen size and the words.
TEST_F(TextFitTest, TheCheckNamesEachTextThatDoesNotFit) {
    GameObject* canvas = uitest::MakeCanvas("Screen");
    GameObject* plate = uitest::MakeRect(canvas, "Plate", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 300});
    // Gives PanelOf() an image to stop at. It has no sprite set here, so no frame is taken off and
    // the whole 600x300 counts as the panel.
    plate->AddComponent<engine::Image>();
    auto label = [&](const char* name, engine::Vector2 at, engine::Vector2 size, const char* words) {
        auto* text = uitest::MakeRect(plate, name, {0.5f, 0.5f}, {0.5f, 0.5f}, at, size)->AddComponent<engine::Text>();
        text->text = words;
        text->fontSize = 40;
        text->alignment = engine::TextAnchor::MiddleCenter;
        return text;
    };
    Contents contents;
    // One content in each script, all of which must pass. A false alarm on any of them would raise
    // the count of problems above three.
    contents[label("Fits", {0, 100}, {500, 60}, "Continue")] = {"Continue", "Продолжить", "继续"};
    // Wraps at 200 wide into more lines than a height of 50 can hold at size 40.
    contents[label("Cut", {0, 0}, {200, 50}, "")] = {"words that need three lines here"};
    engine::Text* wide = label("Wide", {0, -60}, {120, 60}, "");
    // Overflow keeps the word on one line past the 120 of its rectangle. With wrapping on, the
    // word could be split instead and the failure would read differently.
    wide->horizontalOverflow = engine::HorizontalWrapMode::Overflow;
    contents[wide] = {"Overflowing"};
    // The plate reaches 300 to the right of its centre, and this rectangle, centred there and 300
    // wide, spans 150 to 450. Aligned right, the words end near 450, off the plate, yet fit their
    // own rectangle, so the panel test alone can catch them. The part from 150 to 300 still
    // overlaps, which makes the plate their panel.
    engine::Text* outside = label("Outside", {300, -120}, {300, 50}, "");
    outside->alignment = engine::TextAnchor::MiddleRight;
    contents[outside] = {"Off the plate"};

    const auto problems = CheckTexts(contents, 1280, 720);
    std::string all;
    for (auto& p : problems) all += p + "\n";
    // Exactly one problem for each of the three bad labels, and none for "Fits". The joined list
    // is printed if this or a later expectation fails.
    ASSERT_EQ(problems.size(), 3u) << all;
    // Looks through all problems, since their order depends on addresses. rfind with position 0
    // tests for a prefix, so the path, the size and the words must open the line, and `why` may
    // stand anywhere in it.
    auto named = [&](const std::string& start, const char* why) {
        for (auto& p : problems)
            if (p.rfind(start, 0) == 0 && p.find(why) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(named("Screen/Plate/Cut, 1280x720: \"words that need three lines here\"", "lines show")) << all;
    EXPECT_TRUE(named("Screen/Plate/Wide, 1280x720: \"Overflowing\"", "wider than the rectangle")) << all;
    EXPECT_TRUE(named("Screen/Plate/Outside, 1280x720: \"Off the plate\"", "leaves its panel 'Plate'")) << all;
}

}  // namespace
