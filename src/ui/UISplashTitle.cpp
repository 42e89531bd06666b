/*
 * Composes a level's title from lexicon entries and plays it as a timed banner. Either Show finds
 * the component through manager, turns the request away while a splash runs, and passes the text
 * to Begin, which fills the labels and starts the Splash routine. The splash handle marks the run
 * from Begin until the routine empties it, and isVisible reads the panel's own active flag.
 */
#include "ui/UISplashTitle.h"

#include <algorithm>

#include "data/Lexicon.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"

namespace game {

BRAZIER_REGISTER_COMPONENT(UISplashTitle)

void UISplashTitle::TitleList::Describe(engine::Describer& d) {
    d.Field("endlessWorld", endlessWorld);
    d.Field("placesCount", placesCount);
    d.Field("adjectivesCount", adjectivesCount);
}

void UISplashTitle::Describe(engine::Describer& d) {
    d.Field("mainPanel", mainPanel);
    d.Field("titleField", titleField);
    d.Field("blackmask", blackmask);
    d.Field("titleBack", titleBack);
    d.Field("title", title);
    d.Field("difficulty", difficulty);
    d.Field("titleLists", titleLists);
}

bool UISplashTitle::isVisible() {
    UISplashTitle* m = manager.get();
    engine::GameObject* panel = m ? m->mainPanel.get() : nullptr;
    return panel && panel->activeSelf();
}

std::string UISplashTitle::ComposeTitle(EndlessWorld world, int place, int adjective) {
    const std::string root = "Campaign." + engine::EnumName(world);
    return Lexicon::GetDef(root + ".Main", Lexicon::GetDef(root + ".Place" + std::to_string(place)),
                           Lexicon::GetDef(root + ".Adjective" + std::to_string(adjective)));
}

std::string UISplashTitle::DifficultyLine(GeneratorDifficulty level) {
    return Lexicon::GetDef("UI.Game.Difficulty") + " " + Lexicon::GetDef("Enum.Difficulty." + engine::EnumName(level));
}

void UISplashTitle::Show(int startID, int middleID, EndlessWorld endlessWorld, GeneratorDifficulty level) {
    UISplashTitle* m = manager.get();
    if (!m || m->splash.IsRunning()) return;
    if (m->titleLists.empty()) {
        engine::Log::Error("[UISplashTitle] No title lists; the level starts without its title");
        return;
    }
    // A world without its own list borrows the counts of the first one; the lexicon keys still use
    // the requested world. The empty check above is what makes front() valid.
    const TitleList* list = &m->titleLists.front();
    for (const TitleList& l : m->titleLists)
        if (l.endlessWorld == endlessWorld) {
            list = &l;
            break;
        }
    // With startID 7 and a placesCount of 3, PickIndex gives 7 % 3 = 1, so the title uses Place1.
    m->Begin(ComposeTitle(endlessWorld, PickIndex(startID, list->placesCount), PickIndex(middleID, list->adjectivesCount)),
             level);
}

void UISplashTitle::Show(const std::string& titleText, GeneratorDifficulty level) {
    UISplashTitle* m = manager.get();
    if (!m || m->splash.IsRunning()) return;
    m->Begin(titleText, level);
}

void UISplashTitle::Begin(const std::string& titleText, GeneratorDifficulty level) {
    // Both texts are set before the routine starts, so the panel never opens with the previous
    // level's words.
    if (engine::Text* t = title.get()) t->SetText(titleText);
    if (engine::Text* t = difficulty.get()) t->SetText(DifficultyLine(level));
    splash = StartRoutine(Splash());
}

void UISplashTitle::SetWordsAlpha(float a) {
    // The clamp matters to Splash, which passes negative values during the drop out. The backing
    // image is set to plain white at this alpha, replacing any other tint.
    a = engine::Mathf::Clamp01(a);
    if (engine::Text* t = title.get()) t->SetAlpha(a);
    if (engine::Text* t = difficulty.get()) t->SetAlpha(a);
    if (engine::Image* back = titleBack.get()) back->color = engine::Color(1, 1, 1, a);
}

engine::Routine UISplashTitle::Splash() {
    engine::UIRect* field = titleField.get();
    // The authored x is read once and kept; the animation only changes y and the height. The field
    // is looked up again on each call, since the routine is suspended between frames.
    const float x = field ? field->anchoredPosition.x : 0;
    auto place = [&](float y, float height) {
        if (engine::UIRect* f = titleField.get()) {
            f->anchoredPosition = {x, y};
            f->sizeDelta.y = height;
        }
    };
    auto dim = [&](float a) {
        if (engine::Image* mask = blackmask.get()) mask->color = engine::Color(0, 0, 0, a);
    };
    // The banner is moved to its start and the words are made clear before the panel turns on, so
    // no old state flashes up.
    place(kFieldTop, kFieldThin);
    SetWordsAlpha(0);
    if (engine::GameObject* panel = mainPanel.get()) panel->SetActive(true);

    float progress = 0;
    do {  // the banner drops in and the screen dims
        // Unscaled time keeps the splash moving when game time is slowed or stopped. A frame of
        // 1/60 s adds 0.025, so a phase takes about 40 frames. The clamp makes the last pass land
        // on exactly 1, which gives the end position and ends the loop.
        progress = engine::Mathf::Clamp01(progress + engine::Time::unscaledDeltaTime * kRate);
        // Halfway, at progress 0.5, y is 500, the height 132.5 and the mask's alpha 0.275.
        place(engine::Mathf::Lerp(kFieldTop, 0, progress), engine::Mathf::Lerp(kFieldThin, kFieldFull, progress));
        dim(progress * kMaskOpacity);
        co_await engine::WaitForEndOfFrame();
    } while (progress < 1);

    progress = 0;
    do {  // the words fade in
        progress = engine::Mathf::Clamp01(progress + engine::Time::unscaledDeltaTime * kRate);
        SetWordsAlpha(progress);
        co_await engine::WaitForEndOfFrame();
    } while (progress < 1);

    co_await engine::WaitForSecondsRealtime(kRest);

    progress = 0;
    do {  // the banner drops out; the words are gone within its first quarter
        progress = engine::Mathf::Clamp01(progress + engine::Time::unscaledDeltaTime * kRate);
        place(engine::Mathf::Lerp(0, kFieldBottom, progress), engine::Mathf::Lerp(kFieldFull, kFieldThin, progress));
        // At progress 0.1 the alpha is 0.6; from 0.25 on the value is zero or below and
        // SetWordsAlpha holds it at 0.
        SetWordsAlpha(1 - 4 * progress);
        dim((1 - progress) * kMaskOpacity);
        co_await engine::WaitForEndOfFrame();
    } while (progress < 1);

    if (engine::Text* t = title.get()) t->SetAlpha(0);
    if (engine::Text* t = difficulty.get()) t->SetAlpha(0);
    if (engine::GameObject* panel = mainPanel.get()) panel->SetActive(false);
    // Leaves the handle empty, so the next Show is accepted.
    splash = {};
}

}  // namespace game
