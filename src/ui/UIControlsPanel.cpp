/*
 * Builds the window for key bindings and desktop settings in code, and handles the input that
 * drives it. Open creates a canvas and Build fills it with slot buttons and toggles. A click on a
 * slot goes to Choose, which only records what is awaited; the frame hook then calls HandleInput,
 * which binds the next press and ends the wait. Refresh rewrites the labels from the bindings and
 * DesktopSettings, so whatever changes a value has to call it. Close saves the settings and
 * destroys the panel.
 */
#include "ui/UIControlsPanel.h"

#include <SDL_keyboard.h>
#include <SDL_scancode.h>

#include <cmath>

#include "audio/SoundObject.h"
#include "data/Lexicon.h"
#include "engine/Input.h"
#include "engine/SettingsStore.h"
#include "engine/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UISystem.h"
#include "ui/DesktopSettings.h"
#include "ui/UIControlls.h"
#include "ui/UIModalPanelsManager.h"

namespace game {

BRAZIER_REGISTER_COMPONENT(UIControlsPanel)
BRAZIER_REGISTER_COMPONENT(UIControlsButton)

using engine::Action;
using engine::Vector2;

// Reads the panel's keys at the start of the frame, before the game's own updates, so that the Escape that
// cancels or closes here never also opens the pause menu or the question to leave the game.
class UIControlsInput final : public engine::Subsystem {
public:
    int Order() const override { return 250; }  // after the UI's clicks
    void BeginFrame() override {
        // With no panel open the reference is empty and the hook does nothing, so it can stay
        // registered between openings.
        if (UIControlsPanel* p = UIControlsPanel::panel.get()) p->HandleInput();
    }
};

namespace {
UIControlsInput& InputHook() {
    // The static initialiser runs once, so the subsystem is added to the engine a single time
    // however often the panel opens.
    static UIControlsInput* hook = [] {
        auto* h = new UIControlsInput();
        engine::Engine::Get().AddSubsystem(h);
        return h;
    }();
    return *hook;
}

const engine::Color kInk{0.965f, 0.906f, 0.784f, 1};  // the menus' parchment white
const engine::Color kGold{1, 0.79f, 0.35f, 1};

// Both anchors and the pivot sit at the centre, so pos is the offset of the child's middle from
// the parent's middle, with y growing upwards, and sizeDelta is the size itself.
engine::GameObject* Rect(engine::GameObject* parent, const char* name, Vector2 pos, Vector2 size) {
    auto* go = engine::GameObject::Create(name, parent->transform());
    auto* r = go->AddComponent<engine::UIRect>();
    r->anchorMin = r->anchorMax = {0.5f, 0.5f};
    r->pivot = {0.5f, 0.5f};
    r->anchoredPosition = pos;
    r->sizeDelta = size;
    return go;
}

engine::Text* Label(engine::GameObject* parent, const char* name, const std::string& text, Vector2 pos, Vector2 size,
                    int fontSize, engine::TextAnchor align = engine::TextAnchor::MiddleCenter, engine::Color color = kInk) {
    auto* t = Rect(parent, name, pos, size)->AddComponent<engine::Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->alignment = align;
    t->color = color;
    // A text too long for its box shrinks down to half the asked size before it runs out of room:
    // 30 may go down to 15.
    t->resizeTextForBestFit = true;
    t->resizeTextMinSize = fontSize / 2;
    t->resizeTextMaxSize = fontSize;
    return t;
}

// A button with a text inside; its click runs `click`.
engine::Text* ButtonWithText(engine::GameObject* parent, const char* name, const std::string& text, Vector2 pos,
                             Vector2 size, std::function<void()> click) {
    engine::GameObject* go = Rect(parent, name, pos, size);
    auto* img = go->AddComponent<engine::Image>();
    img->SetSprite("ui/button");
    img->imageType = engine::ImageType::Sliced;
    auto* b = go->AddComponent<engine::Button>();
    b->colors.highlightedColor = engine::Color(1, 0.906f, 0.722f, 1);
    b->colors.pressedColor = engine::Color(0.72f, 0.6f, 0.47f, 1);
    // The listener owns its copy of click, since the std::function passed in is gone once this
    // call returns.
    b->onClick.AddListener([click = std::move(click)] {
        SoundObject::SingletonPlay("PanelOn");
        click();
    });
    // The text keeps 8 units free at the sides and 4 above and below: a 168 by 66 slot leaves 152
    // by 58 for it. The label is returned so that Refresh can rewrite it later.
    engine::Text* t = Label(go, "Text", text, {0, 0}, {size.x - 16, size.y - 8}, 30);
    return t;
}

std::string ActionLabel(Action a) { return Lexicon::GetDef(std::string("UI.Bindings.Action.") + engine::Bindings::ActionName(a)); }
// Keys as the keyboard prints them ("Left Shift"), not as they are stored ("LeftShift").
std::string KeyLabel(int code) { return SDL_GetScancodeName(static_cast<SDL_Scancode>(code)); }
std::string OnOff(bool on) { return Lexicon::GetDef(on ? "UI.Bindings.On" : "UI.Bindings.Off"); }
}  // namespace

UIControlsPanel* UIControlsPanel::Open() {
    if (UIControlsPanel* p = panel.get()) return p;
    // The hook has to be in place before the panel can react to keys; calling this again on later
    // openings changes nothing.
    InputHook();
    engine::GameObject* root = engine::GameObject::Create("ControlsPanel");
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->sortingOrder = 90;  // over the menus and the HUD, under the questions' panels
    auto* p = root->AddComponent<UIControlsPanel>();
    panel = p;
    p->Build();
    SoundObject::SingletonPlay("PanelOn");
    return p;
}

void UIControlsPanel::OnDestroy() {
    // Covers a panel destroyed without Close. The comparison matters after Close too: if a new
    // panel was opened before this one is destroyed, the reference to the new one must survive.
    if (panel.get() == this) panel.reset();
}

void UIControlsPanel::Close() {
    // Close clears the reference below, so a second call on the same panel stops here and neither
    // saves nor plays the sound again.
    if (panel.get() != this) return;
    // The bindings go into the settings first, so that the Save after them writes them out
    // together with the toggles.
    DesktopSettings::StoreBindings();
    engine::SettingsStore::Get().Save();
    SoundObject::SingletonPlay("PanelOff");
    panel.reset();
    engine::Destroy(gameObject());
}

void UIControlsPanel::Build() {
    engine::GameObject* root = gameObject();
    // The dim over what lies below takes its pointer too.
    engine::GameObject* dim = engine::GameObject::Create("Dim", root->transform());
    auto* dr = dim->AddComponent<engine::UIRect>();
    // Anchors in opposite corners with no extra size stretch the dim over the whole canvas.
    dr->anchorMin = {0, 0};
    dr->anchorMax = {1, 1};
    dr->sizeDelta = {0, 0};
    dim->AddComponent<engine::Image>()->color = engine::Color(0, 0, 0, 0.6f);

    // Positions below are measured from the middle of this frame, which reaches from -660 to 660
    // across and from -480 to 480 upwards.
    engine::GameObject* frame = Rect(root, "Panel", {0, 0}, {1320, 960});
    auto* bg = frame->AddComponent<engine::Image>();
    bg->SetSprite("ui/panel");
    bg->imageType = engine::ImageType::Sliced;

    Label(frame, "Title", Lexicon::GetDef("UI.Bindings.Title"), {0, 410}, {1000, 80}, 56, engine::TextAnchor::MiddleCenter, kGold);
    Label(frame, "Keys", Lexicon::GetDef("UI.Bindings.Keys"), {-115, 330}, {380, 50}, 32);
    Label(frame, "Pad", Lexicon::GetDef("UI.Bindings.Pad"), {345, 330}, {380, 50}, 32);
    for (int a = 0; a < engine::Bindings::kActions; ++a) {
        const Action action = static_cast<Action>(a);
        // Rows go down from 255 in steps of 78: 255, 177, 99, 21, -57. A sixth row would land at
        // -135 and run into the toggles at -155, so more actions need a new layout.
        const float y = 255 - 78.0f * static_cast<float>(a);
        Label(frame, "Action", ActionLabel(action), {-470, y}, {320, 66}, 34, engine::TextAnchor::MiddleLeft);
        for (int column = 0; column < 4; ++column) {
            const bool pad = column >= 2;
            const int slot = column % 2;
            // The four columns stand at -200, -25, 190 and 365. The extra 40 sets the pad's pair
            // apart from the keys; column 3, for example, is pad slot 1.
            const float x = -200 + 175.0f * static_cast<float>(column) + (pad ? 40.0f : 0.0f);
            engine::Text* t = ButtonWithText(frame, "Slot", "", {x, y}, {168, 66}, [this, action, pad, slot] { Choose(action, pad, slot); });
            slots_.push_back({action, pad, slot, t});
        }
    }
    // One setting: its name to the left of x and its button to the right. With x at -330 the name
    // is centred at -470, under the action names, and the button at -220. The button starts empty
    // and its text is handed back for Refresh to fill.
    auto toggleRow = [&](const char* name, const char* key, float x, float y, std::function<void()> flip) {
        Label(frame, name, Lexicon::GetDef(key), {x - 140, y}, {300, 60}, 30, engine::TextAnchor::MiddleLeft);
        return ButtonWithText(frame, name, "", {x + 110, y}, {170, 62}, std::move(flip));
    };
    // Each toggle reads the setting at the moment of the click and writes back its opposite; the
    // panel holds no copy that could go stale.
    fullscreenText_ = toggleRow("Fullscreen", "UI.Bindings.Fullscreen", -330, -155, [this] {
        DesktopSettings::SetFullscreen(!DesktopSettings::Fullscreen());
        Refresh();
    });
    shakeText_ = toggleRow("Shake", "UI.Bindings.CameraShake", 290, -155, [this] {
        DesktopSettings::SetCameraShake(!DesktopSettings::CameraShake());
        Refresh();
    });
    muteText_ = toggleRow("Mute", "UI.Bindings.MuteUnfocused", -330, -230, [this] {
        DesktopSettings::SetMuteWhenUnfocused(!DesktopSettings::MuteWhenUnfocused());
        Refresh();
    });
    // The on-screen buttons' size: a quarter smaller to half again as large, in steps of a quarter.
    sizeText_ = toggleRow("TouchSize", "UI.Bindings.TouchSize", 290, -230, [this] {
        float next = DesktopSettings::TouchControlsSize() + 0.25f;
        // Past the largest size it starts again from the smallest: 1.25 goes to 1.5, then 1.75 is
        // over the limit and becomes 0.75. The 0.01 keeps a rounding error in the sum from
        // skipping the largest step.
        if (next > UIControlls::kMaxScale + 0.01f) next = UIControlls::kMinScale;
        DesktopSettings::SetTouchControlsSize(next);
        Refresh();
    });
    messageText_ = Label(frame, "Message", "", {0, -305}, {1200, 56}, 30, engine::TextAnchor::MiddleCenter, kGold);
    ButtonWithText(frame, "Reset", Lexicon::GetDef("UI.Bindings.Reset"), {-230, -395}, {420, 80}, [this] { ResetToDefaults(); });
    ButtonWithText(frame, "Close", Lexicon::GetDef("UI.Bindings.Close"), {230, -395}, {420, 80}, [this] { Close(); });
    // The slots and toggles were created with empty texts and get their first words here, so this
    // has to come after all of them exist.
    Refresh();
}

std::string UIControlsPanel::SlotName(Action a, bool pad, int slot) const {
    const auto& set = engine::Bindings::Get().current();
    const int v = pad ? set.pad[static_cast<int>(a)][slot] : set.keys[static_cast<int>(a)][slot];
    // Tested before the empty case, so that an unbound slot also shows the dots while it waits. A
    // negative code means that nothing is bound.
    if (waiting_ && waitAction_ == a && waitPad_ == pad && waitSlot_ == slot) return "...";
    if (v < 0) return "-";
    if (!pad) return KeyLabel(v);
    return Lexicon::GetDef(std::string("UI.Bindings.PadButton.") + engine::Input::PadButtonName(static_cast<engine::PadButton>(v)));
}

void UIControlsPanel::Refresh() {
    // Key names may contain markup signs, such as SDL's "Keypad <", hence the Escape around them.
    for (Slot& s : slots_)
        if (engine::Text* t = s.label.get()) t->SetText(engine::Text::Escape(SlotName(s.action, s.pad, s.slot)));
    if (engine::Text* t = fullscreenText_.get()) t->SetText(OnOff(DesktopSettings::Fullscreen()));
    if (engine::Text* t = shakeText_.get()) t->SetText(OnOff(DesktopSettings::CameraShake()));
    if (engine::Text* t = muteText_.get()) t->SetText(OnOff(DesktopSettings::MuteWhenUnfocused()));
    // The scale is shown as a whole percentage, rounded and not cut off: 1.25 reads 125%, and
    // 124.99 would too.
    if (engine::Text* t = sizeText_.get())
        t->SetText(std::to_string(static_cast<int>(std::lround(DesktopSettings::TouchControlsSize() * 100))) + "%");
    if (engine::Text* t = messageText_.get()) t->SetText(engine::Text::Escape(message_));
}

void UIControlsPanel::Choose(Action action, bool pad, int slot) {
    // Choosing another slot during a wait simply moves the wait there. The UI's clicks come before
    // HandleInput in a frame, so a click in frame 100 must not be read as the answer; listening
    // starts in frame 101.
    waiting_ = true;
    waitAction_ = action;
    waitPad_ = pad;
    waitSlot_ = slot;
    // The press that chose the slot (Return, the pad's A) is not the one awaited.
    waitFrom_ = engine::Time::frameCount + 1;
    // Arrows and pad buttons must be free to be bound here instead of moving the focus, so each
    // way out of the wait in HandleInput and ResetToDefaults turns navigation back on.
    engine::UISystem::Get().navigationSuspended = true;
    message_ = Lexicon::GetDef(pad ? "UI.Bindings.PressButton" : "UI.Bindings.PressKey", ActionLabel(action));
    Refresh();
}

void UIControlsPanel::ResetToDefaults() {
    engine::Bindings::Get().ResetToDefaults();
    DesktopSettings::StoreBindings();
    // A wait in progress is dropped, or the next press would change the bindings just restored.
    waiting_ = false;
    engine::UISystem::Get().navigationSuspended = false;
    message_ = Lexicon::GetDef("UI.Bindings.ResetDone");
    Refresh();
}

void UIControlsPanel::HandleInput() {
    const bool escape = engine::Input::GetKeyCodeDown(SDL_SCANCODE_ESCAPE);
    // Marked before any branch, so the frame's Escape counts as taken whether it closes the panel
    // or only cancels a wait.
    if (escape) UIModalPanelsManager::escapeTakenFrame = engine::Time::frameCount;
    if (!waiting_) {
        // Back is left alone while a modal question is up, as the press may be meant for that
        // question.
        if (escape || (engine::Input::BackDown() && !UIModalPanelsManager::isVisible())) Close();
        return;
    }
    if (engine::Time::frameCount < waitFrom_) return;
    // Ends the wait with a line for the player, or an empty one. The flag is cleared before
    // Refresh, otherwise the slot would still show the dots.
    auto done = [this](std::string message) {
        waiting_ = false;
        engine::UISystem::Get().navigationSuspended = false;
        message_ = std::move(message);
        Refresh();
    };
    // Comes before the search for a pressed key, so Escape cancels a wait for a key or a pad
    // button and never reaches BindKey from here.
    if (escape) {
        done("");
        return;
    }
    std::string owner;
    if (!waitPad_) {
        const int code = engine::Input::firstKeyCodeDown();
        // Nothing pressed yet: the wait goes on into the next frame. A pad press does not count
        // here, just as a key does not count for a pad slot.
        if (code < 0) return;
        // Only a successful bind is stored. After a refusal, ActionOfKey tells the two reasons
        // apart: a key held by an action is reported with that action, any other as reserved.
        // Either way the wait is over and the slot must be chosen again.
        if (engine::Bindings::Get().BindKey(waitAction_, waitSlot_, code, owner)) {
            DesktopSettings::StoreBindings();
            done("");
        } else if (auto other = engine::Bindings::Get().ActionOfKey(code)) {
            done(Lexicon::GetDef("UI.Bindings.Taken", KeyLabel(code), ActionLabel(*other)));
        } else {
            done(Lexicon::GetDef("UI.Bindings.Reserved", KeyLabel(code)));
        }
        return;
    }
    const int button = engine::Input::firstPadButtonDown();
    if (button < 0) return;
    const auto b = static_cast<engine::PadButton>(button);
    // As with keys, a bound button is stored at once, and one that already belongs to an action
    // ends the wait with a line naming that action.
    if (engine::Bindings::Get().BindPad(waitAction_, waitSlot_, b, owner)) {
        DesktopSettings::StoreBindings();
        done("");
    } else if (auto other = engine::Bindings::Get().ActionOfPad(b)) {
        done(Lexicon::GetDef("UI.Bindings.Taken", Lexicon::GetDef(std::string("UI.Bindings.PadButton.") + engine::Input::PadButtonName(b)),
                             ActionLabel(*other)));
    }
}

}  // namespace game
