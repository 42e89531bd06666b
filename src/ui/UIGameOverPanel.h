// The knight's game-over panel: revive here after a rewarded video, or give up and replay the level for gold.
// The buttons hand the choice to the knight; the panel keeps the video button honest while a request is out:
// it waits, and offers the video again when the host reports a failure or never answers.
#pragma once

#include "engine/Describe.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace game {

class UIGameOverPanel : public engine::Component {
    BRAZIER_COMPONENT(UIGameOverPanel)
public:
    engine::Ref<engine::Button> videoButton;
    engine::Ref<engine::Text> notice;       // a line under the buttons: waiting, or no video
    engine::Ref<engine::Text> replayPrice;  // what giving up costs
    // Real seconds to wait for a host that never answers before offering the video again.
    float answerTimeout = 8;

    void Describe(engine::Describer& d) override;
    void OnEnable() override;
    void Update() override;

    // Button entries.
    void WatchVideo();
    void GiveUp();

    bool isWaiting() const { return waiting_; }

private:
    void SetWaiting(bool waiting, const char* noticeKey);

    bool waiting_ = false;
    int failuresSeen_ = 0;
    float waitedFor_ = 0;
};

}  // namespace game
