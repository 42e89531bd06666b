// The world pass, run in the frame's draw phase: clears to the main camera's background, draws every active
// renderer sorted by sorting layer, then order, then creation, and applies the 2D lighting after the last lit
// layer. The user interface draws after it (a subsystem with a higher Order).
//
// A pixel-perfect camera zoomed in past its art's resolution has the world drawn at that resolution (one
// texel per art pixel) into a target, lit there, and scaled up to the screen once: the same picture for a
// fraction of the pixels, so it costs less on a software renderer and on a GPU alike. The target is placed on
// the screen to the screen pixel, so the camera still glides smoothly while objects keep to the art's grid.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/Engine.h"
#include "engine/render/RenderView.h"

struct SDL_Texture;

namespace engine {

class RenderSystem : public Subsystem {
public:
    static constexpr int kOrder = 100;
    static RenderSystem& Get();

    void Draw() override;
    int Order() const override { return kOrder; }

    // Draws the world as the main camera sees it now (Draw without the checks; benches and tests).
    void Render();

    // Switches the lighting pass off (debug views).
    bool lightingEnabled = true;
    // Switches the art-resolution target off: the world is drawn straight to the screen (comparisons).
    bool artResolution = true;
    // Drawing straight to the screen, the light map is this many times smaller than the screen: lights are
    // soft, so detail is wasted there. At art resolution it has one texel per art pixel.
    int lightMapDownscale = 4;

    // A multiply over the whole world picture, applied after every world renderer at the world's resolution:
    // the user interface's screen-wide tint, which would otherwise cost a pass over every screen pixel. Set by
    // the UI's pre-draw pass for the frame it is set in (worldTintFrame); any other frame draws untinted.
    Color worldTint = Color::white();
    uint64_t worldTintFrame = 0;
    // Whether the last Render applied worldTint (so the UI must not draw it again).
    bool worldTintApplied = false;

    // What the last frame did.
    int renderersDrawn = 0;
    int lightsDrawn = 0;
    RenderView lastView;
    // The view the world was drawn with: lastView itself, or the art-resolution target's.
    RenderView lastWorldView;

private:
    void DrawWorld(const RenderView& view, SDL_Texture* target);
    // Draws the world into the art-resolution target and scales it onto the screen.
    bool DrawScaled(const RenderView& screen, int artPPU, Color background);
    void DrawLighting(const RenderView& view, SDL_Texture* target, int down);
    bool MultiplyInSoftware(const RenderView& view, SDL_Texture* target, int down);
    SDL_Texture* worldTarget_ = nullptr;
    int worldTargetW_ = 0, worldTargetH_ = 0;
    uint32_t worldTargetGeneration_ = 0;
    SDL_Texture* lightMap_ = nullptr;
    int lightMapW_ = 0, lightMapH_ = 0;
    uint32_t lightMapGeneration_ = 0;
    SDL_Texture* frameCopy_ = nullptr;
    int frameCopyW_ = 0, frameCopyH_ = 0;
    uint32_t frameCopyGeneration_ = 0;
    std::vector<uint32_t> light_, frame_;
};

}  // namespace engine
