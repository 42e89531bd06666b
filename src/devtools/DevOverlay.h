// Draws the developer panel over the game with Dear ImGui, on the game's own SDL renderer (headless too, so
// screenshots show it): the toggle button ("Developer Tools", or F1) and the list of actions, the frame-rate
// label and the velocity read-out. ImGui is fed from the engine's input, so the panel plays from the mouse,
// the keyboard (arrows, Enter) and recorded runs alike; where the panel lies, the pointer is the panel's.
//
// The panel is laid out and drawn in the frame's draw phase, only when the frame is drawn; an action chosen
// there runs at the next frame's late update, among the game's own updates.
#pragma once

#include <functional>
#include <vector>

#include "engine/Engine.h"

struct SDL_Texture;
struct ImGuiContext;
struct ImFont;

namespace game {

class DevOverlay final : public engine::Subsystem {
public:
    // Joins the engine's frame (once); the panel object is made on first use.
    static DevOverlay& Get();
    static void Install();

    int Order() const override { return 400; }  // after the UI
    void BeginFrame() override;
    void LateUpdate() override;
    void Draw() override;

    ~DevOverlay() override;

private:
    DevOverlay() = default;
    void EnsureContext();
    void Render();
    bool Covers(float x, float yFromBottom) const;

    ImGuiContext* context_ = nullptr;
    ImFont* panelFont_ = nullptr;
    ImFont* labelFont_ = nullptr;
    SDL_Texture* fontTexture_ = nullptr;
    void TesterSection();
    std::vector<int> chosen_;
    std::vector<std::function<void()>> pending_;
    bool openControls_ = false;
    int guardChange_ = 0;  // +1: hold the time scale at 1, -1: let it go
    // The panel's windows as last drawn, screen pixels from the top left, for the pointer's sake.
    struct Box {
        float x, y, w, h;
    };
    std::vector<Box> boxes_;
    double lastTime_ = 0;
};

}  // namespace game
