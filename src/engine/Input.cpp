#include "engine/Input.h"

#include <algorithm>
#include <array>

namespace engine::Input {
namespace {
constexpr int kKeys = static_cast<int>(Key::Count);
struct State {
    std::array<bool, kKeys> down{}, pressed{}, released{};
    std::array<bool, 3> mouse{}, mousePressed{}, mouseReleased{};
    Vector2 mousePos;
    Vector2 scroll;
    std::string typed;
    std::vector<Touch> touches;
};
State& S() {
    static State s;
    return s;
}
const char* kNames[kKeys] = {"A", "D", "Space", "LeftShift", "Left", "Right", "Up", "Down", "P", "L", "Escape", "Return"};

void UpdateFingerZero() {
    // The mouse acts as finger 0, as a phone's first touch would.
    State& s = S();
    auto it = std::find_if(s.touches.begin(), s.touches.end(), [](const Touch& t) { return t.fingerId == 0; });
    if (s.mouse[0]) {
        if (it == s.touches.end()) {
            s.touches.push_back({0, s.mousePos, {}, TouchPhase::Began});
        } else {
            it->deltaPosition = s.mousePos - it->position;
            if (it->phase != TouchPhase::Began) it->phase = it->deltaPosition.sqrMagnitude() > 0 ? TouchPhase::Moved : TouchPhase::Stationary;
            it->position = s.mousePos;
        }
    } else if (it != s.touches.end() && it->phase != TouchPhase::Ended) {
        it->phase = TouchPhase::Ended;
    }
}
}  // namespace

bool GetKey(Key k) { return S().down[static_cast<int>(k)]; }
bool GetKeyDown(Key k) { return S().pressed[static_cast<int>(k)]; }
bool GetKeyUp(Key k) { return S().released[static_cast<int>(k)]; }
bool anyKeyDown() {
    for (bool b : S().pressed)
        if (b) return true;
    return S().mousePressed[0];
}

bool GetMouseButton(int b) { return b >= 0 && b < 3 && S().mouse[b]; }
bool GetMouseButtonDown(int b) { return b >= 0 && b < 3 && S().mousePressed[b]; }
bool GetMouseButtonUp(int b) { return b >= 0 && b < 3 && S().mouseReleased[b]; }
Vector2 mousePosition() { return S().mousePos; }

Vector2 mouseScrollDelta() { return S().scroll; }
const std::string& inputString() { return S().typed; }

int touchCount() { return static_cast<int>(S().touches.size()); }
Touch GetTouch(int i) { return i >= 0 && i < touchCount() ? S().touches[i] : Touch{}; }
const std::vector<Touch>& touches() { return S().touches; }

std::optional<Key> ParseKey(std::string_view name) {
    for (int i = 0; i < kKeys; ++i)
        if (name == kNames[i]) return static_cast<Key>(i);
    return std::nullopt;
}
const char* KeyName(Key k) { return kNames[static_cast<int>(k)]; }

void BeginFrame() {
    State& s = S();
    s.pressed.fill(false);
    s.released.fill(false);
    s.mousePressed.fill(false);
    s.mouseReleased.fill(false);
    s.scroll = {};
    s.typed.clear();
    std::erase_if(s.touches, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    for (auto& t : s.touches) {
        if (t.phase == TouchPhase::Began || t.phase == TouchPhase::Moved) t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
}

void SetKey(Key k, bool d) {
    State& s = S();
    int i = static_cast<int>(k);
    if (d && !s.down[i]) s.pressed[i] = true;
    if (!d && s.down[i]) s.released[i] = true;
    s.down[i] = d;
}

void SetMouseButton(int b, bool d) {
    if (b < 0 || b >= 3) return;
    State& s = S();
    if (d && !s.mouse[b]) s.mousePressed[b] = true;
    if (!d && s.mouse[b]) s.mouseReleased[b] = true;
    s.mouse[b] = d;
    if (b == 0) UpdateFingerZero();
}

void SetMousePosition(Vector2 p) {
    S().mousePos = p;
    UpdateFingerZero();
}

void SetTouch(int fingerId, Vector2 p, bool d) {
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

void AddMouseScroll(Vector2 d) { S().scroll += d; }
void AddInputString(std::string_view text) { S().typed += text; }

void Reset() { S() = State{}; }

namespace {
TapHandler& Handler() {
    static TapHandler h;
    return h;
}
}  // namespace

void SetTapHandler(TapHandler handler) { Handler() = std::move(handler); }
bool Tap(GameObject* target) { return target && Handler() && Handler()(target); }

}  // namespace engine::Input
