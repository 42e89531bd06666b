/*
 * Plays the defeat sequence as one coroutine and carries out the choice that follows. Show starts
 * ShowDefeat, and its handle showDefeat also blocks a second start; OnReviveButton then draws the
 * offer and ReviveResult acts on the answer. Gold goes through Respawn, which pays and reloads the
 * level, while a video goes through a confirmation and Play_Video to RewardedResult, which revives
 * the knight and hides the screen. The static entries reach the screen through levelDeath, and
 * videoRequest_ ties each video answer to its request.
 */
#include "ui/UILevelDeath.h"

#include <algorithm>
#include <cmath>

#include "audio/SoundObject.h"
#include "data/Lexicon.h"
#include "engine/Log.h"
#include "engine/Math.h"
#include "engine/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"
#include "game/character/Character.h"
#include "game/flow/GameRules.h"
#include "game/flow/Profiler.h"
#include "game/level/LevelGenerator.h"
#include "publisher/UtlisManager.h"
#include "ui/LevelStatistics.h"
#include "ui/UIControlls.h"
#include "ui/UIMainMenu.h"
#include "game/progression/UITreasury.h"
#include "ui/UIModalPanelsManager.h"

namespace game {

BRAZIER_REGISTER_COMPONENT(UILevelDeath)

namespace {
// The banner's anchored y before and after its rise.
constexpr float kBannerLow = 0, kBannerHigh = 370;

void SetActive(const engine::Ref<engine::GameObject>& o, bool on) {
    if (engine::GameObject* g = o.get()) g->SetActive(on);
}
void ShowControls(bool on) {
    if (engine::GameObject* controls = UIControlls::controlls()) controls->SetActive(on);
}
}  // namespace

void UILevelDeath::Describe(engine::Describer& d) {
    d.Field("mainPanel", mainPanel);
    d.Field("statisticsPanel", statisticsPanel);
    d.Field("leaderboardPanel", leaderboardPanel);
    d.Field("reviveSelector", reviveSelector);
    d.Field("defeatText", defeatText);
    d.Field("defeatLabel", defeatLabel);
    d.Field("defeatRect", defeatRect);
    d.Field("statisticsValues", statisticsValues);
    d.Field("reviveGoldDesc", reviveGoldDesc);
    d.Field("buttonGoldReviveActive", buttonGoldReviveActive);
    d.Field("buttonGoldReviveDisabled", buttonGoldReviveDisabled);
    d.Field("buttonADReviveActive", buttonADReviveActive);
    d.Field("buttonADReviveDisabled", buttonADReviveDisabled);
    d.Field("goldReduceScale", goldReduceScale);
    d.Op("OnReviveButton", &UILevelDeath::OnReviveButton);
    d.Op("ReviveResult", &UILevelDeath::ReviveResult);
    d.Op("OnRestartButton", &UILevelDeath::OnRestartButton);
    d.Op("ShowLeaderboard", &UILevelDeath::SetLeaderboard);
}

void UILevelDeath::Awake() {
    levelDeath = this;
    if (statisticsValues.size() != 5)
        engine::Log::Warning("[UILevelDeath] expected 5 statistics texts, got " + std::to_string(statisticsValues.size()));
}

void UILevelDeath::OnDestroy() {
    // Cleared only while it still points here, so destroying an old screen does not unregister a
    // newer one that has already run Awake.
    if (levelDeath.get() == this) levelDeath = nullptr;
}

int UILevelDeath::RespawnPrice(int gold) {
    UILevelDeath* screen = levelDeath.get();
    const float scale = screen ? screen->goldReduceScale : 0.1f;
    // In float on purpose: 0.1f widened to double would make 25 gold cost 3 instead of 2.
    const float price = scale * static_cast<float>(gold);
    // nearbyint follows the current rounding mode, by default ties to even. At scale 0.1, 25 gold
    // gives 2.5 and costs 2, 35 gives 3.5 and costs 4, and 5 gives 0.5 and costs 0.
    return static_cast<int>(std::nearbyint(price));
}

bool UILevelDeath::CanPayGold() const {
    Character* knight = Character::active.get();
    // At scale 0.1 the smallest purse that can pay is 6 gold: 0.6 rounds to 1, while 5 gold rounds
    // to 0.
    return knight && RespawnPrice(knight->gold()) >= 1;
}

void UILevelDeath::Show() {
    UILevelDeath* screen = levelDeath.get();
    if (!screen || screen->showDefeat.IsRunning()) return;
    // Parts left on by an earlier showing are switched off now, because ShowDefeat turns mainPanel
    // on a second later and they would come up with it.
    SetActive(screen->statisticsPanel, false);
    if (engine::Image* banner = screen->defeatText.get()) banner->gameObject()->SetActive(false);
    SetActive(screen->reviveSelector, false);
    ShowControls(false);
    screen->showDefeat = screen->StartRoutine(screen->ShowDefeat());
}

void UILevelDeath::Hide() {
    UILevelDeath* screen = levelDeath.get();
    if (!screen) return;
    // Stopped before the panels are hidden; a sequence still running would switch them on again.
    screen->showDefeat.Stop();
    screen->showDefeat = {};  // or a later Show would think the banner still runs
    SetActive(screen->reviveSelector, false);
    SetActive(screen->mainPanel, false);
    // The gold panel came with the revival offer; left open, it and its shop button would stay over the level.
    UITreasury::HideCoinsInfo();
    ShowControls(true);
}

void UILevelDeath::TorvelRespawn() {
    UILevelDeath* screen = levelDeath.get();
    if (!screen) {
        engine::Log::Warning("[UILevelDeath] no death screen in the scene; the level cannot be replayed");
        return;
    }
    // The replay is paid at once; a knight whose gold pays nothing meets the death screen, where a video
    // revives him or he gives the run up.
    if (screen->CanPayGold()) screen->Respawn();
    else Show();
}

// Follows the panel, not the sequence: in the first second after Show the panel may still be off
// while isAnimating is already true.
bool UILevelDeath::isVisible() {
    UILevelDeath* screen = levelDeath.get();
    engine::GameObject* panel = screen ? screen->mainPanel.get() : nullptr;
    return panel && panel->activeSelf();
}

void UILevelDeath::ShowLeaderboard(bool show) {
    if (UILevelDeath* screen = levelDeath.get()) screen->SetLeaderboard(show);
}

void UILevelDeath::SetLeaderboard(bool show) { SetActive(leaderboardPanel, show); }

// Waits 1 second, fades the banner in for 1, holds 0.25, raises it in 0.5 and counts the
// statistics for 2, about 4.75 real seconds in all. Each loop caps progress at 1, so a long frame
// still ends its phase on the exact end value.
engine::Routine UILevelDeath::ShowDefeat() {
    SetLeaderboard(false);
    co_await engine::WaitForSecondsRealtime(1);
    SetActive(mainPanel, true);
    SoundObject::SingletonPlay("Defeat");
    engine::Image* banner = defeatText.get();
    engine::Text* label = defeatLabel.get();
    // The captured references stay valid across co_await, because banner and label live in the
    // coroutine's frame.
    auto setAlpha = [&](float a) {
        if (banner) banner->color = engine::Color(1, 1, 1, a);
        if (label) label->color.a = a;
    };
    // Alpha drops to 0 before the banner is switched on, so it does not flash at full strength.
    setAlpha(0);
    if (banner) banner->gameObject()->SetActive(true);
    engine::UIRect* rect = defeatRect.get();
    const float x = rect ? rect->anchoredPosition.x : 0;
    auto place = [rect, x](float y) {
        if (rect) rect->anchoredPosition = {x, y};
    };
    place(kBannerLow);

    float progress = 0;
    while (progress < 1) {
        progress = std::min(1.0f, progress + engine::Time::unscaledDeltaTime);
        setAlpha(progress);
        co_await engine::WaitForEndOfFrame();
    }
    co_await engine::WaitForSecondsRealtime(0.25f);
    progress = 0;
    while (progress < 1) {
        progress = std::min(1.0f, progress + 2 * engine::Time::unscaledDeltaTime);
        place(engine::Mathf::Lerp(kBannerLow, kBannerHigh, progress));
        co_await engine::WaitForEndOfFrame();
    }
    place(kBannerHigh);
    SetActive(statisticsPanel, true);
    // One snapshot serves the whole count, so the numbers run towards fixed totals.
    const LevelStatistics statistics = LevelStatistics::Take();
    progress = 0;
    while (progress < 1) {
        progress = std::min(1.0f, progress + 0.5f * engine::Time::unscaledDeltaTime);
        statistics.Write(statisticsValues, progress);
        co_await engine::WaitForEndOfFrame();
    }
    statistics.Write(statisticsValues, 1);
    showDefeat = {};
}

void UILevelDeath::OnReviveButton() {
    // The gold panel comes along: crystals turned into gold there can pay for the revival, and the offer is
    // drawn again when they are.
    engine::Ref<UILevelDeath> self(this);
    // The callback holds a Ref instead of this, so it finds nothing once the screen is gone.
    // Testing the selector keeps it from reopening an offer that was already closed, and each
    // redraw passes a fresh callback.
    UITreasury::ShowCoinsInfo([self] {
        if (UILevelDeath* death = self.get(); death && death->reviveSelector && death->reviveSelector->activeSelf())
            death->OnReviveButton();
    });
    Character* knight = Character::active.get();
    const int price = RespawnPrice(knight ? knight->gold() : 0);
    // Which gold button shows is the one choice the screen makes: a revival that would cost nothing is not
    // offered, or dying would never cost a thing.
    const bool canPay = CanPayGold();
    SetActive(buttonGoldReviveActive, canPay);
    SetActive(buttonGoldReviveDisabled, !canPay);
    if (engine::Text* t = reviveGoldDesc.get())
        t->SetText(canPay ? Lexicon::GetDef("UI.Game.ReviveGoldDesc", price) : Lexicon::GetDef("UI.Screens.ReviveNoGold"));
    SetActive(reviveSelector, true);
}

void UILevelDeath::ReviveResult(int selected) {
    switch (selected) {
    case 0:
        UITreasury::HideCoinsInfo();
        SetActive(reviveSelector, false);
        break;
    case 1:
        // Checked again at the moment of payment, so choice 1 does nothing when the price rounds
        // to 0.
        if (CanPayGold()) Respawn();
        break;
    case 2: {
        // The offer closes before the question and a no does not bring it back; OnReviveButton has
        // to open it again.
        SetActive(reviveSelector, false);
        engine::Ref<UILevelDeath> self(this);
        UIModalPanelsManager::ShowModal(
            Lexicon::GetDef("UI.Modal.RespawnAdTitle"), Lexicon::GetDef("UI.Modal.RespawnAdDesc"),
            [self](bool yes) {
                UILevelDeath* screen = self.get();
                if (!screen) return;
                engine::Log::Info(std::string("[TorvelLog] answer result:") + (yes ? "True" : "False"));
                if (!yes) return;
                // Stored before the video, so that quitting during it never brings back a free full revival.
                Profiler::SetCharacterInt("Hearts", 1);
                Profiler::Save();
                // Each request takes a new number, so answers to an earlier video are ignored. If
                // request 4 succeeds, the counter moves to 5, and a repeated success or a late
                // failure for 4 no longer matches.
                const int request = ++screen->videoRequest_;
                UtlisManager::Play_Video(
                    [self, request] {
                        if (UILevelDeath* s = self.get(); s && s->videoRequest_ == request) {
                            ++s->videoRequest_;  // one revival per video, however often the host repeats it
                            s->RewardedResult(true);
                        }
                    },
                    [self, request] {
                        // A failure leaves the number unchanged, so a success that still arrives
                        // for the same request counts.
                        if (UILevelDeath* s = self.get(); s && s->videoRequest_ == request) s->RewardedResult(false);
                    });
            },
            this);
        break;
    }
    default:
        engine::Log::Warning("[UILevelDeath] unknown revival choice " + std::to_string(selected));
    }
}

void UILevelDeath::Respawn() {
    Character* knight = Character::active.get();
    if (!knight) return;
    // Worked out before the gold changes, on what the knight holds now: 120 gold at scale 0.1
    // costs 12.
    const int price = RespawnPrice(knight->gold());
    knight->ChangeHearts(3);
    knight->ChangeGold(-price, false);
    Profiler::SetCharacterInt("Hearts", 3);
    // Read back after the payment, so the stored gold is what the knight really has left.
    Profiler::SetCharacterInt("Gold", knight->gold());
    // Saved ahead of the load, because the level is built again from the stored run and must find
    // the new hearts and gold there.
    Profiler::Save();
    GameRules::LoadLevel("Game", LevelGenerator::GenerateLevel);
}

void UILevelDeath::RewardedResult(bool result) {
    engine::Log::Info(std::string("[TorvelLog] ad result:") + (result ? "True" : "False"));
    if (!result) return;  // the offer stays: the revive button asks again
    // Stored first and without needing a knight, so the reward is kept even when none is active.
    // It replaces the single heart that ReviveResult stored before the video.
    Profiler::SetCharacterInt("Hearts", 3);
    Profiler::Save();
    if (Character* knight = Character::active.get()) {
        knight->SetHearts(3);
        knight->RespawnCharacter();
    }
    // Comes after the knight is back, as it gives the controls to the player again.
    Hide();
}

void UILevelDeath::OnRestartButton() {
    // Nothing is wiped until the player confirms; a no leaves the screen and the run as they were.
    UIModalPanelsManager::ShowModal(Lexicon::GetDef("UI.Modal.ExitMenuTitle"), Lexicon::GetDef("UI.Modal.ExitMenuDesc"),
                                    [](bool yes) {
                                        if (!yes) return;
                                        // The run is lost: a new one starts from the menu.
                                        Profiler::CleanCharacter();
                                        LevelGenerator::ZeroingByTorvel();
                                        GameRules::LoadLevel("Menu", [] { UIMainMenu::Show(1); });
                                    },
                                    this);
}

}  // namespace game
