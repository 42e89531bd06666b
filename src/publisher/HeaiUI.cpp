/*
 * Runs the start screens as a chain: NoticeRoutine waits for the host's text and shows the notice,
 * ConsentCheck then either finishes or opens the consent panel, and accepting there finishes too.
 * Finish is what releases HoldsPlay and asks the bridge to start the host's SDK. The same canvas
 * asks the video question: an Open_VideoUI overload stores the callbacks and the kind of video,
 * and VideoYes_info later hands them to the matching Play_Video.
 */
#include "publisher/HeaiUI.h"

#include <algorithm>

#include "data/Lexicon.h"
#include "engine/Application.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/SettingsStore.h"
#include "engine/Time.h"
#include "engine/ui/UIRect.h"
#include "game/flow/LoadingSceneManager.h"
#include "game/flow/Profiler.h"
#include "publisher/HostCallAndroid.h"
#include "publisher/UtlisManager.h"
#include "publisher/VelmoManager.h"
#include "ui/UIModalPanelsManager.h"

namespace game {

BRAZIER_REGISTER_COMPONENT(HeaiUI)

namespace {
// Does nothing when the reference yields no object, so callers need not check for parts the canvas
// lacks.
void Show(const engine::Ref<engine::GameObject>& go, bool show) {
    if (engine::GameObject* g = go.get()) g->SetActive(show);
}
}  // namespace

void HeaiUI::Describe(engine::Describer& d) {
    d.Field("Privacy", Privacy);
    d.Field("ConsentTriImage", ConsentTriImage);
    d.Field("ConsemTriSprite", ConsemTriSprite);
    d.Field("ConsentGaNO", ConsentGaNO);
    d.Field("PrivacyBtn", PrivacyBtn);
    d.Field("txtiaokuan", txtiaokuan);
    d.Field("TiaoKuangGa", TiaoKuangGa);
    d.Field("TiaoKuangTxGa", TiaoKuangTxGa);
    d.Field("TiaoKuanContent", TiaoKuanContent);
    d.Field("TiaoKuanScroll", TiaoKuanScroll);
    d.Field("ExitTiaoBtn", ExitTiaoBtn);
    d.Field("ExitGameGa", ExitGameGa);
    d.Field("ExitBtnList", ExitBtnList);
    d.Field("JianKangGa", JianKangGa);
    d.Field("JianKangTx", JianKangTx);
    d.Field("AgeIm", AgeIm);
    d.Field("AgeSpr", AgeSpr);
    d.Field("noticeSeconds", noticeSeconds);
    d.Field("hostTextTimeout", hostTextTimeout);
    d.Op("PrivacyBtnInfo", &HeaiUI::PrivacyBtnInfo);
    d.Op("ExitBtnInfo", &HeaiUI::ExitBtnInfo);
    d.Op("CloseDocument", &HeaiUI::CloseDocument);
    d.Op("VideoYes_info", &HeaiUI::VideoYes_info);
    d.Op("VideoNo_info", &HeaiUI::VideoNo_info);
}

// Without a canvas, or with one that does not run the screens, nothing is held up. Otherwise play
// waits until Finish sets done_.
bool HeaiUI::HoldsPlay() {
    HeaiUI* ui = instance.get();
    return ui && ui->runsCompliance_ && !ui->done_;
}

std::string HeaiUI::BuiltInNotice() { return Lexicon::GetDef("Publisher.Health.BuiltIn"); }

void HeaiUI::Awake() {
    // The first canvas to wake becomes the instance, the one HoldsPlay and the bridge look at; a
    // later copy does not take its place.
    if (!instance) instance = this;
    // The screens belong to the start of the program: only the canvas the boot brings runs them. One that comes
    // with a later scene change (the loading screen brings a copy each time) serves the video confirmation alone.
    runsCompliance_ = !complianceRan_ && !LoadingSceneManager::loadingInProgress;
    complianceRan_ = true;
    Show(Privacy, false);
    Show(TiaoKuangGa, false);
    Show(ExitGameGa, false);
    Show(JianKangGa, runsCompliance_);
    if (engine::Image* badge = AgeIm.get()) badge->gameObject()->SetActive(false);
    // Stays blank until NoticeRoutine has a text; the badge above is hidden until then too, as the
    // age may still be on its way.
    if (engine::Text* t = JianKangTx.get()) t->SetText("");
}

void HeaiUI::OnDestroy() {
    // A copy that is not the instance must leave the shared state alone, or its end would let the
    // start screens run a second time.
    if (instance.get() != this) return;
    instance = nullptr;
    // The canvas lives as long as the process; one that goes (an engine reset) takes its start with it.
    complianceRan_ = false;
}

void HeaiUI::Start() {
    if (runsCompliance_) {
        HostCallAndroid& bridge = HostCallAndroid::Get();
        // Filled in before the routine starts, so that its wait loop finds a text and ends at
        // once.
        if (bridge.GameWuDi) bridge.PriveacyStr = BuiltInNotice();
        StartRoutine(NoticeRoutine());
    }
    // The button lists are filled through Describe and may be short or hold empty slots, so each
    // entry is checked before it gets a listener.
    if (ExitBtnList.size() > 0 && ExitBtnList[0]) ExitBtnList[0]->onClick.AddListener([this] { ExitBtnInfo(0); });
    if (ExitBtnList.size() > 1 && ExitBtnList[1]) ExitBtnList[1]->onClick.AddListener([this] { ExitBtnInfo(1); });
    for (std::size_t i = 0; i < PrivacyBtn.size(); ++i)
        if (engine::Button* b = PrivacyBtn[i].get()) b->onClick.AddListener([this, i] { PrivacyBtnInfo(static_cast<int>(i)); });
    if (engine::Button* b = ExitTiaoBtn.get()) b->onClick.AddListener([this] { CloseDocument(); });
    // The video confirmation is found by its path; a canvas without it logs and serves no videos.
    engine::Transform* self = transform();
    if (engine::Transform* dialog = self->Find("VideoReadUI")) {
        VideoRe_Ga = dialog->gameObject();
        videoRe_Yes = VelmoManager::AddButtonFunc(self, "VideoReadUI/Begin/Yes", [this] { VideoYes_info(); });
        videoRe_No = VelmoManager::AddButtonFunc(self, "VideoReadUI/Begin/NO", [this] { VideoNo_info(); });
        // Hidden until one of the Open_VideoUI overloads shows it.
        dialog->gameObject()->SetActive(false);
    } else {
        engine::Log::Error("错误路径：VideoReadUI");
    }
}

engine::Routine HeaiUI::NoticeRoutine() {
    HostCallAndroid& bridge = HostCallAndroid::Get();
    // Adds up the waiting steps instead of reading a clock: with the default limit of 5 and steps
    // of 0.05 the built-in notice comes after about 100 rounds.
    float waited = 0;
    while (bridge.PriveacyStr.empty()) {
        if (waited >= hostTextTimeout) {
            // A host that never sends its notice must not hold the game at the door.
            engine::Log::Warning("[HeaiUI] the host sent no health notice; showing the built-in one");
            bridge.PriveacyStr = BuiltInNotice();
            break;
        }
        co_await engine::WaitForSecondsRealtime(0.05f);
        waited += 0.05f;
    }
    Show(JianKangGa, true);
    if (engine::Text* t = JianKangTx.get()) t->SetText(bridge.PriveacyStr);
    if (engine::Image* badge = AgeIm.get()) {
        // The clamp keeps the index within the three badges, so 1 picks the 12+ one. If AgeSpr is
        // too short for the index, the image keeps its own sprite.
        const int age = std::clamp(bridge._age, 0, 2);
        if (age < static_cast<int>(AgeSpr.size())) badge->SetSprite(AgeSpr[age]);
        badge->gameObject()->SetActive(true);
    }
    noticeShown_ = true;
    co_await engine::WaitForSecondsRealtime(noticeSeconds);
    Show(JianKangGa, false);
    ConsentCheck();
}

// A missing key reads as "0", which means not yet accepted; any other stored value goes straight
// to Finish.
void HeaiUI::ConsentCheck() {
    Lumopriva = engine::SettingsStore::Get().GetString(kConsentKey, "0");
    if (Lumopriva == "0") {
        Show(Privacy, true);
        Show(ExitGameGa, false);
        Show(TiaoKuangGa, false);
        // Opens unticked, which also disables the accept button until the player ticks the box.
        SetTicked(false);
        return;
    }
    Finish();
}

// Reached both from a stored consent and from a fresh one, so the SDK is not started before one of
// them exists.
void HeaiUI::Finish() {
    done_ = true;
    HostCallAndroid::Get().InitZKSDK();
}

// Keeps the marker object, the accept button (index 4) and the box image in step with consentBool.
// The sprite index runs the other way from the flag: ticked is 0, not ticked is 1.
void HeaiUI::SetTicked(bool ticked) {
    consentBool = ticked;
    Show(ConsentGaNO, !ticked);
    if (PrivacyBtn.size() > 4)
        if (engine::Button* accept = PrivacyBtn[4].get()) accept->SetInteractable(ticked);
    if (engine::Image* box = ConsentTriImage.get(); box && ConsemTriSprite.size() > 1)
        box->SetSprite(ConsemTriSprite[ticked ? 0 : 1]);
}

// The numbers are positions in PrivacyBtn; BtnShiyong and BtnYinShi rely on 1 and 2 as well, so
// reordering the list means changing all three places.
void HeaiUI::PrivacyBtnInfo(int n) {
    switch (n) {
        case 0: SetTicked(!consentBool); break;
        case 1: OpenDocument(0); break;
        case 2: OpenDocument(1); break;
        case 3: HostCallAndroid::Get().SDKExitGame(); break;
        case 4:
            if (!consentBool) return;  // the button is unusable until the box is ticked
            Show(Privacy, false);
            Lumopriva = "1";
            engine::SettingsStore::Get().SetString(kConsentKey, "1");
            // Asked once: a consent lost to a crash would be asked for again.
            Profiler::Save();
            Finish();
            break;
        default: engine::Log::Warning("[HeaiUI] no privacy button " + std::to_string(n)); break;
    }
}

// Shows one document and hides the others. The text the host sent wins; while none has arrived,
// the Lexicon's own text is used. The choice is made at each opening, so a text that comes late
// appears the next time.
void HeaiUI::OpenDocument(int which) {
    Show(TiaoKuangGa, true);
    if (engine::Text* title = txtiaokuan.get())
        title->SetText(Lexicon::GetDef(which == 0 ? "Publisher.Consent.TermsTitle" : "Publisher.Consent.PrivacyTitle"));
    for (std::size_t i = 0; i < TiaoKuangTxGa.size(); ++i)
        if (engine::Text* t = TiaoKuangTxGa[i].get()) t->gameObject()->SetActive(static_cast<int>(i) == which);
    if (which < static_cast<int>(TiaoKuangTxGa.size()))
        if (engine::Text* t = TiaoKuangTxGa[which].get()) {
            const std::string& sent = which == 0 ? ShiYongTx : YinShiTx;
            t->SetText(sent.empty() ? Lexicon::GetDef(which == 0 ? "Publisher.Host.TermsOfUse" : "Publisher.Host.PrivacyPolicy")
                                    : sent);
        }
    if (engine::ScrollRect* scroll = TiaoKuanScroll.get()) scroll->SetVerticalNormalizedPosition(1);
    StartRoutine(SizeDocumentLater(which));
}

engine::Routine HeaiUI::SizeDocumentLater(int which) {
    // The text is laid out at the view's width by then.
    co_await engine::WaitForSecondsRealtime(0.1f);
    // Fetched only after the wait, because the objects may have gone in the meantime.
    engine::UIRect* content = TiaoKuanContent.get();
    engine::Text* t = which < static_cast<int>(TiaoKuangTxGa.size()) ? TiaoKuangTxGa[which].get() : nullptr;
    if (!content || !t) co_return;
    // The content takes the height of its text plus 100: a text 900 high gives 1000. The scroll
    // position is set again afterwards because it is relative to that height.
    content->sizeDelta.y = t->preferredHeight() + 100;
    if (engine::ScrollRect* scroll = TiaoKuanScroll.get()) scroll->SetVerticalNormalizedPosition(1);
}

void HeaiUI::CloseDocument() { Show(TiaoKuangGa, false); }

// Only stores the text; a document already on screen keeps what it shows until OpenDocument runs
// again.
void HeaiUI::SendShiYong(const std::string& text) {
    engine::Log::Info("SDK:" + text);
    ShiYongTx = text;
}

void HeaiUI::SendYinShi(const std::string& text) {
    engine::Log::Info("SDK:" + text);
    YinShiTx = text;
}

void HeaiUI::ShowExitConfirmation() { Show(ExitGameGa, true); }

// Index 0 quits; any other index just closes the question and play goes on.
void HeaiUI::ExitBtnInfo(int n) {
    if (n == 0) {
        HostCallAndroid::Get().quit();
        return;
    }
    Show(ExitGameGa, false);
}

// ---- the video confirmation

void HeaiUI::Open_VideoUI(std::function<void()> reward) {
    // Clears the choice left by an earlier question, so that VideoYes_info takes the plain path
    // unless an overload below changes it.
    Video_Type = VideoEumType::None;
    VideoOrTime = false;
    Video_Act = std::move(reward);
    Show(VideoRe_Ga, true);
}

void HeaiUI::Open_VideoUI(std::function<void()> reward, std::function<void(int)> count, VideoEumType type) {
    // Must come first, since it resets Video_Type and would wipe a type set before it. With None
    // the question stays a plain one and the count callback is not kept.
    Open_VideoUI(std::move(reward));
    if (type == VideoEumType::None) return;
    Video_Type = type;
    Video_Act_num = std::move(count);
}

void HeaiUI::Open_VideoUI(std::function<void()> reward, std::function<void()> cooling, VideoTimeType type) {
    Open_VideoUI(std::move(reward));
    // VideoYes_info tests this flag before Video_Type, so the timed path is taken whatever the
    // type says.
    VideoOrTime = true;
    VideoTime_Type = type;
    Video_ActTime = std::move(cooling);
}

void HeaiUI::VideoYes_info() {
    UtlisManager& u = UtlisManager::instance();
    if (VideoOrTime) u.Play_Video(Video_Act, VideoTime_Type, Video_ActTime);
    else if (Video_Type != VideoEumType::None) u.Play_Video(Video_Act, Video_Type, Video_Act_num);
    else UtlisManager::Play_Video(Video_Act);
    Show(VideoRe_Ga, false);
}

void HeaiUI::VideoNo_info() { Show(VideoRe_Ga, false); }

// Tests the whole hierarchy, so a dialog under a hidden parent does not count as open and takes no
// keys.
bool HeaiUI::videoQuestionOpen() const {
    const engine::GameObject* dialog = VideoRe_Ga.get();
    return dialog && dialog->activeInHierarchy();
}

void HeaiUI::Update() {
    // A question of the game's own modal layer answers its keys first.
    if (!videoQuestionOpen() || UIModalPanelsManager::isVisible()) return;
    if (engine::Input::BackDown()) {
        // Marks the back press as used in this frame; HostCallAndroid::Update compares the same
        // stamp before it asks to leave the game.
        UIModalPanelsManager::escapeTakenFrame = engine::Time::frameCount;
        VideoNo_info();
    } else if (engine::Input::ConfirmDown()) {
        VideoYes_info();
    }
}

}  // namespace game
