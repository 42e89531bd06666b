// The tutorial card: a title, a text and pointer arrows over the level, closed with one button (or Return or
// Escape). While it shows the game counts as paused. A TutorialCatcher placed in a room shows its card once
// per level, when the knight first walks into it or when an event list calls it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Describe.h"

namespace engine {
class Text;
}

namespace game {

class UITutorial : public engine::Component {
    BRAZIER_COMPONENT(UITutorial)
public:
    using TutorialResult = std::function<void()>;

    static inline engine::Ref<UITutorial> manager;
    TutorialResult tutorialResult;
    engine::Ref<engine::GameObject> mainPanel;
    engine::Ref<engine::Text> tutorialTitle, tutorialText;
    std::vector<engine::Ref<engine::GameObject>> arrows;

    // Nothing without a card in the scene. Arrow indices outside the card's arrows (-1 for none) are skipped.
    static void ShowTutorial(const std::string& title, const std::string& text, TutorialResult result,
                             const std::vector<int>& arrow);
    static bool isVisible();

    void Describe(engine::Describer& d) override;
    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    // The close button.
    void OnClose();
};

class TutorialCatcher : public engine::Component {
    BRAZIER_COMPONENT(TutorialCatcher)
public:
    std::string tutorialID;
    std::vector<int> arrows;
    engine::EventList tutorialEndEvent;
    bool isEnded = false;

    void Describe(engine::Describer& d) override;
    void OnTriggerEnter2D(engine::Collider2D* collider) override;
    // Shows the card "Tutorial.<id>.Title" / ".Text" the first time only.
    void CallTutorial();
    void OnTutorialEnd();
};

}  // namespace game
