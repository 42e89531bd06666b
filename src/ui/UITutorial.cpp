/*
 * Shows one shared tutorial card and reports back when it is closed. A TutorialCatcher, set off by
 * a character entering its trigger or by an operation, calls ShowTutorial with its lexicon texts
 * and a callback. The card holds that callback until OnClose, reached by key or button, hides the
 * panel and runs it, which fires the catcher's tutorialEndEvent.
 */
#include "ui/UITutorial.h"

#include "audio/SoundObject.h"
#include "data/Lexicon.h"
#include "engine/Input.h"
#include "engine/Time.h"
#include "engine/ui/Text.h"
#include "game/world/TriggerRelays.h"
#include "ui/UIModalPanelsManager.h"

namespace game {

BRAZIER_REGISTER_COMPONENT(UITutorial)
BRAZIER_REGISTER_COMPONENT(TutorialCatcher)

void UITutorial::Describe(engine::Describer& d) {
    d.Field("mainPanel", mainPanel);
    d.Field("tutorialTitle", tutorialTitle);
    d.Field("tutorialText", tutorialText);
    d.Field("arrows", arrows);
    d.Op("OnClose", &UITutorial::OnClose);
}

void UITutorial::Awake() {
    manager = this;
    if (engine::GameObject* panel = mainPanel.get()) panel->SetActive(false);
}

void UITutorial::OnDestroy() {
    // Only the registered card clears manager; if another card has since taken its place, that one
    // stays registered.
    if (manager.get() == this) manager = nullptr;
}

void UITutorial::ShowTutorial(const std::string& title, const std::string& text, TutorialResult result,
                              const std::vector<int>& arrow) {
    UITutorial* card = manager.get();
    if (!card) return;
    SoundObject::SingletonPlay("PanelOn");
    // A call made while a card is showing replaces its callback along with its texts and arrows.
    card->tutorialResult = std::move(result);
    if (engine::Text* t = card->tutorialTitle.get()) t->SetText(title);
    if (engine::Text* t = card->tutorialText.get()) t->SetText(text);
    // All arrows go off first, so none stay lit from the card before.
    for (auto& a : card->arrows)
        if (engine::GameObject* g = a.get()) g->SetActive(false);
    for (int i : arrow)
        if (i >= 0 && i < static_cast<int>(card->arrows.size()))
            if (engine::GameObject* g = card->arrows[static_cast<std::size_t>(i)].get()) g->SetActive(true);
    if (engine::GameObject* panel = card->mainPanel.get()) panel->SetActive(true);
}

bool UITutorial::isVisible() {
    UITutorial* card = manager.get();
    engine::GameObject* panel = card ? card->mainPanel.get() : nullptr;
    return panel && panel->activeSelf();
}

void UITutorial::Update() {
    // A question over the card answers the keys first.
    if (!isVisible() || UIModalPanelsManager::isVisible()) return;
    if (engine::Input::ConfirmDown() || engine::Input::BackDown()) {
        UIModalPanelsManager::escapeTakenFrame = engine::Time::frameCount;  // no pause menu from the same press
        OnClose();
    }
}

void UITutorial::OnClose() {
    // Makes a repeated close harmless: once the panel is hidden, neither the sound nor the
    // callback runs again.
    if (!isVisible()) return;
    SoundObject::SingletonPlay("PanelOff");
    if (engine::GameObject* panel = mainPanel.get()) panel->SetActive(false);
    // The callback is moved out and the member cleared before the call, because the callback may
    // itself open another card. Clearing afterwards would wipe the new card's callback.
    TutorialResult callback = std::move(tutorialResult);
    tutorialResult = nullptr;
    if (callback) callback();
}

void TutorialCatcher::Describe(engine::Describer& d) {
    d.Field("tutorialID", tutorialID);
    d.Field("arrows", arrows);
    d.Field("tutorialEndEvent", tutorialEndEvent);
    d.Op("CallTutorial", &TutorialCatcher::CallTutorial);
}

void TutorialCatcher::OnTriggerEnter2D(engine::Collider2D* collider) {
    if (IsCharacterNode(ColliderNode(collider))) CallTutorial();
}

void TutorialCatcher::CallTutorial() {
    if (isEnded) return;
    // Set before the card opens, so walking in again while it shows doesn't call it a second time.
    isEnded = true;
    // The card can hold the callback longer than the catcher lives, so the lambda keeps a Ref and
    // checks it instead of using a bare this.
    engine::Ref<TutorialCatcher> self(this);
    UITutorial::ShowTutorial(Lexicon::GetDef("Tutorial." + tutorialID + ".Title"),
                             Lexicon::GetDef("Tutorial." + tutorialID + ".Text"),
                             [self] {
                                 if (TutorialCatcher* c = self.get()) c->OnTutorialEnd();
                             },
                             arrows);
}

void TutorialCatcher::OnTutorialEnd() { tutorialEndEvent.Invoke(); }

}  // namespace game
