/*
 * Checks lines by reading back screen pixels, and particle systems by counting live particles and
 * sampling pixels. The drawing tests open the headless 320x180 display and a camera at 16 pixels
 * per unit before rendering, so the world origin lands on pixel (160, 90). The emission test needs
 * no display and steps time by hand with Simulate.
 */
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/Random.h"

namespace {
using engine::GameObject;
using testutil::Rgba;

class LineAndParticlesTest : public testutil::RenderTest {};

TEST_F(LineAndParticlesTest, ALineCoversItsWidthFromPointToPointAndFadesAlongItsLength) {
    OpenDisplay();
    MakeCamera();
    auto* line = GameObject::Create("Ray")->AddComponent<engine::LineRenderer>();
    // The ends land on screen columns 160 - 64 = 96 and 160 + 64 = 224, so column 100 is almost
    // pure red and column 160 is the even blend.
    line->SetPositions({{-4, 0, 0}, {4, 0, 0}});
    line->SetWidth(0.5f);  // 8 pixels
    line->startColor = engine::Color::red();
    line->endColor = engine::Color::blue();
    Frames(1);
    Rgba left = Pixel(100, 90), right = Pixel(220, 90), mid = Pixel(160, 90);
    EXPECT_GT(left.r, 200);
    EXPECT_LT(left.b, 60);
    EXPECT_GT(right.b, 200);
    EXPECT_NEAR(mid.r, 128, 10);
    EXPECT_EQ(Pixel(160, 87), mid);           // inside the width
    EXPECT_EQ(Pixel(160, 80), (Rgba{0, 0, 0, 255}));  // outside it
    EXPECT_EQ(Pixel(60, 90), (Rgba{0, 0, 0, 255}));   // beyond the end
}

TEST_F(LineAndParticlesTest, ParticlesAreEmittedAtTheirRateFallAndDieAfterTheirLifetime) {
    auto* go = GameObject::Create("Sparks");
    go->transform()->SetPosition({3, 2, 0});
    auto* ps = go->AddComponent<engine::ParticleSystem>();
    // Start stopped and empty, so that the count after Play is the burst alone.
    ps->Stop();
    ps->Clear();
    ps->emissionRate = 20;
    ps->lifetime = {0.5f, 0.5f};
    ps->speed = {0, 0};
    ps->gravity = 10;
    ps->burst = 3;
    ps->Play();
    EXPECT_EQ(ps->particleCount(), 3);
    ps->Simulate(0.25f);  // 5 more; the burst has fallen 0.25 * 0.25 * 10 = 0.625
    EXPECT_EQ(ps->particleCount(), 8);
    ps->Stop();
    ps->Simulate(0.3f);  // the burst is past its half second; the rest live on
    EXPECT_EQ(ps->particleCount(), 5);
    // Stop ends emission only: the system counts as playing until its last particle dies.
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_FALSE(ps->isEmitting());
    ps->Simulate(0.5f);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
    // The cap holds whatever the rate.
    ps->maxParticles = 10;
    ps->Emit(50);
    EXPECT_EQ(ps->particleCount(), 10);
}

TEST_F(LineAndParticlesTest, ParticlesAreDrawnAroundTheEmitterAndTakeNothingFromTheGamesRandomSource) {
    OpenDisplay();
    MakeCamera();
    engine::Random::InitState(42);
    float before = engine::Random::value();
    // Seeding again rewinds the sequence: the value read after the frame matches `before` only if
    // the particles drew nothing from it.
    engine::Random::InitState(42);
    auto* ps = GameObject::Create("Embers")->AddComponent<engine::ParticleSystem>();
    ps->speed = {0, 0};
    ps->size = {0.5f, 0.5f};
    ps->startColor = ps->endColor = engine::Color::green();
    ps->Emit(5);
    Frames(1);
    EXPECT_EQ(engine::Random::value(), before);
    EXPECT_EQ(Pixel(160, 90), (Rgba{0, 255, 0, 255}));
    EXPECT_EQ(Pixel(150, 90), (Rgba{0, 0, 0, 255}));
}

}  // namespace
