/*
 * Turns the canvas tree into a flat list of graphics in drawing order, and then works from that
 * list alone: drawing walks it forwards, while hit testing walks it backwards so that the topmost
 * graphic wins. Once a frame BeginFrame rebuilds the list, feeds touches, mouse and wheel through
 * the press, move and release steps, and then handles keyboard navigation. PrepareDraw rebuilds it
 * for drawing and counts the leading entries that merely tint the world, and Draw skips those if
 * the world pass reports having applied them. Raycast answers from the last layout, so Layout must
 * have run before it for its answer to be current.
 */
#include "engine/ui/UISystem.h"

#include <SDL.h>

#include <algorithm>
#include <set>

#include "engine/Display.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Fonts.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UILayout.h"
#include "engine/ui/UIRect.h"

namespace engine {
namespace {

// The component at `index` if it is live, enabled and implements H, otherwise null. The bounds
// check is repeated on each call because callers loop while handlers may be changing the component
// list.
template <class H>
H* HandlerOn(GameObject* go, std::size_t index) {
    auto& comps = go->components();
    if (index >= comps.size()) return nullptr;
    Component* c = comps[index].get();
    if (c->IsDestroyRequested() || !c->isActiveAndEnabled()) return nullptr;
    return dynamic_cast<H*>(c);
}

template <class H>
bool Has(GameObject* go) {
    for (std::size_t i = 0; i < go->components().size(); ++i)
        if (HandlerOn<H>(go, i)) return true;
    return false;
}

// The nearest object at or above `go` with a handler of that kind.
template <class H>
GameObject* HandlerObject(GameObject* go) {
    for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
        if (Has<H>(t->gameObject())) return t->gameObject();
    return nullptr;
}

// Calls every handler of that kind on `go`; a handler may add components, so go by index.
template <class H, class F>
bool Execute(GameObject* go, F&& f) {
    if (!go) return false;
    bool any = false;
    // The size is read again on each pass, so a handler component added by an earlier handler is
    // called in this same loop.
    for (std::size_t i = 0; i < go->components().size(); ++i)
        if (H* h = HandlerOn<H>(go, i)) {
            Component* c = go->components()[i].get();
            World::SafeCall(c, "pointer event", [&] { f(*h); });
            any = true;
        }
    return any;
}

// Sends the event to the nearest object able to take it and no further up. That object is returned
// so the caller can remember who took the event, as Press does.
template <class H, class F>
GameObject* ExecuteHierarchy(GameObject* go, F&& f) {
    GameObject* target = HandlerObject<H>(go);
    if (target) Execute<H>(target, f);
    return target;
}

// `out` may be the same rectangle as `a` or `b`, as in Collect, because the corners are computed
// before it is written. When the two do not meet, the size is clamped to zero: x spans 0..100 and
// 150..200 give x0 = 150, x1 = 100 and width 0, and the result is false.
bool Intersect(const Rect& a, const Rect& b, Rect& out) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    out = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    return x1 > x0 && y1 > y0;
}

// All four edges count as inside, so a point on the border shared by two neighbours is in both,
// and Raycast then takes the one drawn later.
bool Inside(const Rect& r, Vector2 p) { return p.x >= r.x && p.x <= r.xMax() && p.y >= r.y && p.y <= r.yMax(); }

}  // namespace

// The instance is never deleted, so the `this` captured by the tap handler stays valid until the
// process ends.
UISystem& UISystem::Get() {
    static UISystem* s = new UISystem();
    return *s;
}

// Joins the frame twice: `preDraw_` runs ahead of the world pass to work out the tint, and this
// object runs after it to draw the UI.
UISystem::UISystem() {
    Engine::Get().AddSubsystem(this);
    Engine::Get().AddSubsystem(&preDraw_);
    Input::SetTapHandler([this](GameObject* go) { return Tap(go); });
    Display::AddCloseListener([] { Fonts::DropTextures(); });
}

// Registering the same canvas again changes nothing. The order of first registration matters,
// since it decides which of two canvases with equal sorting order is drawn on top.
void UISystem::Register(Canvas* c) {
    for (auto& r : canvases_)
        if (r.get() == c) return;
    canvases_.push_back(c);
}

// Also drops references whose canvas is already gone.
void UISystem::Unregister(Canvas* c) {
    std::erase_if(canvases_, [c](const Ref<Canvas>& r) { return !r || r.get() == c; });
}

// Drops the state silently: no exit, up or deselect handler is called.
void UISystem::ResetPointers() {
    pointers_.clear();
    selected_ = nullptr;
    mouseSeen_ = false;
    lastMouse_ = {};
}

void UISystem::Layout() {
    if (Display::IsOpen()) Layout(Display::Width(), Display::Height());
    else Layout(1920, 1080);
}

void UISystem::Layout(int w, int h) {
    std::erase_if(canvases_, [](const Ref<Canvas>& r) { return !r; });
    // Only root canvases start a walk; a nested canvas is reached through its root's hierarchy and
    // uses the root's scale.
    std::vector<Canvas*> roots;
    for (auto& r : canvases_)
        if (r->isActiveAndEnabled() && !r->IsDestroyRequested() && r->isRootCanvas()) roots.push_back(r.get());
    // The sort has to be stable so that canvases with equal order keep their registration order
    // instead of swapping places between layouts.
    std::stable_sort(roots.begin(), roots.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    UILayout::NextGeneration();
    entries_.clear();
    for (Canvas* c : roots) {
        // Rectangles must be computed before Collect, which copies them into the entries.
        UILayout::LayoutCanvas(c, static_cast<float>(w), static_cast<float>(h));
        Collect(c->gameObject(), 1, true, {}, false, c);
    }
}

// Walks depth first and adds an object before its children, so children lie over their parent and
// later siblings over earlier ones. Alpha, blocking and clip are passed by value, so a change made
// in one branch never leaks into a sibling.
void UISystem::Collect(GameObject* go, float alpha, bool blocks, Rect clip, bool clipped, const Canvas* canvas) {
    const float canvasScale = canvas->scaleFactor();
    if (go->IsDestroyRequested()) return;
    for (CanvasGroup* g : go->GetComponents<CanvasGroup>()) {
        if (!g->enabled()) continue;
        // Nested groups multiply: 0.5 inside 0.5 gives 0.25. A group that ignores its parents
        // starts afresh with its own alpha and blocking, which is the one way back to blocking
        // raycasts beneath a group that turned it off.
        if (g->ignoreParentGroups) {
            alpha = g->alpha;
            blocks = g->blocksRaycasts;
        } else {
            alpha *= g->alpha;
            blocks = blocks && g->blocksRaycasts;
        }
    }
    UIRect* r = UIRect::Of(go);
    Rect screen = r->screenRect();
    // Being outside the clip drops only this object's own graphics. The children are still
    // visited, since they may be placed outside their parent's rectangle and back inside the clip.
    bool visible = !clipped || clip.Overlaps(screen);
    // The element scale is the screen scale with the canvas's share divided out: a screen scale of
    // 3 on a canvas scaled by 2 is stored as 1.5.
    if (visible)
        for (Graphic* gr : go->GetComponents<Graphic>())
            if (gr->enabled())
                entries_.push_back({gr, screen, clip, clipped, alpha, blocks, canvasScale,
                                    {r->screenScale().x / canvasScale, r->screenScale().y / canvasScale},
                                    canvas->referencePixelsPerUnit});
    // Done after the object's own graphics are stored, so a clipping object is cut by its
    // ancestors' clip but not by its own. Nested clips can only shrink the area.
    if (r->clipsChildren()) {
        if (clipped) Intersect(clip, screen, clip);
        else clip = screen;
        clipped = true;
    }
    for (Transform* t : go->transform()->children()) {
        GameObject* child = t->gameObject();
        if (child->activeInHierarchy()) Collect(child, alpha, blocks, clip, clipped, canvas);
    }
}

// The renderer's clip is changed only when an entry needs a different one from the entry before,
// so a run of siblings under one mask sets it once.
void UISystem::DrawAll(SDL_Renderer* renderer, int screenHeight, std::size_t first) {
    if (!renderer) return;
    bool clipOn = false;
    Rect currentClip;
    for (std::size_t i = first; i < entries_.size(); ++i) {
        const Entry& e = entries_[i];
        // A transparent entry is skipped for drawing but stays in the list, and Raycast does not
        // look at alpha, so an invisible panel can still take presses.
        if (e.alpha <= 0.001f) continue;
        if (e.clipped) {
            if (!clipOn || !(currentClip == e.clip)) {
                // Flips from a bottom-left to a top-left origin: on a screen 1080 high, a clip
                // with y = 100 and height 200 has its top at 300, which becomes y = 780 for SDL.
                SDL_Rect cr{static_cast<int>(std::floor(e.clip.x)), static_cast<int>(std::floor(screenHeight - e.clip.yMax())),
                            static_cast<int>(std::ceil(e.clip.width)), static_cast<int>(std::ceil(e.clip.height))};
                SDL_RenderSetClipRect(renderer, &cr);
                clipOn = true;
                currentClip = e.clip;
            }
        } else if (clipOn) {
            SDL_RenderSetClipRect(renderer, nullptr);
            clipOn = false;
        }
        UIDrawContext ctx{renderer, screenHeight, e.screen, e.alpha, e.canvasScale, e.elementScale, e.referencePixelsPerUnit};
        Graphic* g = e.graphic;
        World::SafeCall(g, "DrawGraphic", [&] { g->DrawGraphic(ctx); });
    }
    // Without this the last mask would also cut whatever is drawn next, starting with the focus
    // frame.
    if (clipOn) SDL_RenderSetClipRect(renderer, nullptr);
    Fonts::EndFrame();
}

// Both fields are reset before the early return, so a frame that was not prepared is never
// mistaken for one that was.
void UISystem::PrepareDraw() {
    tintEntries_ = 0;
    preparedFrame_ = -1;
    if (!Display::IsOpen() || canvases_.empty()) return;
    const int w = Display::Width(), h = Display::Height();
    Layout(w, h);
    preparedFrame_ = Time::frameCount;
    Color tint = Color::white();
    for (const Entry& e : entries_) {
        // Invisible entries are counted so that they do not end the leading run; `tintEntries_`
        // has to be a plain prefix length, because DrawAll skips by index.
        if (e.alpha <= 0.001f) {
            ++tintEntries_;
            continue;
        }
        auto* image = dynamic_cast<const Image*>(e.graphic);
        bool wholeScreen = !e.clipped && e.screen.x <= 0 && e.screen.y <= 0 && e.screen.xMax() >= static_cast<float>(w) &&
                           e.screen.yMax() >= static_cast<float>(h);
        // The run ends at the first entry that is anything else. A multiply image after that point
        // must also darken the UI beneath it, so it cannot be moved into the world pass.
        if (!image || !image->multiply || !wholeScreen) break;
        Color k = image->MultiplyColor(e.alpha);
        // Tints combine per channel: 0.5 followed by 0.8 gives 0.4, the same as drawing both
        // images in turn.
        tint = Color(tint.r * k.r, tint.g * k.g, tint.b * k.b, 1);
        ++tintEntries_;
    }
    RenderSystem& world = RenderSystem::Get();
    // Written even when the tint is plain white, and stamped with the frame it belongs to.
    world.worldTint = tint;
    world.worldTintFrame = static_cast<uint64_t>(Time::frameCount);
}

void UISystem::Draw() {
    if (!Display::IsOpen()) return;
    if (canvases_.empty()) return;
    // Laid out by the pre-draw pass, unless this draw came without one (tests, benches).
    const bool prepared = preparedFrame_ == Time::frameCount;
    if (!prepared) Layout(Display::Width(), Display::Height());
    // The leading images are left out only if the world pass says it applied the tint. Otherwise
    // drawing starts at entry 0 and they are drawn as ordinary images, so the tint is neither lost
    // nor applied twice.
    const bool tinted = prepared && RenderSystem::Get().worldTintApplied;
    DrawAll(Display::Renderer(), Display::Height(), tinted ? tintEntries_ : 0);
    DrawFocus(Display::Renderer(), Display::Height());
    // A second Draw in the same frame will therefore lay out again and draw from entry 0.
    preparedFrame_ = -1;
}

GameObject* UISystem::Raycast(Vector2 p) const {
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
        const Entry& e = *it;
        Graphic* g = e.graphic;
        // Active and destroyed state is checked again here because handlers may have hidden or
        // destroyed objects since the layout.
        if (!g->raycastTarget || !e.blocksRaycasts || !g->isActiveAndEnabled() || g->IsDestroyRequested()) continue;
        if (!Inside(e.screen, p)) continue;
        // A graphic can be hit only where its mask shows it, so a list row scrolled partly out of
        // view takes no presses on its hidden part.
        if (e.clipped && !Inside(e.clip, p)) continue;
        return g->gameObject();
    }
    return nullptr;
}

// A snapshot: later changes to `st` do not reach it, so callers take a new one after changing
// state. The delta and scroll values are left for the caller to fill in.
PointerEventData UISystem::Data(int id, const PointerState& st) const {
    PointerEventData d;
    d.pointerId = id;
    d.position = st.position;
    d.pressPosition = st.pressPosition;
    d.pointerEnter = st.enter.get();
    d.pointerPress = st.press.get();
    d.rawPointerPress = st.rawPress.get();
    d.pointerDrag = st.drag.get();
    d.dragging = st.dragging;
    d.eligibleForClick = st.eligibleForClick;
    return d;
}

// Objects that hold both the old and the new hit get no event. Going from Panel/A to Panel/B sends
// an exit to A and an enter to B, and nothing to Panel. A null `hit` exits the whole chain up to
// the root.
void UISystem::EnterExit(int id, PointerState& st, GameObject* hit) {
    GameObject* old = st.enter.get();
    if (old == hit) return;
    PointerEventData d = Data(id, st);
    // Exit every object the pointer left, up to the first one that still holds the new hit.
    Transform* common = nullptr;
    for (Transform* t = old ? old->transform() : nullptr; t; t = t->parent()) {
        if (hit && hit->transform()->IsChildOf(t)) {
            common = t;
            break;
        }
        Execute<IPointerExitHandler>(t->gameObject(), [&](IPointerExitHandler& h) { h.OnPointerExit(d); });
    }
    // Set between the two passes, so exit handlers still see the old object as `pointerEnter` and
    // enter handlers see the new one.
    st.enter = hit;
    d.pointerEnter = hit;
    for (Transform* t = hit ? hit->transform() : nullptr; t && t != common; t = t->parent())
        Execute<IPointerEnterHandler>(t->gameObject(), [&](IPointerEnterHandler& h) { h.OnPointerEnter(d); });
}

void UISystem::SetSelected(GameObject* go) {
    GameObject* old = selected_.get();
    if (old == go) return;
    // Stored before the handlers run, so a handler that reads the selection, or sets it again,
    // works from the new value.
    selected_ = go;
    if (old) Execute<IDeselectHandler>(old, [](IDeselectHandler& h) { h.OnDeselect(); });
    if (go) Execute<ISelectHandler>(go, [](ISelectHandler& h) { h.OnSelect(); });
}

void UISystem::Press(int id, PointerState& st, GameObject* hit, Vector2 pos) {
    st.position = st.pressPosition = pos;
    // A finger has not hovered beforehand, so the enter events are sent here, ahead of the down
    // event.
    EnterExit(id, st, hit);
    st.down = true;
    st.dragging = false;
    st.eligibleForClick = true;
    // Pressing where nothing is selectable passes null and so clears the selection, which is how a
    // press elsewhere ends a text edit.
    SetSelected(HandlerObject<ISelectHandler>(hit));
    PointerEventData d = Data(id, st);
    GameObject* pressed = ExecuteHierarchy<IPointerDownHandler>(hit, [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
    // An object that handles clicks but not downs is still remembered as pressed; otherwise
    // Release would have nothing to click.
    if (!pressed) pressed = HandlerObject<IPointerClickHandler>(hit);
    st.press = pressed;
    st.rawPress = hit;
    // Only a candidate for now: Move turns it into a drag once the pointer has travelled far
    // enough.
    st.drag = HandlerObject<IDragHandler>(hit);
    if (GameObject* drag = st.drag.get()) {
        PointerEventData dd = Data(id, st);
        Execute<IInitializePotentialDragHandler>(drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(dd); });
    }
}

void UISystem::Move(int id, PointerState& st, GameObject* hit, Vector2 pos) {
    // Must be taken before the position is overwritten on the next line.
    Vector2 delta = pos - st.position;
    st.position = pos;
    EnterExit(id, st, hit);
    GameObject* drag = st.drag.get();
    if (!st.down || !drag) return;
    // Distance is measured from the press point, not from the last frame, so a slow drag starts
    // too. With the default of 10, a press at (100, 100) moved to (106, 108) is exactly 10 away
    // and begins.
    if (!st.dragging && (pos - st.pressPosition).magnitude() >= dragThreshold) {
        PointerEventData d = Data(id, st);
        Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
        st.dragging = true;
        // A drag taken over by something else (a scroll view under a button) is no press of the button.
        if (GameObject* press = st.press.get(); press && press != drag) {
            PointerEventData up = Data(id, st);
            Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(up); });
            // Cleared so that Release does not send a second up. When the pressed object is also
            // the dragged one, it keeps its press and gets its up on release, but no click.
            st.press = nullptr;
        }
        st.eligibleForClick = false;
    }
    // The frame that begins a drag also delivers its movement here; a pointer held still sends
    // nothing.
    if (st.dragging && delta.sqrMagnitude() > 0) {
        PointerEventData d = Data(id, st);
        d.delta = delta;
        Execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(d); });
    }
}

// The order is up, click, end of drag, all with data taken before the state is cleared. `enter` is
// kept, so the object stays hovered until EnterExit says otherwise.
void UISystem::Release(int id, PointerState& st, GameObject* hit) {
    PointerEventData d = Data(id, st);
    if (GameObject* press = st.press.get()) {
        Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
        // A click needs the release to land on the same click handler as the press. Pressing one
        // button and sliding to another before letting go gives the first an up and neither a
        // click.
        if (st.eligibleForClick && press == HandlerObject<IPointerClickHandler>(hit))
            Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
    }
    if (GameObject* drag = st.drag.get(); drag && st.dragging)
        Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(d); });
    st.press = st.rawPress = st.drag = nullptr;
    st.down = st.dragging = st.eligibleForClick = false;
}

void UISystem::BeginFrame() {
    // With no canvas left but pointers still known, the frame goes on, so that held pointers get
    // their release.
    if (canvases_.empty() && pointers_.empty()) return;
    Layout();
    std::set<int> present;
    for (const Touch& t : Input::touches()) {
        // A finger put down on the overlay is the overlay's for as long as it stays down.
        if (overlayCovers && !pointers_.count(t.fingerId) && overlayCovers(t.position)) continue;
        present.insert(t.fingerId);
        // References into a map survive insertions, so `st` stays good while other pointers are
        // added.
        PointerState& st = pointers_[t.fingerId];
        GameObject* hit = Raycast(t.position);
        switch (t.phase) {
            case TouchPhase::Began:
                Press(t.fingerId, st, hit, t.position);
                break;
            case TouchPhase::Moved:
            case TouchPhase::Stationary:
                // A touch first seen already moving, with no Began, is pressed before it is moved.
                if (!st.down) Press(t.fingerId, st, hit, t.position);
                Move(t.fingerId, st, hit, t.position);
                break;
            case TouchPhase::Ended:
            case TouchPhase::Canceled:
                // Down and up within one frame still make a press.
                if (!st.down) Press(t.fingerId, st, hit, t.position);
                // Moving first brings a drag to its final position before Release ends it.
                Move(t.fingerId, st, hit, t.position);
                Release(t.fingerId, st, hit);
                // A finger lifted is gone; the mouse stays where it is.
                if (t.fingerId != 0) EnterExit(t.fingerId, st, nullptr);
                break;
        }
    }
    Vector2 mouse = Input::mousePosition();
    if (!(mouse == lastMouse_)) {
        mouseSeen_ = true;
        focusShown_ = false;  // the pointer is in use again
    }
    lastMouse_ = mouse;
    // Touch 0 and the mouse share one pointer state, so hovering is handled here only when no
    // touch 0 was handled above. A press still held at this point never got its Ended, and is
    // released first.
    if (!present.count(0) && mouseSeen_) {
        PointerState& st = pointers_[0];
        if (st.down) Release(0, st, Raycast(mouse));
        // The raycast is repeated because the release handlers may have hidden what was hit a
        // moment ago.
        Move(0, st, Raycast(mouse), mouse);
    }
    if (Vector2 wheel = Input::mouseScrollDelta(); wheel.sqrMagnitude() > 0) {
        PointerState& st = pointers_[0];
        // The wheel goes to the nearest scroll handler under the mouse, without moving the stored
        // pointer.
        PointerEventData d = Data(0, st);
        d.position = mouse;
        d.scrollDelta = wheel;
        ExecuteHierarchy<IScrollHandler>(Raycast(mouse), [&](IScrollHandler& h) { h.OnScroll(d); });
    }
    // Catches fingers that vanished without an Ended: the null hit gives them an up but no click.
    // A finger that ended normally is removed here a frame later, with nothing left to send.
    // Pointer 0 is kept.
    for (auto it = pointers_.begin(); it != pointers_.end();) {
        if (it->first != 0 && !present.count(it->first)) {
            if (it->second.down) Release(it->first, it->second, nullptr);
            EnterExit(it->first, it->second, nullptr);
            it = pointers_.erase(it);
        } else {
            ++it;
        }
    }
    // Runs after the pointers, so it sees what their handlers changed; `focusCovered_` still holds
    // last frame's answer while it runs.
    Navigate();
    // A panel opened over the focused control hides its focus until it is in reach again.
    focusCovered_ = false;
    if (GameObject* go = focusShown_ ? focus_.get() : nullptr) {
        auto* r = go->GetComponent<UIRect>();
        focusCovered_ = !go->activeInHierarchy() || !r || !r->laidOut() || !Reachable(go, r->screenRect());
    }
}

bool UISystem::Reachable(GameObject* go, const Rect& screen) const {
    // Pressable where a pointer would press it: whatever lies on top at its centre must be part of it.
    GameObject* hit = Raycast(screen.center());
    return hit && (hit == go || hit->transform()->IsChildOf(go->transform()));
}

// Lists controls in drawing order. Only a graphic on the same object as the button or toggle
// counts, so a label on a child does not stand in for it, and an object with several graphics is
// listed once, with the first one that passes.
std::vector<std::pair<GameObject*, Rect>> UISystem::Reachable() const {
    std::vector<std::pair<GameObject*, Rect>> out;
    for (const Entry& e : entries_) {
        if (!e.blocksRaycasts || e.alpha <= 0.01f) continue;
        GameObject* go = e.graphic->gameObject();
        auto* sel = go->GetComponent<Selectable>();
        if (!sel || !sel->IsInteractable() || !sel->enabled()) continue;
        if (!dynamic_cast<Button*>(sel) && !dynamic_cast<Toggle*>(sel)) continue;
        if (!Reachable(go, e.screen)) continue;
        if (std::any_of(out.begin(), out.end(), [&](const auto& p) { return p.first == go; })) continue;
        out.emplace_back(go, e.screen);
    }
    return out;
}

void UISystem::Navigate() {
    const Input::NavMove move = Input::NavigationDown();
    const bool confirm = Input::ConfirmDown();
    // A confirm with no focus on show is left unconsumed, so that other code can still answer it.
    if (!move.any() && !(confirm && focusShown_)) return;
    if (navigationSuspended) return;
    if (navigationAllowed && !navigationAllowed()) {
        focusShown_ = false;
        return;
    }
    const auto reachable = Reachable();
    auto find = [&](GameObject* go) {
        return std::find_if(reachable.begin(), reachable.end(), [&](const auto& p) { return p.first == go; });
    };
    auto current = find(focus_.get());
    // Hides a focus that was covered last frame and still cannot be reached, so a confirm cannot
    // press a control behind a panel.
    if (focusCovered_ && current == reachable.end()) focusShown_ = false;
    if (move.any()) {
        if (reachable.empty()) return;
        if (current == reachable.end() || !focusShown_) {
            // The first move shows the focus on the control nearest the top left, or where it was.
            if (current == reachable.end()) {
                current = std::min_element(reachable.begin(), reachable.end(), [](const auto& a, const auto& b) {
                    Vector2 ca = a.second.center(), cb = b.second.center();
                    // Y grows upwards, so the larger y is the higher control. Centres within one
                    // pixel of each other count as one row and are ordered by x: (100, 500.5)
                    // comes before (300, 500).
                    if (std::abs(ca.y - cb.y) > 1) return ca.y > cb.y;
                    return ca.x < cb.x;
                });
            }
        } else {
            // The nearest control that way, distance across the way counting double.
            const Vector2 from = current->second.center();
            const Vector2 dir(static_cast<float>(move.x), static_cast<float>(move.y));
            float best = 1e30f;
            auto pick = reachable.end();
            for (auto it = reachable.begin(); it != reachable.end(); ++it) {
                if (it == current) continue;
                Vector2 d = it->second.center() - from;
                float along = d.x * dir.x + d.y * dir.y;
                // Rules out controls behind or level with the current one. If none remain, the
                // focus stays where it is rather than wrapping round.
                if (along <= 1) continue;
                float across = std::abs(d.x * dir.y - d.y * dir.x);
                // Going right from (100, 100), a control at (200, 100) scores 100 + 0 = 100, and
                // one at (150, 140) scores 50 + 2 * 40 = 130, so the farther control in line wins.
                float score = along + 2 * across;
                if (score < best) {
                    best = score;
                    pick = it;
                }
            }
            if (pick != reachable.end()) current = pick;
        }
        focus_ = current->first;
        focusShown_ = true;
        return;
    }
    // The focused control was lost before the confirm, so the focus is hidden and the key is left
    // unconsumed.
    if (current == reachable.end()) {
        focusShown_ = false;
        return;
    }
    // The focused control takes the press; panels that answer Return themselves do not see it.
    Input::ConsumeConfirm();
    GameObject* go = current->first;
    if (auto* b = go->GetComponent<Button>()) b->Press();
    else if (auto* t = go->GetComponent<Toggle>()) t->SetIsOn(!t->isOn);
}

void UISystem::DrawFocus(SDL_Renderer* renderer, int screenHeight) {
    GameObject* go = navigationFocus();
    if (!go || !go->activeInHierarchy()) return;
    auto* r = go->GetComponent<UIRect>();
    if (!r || !r->laidOut()) return;
    const Rect s = r->screenRect();
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer, 255, 214, 96, 255);
    // Screen rectangles have their origin at the bottom left; the renderer's at the top left.
    for (int i = 0; i < 3; ++i) {
        // Three one-pixel outlines, each a pixel larger on every side than the last. For an
        // element at (100, 200) sized 80 by 40 on a screen 1080 high, the innermost is at (97,
        // 837) sized 86 by 46 and the outermost at (95, 835) sized 90 by 50.
        SDL_Rect frame{static_cast<int>(s.x) - 3 - i, screenHeight - static_cast<int>(s.y + s.height) - 3 - i,
                       static_cast<int>(s.width) + 6 + 2 * i, static_cast<int>(s.height) + 6 + 2 * i};
        SDL_RenderDrawRect(renderer, &frame);
    }
}

bool UISystem::Tap(GameObject* target) {
    if (!target || !target->activeInHierarchy() || target->IsDestroyRequested()) return false;
    // A script may have changed the UI since the last layout, so positions are worked out afresh
    // before the centre is read.
    Layout();
    UIRect* r = target->GetComponent<UIRect>();
    if (!r || !r->laidOut()) {
        Log::Error("[UI] cannot tap '" + target->Path() + "': it is not on an active canvas");
        return false;
    }
    Vector2 centre = r->screenRect().center();
    GameObject* hit = Raycast(centre);
    constexpr int kTapPointer = -100;
    // The state is local and its id is kept out of `pointers_`, so a tap does not disturb fingers
    // or the mouse, though it does change the selection as a real press would.
    PointerState st;
    // Whatever is on top at the centre gets the press, even if it is not the target; the check
    // after the events only decides what is reported. A hit on a child, such as a button's label,
    // counts as reaching the target.
    Press(kTapPointer, st, hit, centre);
    Release(kTapPointer, st, hit);
    EnterExit(kTapPointer, st, nullptr);
    if (hit && hit->transform()->IsChildOf(target->transform())) return true;
    Log::Error("[UI] tap on '" + target->Path() + "' reached " + (hit ? "'" + hit->Path() + "'" : std::string("nothing")) +
               " instead");
    return false;
}

}  // namespace engine
