// A simple emitter: particles start at the object (within `radius`), fly out in a cone at a random speed,
// fall with `gravity` (world units per second squared), and change size and colour over their lifetime.
// Each system draws its numbers from its own random source, so effects never shift the game's own draws.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/Sprite.h"
#include "engine/render/Renderer.h"

namespace engine {

class ParticleSystem : public Renderer {
    BRAZIER_COMPONENT(ParticleSystem)
public:
    bool playOnAwake = true;
    bool looping = true;
    float duration = 5;      // seconds of emission per cycle
    float emissionRate = 10; // particles per second
    int burst = 0;           // emitted at once whenever a cycle starts
    int maxParticles = 200;
    Vector2 lifetime{1, 1};  // min, max seconds
    Vector2 speed{1, 2};     // min, max
    Vector2 size{0.1f, 0.2f};  // min, max world units
    float endSize = 1;       // size at the end of life, as a share of the start size
    Color startColor = Color::white();
    Color endColor{1, 1, 1, 0};
    float gravity = 0;
    float angle = 90;        // the cone's direction in degrees (90: up)
    float spread = 360;      // the cone's width in degrees
    float radius = 0;        // start within this distance of the object
    bool worldSpace = true;  // particles stay where they were emitted when the object moves
    bool additive = false;
    SpriteRef sprite;        // empty: square particles

    void Play();
    // Stops emitting; the particles alive finish their lives.
    void Stop();
    void Clear();
    void Emit(int count);
    bool isPlaying() const { return playing_ || !particles_.empty(); }
    bool isEmitting() const { return playing_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    void SetSeed(uint32_t seed) { rng_ = seed ? seed : 1; }

    void Awake() override;
    void Update() override;
    void Draw(const RenderView& view) override;
    void Describe(Describer& d) override;

    // Advances the simulation by dt seconds (Update calls it with the frame time).
    void Simulate(float dt);

private:
    struct Particle {
        Vector2 position, velocity;
        float age, life, size;
    };
    float Random01();
    std::vector<Particle> particles_;
    bool playing_ = false;
    float cycleTime_ = 0;
    float emitDebt_ = 0;
    uint32_t rng_ = 1;
};

}  // namespace engine
