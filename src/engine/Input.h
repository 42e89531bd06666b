// Keys, the mouse (also reported as touch finger 0) and touches, sampled once per frame.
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

namespace Input {

bool GetKey(Key k);
bool GetKeyDown(Key k);  // went down this frame
bool GetKeyUp(Key k);    // went up this frame
bool anyKeyDown();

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

// ---- feeding: the window's events and the script player

// Closes a frame (the engine calls it after the frame): its edges are forgotten, ended touches removed.
void BeginFrame();
void SetKey(Key k, bool down);
void SetMouseButton(int button, bool down);
void SetMousePosition(Vector2 screen);
void SetTouch(int fingerId, Vector2 screen, bool down);
void AddMouseScroll(Vector2 delta);
void AddInputString(std::string_view text);
void Reset();

// Presses a UI element as a pointer would (the script player's "tap"); the UI toolkit installs the handler.
using TapHandler = std::function<bool(GameObject*)>;
void SetTapHandler(TapHandler handler);
bool Tap(GameObject* target);

}  // namespace Input
}  // namespace engine
