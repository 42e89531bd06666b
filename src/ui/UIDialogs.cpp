/*
 * Plays a conversation line by line. ShowDialog takes the frames and a callback and shows the
 * first line through SetDialog; each OnTap moves ID on, and the tap after the last line runs the
 * callback and hides the panel. Update slides the skip bar, fades the texts in and turns the
 * confirm keys into taps. The current speaker and side are static, so SpeakerAim can answer
 * without the caller knowing the panel.
 */
#include "ui/UIDialogs.h"

#include <algorithm>

#include "audio/SoundObject.h"
#include "data/Lexicon.h"
#include "engine/Input.h"
#include "engine/Math.h"
#include "engine/Time.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"
#include "ui/UIControlls.h"

namespace game {

BRAZIER_REGISTER_COMPONENT(UIDialogs)

namespace {
// Heights of the skip bar, on screen and waiting below it.
constexpr float kSkipShown = 90, kSkipHidden = -90;

void SetActive(const engine::Ref<engine::GameObject>& o, bool on) {
    if (engine::GameObject* g = o.get()) g->SetActive(on);
}
void ShowControls(bool on) {
    if (engine::GameObject* controls = UIControlls::controlls()) controls->SetActive(on);
}
}  // namespace

void UIDialogs::DialogFrame::Describe(engine::Describer& d) {
    d.Field("speakerPoint", speakerPoint);
    d.Field("speakerTag", speakerTag);
    d.Field("dialogID", dialogID);
    d.Field("isRightSide", isRightSide);
    d.Field("speakerVoice", speakerVoice);
    d.Field("dialogFrameEvents", dialogFrameEvents);
}

void UIDialogs::Describe(engine::Describer& d) {
    d.Field("mainPanel", mainPanel);
    d.Field("tapToSkip", tapToSkip);
    d.Field("leftSpeakerObject", leftSpeakerObject);
    d.Field("leftSpeakerName", leftSpeakerName);
    d.Field("leftSpeakerText", leftSpeakerText);
    d.Field("rightSpeakerObject", rightSpeakerObject);
    d.Field("rightSpeakerName", rightSpeakerName);
    d.Field("rightSpeakerText", rightSpeakerText);
    d.Op("OnTap", &UIDialogs::OnTap);
}

void UIDialogs::Awake() {
    manager = this;
    SetActive(mainPanel, false);
    // Authored where it shows; it waits below the screen until a conversation starts.
    if (engine::UIRect* bar = tapToSkip.get()) {
        bar->anchoredPosition.y = kSkipHidden;
        bar->gameObject()->SetActive(false);
    }
}

void UIDialogs::OnDestroy() {
    // Only the registered panel may clear the shared state; another instance going away leaves it
    // alone.
    if (manager.get() == this) {
        manager = nullptr;
        currentSpeaker = nullptr;
    }
}

void UIDialogs::ShowDialog(std::vector<DialogFrame> frames, std::function<void()> result) {
    UIDialogs* ui = manager.get();
    if (!ui) return;
    if (frames.empty()) {
        // Nothing to say: the caller goes on at once.
        if (result) result();
        return;
    }
    // The index and the frames have to be set before SetDialog, which reads dialogs[ID]. The panel
    // is switched on after it, so during the first line's events isVisible is still false and a
    // tap would be ignored.
    ui->ID = 0;
    ui->dialogs = std::move(frames);
    ui->dialogResult = std::move(result);
    ui->SetDialog();
    SetActive(ui->mainPanel, true);
    ShowControls(false);
}

bool UIDialogs::isVisible() {
    UIDialogs* ui = manager.get();
    engine::GameObject* panel = ui ? ui->mainPanel.get() : nullptr;
    return panel && panel->activeSelf();
}

std::optional<engine::Vector3> UIDialogs::SpeakerAim() {
    engine::GameObject* speaker = currentSpeaker.get();
    if (!speaker || !isVisible()) return std::nullopt;
    // A speaker at (10, 2, 0) on the right gives (13, 3, 0), on the left (7, 3, 0).
    return speaker->transform()->position() + engine::Vector3(currentSide ? 3.0f : -3.0f, 1, 0);
}

// Needs ID to be a valid index into dialogs; ShowDialog and OnTap see to that before they call it.
void UIDialogs::SetDialog() {
    if (engine::UIRect* bar = tapToSkip.get()) bar->gameObject()->SetActive(true);
    SoundObject::SingletonPlay("PanelOn");
    // Both sides are switched off first, so that a change of side does not leave the previous
    // speaker on screen.
    SetActive(leftSpeakerObject, false);
    SetActive(rightSpeakerObject, false);
    const DialogFrame& frame = dialogs[static_cast<std::size_t>(ID)];
    const std::string name = Lexicon::GetDef("Campaign.Person." + frame.speakerTag);
    const std::string line = Lexicon::GetDef("Campaign.Dialog.Dialog" + std::to_string(frame.dialogID));
    currentSpeaker = frame.speakerPoint;
    currentSide = frame.isRightSide;
    engine::Text* nameText = (frame.isRightSide ? rightSpeakerName : leftSpeakerName).get();
    engine::Text* lineText = (frame.isRightSide ? rightSpeakerText : leftSpeakerText).get();
    // The same speaker on the same side keeps the name in full; only the new line fades in.
    if (nameText && nameText->text != name) nameText->color.a = 0;
    if (lineText) lineText->color.a = 0;
    if (nameText) nameText->SetText(name);
    if (lineText) lineText->SetText(line);
    SetActive(frame.isRightSide ? rightSpeakerObject : leftSpeakerObject, true);
    // Invoked last, so that the listeners find the new line, speaker and side already in place.
    frame.dialogFrameEvents.Invoke();
}

void UIDialogs::OnTap() {
    if (!isVisible() || dialogs.empty()) return;  // a stray tap
    if (ID + 1 < static_cast<int>(dialogs.size())) {
        ++ID;
        SetDialog();
        return;
    }
    currentSpeaker = nullptr;
    // The callback is moved out and the frames are cleared before it runs. A tap arriving
    // meanwhile finds no dialogs and returns, so the callback cannot run twice.
    std::function<void()> callback = std::move(dialogResult);
    dialogResult = nullptr;
    dialogs.clear();
    // The callback runs before the panel hides, as callers expect of the last line.
    if (callback) callback();
    SetActive(mainPanel, false);
    ShowControls(true);
    SoundObject::SingletonPlay("PanelOff");
}

void UIDialogs::Update() {
    // Real time, so the bar and the fades keep moving when game time is slowed or stopped.
    const float dt = engine::Time::unscaledDeltaTime;
    const bool shown = isVisible();
    if (engine::UIRect* bar = tapToSkip.get()) {
        const float target = shown ? kSkipShown : kSkipHidden;
        // Each frame covers dt * 5 of the distance left: with dt 0.02 that is a tenth, so the
        // first step from -90 goes to -72. The clamp keeps a frame longer than 0.2 seconds from
        // overshooting.
        float y = bar->anchoredPosition.y + (target - bar->anchoredPosition.y) * engine::Mathf::Clamp01(dt * 5);
        if (shown ? y >= target : y <= target) y = target;
        bar->anchoredPosition.y = y;
        // Out of sight below the screen: put away until the next conversation shows it.
        if (!shown && y == target && bar->gameObject()->activeSelf()) bar->gameObject()->SetActive(false);
    }
    if (!shown) return;
    for (const auto* t : {&leftSpeakerName, &leftSpeakerText, &rightSpeakerName, &rightSpeakerText})
        if (engine::Text* text = t->get(); text && text->color.a < 1) text->color.a = std::min(1.0f, text->color.a + dt);
    // Read after the fades, so a line that this tap brings up starts fully transparent and begins
    // to fade in the next frame.
    if (engine::Input::ConfirmDown() || engine::Input::GetKeyDown(engine::Key::Space)) OnTap();
}

}  // namespace game
