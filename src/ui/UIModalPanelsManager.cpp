/*
 * Runs the pop-up layer through one static manager. ShowHelpBox and ShowModal write the texts,
 * keep the callback and let Open swap the panels; a button or key then leads to OnCloseHelpBox or
 * OnAnswerModalDialog, which closes the layer before calling back. An armed yes takes a detour
 * through a video and ends in VideoWatched. The request number changes on each opening and each
 * closing, which is how a video's reply is matched to its question.
 */
#include "ui/UIModalPanelsManager.h"

#include "audio/SoundObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Template.h"
#include "engine/Time.h"
#include "engine/ui/Text.h"
#include "game/character/Character.h"
#include "game/flow/GameEvents.h"
#include "publisher/UtlisManager.h"

namespace game {

BRAZIER_REGISTER_COMPONENT(UIModalPanelsManager)

namespace {
void SetActive(const engine::Ref<engine::GameObject>& o, bool on) {
    if (engine::GameObject* g = o.get()) g->SetActive(on);
}
bool IsActive(const engine::Ref<engine::GameObject>& o) {
    engine::GameObject* g = o.get();
    return g && g->activeSelf();
}
void Write(const engine::Ref<engine::Text>& t, const std::string& s) {
    if (engine::Text* text = t.get()) text->SetText(s);
}
}  // namespace

void UIModalPanelsManager::Describe(engine::Describer& d) {
    d.Field("mainPanel", mainPanel);
    d.Field("helpBoxPanel", helpBoxPanel);
    d.Field("helpBoxTitle", helpBoxTitle);
    d.Field("helpBoxText", helpBoxText);
    d.Field("modalPanel", modalPanel);
    d.Field("modalTitle", modalTitle);
    d.Field("modalText", modalText);
    d.Field("gaNew", gaNew);
    d.Field("FuhuoPrea", FuhuoPrea);
    d.Op("OnCloseHelpBox", &UIModalPanelsManager::OnCloseHelpBox);
    d.Op("OnAnswerModalDialog", &UIModalPanelsManager::OnAnswerModalDialog);
}

void UIModalPanelsManager::Awake() {
    manager = this;
    // The layer starts closed, whatever state its panels were loaded in.
    HideAll();
}

void UIModalPanelsManager::OnDestroy() {
    if (manager.get() == this) manager = nullptr;
}

void UIModalPanelsManager::ShowHelpBox(const std::string& title, const std::string& helpText, HelpBoxResult result,
                                       const engine::Object* owner) {
    UIModalPanelsManager* m = manager.get();
    if (!m) return;
    Write(m->helpBoxTitle, title);
    Write(m->helpBoxText, helpText);
    m->helpBoxResult = std::move(result);
    m->Open(true, owner);
}

void UIModalPanelsManager::ShowModal(const std::string& title, const std::string& helpText, ModalResult result,
                                     const engine::Object* owner) {
    // Cleared before the manager is looked up, so an earlier arming does not outlive this call
    // even when no panel can be shown.
    videoIson = false;
    UIModalPanelsManager* m = manager.get();
    if (!m) return;
    Write(m->modalTitle, title);
    Write(m->modalText, helpText);
    GameEvents::Log("[UI] asked: " + title);
    m->modalResult = std::move(result);
    m->Open(false, owner);
}

void UIModalPanelsManager::Open(bool helpBox, const engine::Object* owner) {
    // The panel that is replaced never answers: a help box over a confirmation drops the confirmation's question.
    if (helpBox) modalResult = nullptr;
    else helpBoxResult = nullptr;
    // Makes replies to an earlier video stale, even though the same confirmation panel may be used
    // again.
    ++request_;
    waitingForVideo_ = false;
    owner_ = const_cast<engine::Object*>(owner);
    // An empty owner_ alone could mean either that no owner was given or that it has been
    // destroyed; this flag tells the two apart.
    hasOwner_ = owner != nullptr;
    SetActive(modalPanel, !helpBox);
    SetActive(helpBoxPanel, helpBox);
    SoundObject::SingletonPlay("PanelOn");
    SetActive(mainPanel, true);
}

bool UIModalPanelsManager::isVisible() {
    UIModalPanelsManager* m = manager.get();
    return m && (IsActive(m->helpBoxPanel) || IsActive(m->modalPanel));
}

bool UIModalPanelsManager::isWaitingForVideo() {
    UIModalPanelsManager* m = manager.get();
    return m && m->waitingForVideo_ && IsActive(m->modalPanel);
}

void UIModalPanelsManager::HideAll() {
    // Closing advances the number as well: a question opened as 5 leaves 6 behind, so a video
    // reply that still carries 5 is dropped.
    ++request_;
    waitingForVideo_ = false;
    owner_ = nullptr;
    hasOwner_ = false;
    SetActive(helpBoxPanel, false);
    SetActive(modalPanel, false);
    SetActive(mainPanel, false);
}

void UIModalPanelsManager::Update() {
    if (!isVisible()) return;
    if (hasOwner_ && !owner_) {
        // Whoever asked is gone: nobody is left to answer to.
        helpBoxResult = nullptr;
        modalResult = nullptr;
        SoundObject::SingletonPlay("PanelOff");
        HideAll();
        return;
    }
    const bool helpBox = IsActive(helpBoxPanel);
    if (engine::Input::BackDown()) {
        // Noted before the answer is handled, because the panel is already hidden afterwards. The
        // pause menu compares this frame with its own and ignores the same press.
        escapeTakenFrame = engine::Time::frameCount;
        if (helpBox) OnCloseHelpBox();
        else OnAnswerModalDialog(false);
    } else if (engine::Input::ConfirmDown()) {
        if (helpBox) OnCloseHelpBox();
        else OnAnswerModalDialog(true);
    }
}

void UIModalPanelsManager::OnCloseHelpBox() {
    if (!IsActive(helpBoxPanel)) return;  // a stray tap on a hidden button
    // Must be read before HideAll, which clears both owner fields and would make a destroyed owner
    // look like no owner at all.
    const bool ownerGone = hasOwner_ && !owner_;
    // Moved to a local because the callback may open a new help box, which assigns helpBoxResult
    // while the old function is still running.
    HelpBoxResult callback = std::move(helpBoxResult);
    helpBoxResult = nullptr;
    SoundObject::SingletonPlay("PanelOff");
    HideAll();
    // Hidden first, so the callback may open the next panel.
    if (callback && !ownerGone) callback();
}

void UIModalPanelsManager::OnAnswerModalDialog(bool result) {
    if (!IsActive(modalPanel)) return;
    // Only a yes needs the video; a no falls through and is answered at once, even while a video
    // is awaited.
    if (videoIson && result) {
        if (waitingForVideo_) return;  // one video per yes
        waitingForVideo_ = true;
        // Copied by value, so the reply keeps the number of its own question, whatever request_
        // has become by then.
        const int request = request_;
        // The video may end after this manager is gone; the reference then comes back empty, where
        // a plain pointer would dangle.
        engine::Ref<UIModalPanelsManager> self(this);
        UtlisManager::Play_Video(
            [self, request] {
                if (UIModalPanelsManager* m = self.get()) m->VideoWatched(request);
            },
            [self, request] {
                // No video: the question stays open and a yes may try again.
                UIModalPanelsManager* m = self.get();
                if (m && m->request_ == request) m->waitingForVideo_ = false;
            });
        // The panel and its callback stay as they are until the video reports back or the player
        // answers no.
        return;
    }
    const bool ownerGone = hasOwner_ && !owner_;
    ModalResult callback = std::move(modalResult);
    modalResult = nullptr;
    GameEvents::Log(result ? "[UI] answered yes" : "[UI] answered no");
    SoundObject::SingletonPlay("PanelOff");
    HideAll();
    if (callback && !ownerGone) callback(result);
}

void UIModalPanelsManager::VideoWatched(int request) {
    // Only the question that asked for this video is answered, and only once: a late or repeated reward
    // must not say yes to a newer question.
    if (request != request_ || !waitingForVideo_ || !IsActive(modalPanel)) return;
    const bool ownerGone = hasOwner_ && !owner_;
    SoundObject::SingletonPlay("PanelOff");
    Character* knight = Character::active.get();
    engine::GameObject* parent = FuhuoPrea.get();
    // Spawned before the callback runs, at the knight's position of this moment. Without a knight,
    // a parent or a template the effect is skipped, but the yes still counts.
    if (knight && parent && !gaNew.empty())
        engine::Spawn(gaNew, knight->transform()->position(), 0, parent->transform());
    ModalResult callback = std::move(modalResult);
    modalResult = nullptr;
    // Also clears the waiting flag and advances the number, so a second reward for the same
    // question stops at the first test.
    HideAll();
    if (callback && !ownerGone) callback(true);
}

}  // namespace game
