// Keys, the mouse (also reported as touch finger 0), touches and game pads, sampled once per frame.
//
// Keys are held by code (SDL's scancode numbering: where a key sits, whatever the layout prints on it), so
// that any key can be bound; the named `Key`s are the ones the game and scripts name directly. Pads are
// merged: a button is down while it is down on any connected pad. The left stick and the triggers also count
// as pad buttons past the ends of their travel, so that they can be bound like buttons.
//
// Everything fed in (window events, script commands, a replay) passes through the Set/Add functions below;
// an observer sees each feed as it happens, which is how a run is recorded.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace engine {

class GameObject;

enum class Key { A, D, Space, LeftShift, Left, Right, Up, Down, P, L, Escape, Return, Count };

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = -1;
    Vector2 position;  // screen pixels, origin at the bottom left
    Vector2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
};

// Pad buttons in SDL's game controller numbering, then the stick directions and triggers as buttons.
enum class PadButton {
    South, East, West, North, Back, Guide, Start, LeftStick, RightStick, LeftShoulder, RightShoulder,
    DPadUp, DPadDown, DPadLeft, DPadRight, Misc, Paddle1, Paddle2, Paddle3, Paddle4, Touchpad,
    StickLeft, StickRight, StickUp, StickDown, LeftTrigger, RightTrigger, Count
};
enum class PadAxis { LeftX, LeftY, RightX, RightY, TriggerLeft, TriggerRight, Count };

// One feed of input, as the recorder keeps it.
struct InputFeed {
    enum class Kind { Key, MouseButton, MousePosition, Touch, Scroll, Text, PadButton, PadAxis, PadCount, Tap, Focus, Command };
    Kind kind = Kind::Key;
    int code = 0;       // key code, mouse button, finger id, pad button or axis, pad count
    bool down = false;  // key, button, touch
    Vector2 position;   // mouse, touch, scroll; x is the axis value of PadAxis
    std::string text;   // Text; the object path of a Tap
};

namespace Input {

inline constexpr int kKeyCodes = 512;  // SDL_NUM_SCANCODES
inline constexpr int kPadButtons = static_cast<int>(PadButton::Count);
inline constexpr int kPadAxes = static_cast<int>(PadAxis::Count);
// How far a stick or trigger must travel to count as a pressed button.
inline constexpr float kPadButtonThreshold = 0.5f;

bool GetKey(Key k);
bool GetKeyDown(Key k);  // went down this frame
bool GetKeyUp(Key k);    // went up this frame
bool anyKeyDown();

// Any key by code.
int CodeOf(Key k);
bool GetKeyCode(int code);
bool GetKeyCodeDown(int code);
// The first key that went down this frame, or -1 (a rebinding waits for it).
int firstKeyCodeDown();
// Names: the `Key` names ("LeftShift", "Return") and SDL's key names ("Z", "Left Ctrl", "F11").
std::optional<int> ParseKeyCode(std::string_view name);
std::string KeyCodeName(int code);

bool GetPadButton(PadButton b);
bool GetPadButtonDown(PadButton b);
float GetPadAxis(PadAxis a);  // -1..1; triggers 0..1
int firstPadButtonDown();     // -1 when none went down this frame
int padCount();
// SDL's button names ("a", "start", "dpleft"), then "stickleft" ... "righttrigger".
std::optional<PadButton> ParsePadButton(std::string_view name);
const char* PadButtonName(PadButton b);
// Whether a pad was used more recently than the keyboard or mouse (the cursor hides then).
bool padInUse();

// Menus: confirm (Return, keypad Enter, the pad's south button) and back (Escape, the pad's east button),
// unless the keyboard focus of the UI took the press this frame.
bool ConfirmDown();
bool BackDown();
// Menu moves this frame: arrows, d-pad or stick; (0, 0) when none. y > 0 is up.
struct NavMove {
    int x = 0, y = 0;
    bool any() const { return x != 0 || y != 0; }
};
NavMove NavigationDown();
void ConsumeConfirm();

bool GetMouseButton(int button);
bool GetMouseButtonDown(int button);
bool GetMouseButtonUp(int button);
Vector2 mousePosition();

// Wheel movement this frame (notches; y > 0 is away from the user).
Vector2 mouseScrollDelta();
// Text typed this frame, UTF-8; a backspace is '\b' and Return is '\n'.
const std::string& inputString();

int touchCount();
Touch GetTouch(int index);
const std::vector<Touch>& touches();

std::optional<Key> ParseKey(std::string_view name);
const char* KeyName(Key k);

// ---- feeding: the window's events, the script player and a replay

// Closes a frame (the engine calls it after the frame): its edges are forgotten, ended touches removed.
void BeginFrame();
void SetKey(Key k, bool down);
void SetKeyCode(int code, bool down);
void SetMouseButton(int button, bool down);
void SetMousePosition(Vector2 screen);
void SetTouch(int fingerId, Vector2 screen, bool down);
void AddMouseScroll(Vector2 delta);
void AddInputString(std::string_view text);
// One pad's button or axis; `pad` tells pads apart, so that a button held on two pads is down until both let go.
void SetPadButton(int pad, PadButton b, bool down);
void SetPadAxis(int pad, PadAxis a, float value);
// A pad went away: what it held is released.
void ReleasePad(int pad);
void SetPadCount(int count);
void Reset();
// Applies a recorded feed again.
void Apply(const InputFeed& feed);

// Sees every feed (nullptr: none). Feeds made by Apply are seen too.
using FeedObserver = std::function<void(const InputFeed&)>;
void SetFeedObserver(FeedObserver observer);
// While set, the window's input is not fed (a replay owns the input); quitting and focus still work.
void SetLiveInputBlocked(bool blocked);
bool liveInputBlocked();
// The window's focus as a feed (so that a replay loses and regains focus where the recording did); the
// display installs what it does.
void SetFocus(bool focused);
void SetFocusHandler(std::function<void(bool)> handler);
// A named command of the program (a script's tester action) as a feed; the program installs what runs it.
// False when nothing ran (no handler, or the handler found nothing to act on).
bool RunCommand(const std::string& command);
void SetCommandHandler(std::function<bool(const std::string&)> handler);

// Presses a UI element as a pointer would (the script player's "tap"); the UI toolkit installs the handler.
using TapHandler = std::function<bool(GameObject*)>;
void SetTapHandler(TapHandler handler);
bool Tap(GameObject* target);
// Taps the element at an object path, as a feed (recorded and replayed); false when there is none to tap.
bool TapPath(const std::string& path);

}  // namespace Input
}  // namespace engine
