#include "engine/render/RenderSystem.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/Display.h"
#include "engine/Sprite.h"
#include "engine/Time.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Light2D.h"
#include "engine/render/Renderer.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/detail/DrawSprite.h"
#include "engine/render/detail/SpriteUpload.h"
#include "engine/render/detail/Textures.h"

namespace engine {

namespace {
// Registered at start-up like the components: every program that links the engine draws.
const bool kInstalled = (Engine::Get().AddSubsystem(&RenderSystem::Get()), true);

uint8_t Byte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// A soft round glow, white in the middle and black at the rim.
detail::Textures::Image* Gradient() {
    constexpr int n = 64;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, n, n, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    for (int y = 0; y < n; ++y) {
        auto* row = static_cast<uint8_t*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < n; ++x) {
            float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
            float t = std::clamp(1 - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
            float v = t * t * (3 - 2 * t);
            row[x * 4] = row[x * 4 + 1] = row[x * 4 + 2] = Byte(v);
            row[x * 4 + 3] = 255;
        }
    }
    return detail::Textures::Adopt("<light gradient>", s);
}
}  // namespace

RenderSystem& RenderSystem::Get() {
    static RenderSystem r;
    return r;
}

void RenderSystem::Draw() {
    if (!Display::IsOpen() || !Display::Renderer()) return;
    (void)kInstalled;
    Render();
}

void RenderSystem::Render() {
    SDL_Renderer* r = Display::Renderer();
    renderersDrawn = 0;
    lightsDrawn = 0;
    worldTintApplied = false;
    if (!r) return;
    detail::UploadPendingSprites();
    Camera* cam = Camera::main();
    Color bg = cam ? cam->backgroundColor : Color::black();
    auto clearScreen = [&] {
        SDL_SetRenderTarget(r, nullptr);
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(r, Byte(bg.r), Byte(bg.g), Byte(bg.b), 255);
        SDL_RenderClear(r);
    };
    RenderView view = cam ? cam->MakeView() : RenderView{};
    if (!cam || view.width <= 0 || view.height <= 0) {
        clearScreen();
        return;
    }
    lastView = view;
    lastWorldView = view;
    auto* pp = cam->GetComponent<PixelPerfectCamera>();
    int art = pp && pp->enabled() ? pp->artPPU : 0;
    // Scaling pays only when the screen has more pixels than the art; at zoom 1 the screen is the target.
    if (artResolution && art > 0 && view.ppu > static_cast<float>(art) + 1e-3f && DrawScaled(view, art, bg)) return;
    clearScreen();
    DrawWorld(view, nullptr);
}

void RenderSystem::DrawWorld(const RenderView& view, SDL_Texture* target) {
    std::vector<Renderer*> list;
    list.reserve(Renderer::All().size());
    for (Renderer* rd : Renderer::All())
        if (rd->isActiveAndEnabled() && !rd->IsDestroyRequested()) list.push_back(rd);
    std::sort(list.begin(), list.end(), [](const Renderer* a, const Renderer* b) {
        int la = a->sortingLayer(), lb = b->sortingLayer();
        if (la != lb) return la < lb;
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->creationIndex() < b->creationIndex();
    });

    std::size_t i = 0;
    for (; i < list.size() && list[i]->sortingLayer() <= SortingLayers::kLastLit; ++i) {
        list[i]->Draw(view);
        ++renderersDrawn;
    }
    if (lightingEnabled) DrawLighting(view, target, target ? 1 : std::max(1, lightMapDownscale));
    for (; i < list.size(); ++i) {
        list[i]->Draw(view);
        ++renderersDrawn;
    }
    if (worldTintFrame == static_cast<uint64_t>(Time::frameCount)) {
        worldTintApplied = true;
        if (worldTint != Color::white()) {
            SDL_SetRenderDrawBlendMode(view.renderer, SDL_BLENDMODE_MOD);
            SDL_SetRenderDrawColor(view.renderer, Byte(worldTint.r), Byte(worldTint.g), Byte(worldTint.b), 255);
            SDL_RenderFillRect(view.renderer, nullptr);
            SDL_SetRenderDrawBlendMode(view.renderer, SDL_BLENDMODE_NONE);
        }
    }
}

bool RenderSystem::DrawScaled(const RenderView& screen, int artPPU, Color bg) {
    SDL_Renderer* r = screen.renderer;
    const float k = screen.ppu / static_cast<float>(artPPU);  // screen pixels per art pixel
    RenderView world = screen;
    world.ppu = static_cast<float>(artPPU);
    world.snap = 1.0f / static_cast<float>(artPPU);
    world.center = world.Snap(screen.center);
    // Half a screen's worth of art pixels each way, plus one for the shift below; even, so that the world's
    // centre falls on a texel corner.
    world.width = 2 * static_cast<int>(std::ceil(screen.width / (2 * k) + 1));
    world.height = 2 * static_cast<int>(std::ceil(screen.height / (2 * k) + 1));

    if (worldTargetGeneration_ != Sprites::Generation()) {
        worldTarget_ = nullptr;  // the display was closed, and its textures with it
        worldTargetGeneration_ = Sprites::Generation();
    }
    if (worldTarget_ && (worldTargetW_ != world.width || worldTargetH_ != world.height)) {
        SDL_DestroyTexture(worldTarget_);
        worldTarget_ = nullptr;
    }
    if (!worldTarget_) {
        // The screen's own format: a software renderer then scales it with a plain stretch, no conversion.
        worldTarget_ = SDL_CreateTexture(r, Display::PixelFormat(), SDL_TEXTUREACCESS_TARGET, world.width, world.height);
        if (!worldTarget_) return false;
        SDL_SetTextureScaleMode(worldTarget_, SDL_ScaleModeNearest);
        SDL_SetTextureBlendMode(worldTarget_, SDL_BLENDMODE_NONE);
        worldTargetW_ = world.width;
        worldTargetH_ = world.height;
    }
    if (SDL_SetRenderTarget(r, worldTarget_) != 0) return false;
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r, Byte(bg.r), Byte(bg.g), Byte(bg.b), 255);
    SDL_RenderClear(r);
    lastWorldView = world;
    DrawWorld(world, worldTarget_);
    SDL_SetRenderTarget(r, nullptr);

    // The target's centre lands where the snapped centre is on the screen, to the nearest screen pixel.
    Vector2 at = screen.WorldToScreen(world.center);
    float w = std::round(world.width * k), h = std::round(world.height * k);
    SDL_Rect dst{static_cast<int>(std::round(at.x - w * 0.5f)), static_cast<int>(std::round(at.y - h * 0.5f)),
                 static_cast<int>(w), static_cast<int>(h)};
    SDL_RenderCopy(r, worldTarget_, nullptr, &dst);
    return true;
}

void RenderSystem::DrawLighting(const RenderView& view, SDL_Texture* target, int down) {
    Color ambient(0, 0, 0, 1);
    bool lit = false;
    std::vector<Light2D*> points;
    for (Light2D* l : Light2D::All()) {
        if (!l->isActiveAndEnabled() || l->IsDestroyRequested()) continue;
        if (l->lightType == LightType::Global) {
            lit = true;
            float k = l->CurrentIntensity(Time::time);
            ambient = ambient + Color(l->color.r * k, l->color.g * k, l->color.b * k, 0);
        } else {
            points.push_back(l);
        }
    }
    if (!lit) return;

    SDL_Renderer* r = view.renderer;
    int w = (view.width + down - 1) / down, h = (view.height + down - 1) / down;
    // Closing the display frees the renderer's textures; the sprite generation tells that it happened.
    if (lightMapGeneration_ != Sprites::Generation()) {
        lightMap_ = nullptr;
        lightMapGeneration_ = Sprites::Generation();
    }
    if (lightMap_ && (lightMapW_ != w || lightMapH_ != h)) {
        SDL_DestroyTexture(lightMap_);
        lightMap_ = nullptr;
    }
    if (!lightMap_) {
        lightMap_ = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
        if (!lightMap_) return;
        // One light-map texel per art pixel at the usual zoom: the light steps like the art does.
        SDL_SetTextureScaleMode(lightMap_, SDL_ScaleModeNearest);
        lightMapW_ = w;
        lightMapH_ = h;
    }
    SDL_Texture* glow = detail::Textures::TextureOf(Gradient());
    if (!glow) return;

    SDL_SetRenderTarget(r, lightMap_);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r, Byte(ambient.r), Byte(ambient.g), Byte(ambient.b), 255);
    SDL_RenderClear(r);
    SDL_SetTextureBlendMode(glow, SDL_BLENDMODE_ADD);
    SDL_SetTextureAlphaMod(glow, 255);
    const Rect world = view.World();
    for (Light2D* l : points) {
        Vector3 p = Physics2D::InterpolatedPosition(l->transform());
        float radius = std::max(0.0f, l->outerRadius);
        if (radius <= 0 || p.x + radius < world.x || p.x - radius > world.xMax() || p.y + radius < world.y ||
            p.y - radius > world.yMax())
            continue;
        float k = l->CurrentIntensity(Time::time);
        Color c(l->color.r * k, l->color.g * k, l->color.b * k, 1);
        Vector2 s = view.WorldToScreen({p.x, p.y});
        float rp = radius * view.ppu / down;
        SDL_FRect dst{s.x / down - rp, s.y / down - rp, rp * 2, rp * 2};
        // Brighter than white adds up in passes, so an intense light really reaches further.
        for (int pass = 0; pass < 3 && (c.r > 0 || c.g > 0 || c.b > 0); ++pass) {
            detail::SetTextureColor(glow, c);
            SDL_RenderCopyF(r, glow, nullptr, &dst);
            c = Color(c.r - 1, c.g - 1, c.b - 1, 1);
        }
        ++lightsDrawn;
    }
    SDL_SetRenderTarget(r, target);
    if (!MultiplyInSoftware(view, target, down)) {
        SDL_SetTextureBlendMode(lightMap_, SDL_BLENDMODE_MOD);
        SDL_RenderCopy(r, lightMap_, nullptr, nullptr);
    }

    // The bloom over the darkened scene.
    for (Light2D* l : points) {
        if (l->glow <= 0) continue;
        Vector3 p = Physics2D::InterpolatedPosition(l->transform());
        float k = l->CurrentIntensity(Time::time) * l->glow;
        float rp = l->outerRadius * view.ppu * 0.5f;
        Vector2 s = view.WorldToScreen({p.x, p.y});
        if (s.x + rp < 0 || s.x - rp > view.width || s.y + rp < 0 || s.y - rp > view.height) continue;
        SDL_FRect dst{s.x - rp, s.y - rp, rp * 2, rp * 2};
        detail::SetTextureColor(glow, Color(l->color.r * k, l->color.g * k, l->color.b * k, 1));
        SDL_RenderCopyF(r, glow, nullptr, &dst);
    }
}

// The software renderer blends a scaled MOD copy one pixel at a time through its generic blitter; doing the
// multiply here on the read-back frame is several times faster and gives the same picture.
bool RenderSystem::MultiplyInSoftware(const RenderView& view, SDL_Texture* target, int down) {
    SDL_Renderer* r = view.renderer;
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(r, &info) != 0 || !(info.flags & SDL_RENDERER_SOFTWARE)) return false;
    const int W = view.width, H = view.height;
    if (frameCopy_ && (frameCopyW_ != W || frameCopyH_ != H || frameCopyGeneration_ != Sprites::Generation())) {
        if (frameCopyGeneration_ == Sprites::Generation()) SDL_DestroyTexture(frameCopy_);
        frameCopy_ = nullptr;
    }
    if (!frameCopy_) {
        frameCopy_ = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, W, H);
        if (!frameCopy_) return false;
        SDL_SetTextureBlendMode(frameCopy_, SDL_BLENDMODE_NONE);
        frameCopyW_ = W;
        frameCopyH_ = H;
        frameCopyGeneration_ = Sprites::Generation();
    }
    light_.resize(static_cast<std::size_t>(lightMapW_) * lightMapH_);
    frame_.resize(static_cast<std::size_t>(W) * H);
    SDL_SetRenderTarget(r, lightMap_);
    bool ok = SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGBA32, light_.data(), lightMapW_ * 4) == 0;
    SDL_SetRenderTarget(r, target);
    if (!ok || SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGBA32, frame_.data(), W * 4) != 0) return false;
    // Exact x * l / 255, rounded, for every channel byte.
    auto mul = [](unsigned d, unsigned l) {
        unsigned t = d * l + 128;
        return static_cast<uint8_t>((t + (t >> 8)) >> 8);
    };
    if (down == 1 && lightMapW_ == W && lightMapH_ == H) {
        // One texel per pixel (the art-resolution target): a flat loop the compiler turns into vector code.
        // The alpha byte is multiplied by the light map's, which is opaque, so it stays as it was.
        auto* p = reinterpret_cast<uint8_t*>(frame_.data());
        const auto* l = reinterpret_cast<const uint8_t*>(light_.data());
        const std::size_t n = static_cast<std::size_t>(W) * H * 4;
        for (std::size_t i = 0; i < n; ++i) p[i] = mul(p[i], l[i]);
    } else {
        for (int y = 0; y < H; ++y) {
            const uint8_t* lrow = reinterpret_cast<const uint8_t*>(light_.data() + static_cast<std::size_t>(std::min(y / down, lightMapH_ - 1)) * lightMapW_);
            uint8_t* p = reinterpret_cast<uint8_t*>(frame_.data() + static_cast<std::size_t>(y) * W);
            // One light texel covers `down` pixels of the row.
            for (int x = 0; x < W;) {
                const uint8_t* l = lrow + std::min(x / down, lightMapW_ - 1) * 4;
                const unsigned lr = l[0], lg = l[1], lb = l[2];
                int end = std::min(W, x + down - x % down);
                for (; x < end; ++x, p += 4) {
                    p[0] = mul(p[0], lr);
                    p[1] = mul(p[1], lg);
                    p[2] = mul(p[2], lb);
                }
            }
        }
    }
    if (SDL_UpdateTexture(frameCopy_, nullptr, frame_.data(), W * 4) != 0) return false;
    SDL_RenderCopy(r, frameCopy_, nullptr, nullptr);
    return true;
}

}  // namespace engine
