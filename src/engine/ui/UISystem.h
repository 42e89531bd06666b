// The UI subsystem: lays out every canvas, turns touches and the mouse into pointer events before the
// frame's updates, and draws the canvases after the world, lowest sorting order first.
//
// The element hit by the pointer is the last-drawn raycast-target graphic under it, so a panel drawn over
// buttons takes their presses. Script taps (`tap PATH`) press an element at its centre the same way.
//
// The layout is made once a frame to draw, before the world pass: multiply images over the whole screen that
// come before anything else the UI draws only tint the world, so the world pass applies them at its own
// resolution. Input is laid out for only when a pointer needs it (a touch, a mouse that moved, a press).
#pragma once

#include <functional>
#include <map>
#include <vector>

#include "engine/Engine.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/ui/PointerEvents.h"

struct SDL_Renderer;

namespace engine {

class Canvas;
class GameObject;
class Graphic;

class UISystem final : public Subsystem {
public:
    // Joins the engine's frame on first use, and serves the script player's taps.
    static UISystem& Get();

    // After the world pass (RenderSystem::kOrder), so the UI lies on top of it.
    int Order() const override { return 200; }
    void BeginFrame() override;
    void Draw() override;
    // Lays out for this frame's drawing and hands the leading screen tint to the world pass.
    void PrepareDraw();

    // Lays out every canvas for a screen of that many pixels (the display's size, or 1920x1080 without one).
    void Layout(int screenWidth, int screenHeight);
    void Layout();
    // Draws the last layout, from entry `first` on.
    void DrawAll(SDL_Renderer* renderer, int screenHeight, std::size_t first = 0);

    // The object of the top-most raycast-target graphic at a screen point; nullptr over no UI.
    GameObject* Raycast(Vector2 screen) const;
    bool IsPointerOverUI(Vector2 screen) const {
        return Raycast(screen) != nullptr || (overlayCovers && overlayCovers(screen));
    }
    // Presses, releases and clicks at the centre of `target`, as a finger would. False, logged, when the
    // target is not on screen or something else lies on top of it there.
    bool Tap(GameObject* target);

    // Keyboard and pad navigation: the arrows, d-pad or stick move a focus between the buttons and toggles the
    // pointer could press now (on screen, interactable, not covered), to the nearest one that way; Return or
    // the pad's south button presses the focused one. The focus shows as a frame and the control's highlight,
    // from the first move until the pointer is used again. The game says when its keys belong to menus.
    // Nullptr while nothing is focused, or while a panel opened over the focused control covers it.
    GameObject* navigationFocus() const { return focusShown_ && !focusCovered_ ? focus_.get() : nullptr; }
    std::function<bool()> navigationAllowed;
    // While set (a panel waits for a key to bind), the arrows and Return are not navigation.
    bool navigationSuspended = false;
    // A layer drawn over the UI that takes the pointer where it covers the screen (the developer panel).
    std::function<bool(Vector2 screen)> overlayCovers;

    // The object with keyboard focus (a text input being edited), or nullptr.
    GameObject* selected() const { return selected_.get(); }
    void SetSelected(GameObject* go);

    struct Entry {
        Graphic* graphic = nullptr;
        Rect screen;
        Rect clip;
        bool clipped = false;
        float alpha = 1;
        bool blocksRaycasts = true;
        float canvasScale = 1;
        Vector2 elementScale{1, 1};
        float referencePixelsPerUnit = 100;
    };
    // Graphics in drawing order, from the last layout.
    const std::vector<Entry>& entries() const { return entries_; }

    void Register(Canvas* c);
    void Unregister(Canvas* c);
    // Forgets pointer and focus state (tests).
    void ResetPointers();

    // Screen pixels a pressed pointer must travel before a drag starts.
    float dragThreshold = 10;

private:
    UISystem();
    struct PointerState {
        Ref<GameObject> enter, press, rawPress, drag;
        bool down = false, dragging = false, eligibleForClick = false;
        Vector2 position, pressPosition;
    };
    PointerEventData Data(int id, const PointerState& st) const;
    void EnterExit(int id, PointerState& st, GameObject* hit);
    void Press(int id, PointerState& st, GameObject* hit, Vector2 pos);
    void Move(int id, PointerState& st, GameObject* hit, Vector2 pos);
    void Release(int id, PointerState& st, GameObject* hit);
    void Collect(GameObject* go, float alpha, bool blocks, Rect clip, bool clipped, const Canvas* canvas);

    struct PreDrawPass final : Subsystem {
        int Order() const override { return 50; }  // before the world pass
        void Draw() override { UISystem::Get().PrepareDraw(); }
    } preDraw_;
    // Entries [0, tintEntries_) of the frame prepared last are the world's tint.
    std::size_t tintEntries_ = 0;
    int64_t preparedFrame_ = -1;

    std::vector<Ref<Canvas>> canvases_;
    std::vector<Entry> entries_;
    std::map<int, PointerState> pointers_;
    Ref<GameObject> selected_;
    bool mouseSeen_ = false;
    Vector2 lastMouse_;
    void Navigate();
    void DrawFocus(SDL_Renderer* renderer, int screenHeight);
    // The controls navigation can reach now, each with its screen rectangle.
    std::vector<std::pair<GameObject*, Rect>> Reachable() const;
    Ref<GameObject> focus_;
    bool focusShown_ = false;
    bool focusCovered_ = false;
    bool Reachable(GameObject* go, const Rect& screen) const;
};

}  // namespace engine
