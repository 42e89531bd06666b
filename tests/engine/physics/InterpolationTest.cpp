// Drawn positions between physics steps: steps come at 50 Hz and frames at 60 Hz, so a body moved only by
// the steps would stand still every sixth frame; drawn between its last two poses it moves every frame.
#include <vector>

#include "engine/physics/PhysicsKit.h"

using namespace engine;

namespace {

class Interpolation : public testutil::PhysicsTest {
protected:
    GameObject* Runner(Vector2 velocity) {
        GameObject* go = Box("Runner", {0, 0}, {1, 1}, RigidbodyType2D::Dynamic);
        go->GetComponent<Rigidbody2D>()->SetVelocity(velocity);
        return go;
    }
};

TEST_F(Interpolation, ABodyAtConstantSpeedIsDrawnFurtherEveryFrameWhileItsSteppedPositionStalls) {
    GameObject* runner = Runner({5, 0});
    // A sprite on a child object rides the body's drawn position.
    GameObject* look = GameObject::Create("Look");
    look->transform()->SetParent(runner->transform(), false);
    look->transform()->SetLocalPosition({0, 0.5f, 0});
    Frames(3);

    int stalls = 0;
    float lastDrawn = Physics2D::InterpolatedPosition(runner->transform()).x;
    float lastStepped = runner->transform()->position().x;
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        float stepped = runner->transform()->position().x;
        Vector3 drawn = Physics2D::InterpolatedPosition(runner->transform());
        Vector3 child = Physics2D::InterpolatedPosition(look->transform());
        if (stepped == lastStepped) ++stalls;
        // 5 units a second over a 1/60 s frame: 1/12 of a unit, give or take float rounding.
        EXPECT_NEAR(drawn.x - lastDrawn, 5.0f / 60.0f, 1e-3f) << "frame " << i;
        EXPECT_FLOAT_EQ(child.x, drawn.x);
        EXPECT_FLOAT_EQ(child.y, drawn.y + 0.5f);
        // Drawn no further than where the last step put it, and no further back than the step before.
        EXPECT_LE(drawn.x, stepped + 1e-4f);
        EXPECT_GE(drawn.x, stepped - 5.0f * Time::fixedDeltaTime - 1e-4f);
        lastDrawn = drawn.x;
        lastStepped = stepped;
    }
    EXPECT_EQ(stalls, 10) << "one frame in six runs no physics step";
}

TEST_F(Interpolation, WhatDidNotMoveInTheLastStepOrWasMovedByAScriptIsDrawnWhereItIs) {
    GameObject* runner = Runner({5, 0});
    GameObject* still = Box("Still", {3, 0}, {1, 1}, RigidbodyType2D::Dynamic);
    GameObject* plain = GameObject::Create("Plain");
    plain->transform()->SetPosition({-2, 1, 0});
    Frames(2);
    ASSERT_NE(Physics2D::InterpolatedPosition(runner->transform()).x, runner->transform()->position().x);
    EXPECT_EQ(Physics2D::InterpolatedPosition(still->transform()), still->transform()->position());
    EXPECT_EQ(Physics2D::InterpolatedPosition(plain->transform()), plain->transform()->position());

    // A respawn is a jump, not a glide across the room.
    runner->transform()->SetPosition({-10, 4, 0});
    EXPECT_EQ(Physics2D::InterpolatedPosition(runner->transform()), Vector3(-10, 4, 0));
    Frames(1);
    EXPECT_GE(Physics2D::InterpolatedPosition(runner->transform()).x, -10.0f);

    Physics2D::interpolation = false;
    EXPECT_EQ(Physics2D::InterpolatedPosition(runner->transform()), runner->transform()->position());
    Physics2D::interpolation = true;
}

}  // namespace
