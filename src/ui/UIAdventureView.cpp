/*
 * Shows the saved run and lets the player continue it, start it with a buff, reset it or join a
 * tournament by e-mail. The Profiler's save is the source of truth: ShowAdventure copies it to the
 * widgets, and changes are written there first or followed by a redraw. Starting with a buff
 * passes through a dialog and a video before the level loads, and subscribing waits for the
 * service's version number. `buffID` and `tournamentVersion` carry the choice and the answer
 * between those steps, and callbacks that may come late hold a Ref and check it.
 */
#include "ui/UIAdventureView.h"

#include <algorithm>

#include "audio/SoundObject.h"
#include "data/Lexicon.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/host/OpenURL.h"
#include "engine/host/GameServices.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/character/SaveString.h"
#include "game/flow/GameRules.h"
#include "game/flow/Profiler.h"
#include "game/level/LevelGenerator.h"
#include "online/TorvelService.h"
#include "online/UILeaderboard.h"
#include "publisher/UtlisManager.h"
#include "ui/UIMainMenu.h"
#include "ui/UIModalPanelsManager.h"

namespace game {

BRAZIER_REGISTER_COMPONENT(UIAdventureView)

void UIAdventureView::Describe(engine::Describer& d) {
    d.Field("levelID", levelID);
    d.Field("levelWorld", levelWorld);
    d.Field("characterGold", characterGold);
    d.Field("hearts", hearts);
    d.Field("levelKnives", levelKnives);
    d.Field("levelImmortals", levelImmortals);
    d.Field("levelJumps", levelJumps);
    d.Field("emptyCharacterLevel", emptyCharacterLevel);
    d.Field("activeKnivesLevel", activeKnivesLevel);
    d.Field("activeImmortalsLevel", activeImmortalsLevel);
    d.Field("activeJumpsLevel", activeJumpsLevel);
    d.Field("leaderBoard", leaderBoard);
    d.Field("buffs", buffs);
    d.Field("leaderboardUI", leaderboardUI);
    d.Field("tournamentPanel", tournamentPanel);
    d.Field("tournamentButton", tournamentButton);
    d.Field("subscribeButtonText", subscribeButtonText);
    d.Field("emailField", emailField);
    d.Field("emailStatus", emailStatus);
    d.Field("emailOk", emailOk);
    d.Field("emailError", emailError);
    d.Field("rulesUrl", rulesUrl);
    // The Ops register the handlers by name; the steps that follow a dialog or a reply, such as
    // SelectBuffResult, are reached from code alone and are not listed.
    d.Op("ShowAdventure", &UIAdventureView::ShowAdventure);
    d.Op("BeginAdventure", &UIAdventureView::BeginAdventure);
    d.Op("SelectBuff", &UIAdventureView::SelectBuff);
    d.Op("DropProgress", &UIAdventureView::DropProgress);
    d.Op("BackMenu", &UIAdventureView::BackMenu);
    d.Op("ShowTournamentInfo", &UIAdventureView::ShowTournamentInfo);
    d.Op("HideTournamentInfo", &UIAdventureView::HideTournamentInfo);
    d.Op("OnTournamentSubscribe", &UIAdventureView::OnTournamentSubscribe);
    d.Op("OnEmailEditingEnd", &UIAdventureView::OnEmailEditingEnd);
    d.Op("OnRulesButton", &UIAdventureView::OnRulesButton);
    d.Op("ShowLeaderboard", &UIAdventureView::ShowLeaderboard);
}

void UIAdventureView::OnDestroy() {
    // Leaves the static alone when another view has already taken it over.
    if (adventureView.get() == this) adventureView = nullptr;
}

// ---------------------------------------------------------------------------------------------- e-mail

namespace {
// Compares plain ASCII ranges, so the result does not depend on the locale or on whether char is
// signed.
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// The pattern's [\w-], with \w the ASCII word characters.
bool IsWordOrDash(char c) { return IsLetter(c) || IsDigit(c) || c == '_' || c == '-'; }

// Calls f with each piece between dots, its index and whether it is the last, and stops at the
// first false. Empty pieces are passed on as well: "a..b" gives "a", "" and "b", and an empty text
// gives one empty piece, so the callbacks must test for them before reading part[0].
template <class F>
bool EachPart(std::string_view s, F&& f) {
    std::size_t start = 0, index = 0;
    for (;;) {
        const std::size_t dot = s.find('.', start);
        const std::string_view part = s.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
        if (!f(part, index++, dot == std::string_view::npos)) return false;
        if (dot == std::string_view::npos) return true;
        start = dot + 1;
    }
}

// One more than the number of dots, which is how many pieces EachPart visits.
std::size_t CountParts(std::string_view s) { return static_cast<std::size_t>(std::count(s.begin(), s.end(), '.')) + 1; }

// Dotted word groups, a single letter, or one word of two or more characters.
bool IsLocalPart(std::string_view s) {
    // The length rule applies only to an undotted text: "a" and "ab" pass, "7" fails, yet "7.a"
    // passes because each dotted piece may be a single character.
    const bool dotted = CountParts(s) > 1;
    return EachPart(s, [dotted](std::string_view part, std::size_t, bool) {
        if (part.empty() || !std::all_of(part.begin(), part.end(), IsWordOrDash)) return false;
        return dotted || part.size() >= 2 || IsLetter(part[0]);
    });
}

// Four octets of one to three digits, each up to 255 (leading zeros allowed).
bool IsDottedQuad(std::string_view s) {
    if (CountParts(s) != 4) return false;
    return EachPart(s, [](std::string_view part, std::size_t, bool) {
        // The limit of three digits comes before the sum, so value stays at 999 or less and cannot
        // overflow. "007" passes, "256" fails below.
        if (part.empty() || part.size() > 3 || !std::all_of(part.begin(), part.end(), IsDigit)) return false;
        int value = 0;
        for (char c : part) value = value * 10 + (c - '0');
        return value <= 255;
    });
}

// Names that begin with a letter and have two or more characters, then a top level of two to four letters.
bool IsDottedNames(std::string_view s) {
    // A bare name such as "localhost" is refused, since at least one name must stand before the
    // top level.
    if (CountParts(s) < 2) return false;
    return EachPart(s, [](std::string_view part, std::size_t, bool last) {
        if (last) return part.size() >= 2 && part.size() <= 4 && std::all_of(part.begin(), part.end(), IsLetter);
        // The size test comes first, so part[0] and begin() + 1 are valid. "ab.org" passes;
        // "x.org" fails because its name has one character.
        return part.size() >= 2 && IsLetter(part[0]) && std::all_of(part.begin() + 1, part.end(), IsWordOrDash);
    });
}
}  // namespace

bool UIAdventureView::IsEmail(std::string_view text) {
    // The address of the tournament's form, as the pattern
    //   ^(([\w-]+\.)+[\w-]+|([a-zA-Z]{1}|[\w-]{2,}))@((([0-1]?[0-9]{1,2}|25[0-5]|2[0-4][0-9])\.){3}
    //   ([0-1]?[0-9]{1,2}|25[0-5]|2[0-4][0-9])|([a-zA-Z]+[\w-]+\.)+[a-zA-Z]{2,4})$
    // accepts it, read part by part: a backtracking matcher takes seconds on a short hostile text.
    const std::size_t at = text.find('@');
    // Exactly one '@' is needed. A text that starts or ends with it gives an empty side, which the
    // checks below refuse.
    if (at == std::string_view::npos || text.find('@', at + 1) != std::string_view::npos) return false;
    const std::string_view local = text.substr(0, at), domain = text.substr(at + 1);
    return IsLocalPart(local) && (IsDottedQuad(domain) || IsDottedNames(domain));
}

// ---------------------------------------------------------------------------------------------- the run

namespace {
// Pips with an index below `level` get the active sprite: level 2 of three lights the first two.
// Missing images are skipped.
void FillPips(const std::vector<engine::Ref<engine::Image>>& pips, int level, const engine::SpriteRef& active,
              const engine::SpriteRef& empty) {
    for (std::size_t i = 0; i < pips.size(); ++i)
        if (engine::Image* pip = pips[i].get()) pip->sprite = static_cast<int>(i) < level ? active : empty;
}
void SetActive(const engine::Ref<engine::GameObject>& o, bool on) {
    if (engine::GameObject* g = o.get()) g->SetActive(on);
}
}  // namespace

void UIAdventureView::ShowAdventure() {
    const int level = Profiler::GetCharacterInt("LevelID", 0);
    const int world = Profiler::GetCharacterInt("WorldID", 0);
    int heartCount = Profiler::GetCharacterInt("Hearts", 3);
    const int gold = Profiler::GetCharacterInt("Gold", 0);
    // A save with no hearts left is refilled to 3 and saved at once, so that the save agrees with
    // what the screen shows.
    if (heartCount == 0) {
        heartCount = 3;
        Profiler::SetCharacterInt("Hearts", 3);
        Profiler::Save();
    }
    // A damaged save shows what the level will make of it, never a negative or endless count.
    heartCount = std::clamp(heartCount, 0, static_cast<int>(hearts.size()));
    // Spell levels are held to 0..3 for display only; the save is not changed.
    auto spell = [](const char* key) { return std::clamp(Profiler::GetCharacterInt(key, 0), 0, 3); };
    // LevelID counts from 0 and the player sees it from 1: 4 shows as 5, and a negative one as 1.
    if (engine::Text* t = levelID.get()) t->SetText(Lexicon::GetDef("UI.Menu.Level", std::max(level, 0) + 1));
    // Two lookups: the world's enum name forms the key of its translated name, which is then put
    // into the "UI.Menu.World" text.
    if (engine::Text* t = levelWorld.get())
        t->SetText(Lexicon::GetDef("UI.Menu.World",
                                   Lexicon::GetDef("Enum.EndlessWorld." + engine::EnumName(static_cast<EndlessWorld>(world)))));
    if (engine::Text* t = characterGold.get()) t->SetText(std::to_string(std::max(gold, 0)));
    for (std::size_t i = 0; i < hearts.size(); ++i) SetActive(hearts[i], static_cast<int>(i) < heartCount);
    FillPips(levelKnives, spell("KnivesLevel"), activeKnivesLevel, emptyCharacterLevel);
    FillPips(levelImmortals, spell("ImmortalsLevel"), activeImmortalsLevel, emptyCharacterLevel);
    FillPips(levelJumps, spell("JumpsLevel"), activeJumpsLevel, emptyCharacterLevel);
    // The tournament is offered only while a score server is set.
    SetActive(tournamentButton, TorvelService::isEnabled);
    // Closes a panel left open from a time when the service was enabled; an enabled service does
    // not open it by itself.
    if (!TorvelService::isEnabled) SetActive(tournamentPanel, false);
}

void UIAdventureView::BeginAdventure() { GameRules::LoadLevel("Game", LevelGenerator::GenerateLevel); }

// Id 0 means no buff and starts the run straight away. Other ids are kept in buffID, because the
// answer arrives later through SelectBuffResult.
void UIAdventureView::SelectBuff(int id) {
    buffID = id;
    if (id == 0) {
        BeginAdventure();
        return;
    }
    UIModalPanelsManager::ShowModal(Lexicon::GetDef("UI.Modal.StartBuffTitle"), Lexicon::GetDef("UI.Modal.StartBuffDesc"),
                                    [this](bool yes) { SelectBuffResult(yes); }, this);
}

void UIAdventureView::SelectBuffResult(bool result) {
    if (!result) {
        // Declining the offer still starts the run, just without the buff.
        BeginAdventure();
        return;
    }
    // The view may be destroyed before the video calls back. The Ref then yields null, and neither
    // the buff nor the start takes place.
    engine::Ref<UIAdventureView> self(this);
    UtlisManager::Play_Video([self] {
        UIAdventureView* view = self.get();
        if (!view) return;
        // The buff has to be in the save before the level starts loading.
        view->ApplyStartBuff();
        view->BeginAdventure();
    });
}

void UIAdventureView::ApplyStartBuff() {
    // A buff only ever adds to the saved run: a continued run keeps more gold, hearts and orbs than it gives.
    switch (buffID) {
        // Raises gold to 100 rather than adding 100: 30 becomes 100, 250 stays 250. Hearts work
        // the same way with 4.
        case 1: Profiler::SetCharacterInt("Gold", std::max(Profiler::GetCharacterInt("Gold", 0), 100)); break;
        case 2: Profiler::SetCharacterInt("Hearts", std::max(Profiler::GetCharacterInt("Hearts", 3), 4)); break;
        case 3: {
            // Repeats act as weights out of nine: Water 3, Earth 2, Storm 2, Fire 1, King 1. The
            // upper bound of the draw below must equal the number of entries.
            static constexpr OrbElement kOrbs[] = {OrbElement::Earth, OrbElement::Earth, OrbElement::Fire,
                                                   OrbElement::Water, OrbElement::Water, OrbElement::Water,
                                                   OrbElement::Storm, OrbElement::Storm, OrbElement::King};
            const int orb = static_cast<int>(kOrbs[engine::Random::Range(0, 9)]);
            std::vector<int> orbs = SaveString::Parse(Profiler::GetCharacterString("Orbs"), 1, 5, "orbs");
            // The list holds an orb once, so drawing one the run already has leaves it as it was.
            if (std::find(orbs.begin(), orbs.end(), orb) == orbs.end()) orbs.push_back(orb);
            Profiler::SetCharacterString("Orbs", SaveString::Join(orbs));
            break;
        }
        // An unknown id changes nothing and skips the save.
        default: return;
    }
    Profiler::Save();
}

void UIAdventureView::DropProgress() {
    UIModalPanelsManager::ShowModal(Lexicon::GetDef("UI.Modal.RestartTitle"), Lexicon::GetDef("UI.Modal.RestartDesc"),
                                    [this](bool yes) { DropResult(yes); }, this);
}

// Also called directly with true by SubscibeTournament, which resets the run without asking.
void UIAdventureView::DropResult(bool result) {
    if (!result) return;
    // The tutorial markers are cleared one by one, in addition to the character's own data.
    for (const char* marker : {"TutorialEnds0", "TutorialEnds1", "TutorialEnds2"}) Profiler::SetSpecialMarker(marker, false);
    Profiler::CleanCharacter();
    // Redraws the view from the save that was just reset.
    ShowAdventure();
}

void UIAdventureView::BackMenu() { UIMainMenu::Show(0); }

// ---------------------------------------------------------------------------------------------- tournament

void UIAdventureView::ShowTournamentInfo() {
    // A stored address is what marks the player as subscribed; the status icon and the button's
    // text follow from whether it is empty.
    const std::string stored = Profiler::GetSettingValue("TournamentEmail");
    if (engine::Image* status = emailStatus.get()) status->sprite = stored.empty() ? emailError : emailOk;
    if (engine::Text* t = subscribeButtonText.get())
        t->SetText(Lexicon::GetDef(stored.empty() ? "UI.Menu.Subscribe" : "UI.Menu.Unsubscribe"));
    if (engine::InputField* field = emailField.get()) field->SetTextWithoutNotify(stored);
    // Opened last, once its contents are up to date.
    SetActive(tournamentPanel, true);
}

void UIAdventureView::HideTournamentInfo() { SetActive(tournamentPanel, false); }

void UIAdventureView::OnTournamentSubscribe() {
    // Without a service there would be no version to wait for, so nothing is changed and the
    // player can press again later.
    if (!TorvelService::HasInstance()) {
        engine::Log::Warning("[TorvelService] no score service in this scene; the subscription waits");
        return;
    }
    engine::Ref<UIAdventureView> self(this);
    // The rest of the work happens in SubscibeTournament when the version arrives, provided the
    // view still exists.
    TorvelService::GetVersion([self](int version) {
        if (UIAdventureView* view = self.get()) view->SubscibeTournament(version);
    });
}

// Resets the widgets and asks the server to delete the player's row. It does not touch the stored
// address: the caller has to empty that itself. The widgets are reset even when the server is not
// told.
void UIAdventureView::ClearEntry() {
    if (engine::InputField* field = emailField.get()) field->SetTextWithoutNotify("");
    if (engine::Image* status = emailStatus.get()) status->sprite = emailError;
    if (engine::Text* t = subscribeButtonText.get()) t->SetText(Lexicon::GetDef("UI.Menu.Subscribe"));
    // The server hears of it only while the tournament is on, and only for a signed-in player.
    if (!TorvelService::isEnabled) return;
    const std::string player = engine::host::GameServices::Get().PlayerId();
    if (player.empty()) engine::Log::Warning("[TorvelService] nobody is signed in; no row to delete");
    else TorvelService::ClearRow(player);
}

void UIAdventureView::RefreshLeaderboard(bool google) {
    if (UILeaderboard* board = leaderboardUI.get()) {
        // The source has to be chosen before UpdateTable, which refreshes the table.
        board->isGoogleLeaderboard = google;
        board->UpdateTable();
    }
}

// The entered text decides the outcome. A valid new address subscribes or replaces the stored one,
// the stored address entered again unsubscribes, and an invalid text unsubscribes if an address
// was stored and otherwise does nothing.
void UIAdventureView::SubscibeTournament(int version) {
    tournamentVersion = std::to_string(version);
    // Both addresses are copied before DropResult runs, so the comparison below does not depend on
    // what the reset changes.
    const std::string stored = Profiler::GetSettingValue("TournamentEmail");
    engine::InputField* field = emailField.get();
    // A missing field counts as empty text, which IsEmail refuses.
    const std::string entered = field ? field->text : std::string();
    bool subscribed;
    if (IsEmail(entered)) {
        // Entering or leaving the tournament always starts a fresh run.
        DropResult(true);
        // The button is the same for joining and leaving, so pressing it with the address
        // unchanged means leave.
        if (entered == stored) {
            Profiler::SetSettingStringValue("TournamentEmail", "");
            Profiler::Save();
            ClearEntry();
            subscribed = false;
        } else {
            if (engine::Image* status = emailStatus.get()) status->sprite = emailOk;
            if (engine::Text* t = subscribeButtonText.get()) t->SetText(Lexicon::GetDef("UI.Menu.Unsubscribe"));
            Profiler::SetSettingStringValue("TournamentEmail", entered);
            // The version is stored along with the address, so the save tells which tournament
            // version the player joined under.
            Profiler::SetSettingStringValue("TournamentVersion", tournamentVersion);
            Profiler::Save();
            subscribed = true;
        }
    } else if (stored.empty()) {
        // Nothing valid entered and nothing to cancel: no save, no refresh and no message.
        return;
    } else {
        // Clearing or spoiling the address while subscribed counts as leaving.
        ClearEntry();
        Profiler::SetSettingStringValue("TournamentEmail", "");
        Profiler::Save();
        subscribed = false;
    }
    // Subscribers get the board with the Google flag off, the others with it on.
    RefreshLeaderboard(!subscribed);
    UIModalPanelsManager::ShowHelpBox(Lexicon::GetDef(subscribed ? "UI.Menu.TournamentEnter" : "UI.Menu.TournamentExit"),
                                      Lexicon::GetDef(subscribed ? "UI.Menu.TournamentEnterDesc" : "UI.Menu.TournamentExitDesc"),
                                      nullptr, this);
}

void UIAdventureView::OnEmailEditingEnd() {
    engine::InputField* field = emailField.get();
    // An empty field draws no complaint, so the player can clear it. A bad address only brings up
    // a message here; nothing is stored until the subscribe button is pressed.
    if (!field || field->text.empty() || IsEmail(field->text)) return;
    UIModalPanelsManager::ShowHelpBox(Lexicon::GetDef("UI.Menu.EmailMissMatch"), Lexicon::GetDef("UI.Menu.EmailMissMatchDesc"),
                                      nullptr, this);
}

void UIAdventureView::OnRulesButton() {
    // The callback gets its own copy of the address, so opening the page does not rely on the
    // view's field.
    const std::string url = rulesUrl;
    UIModalPanelsManager::ShowModal(Lexicon::GetDef("UI.Menu.TournamentRules"), Lexicon::GetDef("UI.Menu.TournamentRulesDesc"),
                                    [url](bool yes) {
                                        if (yes) engine::host::OpenURL(url);
                                    },
                                    this);
}

void UIAdventureView::ShowLeaderboard(bool) { SetActive(leaderBoard, true); }

}  // namespace game
