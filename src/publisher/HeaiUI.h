// The compliance canvas: the health notice with the age badge, the privacy and terms consent (whose acceptance
// starts the host's advert SDK), the exit confirmation, and the confirmation before a rationed video.
//
// One canvas serves the whole process (it lives on the bridge's object and is kept across scene loads). On every
// start it shows the notice for two seconds once the host has sent its text; then, until consent has been
// stored under "Lumo_Priva", the consent panel. Play waits for both (HoldsPlay).
//
// Scripts and tests that start from a fresh profile get through either by tapping the real buttons
// (Publisher/Privacy/Panel/Agree, then Publisher/Privacy/Panel/Accept) or by storing "1" under "Lumo_Priva"
// in the profile before the start.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Describe.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "publisher/TimeManager.h"

namespace game {

class HeaiUI : public engine::Component {
    BRAZIER_COMPONENT(HeaiUI)
public:
    static inline engine::Ref<HeaiUI> instance;
    static constexpr const char* kConsentKey = "Lumo_Priva";

    // Privacy consent.
    engine::Ref<engine::GameObject> Privacy;
    engine::Ref<engine::Image> ConsentTriImage;
    std::vector<std::string> ConsemTriSprite;  // 0 ticked, 1 not ticked
    engine::Ref<engine::GameObject> ConsentGaNO;
    bool consentBool = false;
    std::vector<engine::Ref<engine::Button>> PrivacyBtn;  // check box, terms, privacy, decline, accept
    // The document view.
    engine::Ref<engine::Text> txtiaokuan;
    engine::Ref<engine::GameObject> TiaoKuangGa;
    std::vector<engine::Ref<engine::Text>> TiaoKuangTxGa;  // 0 terms of use, 1 privacy policy
    engine::Ref<engine::UIRect> TiaoKuanContent;
    engine::Ref<engine::ScrollRect> TiaoKuanScroll;
    engine::Ref<engine::Button> ExitTiaoBtn;
    // The exit confirmation.
    engine::Ref<engine::GameObject> ExitGameGa;
    std::vector<engine::Ref<engine::Button>> ExitBtnList;  // 0 quit, 1 stay
    // The health notice.
    engine::Ref<engine::GameObject> JianKangGa;
    engine::Ref<engine::Text> JianKangTx;
    engine::Ref<engine::Image> AgeIm;
    std::vector<std::string> AgeSpr;  // badges for 8+, 12+, 16+
    float noticeSeconds = 2;
    // Real seconds to wait for the host's notice before the built-in one is shown.
    float hostTextTimeout = 5;

    std::string ShiYongTx, YinShiTx;
    std::string Lumopriva = "0";

    // The video confirmation, found under the canvas by path.
    engine::Ref<engine::GameObject> VideoRe_Ga;
    engine::Ref<engine::Button> videoRe_Yes, videoRe_No;
    std::function<void()> Video_Act;
    VideoEumType Video_Type = VideoEumType::None;
    std::function<void(int)> Video_Act_num;
    VideoTimeType VideoTime_Type = VideoTimeType::None;
    std::function<void()> Video_ActTime;
    bool VideoOrTime = false;

    // True while the compliance screens of this start have not been passed: the boot waits before the menu.
    static bool HoldsPlay();
    // The notice of test mode, in the current language.
    static std::string BuiltInNotice();

    void Describe(engine::Describer& d) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void SendShiYong(const std::string& text);
    void SendYinShi(const std::string& text);
    void BtnShiyong() { PrivacyBtnInfo(1); }
    void BtnYinShi() { PrivacyBtnInfo(2); }
    void PrivacyBtnInfo(int n);
    void ShowExitConfirmation();
    void ExitBtnInfo(int n);
    void CloseDocument();

    void Open_VideoUI(std::function<void()> reward);
    void Open_VideoUI(std::function<void()> reward, std::function<void(int)> count, VideoEumType type);
    void Open_VideoUI(std::function<void()> reward, std::function<void()> cooling, VideoTimeType type);
    void VideoYes_info();
    void VideoNo_info();
    // The video question is answered from the keys too: Return or pad A says yes, Escape or pad B no.
    bool videoQuestionOpen() const;
    void Update() override;

    bool noticeShown() const { return noticeShown_; }

private:
    engine::Routine NoticeRoutine();
    engine::Routine SizeDocumentLater(int which);
    void ConsentCheck();
    void SetTicked(bool ticked);
    void OpenDocument(int which);
    void Finish();

    static inline bool complianceRan_ = false;  // once per process, whichever canvas starts first
    bool runsCompliance_ = false;
    bool done_ = false;
    bool noticeShown_ = false;
};

}  // namespace game
