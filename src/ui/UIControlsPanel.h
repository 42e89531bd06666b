// The controls panel: the bindings of every action (two keys and two pad buttons each), rebound by choosing a
// slot and pressing the new key or button, a reset to the defaults, and the desktop comforts beside them:
// full screen, camera shake, silence while the window has lost focus and the size of the on-screen buttons.
// The settings window opens it with one button (a UIControlsButton on it); Escape or Close shuts it.
//
// A key that already plays another action is refused with a line naming that action. Every change is
// applied at once and stored in the profile's settings, saved as the panel closes.
#pragma once

#include <string>
#include <vector>

#include "engine/Bindings.h"
#include "engine/Describe.h"
#include "engine/Engine.h"

namespace engine {
class Text;
}

namespace game {

class UIControlsPanel : public engine::Component {
    BRAZIER_COMPONENT(UIControlsPanel)
public:
    static inline engine::Ref<UIControlsPanel> panel;

    // Builds the panel over everything and shows it; a second call keeps the one that is open.
    static UIControlsPanel* Open();
    static bool isVisible() { return panel.get() != nullptr; }
    void Close();

    // Starts waiting for a key (or pad button) for a slot; the next press binds it, Escape cancels.
    void Choose(engine::Action action, bool pad, int slot);
    void ResetToDefaults();

    // What the message line says now (the last refusal, or what the panel waits for).
    const std::string& message() const { return message_; }
    bool waiting() const { return waiting_; }

    void OnDestroy() override;

private:
    friend class UIControlsInput;
    void Build();
    void Refresh();
    // The frame's input, before any component's update: the key awaited, or Escape.
    void HandleInput();
    std::string SlotName(engine::Action a, bool pad, int slot) const;

    struct Slot {
        engine::Action action;
        bool pad;
        int slot;
        engine::Ref<engine::Text> label;
    };
    std::vector<Slot> slots_;
    engine::Ref<engine::Text> messageText_, fullscreenText_, shakeText_, muteText_, sizeText_;
    bool waiting_ = false;
    engine::Action waitAction_ = engine::Action::Left;
    bool waitPad_ = false;
    int waitSlot_ = 0;
    int64_t waitFrom_ = 0;
    std::string message_;
};

// Put on the settings window's button: its Open op opens the controls panel.
class UIControlsButton : public engine::Component {
    BRAZIER_COMPONENT(UIControlsButton)
public:
    void Open() { UIControlsPanel::Open(); }
    void Describe(engine::Describer& d) override { d.Op("Open", &UIControlsButton::Open); }
};

}  // namespace game
