// The developer panel: a list of cheat and test actions for developers and testers, opened from its toggle
// button (or F1), drawn over the game with Dear ImGui. It exists only with --dev: "Clean Profiler" wipes the
// whole save without asking.
//
// The panel object is kept across scene loads. Each action calls straight into the part of the game it
// tests; an action whose part has nothing to act on (no knight in the menu, no screen in this scene) does
// nothing, or changes the stored run instead, as its entry says.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Describe.h"

namespace engine {
class Canvas;
class Text;
}  // namespace engine

namespace game {

class DeveloperTools : public engine::Component {
    BRAZIER_COMPONENT(DeveloperTools)
public:
    struct DeveloperActionData {
        using DeveloperAction = std::function<void()>;
        std::string title;
        DeveloperAction action;
    };
    static constexpr int kActionCount = 36;

    static inline engine::Ref<DeveloperTools> developerTools;

    // Whether the list is shown; the toggle's text follows it.
    bool toolsListShown = false;
    std::string developerButtonText = "Developer Tools";
    std::vector<DeveloperActionData> actions;

    // "Disable All UI": the canvases it turned off and the real time left until they come back.
    bool isPaused = false;
    float pauseTime = 0;
    std::vector<engine::Ref<engine::Canvas>> canvas;

    // Makes the panel object (kept across loads) once; later calls return it.
    static DeveloperTools* Create();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    void ToggleToolsView();
    // Runs action `id`; ids outside 0..35 do nothing.
    void UseToolWithID(int id);

private:
    void BuildActions();
    void DisableAllUI();
    void Respawn();
};

// The frame-rate counter: shown while the setting "FPS" is 1, sampled every half second of real time.
class FPSCounter : public engine::Component {
    BRAZIER_COMPONENT(FPSCounter)
public:
    static inline engine::Ref<FPSCounter> framesCounter;
    static inline bool isVisible = false;
    static inline int avgFramerate = 0;
    static constexpr const char* kSettingKey = "FPS";

    float timer = 0;
    float updateInterval = 0.5f;

    void Awake() override;
    void Update() override;
    // Flips the counter, stores it under "FPS" and flushes the store.
    static void SwitchVisible();
    // "FPS: 60.00".
    static std::string Label();
};

// The knight's velocity, as text.
class UICharacterDebug : public engine::Component {
    BRAZIER_COMPONENT(UICharacterDebug)
public:
    engine::Ref<engine::Text> text;  // optional: the read-out is also drawn in the developer panel

    void Describe(engine::Describer& d) override;
    void Update() override;
    // "VelocityX: 1.5\nVelocityY: -0.2"; without a knight, both 0.0.
    static std::string Readout();
};

// Holds the time scale at 1, pauses included: a tester's tool, never in shipped scenes.
class TimeScaleEditor : public engine::Component {
    BRAZIER_COMPONENT(TimeScaleEditor)
public:
    void OnEnable() override;
    void Update() override;
};

// The skin of the immediate-mode labels: the first enabled instance serves it.
class CustomGUI : public engine::Component {
    BRAZIER_COMPONENT(CustomGUI)
public:
    static inline engine::Ref<CustomGUI> gui;
    // The label font's size in pixels.
    float customSkin = 25;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace game
