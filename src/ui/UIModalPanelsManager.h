// The shared pop-up layer of both scenes: a help box (a text and one close button) or a yes/no confirmation
// over a dimmed layer, handing the answer back to whoever asked. A confirmation can be armed so that a yes
// first plays a rewarded video. Only one panel shows at a time: a new request replaces the shown one and its
// callback. While either panel shows the game counts as paused.
//
// Return answers yes (or closes the help box) and Escape answers no, so the panels work from the keyboard.
#pragma once

#include <functional>
#include <string>

#include "engine/Describe.h"

namespace engine {
class Text;
}

namespace game {

class UIModalPanelsManager : public engine::Component {
    BRAZIER_COMPONENT(UIModalPanelsManager)
public:
    using HelpBoxResult = std::function<void()>;
    using ModalResult = std::function<void(bool)>;

    static inline engine::Ref<UIModalPanelsManager> manager;
    // When set, a yes first plays a rewarded video. ShowModal clears it: callers set it right after.
    static inline bool videoIson = false;

    engine::Ref<engine::GameObject> mainPanel;
    engine::Ref<engine::GameObject> helpBoxPanel;
    engine::Ref<engine::Text> helpBoxTitle, helpBoxText;
    engine::Ref<engine::GameObject> modalPanel;
    engine::Ref<engine::Text> modalTitle, modalText;
    // Spawned at the knight, under FuhuoPrea, after a video-confirmed yes.
    engine::TemplateRef gaNew;
    engine::Ref<engine::GameObject> FuhuoPrea;
    HelpBoxResult helpBoxResult;
    ModalResult modalResult;

    // The texts come already translated. Nothing happens without a manager in the scene. With an owner, the
    // panel closes by itself, calling nobody back, once the owner is destroyed.
    static void ShowHelpBox(const std::string& title, const std::string& helpText, HelpBoxResult result,
                            const engine::Object* owner = nullptr);
    static void ShowModal(const std::string& title, const std::string& helpText, ModalResult result,
                          const engine::Object* owner = nullptr);
    // The help box or the confirmation shows; false without a manager.
    static bool isVisible();
    // An armed yes is waiting for its video.
    static bool isWaitingForVideo();
    // The frame in which a panel last took Escape, so that the same press opens or closes nothing else.
    static inline int64_t escapeTakenFrame = -1;

    void Describe(engine::Describer& d) override;
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    // Buttons.
    void OnCloseHelpBox();
    void OnAnswerModalDialog(bool result);

private:
    void Open(bool helpBox, const engine::Object* owner);
    void HideAll();
    void VideoWatched(int request);

    engine::Ref<engine::Object> owner_;
    bool hasOwner_ = false;
    // Each request for a panel gets a number; a video answer that belongs to an older one is dropped.
    int request_ = 0;
    bool waitingForVideo_ = false;
};

}  // namespace game
