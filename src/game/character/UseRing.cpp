/*
 * Draws a progress ring with two line renderers: a closed ellipse built once in Start and an arc
 * that follows the character's useProgress. LateUpdate decides each frame whether the ring is
 * visible and calls Show only when the picture has to change. Show records the drawn share in
 * shown_, which later frames compare against.
 */
#include "game/character/UseRing.h"

#include <algorithm>
#include <cmath>

#include "engine/render/LineRenderer.h"
#include "game/character/Character.h"
#include "game/flow/GameRules.h"

namespace game {

BRAZIER_REGISTER_COMPONENT(UseRing)

void UseRing::Describe(engine::Describer& d) {
    d.Field("character", character);
    d.Field("track", track);
    d.Field("fill", fill);
    d.Field("radius", radius);
    d.Field("segments", segments);
}

std::vector<engine::Vector3> UseRing::Arc(engine::Vector2 r, float share, int segments) {
    std::vector<engine::Vector3> points;
    share = std::clamp(share, 0.0f, 1.0f);
    segments = std::max(segments, 3);
    if (share <= 0) return points;
    const float kTurn = 6.28318531f;
    auto at = [&](float s) {
        const float a = -kTurn / 4 + s * kTurn;  // from the front, anticlockwise: right side first
        return engine::Vector3(r.x * std::cos(a), r.y * std::sin(a), 0);
    };
    const int whole = static_cast<int>(std::floor(share * static_cast<float>(segments)));
    for (int i = 0; i <= whole; ++i) points.push_back(at(static_cast<float>(i) / static_cast<float>(segments)));
    // A share that ends inside a segment gets one more point: 0.51 of 48 segments is 24.48, so
    // points 0 to 24 are followed by one at exactly 0.51.
    if (static_cast<float>(whole) < share * static_cast<float>(segments)) points.push_back(at(share));
    return points;
}

void UseRing::Start() {
    if (engine::LineRenderer* t = track.get()) {
        std::vector<engine::Vector3> ring = Arc(radius, 1, segments);
        ring.pop_back();  // the loop closes it
        t->SetPositions(std::move(ring));
        t->useWorldSpace = false;
        t->loop = true;
    }
    if (engine::LineRenderer* f = fill.get()) f->useWorldSpace = false;
    Show(-1);
}

// With 48 segments a redraw needs a change of 0.25 / 48, about 0.005 of the turn. Slow progress is
// not lost, because shown_ keeps the share last drawn and small changes add up against it.
void UseRing::LateUpdate() {
    const Character* knight = character.get();
    // A panel that pauses the game halts the use too: the ring goes until play goes on.
    const float p = knight && knight->isBodyShown() && !GameRules::isPaused ? knight->useProgress : -1;
    if (p <= 0) {
        // The test on shown_ switches the renderers off once instead of on every hidden frame.
        if (shown_ >= 0) Show(-1);
        return;
    }
    // The arc is rebuilt only when it grows or shrinks by a visible step.
    if (shown_ < 0 || std::abs(p - shown_) * static_cast<float>(segments) >= 0.25f) Show(p);
}

void UseRing::Show(float share) {
    shown_ = share;
    const bool visible = share > 0;
    if (engine::LineRenderer* t = track.get()) t->SetEnabled(visible);
    if (engine::LineRenderer* f = fill.get()) {
        f->SetEnabled(visible);
        if (visible) f->SetPositions(Arc(radius, share, segments));
    }
}

}  // namespace game
