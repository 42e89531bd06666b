// A conversation, one line per tap: the speaker's name and line on the left or the right, names fading in when
// the speaker changes and every line fading in. While it shows the camera looks at whoever speaks, the
// on-screen controls are hidden and enemies hold still; it is not a pause.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Describe.h"

namespace engine {
class Text;
class UIRect;
}  // namespace engine

namespace game {

class UIDialogs : public engine::Component {
    BRAZIER_COMPONENT(UIDialogs)
public:
    struct DialogFrame {
        engine::Ref<engine::GameObject> speakerPoint;
        std::string speakerTag;
        int dialogID = 0;
        bool isRightSide = false;
        std::string speakerVoice;  // data only
        engine::EventList dialogFrameEvents;

        DialogFrame() = default;
        DialogFrame(std::string tag, int id, bool rightSide, std::string voice = {})
            : speakerTag(std::move(tag)), dialogID(id), isRightSide(rightSide), speakerVoice(std::move(voice)) {}
        void Describe(engine::Describer& d);
    };

    static inline engine::Ref<UIDialogs> manager;
    static inline engine::Ref<engine::GameObject> currentSpeaker;
    static inline bool currentSide = false;

    engine::Ref<engine::GameObject> mainPanel;
    engine::Ref<engine::UIRect> tapToSkip;
    engine::Ref<engine::GameObject> leftSpeakerObject, rightSpeakerObject;
    engine::Ref<engine::Text> leftSpeakerName, leftSpeakerText, rightSpeakerName, rightSpeakerText;
    int ID = 0;
    std::vector<DialogFrame> dialogs;
    std::function<void()> dialogResult;

    // With no frames the callback runs at once and nothing shows. Nothing at all without a panel in the scene.
    static void ShowDialog(std::vector<DialogFrame> frames, std::function<void()> result);
    static bool isVisible();
    // Where the knight's camera aims while someone speaks: 1 above the speaker and 3 towards the speaking side.
    static std::optional<engine::Vector3> SpeakerAim();

    void Describe(engine::Describer& d) override;
    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    // The tap anywhere on the conversation (Return or Space on the desktop).
    void OnTap();

private:
    void SetDialog();
};

}  // namespace game
