// The adventure view of the menu: the saved run (level, world, gold, hearts, spell levels), the way into it
// with or without a start buff (a rewarded video each), dropping it, and the tournament: the e-mail
// subscription and its leaderboard.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/Describe.h"
#include "engine/Sprite.h"

namespace engine {
class Image;
class InputField;
class Text;
}  // namespace engine

namespace game {

class UILeaderboard;

class UIAdventureView : public engine::Component {
    BRAZIER_COMPONENT(UIAdventureView)
public:
    static inline engine::Ref<UIAdventureView> adventureView;

    // The saved run.
    engine::Ref<engine::Text> levelID, levelWorld, characterGold;
    std::vector<engine::Ref<engine::GameObject>> hearts;
    std::vector<engine::Ref<engine::Image>> levelKnives, levelImmortals, levelJumps;
    engine::SpriteRef emptyCharacterLevel, activeKnivesLevel, activeImmortalsLevel, activeJumpsLevel;
    engine::Ref<engine::GameObject> leaderBoard, buffs;
    engine::Ref<UILeaderboard> leaderboardUI;
    // The tournament.
    std::string tournamentVersion;
    engine::Ref<engine::GameObject> tournamentPanel, tournamentButton;
    engine::Ref<engine::Text> subscribeButtonText;
    engine::Ref<engine::InputField> emailField;
    engine::Ref<engine::Image> emailStatus;
    engine::SpriteRef emailOk, emailError;
    std::string rulesUrl;
    int buffID = 0;

    // The whole text is an e-mail address of the tournament's form (linear in the text's length).
    static bool IsEmail(std::string_view text);

    // Buttons and callbacks.
    void ShowAdventure();
    void BeginAdventure();
    void SelectBuff(int buffID);
    void SelectBuffResult(bool result);
    void DropProgress();
    void DropResult(bool result);
    void BackMenu();
    void ShowTournamentInfo();
    void HideTournamentInfo();
    void OnTournamentSubscribe();
    void SubscibeTournament(int version);
    void OnEmailEditingEnd();
    void OnRulesButton();
    void ShowLeaderboard(bool);

    void Awake() override { adventureView = this; }
    void OnDestroy() override;
    void Describe(engine::Describer& d) override;

private:
    void ApplyStartBuff();
    void ClearEntry();
    void RefreshLeaderboard(bool google);
};

}  // namespace game
