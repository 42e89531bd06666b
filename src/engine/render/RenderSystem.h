// The world pass, run in the frame's draw phase: clears to the main camera's background, draws every active
// renderer sorted by sorting layer, then order, then creation, and applies the 2D lighting after the last lit
// layer. The user interface draws after it (a subsystem with a higher Order).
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
    // The light map is this many times smaller than the screen: lights are soft, so detail is wasted there.
    int lightMapDownscale = 4;

    // What the last frame did.
    int renderersDrawn = 0;
    int lightsDrawn = 0;
    RenderView lastView;

private:
    void DrawLighting(const RenderView& view);
    bool MultiplyInSoftware(const RenderView& view, int down);
    SDL_Texture* lightMap_ = nullptr;
    int lightMapW_ = 0, lightMapH_ = 0;
    uint32_t lightMapGeneration_ = 0;
    SDL_Texture* frameCopy_ = nullptr;
    int frameCopyW_ = 0, frameCopyH_ = 0;
    uint32_t frameCopyGeneration_ = 0;
    std::vector<uint32_t> light_, frame_;
};

}  // namespace engine
