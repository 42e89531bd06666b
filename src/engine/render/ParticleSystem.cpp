/*
 * Emits, moves and draws simple particles. Each Update runs Simulate, which ages and moves the
 * living ones, removes the expired and then emits new ones while the system is playing. Stop ends
 * only the emission: particles already out live on until their time is up or Clear removes them.
 * Positions are stored in world space or relative to the object, and Emit and Draw must agree on
 * which.
 */
#include "engine/render/ParticleSystem.h"

#include <SDL.h>

#include <cmath>

#include "engine/Time.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/detail/DrawSprite.h"

namespace engine {
BRAZIER_REGISTER_COMPONENT(ParticleSystem)

namespace {
// Shared by all systems and stepped in each Awake, so that they do not all spark alike.
uint32_t nextSeed = 0x9E3779B9u;
}

float ParticleSystem::Random01() {
    // xorshift32: small, fast and good enough for sparks.
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    // The upper 24 bits fit a float exactly, so the result can be 0 but never rounds up to 1.
    return static_cast<float>(rng_ >> 8) / static_cast<float>(1u << 24);
}

void ParticleSystem::Awake() {
    nextSeed = nextSeed * 1664525u + 1013904223u;
    // Must come before Play, whose burst already draws random numbers.
    SetSeed(nextSeed);
    if (playOnAwake) Play();
}

void ParticleSystem::Play() {
    // Playing twice does not restart the cycle or repeat the burst; call Stop first for that.
    if (playing_) return;
    playing_ = true;
    cycleTime_ = 0;
    emitDebt_ = 0;
    if (burst > 0) Emit(burst);
}

void ParticleSystem::Stop() { playing_ = false; }

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::Emit(int count) {
    Vector3 origin = transform()->position();
    // Particles beyond maxParticles are dropped, not held back for later.
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
        auto range = [&](Vector2 r) { return r.x + (r.y - r.x) * Random01(); };
        // The spread is centred on the angle: 90 with a spread of 30 gives 75 to 105 degrees.
        float a = (angle + (Random01() - 0.5f) * spread) * Mathf::Deg2Rad;
        // The square root spreads particles evenly over the disc; without it they would crowd at
        // the centre.
        float r = radius * std::sqrt(Random01());
        float ra = Random01() * 2 * Mathf::PI;
        Particle p;
        p.position = Vector2(std::cos(ra), std::sin(ra)) * r;
        if (worldSpace) p.position += Vector2(origin.x, origin.y);
        p.velocity = Vector2(std::cos(a), std::sin(a)) * range(speed);
        p.age = 0;
        // Draw divides by life, so it must stay above zero.
        p.life = std::max(1e-3f, range(lifetime));
        p.size = range(size);
        particles_.push_back(p);
    }
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0) return;
    for (auto& p : particles_) {
        p.age += dt;
        p.velocity.y -= gravity * dt;
        p.position += p.velocity * dt;
    }
    // Removing the expired first makes room under maxParticles for this step's new ones.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });
    if (!playing_) return;
    cycleTime_ += dt;
    // Carries the fraction over between steps: a rate of 30 at 1/60 s adds 0.5, so one particle
    // appears every second step.
    emitDebt_ += std::max(0.0f, emissionRate) * dt;
    int n = static_cast<int>(emitDebt_);
    emitDebt_ -= static_cast<float>(n);
    Emit(n);
    if (duration > 0 && cycleTime_ >= duration) {
        if (looping) {
            // Keeps the overshoot so that cycles do not drift: 1.02 s into a 1 s cycle, the next
            // starts at 0.02.
            cycleTime_ -= duration;
            if (burst > 0) Emit(burst);
        } else {
            playing_ = false;
        }
    }
}

void ParticleSystem::Update() { Simulate(Time::deltaTime); }

void ParticleSystem::Draw(const RenderView& view) {
    if (particles_.empty()) return;
    const Sprite* sp = sprite.Get();
    Vector3 origin = Physics2D::InterpolatedPosition(transform());
    // Relative particles follow the object here; world space ones stay where they were emitted.
    Vector2 shift = worldSpace ? Vector2() : Vector2(origin.x, origin.y);
    SDL_SetRenderDrawBlendMode(view.renderer, additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
    for (const auto& p : particles_) {
        float t = p.age / p.life;
        Color c = Color::Lerp(startColor, endColor, t);
        float s = p.size * Mathf::Lerp(1, endSize, t);
        Vector2 at = view.Snap(p.position + shift);
        if (sp) {
            detail::SpriteDraw d;
            d.sprite = sp;
            d.position = at;
            float w = sp->size().x;
            // Size means width in world units: a sprite 2 units wide drawn at 0.5 is scaled by
            // 0.25, height in proportion.
            d.scale = w > 0 ? Vector2(s / w, s / w) : Vector2(1, 1);
            d.color = c;
            d.additive = additive;
            detail::DrawSprite(view, d);
        } else {
            Vector2 q = view.WorldToScreen(at);
            // Whole pixels, at least one, so that a shrinking spark does not vanish early: 0.1
            // units at 48 pixels per unit is 4.8, drawn as 5.
            float px = std::max(1.0f, std::round(s * view.ppu));
            SDL_FRect r{std::round(q.x - px / 2), std::round(q.y - px / 2), px, px};
            auto b = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
            SDL_SetRenderDrawColor(view.renderer, b(c.r), b(c.g), b(c.b), b(c.a));
            SDL_RenderFillRectF(view.renderer, &r);
        }
    }
}

void ParticleSystem::Describe(Describer& d) {
    Renderer::Describe(d);
    d.Field("playOnAwake", playOnAwake);
    d.Field("looping", looping);
    d.Field("duration", duration);
    d.Field("emissionRate", emissionRate);
    d.Field("burst", burst);
    d.Field("maxParticles", maxParticles);
    d.Field("lifetime", lifetime);
    d.Field("speed", speed);
    d.Field("size", size);
    d.Field("endSize", endSize);
    d.Field("startColor", startColor);
    d.Field("endColor", endColor);
    d.Field("gravity", gravity);
    d.Field("angle", angle);
    d.Field("spread", spread);
    d.Field("radius", radius);
    d.Field("worldSpace", worldSpace);
    d.Field("additive", additive);
    d.Field("sprite", sprite);
    d.Op("Play", &ParticleSystem::Play);
    d.Op("Stop", &ParticleSystem::Stop);
    d.Op("Clear", &ParticleSystem::Clear);
}

}  // namespace engine
