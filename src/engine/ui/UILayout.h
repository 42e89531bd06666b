// The layout pass: rects from anchors, top-down, with layout groups, size fitters and scroll views on the way.
#pragma once

#include <vector>

#include "engine/Math.h"

namespace engine {

class Canvas;
class GameObject;
class UIRect;

class UILayout {
public:
    // Lays out a root canvas over a screen of that many pixels.
    static void LayoutCanvas(Canvas* canvas, float screenWidth, float screenHeight);
    // Lays out one element and its subtree inside `parentRect`, whose frame maps to the screen as
    // origin + scale * point.
    static void LayoutNode(GameObject* go, const Rect& parentRect, Vector2 parentOrigin, Vector2 parentScale);
    // Lays out an element again inside the parent rect of the last pass (after a scroll view moved it).
    static void Relayout(UIRect* rect);

    // What layout groups and size fitters ask of an element, in canvas units.
    static float PreferredHeight(GameObject* go, float width);
    static float PreferredWidth(GameObject* go);
    static float FlexibleHeight(GameObject* go);
    // The children a layout group arranges: active ones not marked to ignore layout, in order or reversed.
    static std::vector<GameObject*> LayoutChildren(const GameObject* group, bool reverse);

    // Bumped at the start of every pass over all canvases.
    static int generation();
    static void NextGeneration();
};

}  // namespace engine
