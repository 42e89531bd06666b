/*
 * Holds the current input of the process in one shared state, which feed functions change and
 * query functions read. A feed is first reported to the observer, then applied: held state is
 * overwritten and the change from up to down (or back) is noted as an edge. Edges, typed text and
 * scroll pile up until BeginFrame clears them, so it must run after the game has read the frame.
 * Pads are stored separately and merged into one set of buttons after each change. Apply turns a
 * recorded feed back into the matching call, while taps, focus and commands are passed to handlers
 * installed from outside.
 */
#include "engine/Input.h"

#include <SDL_gamecontroller.h>
#include <SDL_keyboard.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

#include "engine/GameObject.h"

namespace engine::Input {
namespace {
constexpr int kKeys = static_cast<int>(Key::Count);
// The stick and trigger buttons follow SDL's own, so the index of the first one, 21, is also the
// number of SDL buttons before it.
constexpr int kSdlPadButtons = static_cast<int>(PadButton::StickLeft);

// down and mouse hold what is held now; the pressed and released arrays hold edges since the last
// BeginFrame. A key that goes down and up within one frame therefore still shows in both pressed
// and released, although down is false again.
struct State {
    std::array<bool, kKeyCodes> down{}, pressed{}, released{};
    std::array<bool, 3> mouse{}, mousePressed{}, mouseReleased{};
    Vector2 mousePos;
    Vector2 scroll;
    std::string typed;
    std::vector<Touch> touches;
    // Per pad: its buttons (stick and trigger buttons included) and axes; merged on reading.
    struct Pad {
        std::array<bool, kPadButtons> buttons{};
        std::array<float, kPadAxes> axes{};
    };
    // Keyed by the caller's pad number; an entry appears with the first button or axis feed of
    // that pad and goes with ReleasePad. padCount is fed separately and is not the size of this
    // map.
    std::map<int, Pad> pads;
    std::array<bool, kPadButtons> padDown{}, padPressed{};
    int padCount = 0;
    bool padInUse = false;
    bool confirmTaken = false;
};
State& S() {
    static State s;
    return s;
}
// The order must match both enum Key and kCodes, since a Key is used as the index into both
// arrays.
const char* kNames[kKeys] = {"A", "D", "Space", "LeftShift", "Left", "Right", "Up", "Down", "P", "L", "Escape", "Return"};
const int kCodes[kKeys] = {SDL_SCANCODE_A,     SDL_SCANCODE_D,     SDL_SCANCODE_SPACE,  SDL_SCANCODE_LSHIFT,
                           SDL_SCANCODE_LEFT,  SDL_SCANCODE_RIGHT, SDL_SCANCODE_UP,     SDL_SCANCODE_DOWN,
                           SDL_SCANCODE_P,     SDL_SCANCODE_L,     SDL_SCANCODE_ESCAPE, SDL_SCANCODE_RETURN};
// In enum order from StickLeft on; PadButtonName subtracts kSdlPadButtons to index it.
const char* kExtraPadNames[] = {"stickleft", "stickright", "stickup", "stickdown", "lefttrigger", "righttrigger"};

FeedObserver& Observer() {
    static FeedObserver o;
    return o;
}
bool& Blocked() {
    static bool b = false;
    return b;
}
// Called before the state changes, so an observer that queries the input still sees the values
// from before the feed.
void Notify(const InputFeed& f) {
    if (Observer()) Observer()(f);
}

// Runs after s.mouse[0] or s.mousePos has been updated, and derives the touch from them. It shares
// id 0 with SetTouch, so both act on the same list entry.
void UpdateFingerZero() {
    // The mouse acts as finger 0, as a phone's first touch would.
    State& s = S();
    auto it = std::find_if(s.touches.begin(), s.touches.end(), [](const Touch& t) { return t.fingerId == 0; });
    if (s.mouse[0]) {
        if (it == s.touches.end()) {
            s.touches.push_back({0, s.mousePos, {}, TouchPhase::Began});
        } else {
            // Needs the old position, so it comes before the position is overwritten. From x = 10
            // to x = 14 the delta is 4 and the phase Moved; with no movement it is Stationary.
            // Began is kept until BeginFrame, or a press that moves in the same frame would lose
            // its start.
            it->deltaPosition = s.mousePos - it->position;
            if (it->phase != TouchPhase::Began) it->phase = it->deltaPosition.sqrMagnitude() > 0 ? TouchPhase::Moved : TouchPhase::Stationary;
            it->position = s.mousePos;
        }
    } else if (it != s.touches.end() && it->phase != TouchPhase::Ended) {
        // The touch stays in the list for the rest of the frame so that readers can see it end;
        // BeginFrame removes it.
        it->phase = TouchPhase::Ended;
    }
}

// Recomputes the merged pad buttons after one pad changed, noting the edges.
void MergePads() {
    State& s = S();
    for (int b = 0; b < kPadButtons; ++b) {
        bool d = false;
        for (auto& [id, pad] : s.pads) d = d || pad.buttons[b];
        // The edge is taken from the merged value: if pad 0 holds South and pad 1 presses it too,
        // there is no second press, and the button stays down until both have let go.
        if (d && !s.padDown[b]) {
            s.padPressed[b] = true;
            s.padInUse = true;
        }
        s.padDown[b] = d;
    }
}

// Code 0 is SDL's unknown key, so the usable range is 1 to 511. It guards the array accesses by
// code.
bool ValidCode(int c) { return c > 0 && c < kKeyCodes; }
}  // namespace

// For the three queries by Key, k must be a real key: Key::Count would index past the end of
// kCodes.
bool GetKey(Key k) { return S().down[kCodes[static_cast<int>(k)]]; }
bool GetKeyDown(Key k) { return S().pressed[kCodes[static_cast<int>(k)]]; }
bool GetKeyUp(Key k) { return S().released[kCodes[static_cast<int>(k)]]; }
// The left mouse button counts as a key here; other mouse buttons and pads do not.
bool anyKeyDown() {
    for (bool b : S().pressed)
        if (b) return true;
    return S().mousePressed[0];
}

int CodeOf(Key k) { return kCodes[static_cast<int>(k)]; }
bool GetKeyCode(int c) { return ValidCode(c) && S().down[c]; }
bool GetKeyCodeDown(int c) { return ValidCode(c) && S().pressed[c]; }
// Picks the lowest code, not the earliest press: with A (4) and Space (44) going down in the same
// frame it returns 4.
int firstKeyCodeDown() {
    for (int c = 1; c < kKeyCodes; ++c)
        if (S().pressed[c]) return c;
    return -1;
}

std::optional<int> ParseKeyCode(std::string_view name) {
    if (name.empty()) return std::nullopt;
    // The engine's own names go first, because a name such as "LeftShift" is not how SDL spells
    // that key.
    if (auto k = ParseKey(name)) return CodeOf(*k);
    // SDL wants a null-terminated string, which a string_view does not promise.
    std::string n(name);
    SDL_Scancode sc = SDL_GetScancodeFromName(n.c_str());
    if (sc == SDL_SCANCODE_UNKNOWN) return std::nullopt;
    return static_cast<int>(sc);
}

// Prefers the engine's names, which ParseKeyCode reads back to the same code. A code out of range
// gives an empty string.
std::string KeyCodeName(int code) {
    for (int i = 0; i < kKeys; ++i)
        if (kCodes[i] == code) return kNames[i];
    if (!ValidCode(code)) return "";
    return SDL_GetScancodeName(static_cast<SDL_Scancode>(code));
}

bool GetPadButton(PadButton b) { return b < PadButton::Count && S().padDown[static_cast<int>(b)]; }
bool GetPadButtonDown(PadButton b) { return b < PadButton::Count && S().padPressed[static_cast<int>(b)]; }
// The pad pushed furthest wins, with its sign kept: -0.8 on one pad and 0.5 on another give -0.8.
// With no pads the result is 0.
float GetPadAxis(PadAxis a) {
    float best = 0;
    for (auto& [id, pad] : S().pads) {
        float v = pad.axes[static_cast<int>(a)];
        if (std::abs(v) > std::abs(best)) best = v;
    }
    return best;
}
int firstPadButtonDown() {
    for (int b = 0; b < kPadButtons; ++b)
        if (S().padPressed[b]) return b;
    return -1;
}
int padCount() { return S().padCount; }
bool padInUse() { return S().padInUse; }

std::optional<PadButton> ParsePadButton(std::string_view name) {
    for (int b = 0; b < kPadButtons; ++b)
        if (name == PadButtonName(static_cast<PadButton>(b))) return static_cast<PadButton>(b);
    return std::nullopt;
}

const char* PadButtonName(PadButton b) {
    int i = static_cast<int>(b);
    if (i < 0 || i >= kPadButtons) return "";
    if (i < kSdlPadButtons) {
        // SDL returns null for a button it has no name for; callers get an empty string instead.
        const char* n = SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(i));
        return n ? n : "";
    }
    return kExtraPadNames[i - kSdlPadButtons];
}

bool ConfirmDown() {
    const State& s = S();
    // Set by ConsumeConfirm for the rest of the frame. The pressed arrays are left alone, so
    // GetKeyDown(Key::Return) still reports the key.
    if (s.confirmTaken) return false;
    return s.pressed[SDL_SCANCODE_RETURN] || s.pressed[SDL_SCANCODE_KP_ENTER] ||
           s.padPressed[static_cast<int>(PadButton::South)];
}
bool BackDown() {
    const State& s = S();
    return s.pressed[SDL_SCANCODE_ESCAPE] || s.padPressed[static_cast<int>(PadButton::East)];
}
void ConsumeConfirm() { S().confirmTaken = true; }

// Gives at most one step on one axis per frame; when several directions were pressed together, the
// order of the tests decides: left, right, up, down, then Tab. Tab moves down, or up while a shift
// key is held.
NavMove NavigationDown() {
    const State& s = S();
    auto pad = [&](PadButton a, PadButton b) { return s.padPressed[static_cast<int>(a)] || s.padPressed[static_cast<int>(b)]; };
    NavMove m;
    if (s.pressed[SDL_SCANCODE_LEFT] || pad(PadButton::DPadLeft, PadButton::StickLeft)) m.x = -1;
    else if (s.pressed[SDL_SCANCODE_RIGHT] || pad(PadButton::DPadRight, PadButton::StickRight)) m.x = 1;
    else if (s.pressed[SDL_SCANCODE_UP] || pad(PadButton::DPadUp, PadButton::StickUp)) m.y = 1;
    else if (s.pressed[SDL_SCANCODE_DOWN] || pad(PadButton::DPadDown, PadButton::StickDown)) m.y = -1;
    else if (s.pressed[SDL_SCANCODE_TAB]) m.y = s.down[SDL_SCANCODE_LSHIFT] || s.down[SDL_SCANCODE_RSHIFT] ? 1 : -1;
    return m;
}

bool GetMouseButton(int b) { return b >= 0 && b < 3 && S().mouse[b]; }
bool GetMouseButtonDown(int b) { return b >= 0 && b < 3 && S().mousePressed[b]; }
bool GetMouseButtonUp(int b) { return b >= 0 && b < 3 && S().mouseReleased[b]; }
Vector2 mousePosition() { return S().mousePos; }

Vector2 mouseScrollDelta() { return S().scroll; }
const std::string& inputString() { return S().typed; }

int touchCount() { return static_cast<int>(S().touches.size()); }
// An index out of range yields a default Touch, recognisable by fingerId -1.
Touch GetTouch(int i) { return i >= 0 && i < touchCount() ? S().touches[i] : Touch{}; }
const std::vector<Touch>& touches() { return S().touches; }

std::optional<Key> ParseKey(std::string_view name) {
    for (int i = 0; i < kKeys; ++i)
        if (name == kNames[i]) return static_cast<Key>(i);
    return std::nullopt;
}
const char* KeyName(Key k) { return kNames[static_cast<int>(k)]; }

// Clears what belongs to one frame and leaves what is held (down, mouse, padDown, the axes) as it
// is, so a key kept down gives no new edge in the next frame.
void BeginFrame() {
    State& s = S();
    s.pressed.fill(false);
    s.released.fill(false);
    s.mousePressed.fill(false);
    s.mouseReleased.fill(false);
    s.padPressed.fill(false);
    s.confirmTaken = false;
    s.scroll = {};
    s.typed.clear();
    std::erase_if(s.touches, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    // Fingers still down get no feed while they rest, so they are set to Stationary with no delta
    // here; a later move sets Moved again.
    for (auto& t : s.touches) {
        if (t.phase == TouchPhase::Began || t.phase == TouchPhase::Moved) t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
}

void SetKey(Key k, bool d) { SetKeyCode(CodeOf(k), d); }

// An edge needs a change: a repeated down for a key already held sets no new press. Codes out of
// range are dropped before Notify, so the observer does not see them.
void SetKeyCode(int code, bool d) {
    if (!ValidCode(code)) return;
    Notify({InputFeed::Kind::Key, code, d, {}, {}});
    State& s = S();
    if (d && !s.down[code]) s.pressed[code] = true;
    if (!d && s.down[code]) s.released[code] = true;
    s.down[code] = d;
    if (d) s.padInUse = false;
}

void SetMouseButton(int b, bool d) {
    if (b < 0 || b >= 3) return;
    Notify({InputFeed::Kind::MouseButton, b, d, {}, {}});
    State& s = S();
    if (d && !s.mouse[b]) s.mousePressed[b] = true;
    if (!d && s.mouse[b]) s.mouseReleased[b] = true;
    s.mouse[b] = d;
    if (d) s.padInUse = false;
    // Only the left button drives finger 0, and s.mouse[0] must already hold the new value.
    if (b == 0) UpdateFingerZero();
}

void SetMousePosition(Vector2 p) {
    State& s = S();
    // A repeated position is dropped so that it does not count as mouse use and clear padInUse.
    // While the left button is held it goes through, which lets finger 0 turn Stationary with a
    // zero delta.
    if (p.x == s.mousePos.x && p.y == s.mousePos.y && !s.mouse[0]) return;
    Notify({InputFeed::Kind::MousePosition, 0, false, p, {}});
    s.mousePos = p;
    s.padInUse = false;
    UpdateFingerZero();
}

// A down feed for a known finger is a move, for an unknown one a new touch; an up feed for an
// unknown finger changes nothing.
void SetTouch(int fingerId, Vector2 p, bool d) {
    Notify({InputFeed::Kind::Touch, fingerId, d, p, {}});
    State& s = S();
    auto it = std::find_if(s.touches.begin(), s.touches.end(), [&](const Touch& t) { return t.fingerId == fingerId; });
    if (d) {
        if (it == s.touches.end()) s.touches.push_back({fingerId, p, {}, TouchPhase::Began});
        else {
            it->deltaPosition = p - it->position;
            it->position = p;
            if (it->phase != TouchPhase::Began) it->phase = TouchPhase::Moved;
        }
    } else if (it != s.touches.end()) {
        it->position = p;
        it->phase = TouchPhase::Ended;
    }
}

// Adds up, so several wheel events in one frame are read as their sum.
void AddMouseScroll(Vector2 d) {
    Notify({InputFeed::Kind::Scroll, 0, false, d, {}});
    S().scroll += d;
}
void AddInputString(std::string_view text) {
    if (text.empty()) return;
    Notify({InputFeed::Kind::Text, 0, false, {}, std::string(text)});
    S().typed += text;
}

void SetPadButton(int pad, PadButton b, bool d) {
    int i = static_cast<int>(b);
    if (i < 0 || i >= kSdlPadButtons) return;  // stick and trigger buttons follow their axes
    // The feed has no field for the pad number, so it travels in position.x; Apply reads it back
    // from there.
    Notify({InputFeed::Kind::PadButton, i, d, {static_cast<float>(pad), 0}, {}});
    S().pads[pad].buttons[i] = d;
    MergePads();
}

// Stores the axis and derives the bindable buttons from it. Both directions are set on each call,
// so going from -0.7 to 0.6 on LeftX releases StickLeft and presses StickRight at once; exactly
// 0.5 already counts. The right stick has no such buttons.
void SetPadAxis(int pad, PadAxis a, float v) {
    int i = static_cast<int>(a);
    if (i < 0 || i >= kPadAxes) return;
    v = std::clamp(v, -1.0f, 1.0f);
    // Here position.x holds the value and position.y the pad, unlike a button feed. The value is
    // already clamped, so a replay applies the same number.
    Notify({InputFeed::Kind::PadAxis, i, false, {v, static_cast<float>(pad)}, {}});
    auto& p = S().pads[pad];
    p.axes[i] = v;
    auto set = [&](PadButton b, bool on) { p.buttons[static_cast<int>(b)] = on; };
    // SDL's y axes grow downwards.
    switch (a) {
        case PadAxis::LeftX:
            set(PadButton::StickLeft, v <= -kPadButtonThreshold);
            set(PadButton::StickRight, v >= kPadButtonThreshold);
            break;
        case PadAxis::LeftY:
            set(PadButton::StickUp, v <= -kPadButtonThreshold);
            set(PadButton::StickDown, v >= kPadButtonThreshold);
            break;
        case PadAxis::TriggerLeft: set(PadButton::LeftTrigger, v >= kPadButtonThreshold); break;
        case PadAxis::TriggerRight: set(PadButton::RightTrigger, v >= kPadButtonThreshold); break;
        default: break;
    }
    MergePads();
}

void ReleasePad(int pad) {
    // Code -1 marks a removed pad within the PadButton kind; Apply tests for a negative code to
    // tell the two apart.
    Notify({InputFeed::Kind::PadButton, -1, false, {static_cast<float>(pad), 0}, {}});
    S().pads.erase(pad);
    // With the entry gone, the merge drops the buttons that only this pad held.
    MergePads();
}

void SetPadCount(int count) {
    Notify({InputFeed::Kind::PadCount, count, false, {}, {}});
    State& s = S();
    s.padCount = count;
    if (count == 0) s.padInUse = false;
}

// Clears the input state only; the observer, the handlers and the blocked flag live in their own
// statics and survive.
void Reset() { S() = State{}; }

// Goes through the public functions, so edges, finger 0 and merged pads are rebuilt by the same
// code as for live input. Each kind must unpack the fields just as its feed function packed them.
void Apply(const InputFeed& f) {
    switch (f.kind) {
        case InputFeed::Kind::Key: SetKeyCode(f.code, f.down); break;
        case InputFeed::Kind::MouseButton: SetMouseButton(f.code, f.down); break;
        case InputFeed::Kind::MousePosition: SetMousePosition(f.position); break;
        case InputFeed::Kind::Touch: SetTouch(f.code, f.position, f.down); break;
        case InputFeed::Kind::Scroll: AddMouseScroll(f.position); break;
        case InputFeed::Kind::Text: AddInputString(f.text); break;
        case InputFeed::Kind::PadButton:
            if (f.code < 0) ReleasePad(static_cast<int>(f.position.x));
            else SetPadButton(static_cast<int>(f.position.x), static_cast<PadButton>(f.code), f.down);
            break;
        case InputFeed::Kind::PadAxis: SetPadAxis(static_cast<int>(f.position.y), static_cast<PadAxis>(f.code), f.position.x); break;
        case InputFeed::Kind::PadCount: SetPadCount(f.code); break;
        case InputFeed::Kind::Tap: TapPath(f.text); break;
        case InputFeed::Kind::Focus: SetFocus(f.down); break;
        case InputFeed::Kind::Command: RunCommand(f.text); break;
    }
}

void SetFeedObserver(FeedObserver observer) { Observer() = std::move(observer); }

namespace {
std::function<void(bool)>& FocusHandler() {
    static std::function<void(bool)> h;
    return h;
}
}  // namespace
void SetFocusHandler(std::function<void(bool)> handler) { FocusHandler() = std::move(handler); }

namespace {
std::function<bool(const std::string&)>& CommandHandler() {
    static std::function<bool(const std::string&)> h;
    return h;
}
}  // namespace
void SetCommandHandler(std::function<bool(const std::string&)> handler) { CommandHandler() = std::move(handler); }
bool RunCommand(const std::string& command) {
    // Reported before the handler runs, so any feeds the handler makes come after the command in
    // the observer's order.
    Notify({InputFeed::Kind::Command, 0, false, {}, command});
    return CommandHandler() && CommandHandler()(command);
}
void SetFocus(bool focused) {
    Notify({InputFeed::Kind::Focus, 0, focused, {}, {}});
    if (FocusHandler()) FocusHandler()(focused);
}
// Just stores the flag: the feed functions do not test it, since a replay uses them too. Whoever
// feeds the window's events has to ask liveInputBlocked.
void SetLiveInputBlocked(bool blocked) { Blocked() = blocked; }
bool liveInputBlocked() { return Blocked(); }

namespace {
TapHandler& Handler() {
    static TapHandler h;
    return h;
}
}  // namespace

void SetTapHandler(TapHandler handler) { Handler() = std::move(handler); }
// Makes no feed of its own; TapPath does that, because a path can be recorded and a pointer
// cannot. Returns false without a target or a handler.
bool Tap(GameObject* target) { return target && Handler() && Handler()(target); }
bool TapPath(const std::string& path) {
    Notify({InputFeed::Kind::Tap, 0, false, {}, path});
    return Tap(GameObject::Find(path));
}

}  // namespace engine::Input
