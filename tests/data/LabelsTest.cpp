// Self-translating labels: UILXHandler (lexicon by object name, with space and margin, refreshed on enable
// only) and UtlitLang (the publisher table by key, authored text kept for unknown keys).
#include "EngineFixture.h"
#include "TempDir.h"
#include "data/LanguageManager.h"
#include "data/Lexicon.h"
#include "data/UILXHandler.h"
#include "data/UtlitLang.h"
#include "engine/GameObject.h"
#include "engine/SettingsStore.h"
#include "engine/ui/Text.h"
#include "game/flow/Profiler.h"

using namespace engine;
using namespace game;

namespace {

// Each test starts from an open settings file, English as the stored choice and a lexicon that has
// not yet run a frame. SettingsDetected is set so that the lexicon keeps this choice; otherwise
// its start would replace it with the language of the machine's locale.
class Labels : public testutil::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_TRUE(SettingsStore::Get().Open(dir.File("profile.db")));
        Profiler::SetSettingStringValue("Language", "english");
        Profiler::SetSettingBoolValue("SettingsDetected", true);
        lexicon = GameObject::Create("Lexicon")->AddComponent<Lexicon>();
        for (auto [title, asset] : {std::pair{"English", "lang/english.xml"}, {"Русский", "lang/russian.xml"}}) {
            Lexicon::Translation t;
            t.translationTitle = title;
            t.textAsset = asset;
            lexicon->translations.push_back(t);
        }
    }
    void TearDown() override {
        EngineTest::TearDown();
        // The store is shared by all tests. Closing it before DeleteAll means that only the values
        // in memory are wiped, so no language choice leaks into the next test.
        SettingsStore::Get().Close();
        SettingsStore::Get().DeleteAll();
    }
    // A text labelled by `name`, its handler set up before it wakes, as a scene would author it.
    static GameObject* MakeLabel(const char* name, const char* space = "", bool margin = false) {
        GameObject* go = GameObject::Create(name);
        // The handler translates when it is enabled. On an active object that would happen as soon
        // as it was added, before space and margin are set.
        go->SetActive(false);
        go->AddComponent<Text>()->text = "authored";
        auto* h = go->AddComponent<UILXHandler>();
        h->space = space;
        h->useMargin = margin;
        go->SetActive(true);
        return go;
    }
    static std::string TextOf(GameObject* go) { return go->GetComponent<Text>()->text; }

    testutil::TempDir dir;
    Lexicon* lexicon = nullptr;
};

TEST_F(Labels, AHandlerShowsItsNamesTextFramedBySpaceAndMargin) {
    struct Case {
        const char* name;
        const char* space;
        bool margin;
        const char* shown;
    };
    // The space goes around the text first and the margin goes around the result: Exit with one
    // blank and a margin becomes newline, blank, Exit, blank, newline. A name without an entry is
    // shown as it is.
    for (Case c : {Case{"UI.Menu.Shop", "", false, "Shop"}, Case{"UI.Menu.Shop", "  ", false, "  Shop  "},
                   Case{"UI.Menu.Exit", " ", true, "\n Exit \n"},
                   Case{"UI.Modal.ConvertationTitle", "", false, "Exchange crystals"},
                   Case{"UI.Menu.NoSuchLabel", "", false, "UI.Menu.NoSuchLabel"}})
        EXPECT_EQ(TextOf(MakeLabel(c.name, c.space, c.margin)), c.shown) << c.name;
}

TEST_F(Labels, ALabelPicksUpANewLanguageOnlyWhenEnabledAgain) {
    Frames(1);
    GameObject* label = MakeLabel("UI.Menu.Adventure");
    ASSERT_EQ(TextOf(label), "Adventure");
    Profiler::SetSettingStringValue("Language", "russian");
    // Translate reads the stored choice again and loads its table, but it does not reach out to
    // existing labels.
    lexicon->Translate();
    EXPECT_EQ(TextOf(label), "Adventure");  // texts on screen stay as they are
    label->SetActive(false);
    label->SetActive(true);
    EXPECT_EQ(TextOf(label), "Приключение");
}

TEST_F(Labels, APublisherLabelTakesItsContentOrKeepsItsAuthoredText) {
    // The object stays active while the key is set. That works here because UtlitLang does not
    // look its key up before its first frame.
    auto make = [](const char* key) {
        GameObject* go = GameObject::Create(key);
        go->AddComponent<Text>()->text = "authored";
        go->AddComponent<UtlitLang>()->LangKey = key;
        return go->GetComponent<Text>();
    };
    Text* known = make("TermsOfUse");
    Text* unknown = make("NoSuchKey");
    EXPECT_EQ(known->text, "authored");  // before its first frame nothing changes
    Frames(1);
    EXPECT_EQ(known->text, "使用条款");
    EXPECT_EQ(unknown->text, "authored");
    ASSERT_NE(LanguageManager::instance(), nullptr);
}

}  // namespace
