/*
 * Computes the rect and screen mapping of each active element under a canvas, parents before
 * children. LayoutCanvas seeds the root from the screen size, and LayoutNode recurses: it resolves
 * the rect, lets a size fitter adjust it, builds the mapping, runs the layout groups, descends,
 * and finally lets a scroll view react. Results are stored in each UIRect and stamped with a
 * shared generation number, which tells current results from stale ones. The preferred-size
 * queries answer from an element's components, falling back on its own rect settings.
 */
#include "engine/ui/UILayout.h"

#include <algorithm>

#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace engine {
namespace {
// Starts at 0 while a new UIRect holds -1, so an element that no pass has reached does not count
// as laid out.
int gGeneration = 0;

// Passes over disabled components and returns the first enabled one, or null.
template <class T>
T* Enabled(GameObject* go) {
    for (T* t : go->GetComponents<T>())
        if (t->enabled()) return t;
    return nullptr;
}

LayoutElement* ActiveLayoutElement(GameObject* go) { return Enabled<LayoutElement>(go); }
}  // namespace

int UILayout::generation() { return gGeneration; }
void UILayout::NextGeneration() { ++gGeneration; }

void UILayout::LayoutCanvas(Canvas* canvas, float w, float h) {
    GameObject* go = canvas->gameObject();
    float scale = canvas->ScaleFor(w, h);
    canvas->scaleFactor_ = scale;
    // Canvas units are pixels divided by the scale: 1920 x 1080 at scale 2 gives 960 x 540.
    canvas->size_ = {w / scale, h / scale};
    UIRect* r = UIRect::Of(go);
    // The canvas itself always covers the screen, whatever its own rect says.
    r->parentRect_ = r->rect_ = {0, 0, w / scale, h / scale};
    r->mapOrigin_ = {0, 0};
    r->mapScale_ = {scale, scale};
    r->layoutGeneration_ = gGeneration;
    r->clips_ = Enabled<RectMask2D>(go) != nullptr;
    if (auto* g = Enabled<VerticalLayoutGroup>(go)) g->Arrange(r->rect_);
    if (auto* g = Enabled<HorizontalLayoutGroup>(go)) g->Arrange(r->rect_);
    for (Transform* t : go->transform()->children()) {
        GameObject* child = t->gameObject();
        if (child->activeInHierarchy()) LayoutNode(child, r->rect_, r->mapOrigin_, r->mapScale_);
    }
    if (auto* sr = Enabled<ScrollRect>(go)) sr->AfterLayout();
}

void UILayout::LayoutNode(GameObject* go, const Rect& parentRect, Vector2 parentOrigin, Vector2 parentScale) {
    UIRect* r = UIRect::Of(go);
    r->parentRect_ = parentRect;
    // Child rects keep the parent's coordinates and are not relative to its corner; only scaling
    // makes the frames differ.
    r->rect_ = r->ComputeRect(parentRect);
    // The fitter needs a first rect to work from; when it reports a change, the rect is computed
    // again from the altered settings.
    if (auto* f = Enabled<ContentSizeFitter>(go); f && f->Fit(r)) r->rect_ = r->ComputeRect(parentRect);

    // Scale about the pivot: point' = pivot + k (point - pivot), then the parent's map.
    Vector3 ls = go->transform()->localScale();
    Vector2 k{ls.x, ls.y};
    Vector2 p{r->rect_.x + r->rect_.width * r->pivot.x, r->rect_.y + r->rect_.height * r->pivot.y};
    r->mapScale_ = Vector2::Scale(parentScale, k);
    // Keeps the pivot fixed on screen. With parent origin 0, parent scale 2, k = 0.5 and the pivot
    // at 100, the map gets scale 1 and origin 100, so the pivot still lands on 200, where the
    // parent's map puts it.
    r->mapOrigin_ = parentOrigin + Vector2::Scale(parentScale, Vector2::Scale(p, Vector2(1 - k.x, 1 - k.y)));
    r->layoutGeneration_ = gGeneration;
    r->clips_ = Enabled<RectMask2D>(go) != nullptr;

    // Groups run after this rect is final and before the children are visited, so settings they
    // change on children count in this same pass.
    if (auto* g = Enabled<VerticalLayoutGroup>(go)) g->Arrange(r->rect_);
    if (auto* g = Enabled<HorizontalLayoutGroup>(go)) g->Arrange(r->rect_);
    const auto& children = go->transform()->children();
    for (std::size_t i = 0; i < children.size(); ++i) {
        GameObject* child = children[i]->gameObject();
        if (child->activeInHierarchy()) LayoutNode(child, r->rect_, r->mapOrigin_, r->mapScale_);
    }
    // Waits until the whole subtree has its rects.
    if (auto* sr = Enabled<ScrollRect>(go)) sr->AfterLayout();
}

// Relies on an earlier pass having filled in parentRect_ and the parent's map. An element without
// a parent is left alone.
void UILayout::Relayout(UIRect* r) {
    Transform* parent = r->transform()->parent();
    if (!parent) return;
    UIRect* pr = UIRect::Of(parent->gameObject());
    LayoutNode(r->gameObject(), r->parentRect_, pr->mapOrigin_, pr->mapScale_);
}

// The first source that answers wins: a LayoutElement with a non-negative preferred height, a
// vertical group, a horizontal group, the tallest enabled Graphic, then the element's own rect.
// The minimum is a floor under each of them, so a minimum of 40 beats a preferred height of 30.
float UILayout::PreferredHeight(GameObject* go, float width) {
    float minH = 0;
    if (auto* le = ActiveLayoutElement(go)) {
        minH = std::max(0.0f, le->minHeight);
        if (le->preferredHeight >= 0) return std::max(le->preferredHeight, minH);
    }
    if (auto* g = Enabled<VerticalLayoutGroup>(go)) return std::max(g->PreferredHeight(width), minH);
    if (auto* g = Enabled<HorizontalLayoutGroup>(go)) return std::max(g->PreferredHeight(), minH);
    float best = -1;
    for (Graphic* gr : go->GetComponents<Graphic>())
        if (gr->enabled()) best = std::max(best, gr->PreferredHeight(width));
    if (best >= 0) return std::max(best, minH);
    UIRect* r = UIRect::Of(go);
    // Uses the parent rect of the last pass: a sizeDelta of 20 with anchors 0 to 0.5 in a parent
    // 200 high gives 120.
    return std::max(r->sizeDelta.y + (r->anchorMax.y - r->anchorMin.y) * r->parentRect_.height, minH);
}

// Follows the same order of sources as PreferredHeight, but needs no size along the other axis.
float UILayout::PreferredWidth(GameObject* go) {
    float minW = 0;
    if (auto* le = ActiveLayoutElement(go)) {
        minW = std::max(0.0f, le->minWidth);
        if (le->preferredWidth >= 0) return std::max(le->preferredWidth, minW);
    }
    if (auto* g = Enabled<VerticalLayoutGroup>(go)) return std::max(g->PreferredWidth(), minW);
    if (auto* g = Enabled<HorizontalLayoutGroup>(go)) return std::max(g->PreferredWidth(), minW);
    float best = -1;
    for (Graphic* gr : go->GetComponents<Graphic>())
        if (gr->enabled()) best = std::max(best, gr->PreferredWidth());
    if (best >= 0) return std::max(best, minW);
    UIRect* r = UIRect::Of(go);
    return std::max(r->sizeDelta.x + (r->anchorMax.x - r->anchorMin.x) * r->parentRect_.width, minW);
}

std::vector<GameObject*> UILayout::LayoutChildren(const GameObject* group, bool reverse) {
    std::vector<GameObject*> out;
    for (Transform* t : group->transform()->children()) {
        GameObject* g = t->gameObject();
        if (!g->activeInHierarchy()) continue;
        if (auto* le = g->GetComponent<LayoutElement>(); le && le->enabled() && le->ignoreLayout) continue;
        out.push_back(g);
    }
    if (reverse) std::reverse(out.begin(), out.end());
    return out;
}

float UILayout::FlexibleHeight(GameObject* go) {
    if (auto* le = ActiveLayoutElement(go)) return le->flexibleHeight;
    // Negative means that no enabled LayoutElement has a say.
    return -1;
}

}  // namespace engine
