/*
 * Connects the game with the host application in both directions. Calls out go through CallOn to a
 * host bridge; messages back arrive through HostChannel, where Receive finds the handler by method
 * name. HostCallAndroid keeps what the host sends and the callbacks of a pending rewarded advert,
 * which ZKADCallBack settles, while a mask covers the screen until an answer or a timeout.
 * TorvelADs is a second client with its own receiver, whose callback gets an advert type and
 * result.
 */
#include "publisher/HostCallAndroid.h"

#include <charconv>
#include <map>

#include "data/Lexicon.h"
#include "engine/Application.h"
#include "engine/Input.h"
#include "engine/LaunchOptions.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/host/DesktopHost.h"
#include "game/level/LevelGenerator.h"
#include "publisher/HeaiUI.h"
#include "publisher/TimeManager.h"
#include "ui/UIModalPanelsManager.h"

namespace game {

BRAZIER_REGISTER_COMPONENT(HostCallAndroid)
BRAZIER_REGISTER_COMPONENT(TorvelADs)

namespace {
void LogError(const std::string& what) { engine::Log::Error("报错了：" + what); }

// The texts the desktop stand-in sends, in the player's language, as a phone's host would.
std::string StandInText(std::string_view name) {
    // Without a lexicon there is nothing to look up and the text stays empty. With one, the name
    // "TermsOfUse" reads the key "Publisher.Host.TermsOfUse".
    if (!Lexicon::lexicon()) return {};
    return Lexicon::GetDef("Publisher.Host." + std::string(name));
}

// A missing host or an exception from the call ends in the log, so the caller goes on as if no
// answer had come. For an advert of HostCallAndroid, the mask timeout in Update then clears the
// screen.
void CallOn(engine::host::HostBridge* host, std::string_view method) {
    if (!host) {
        LogError("no host application answers " + std::string(method));
        return;
    }
    try {
        host->Call(method);
    } catch (const std::exception& e) {
        LogError(e.what());
    }
}

bool IsLostAnswer(std::string_view msg) {
    // The final answers that say no video was watched, bare or after the host's "veideoCes$" prefix.
    if (auto at = msg.find('$'); at != std::string_view::npos) msg = msg.substr(at + 1);
    return msg == ZKShowResult::Failed || msg == ZKShowResult::Closeed || msg == ZKShowResult::Skipped || msg == "errMsg";
}
}  // namespace

void HostCallAndroid::Describe(engine::Describer& d) {
    d.Field("ExitGame", ExitGame);
    d.Field("_adTip", _adTip);
    d.Field("_msgTip", _msgTip);
    d.Field("AndroidPaht", AndroidPaht);
    d.Field("max_time", max_time);
    d.Field("maskTimeout", maskTimeout);
}

// Creates the bridge on first use when no scene brought one. This needs AddComponent to run Awake
// before it returns, because Awake is what sets Instance.
HostCallAndroid& HostCallAndroid::Get() {
    if (HostCallAndroid* live = Instance.get()) return *live;
    engine::GameObject* go = engine::GameObject::Create("HostCallAndroid");
    go->AddComponent<HostCallAndroid>();
    return *Instance.get();
}

void HostCallAndroid::Awake() {
    GameWuDi = false;
    if (Instance && Instance.get() != this) {
        // One bridge per process: a second one would ask the host for its texts again.
        duplicate_ = true;
        engine::Destroy(gameObject());
        return;
    }
    Instance = this;
    // Keeps the whole root object across scene loads, and with it whatever else hangs below that
    // root.
    engine::DontDestroyOnLoad(gameObject()->transform()->root()->gameObject());
    TimeManager::instance()->OnInitOnce();
    // Registered before hostGetMsg goes out, so that the answers find a receiver. The lambda holds
    // a Ref, so a message that comes after the component has gone returns false instead of
    // touching a dead object.
    engine::host::HostChannel::Get().SetReceiver(kReceiver, [self = engine::Ref<HostCallAndroid>(this)](
                                                                std::string_view method, const std::string& argument) {
        HostCallAndroid* bridge = self.get();
        return bridge && bridge->Receive(method, argument);
    });
    // A source of texts that was set earlier is left in place.
    if (!engine::host::DesktopHost::texts) engine::host::DesktopHost::texts = StandInText;
    host_ = engine::host::CreateHostBridge(AndroidPaht);
    if (!host_) LogError("the host class " + AndroidPaht + " is not available");
    if (!GameWuDi) CallHost("hostGetMsg");
}

void HostCallAndroid::OnDestroy() {
    // A duplicate never registered a receiver, so its end must not remove the live bridge's one or
    // clear Instance.
    if (duplicate_ || Instance.get() != this) return;
    engine::host::HostChannel::Get().RemoveReceiver(kReceiver);
    Instance = nullptr;
}

// Runs the handler listed for the method and returns false for a name not in the table. A new host
// message therefore needs an entry here as well as a handler.
bool HostCallAndroid::Receive(std::string_view method, const std::string& argument) {
    using Handler = void (HostCallAndroid::*)(const std::string&);
    static const std::map<std::string_view, Handler> table = {
        {"SendShiyong", &HostCallAndroid::SendShiyong},
        {"SendYinshi", &HostCallAndroid::SendYinshi},
        {"GameCesbool", &HostCallAndroid::GameCesbool},
        {"ReceivePrivacyTitle", &HostCallAndroid::ReceivePrivacyTitle},
        {"ReceivePrivacyContent", &HostCallAndroid::ReceivePrivacyContent},
        {"ReceiveUseClauses", &HostCallAndroid::ReceiveUseClauses},
        {"ReceivePrivacyPolicy", &HostCallAndroid::ReceivePrivacyPolicy},
        {"age", &HostCallAndroid::age},
        {"exitGameMode", &HostCallAndroid::exitGameMode},
        {"SetAd", &HostCallAndroid::SetAd},
        {"ZKADCallBack", &HostCallAndroid::ZKADCallBack},
    };
    auto it = table.find(method);
    if (it == table.end()) return false;
    (this->*(it->second))(argument);
    return true;
}

void HostCallAndroid::CallHost(std::string_view method) { CallOn(host_.get(), method); }

void HostCallAndroid::Update() {
    if (duplicate_) return;
    // The tip's countdown, started by SetTip. It runs on deltaTime, while the mask's clock below
    // uses unscaledDeltaTime.
    if (isStart) {
        t_time += engine::Time::deltaTime;
        if (t_time >= max_time) {
            isStart = false;
            if (engine::GameObject* tip = _msgTip.get()) tip->SetActive(false);
        }
    }
    if (engine::GameObject* mask = _adTip.get(); mask && mask->activeSelf()) {
        maskShownFor_ += engine::Time::unscaledDeltaTime;
        if (maskShownFor_ >= maskTimeout) {
            engine::Log::Warning("[HostCallAndroid] the host has not answered the advert; the mask is lifted");
            // Only the mask goes; the stored callbacks stay, so a reward that arrives late is
            // still granted.
            SetMesk(false);
        }
    }
    // L stands in for the host's "Reward" (developer builds only).
    if (engine::LaunchOptions::Get().dev && engine::Input::GetKeyDown(engine::Key::L)) ZKADCallBack("Reward");
    // The phone's back key. In a level Escape belongs to the pause menu, and an open question takes it first;
    // elsewhere it asks to leave the game, and a second press keeps playing.
    if (engine::Input::BackDown() && !LevelGenerator::currentLevel &&
        UIModalPanelsManager::escapeTakenFrame != engine::Time::frameCount && !UIModalPanelsManager::isVisible()) {
        // Stamps the frame so that other code comparing escapeTakenFrame leaves this key press
        // alone.
        UIModalPanelsManager::escapeTakenFrame = engine::Time::frameCount;
        engine::GameObject* dialog = ExitGame.get();
        if (dialog && dialog->activeSelf()) {
            dialog->SetActive(false);
        } else {
            engine::Log::Info("退出游戏");
            // Does not open the dialog itself: the host is asked first, and its exitGameMode
            // message decides whether the dialog appears.
            SDKExitGame();
        }
    }
}

void HostCallAndroid::ShowRewardVideoAd(std::function<void()> call, std::function<void()> lost) {
    // A new request replaces one that is still pending, and neither of the old callbacks runs.
    RewardVideoCall = nullptr;
    lostCall_ = nullptr;
    SetMesk(true);
    // With GameWuDi set the reward is granted at once, the host is not asked and no callback stays
    // stored.
    if (GameWuDi) {
        SetMesk(false);
        if (call) call();
        return;
    }
    // Stored before the call goes out, because the host may answer while the call is still
    // running.
    RewardVideoCall = std::move(call);
    lostCall_ = std::move(lost);
    CallHost("ShowRewardVideoAd");
}

// Keeps no callback of its own; an answer through ZKADCallBack or the timeout in Update takes the
// mask away.
void HostCallAndroid::showInterstitialAd() {
    SetMesk(true);
    CallHost("showInterstitialAd");
}

// A reward message runs the stored reward, a final "not watched" answer runs the lost callback,
// and other messages are logged and leave the request pending. For example
// "veideoCes$VideoComplete" grants the reward, while "veideoCes$errMsg" is cut to "errMsg" and
// counts as lost.
void HostCallAndroid::ZKADCallBack(const std::string& msg) {
    SetMesk(false);
    if (msg == "Reward" || msg == "veideoCes$VideoComplete") {
        if (RewardVideoCall) {
            // Taken before it runs: one grant per request, however often the host repeats itself.
            auto reward = std::move(RewardVideoCall);
            RewardVideoCall = nullptr;
            lostCall_ = nullptr;
            engine::Log::Info("广告的回调：" + msg);
            reward();
            return;
        }
        engine::Log::Info("广告的回调：" + msg + " (no reward waits for it)");
        return;
    }
    engine::Log::Info("广告的回调：" + msg);
    if (IsLostAnswer(msg) && RewardVideoCall) {
        // Moved out and cleared before it runs, so the callback can start a new request without
        // having it wiped afterwards.
        auto lost = std::move(lostCall_);
        RewardVideoCall = nullptr;
        lostCall_ = nullptr;
        if (lost) lost();
    }
}

void HostCallAndroid::InitZKSDK() {
    if (GameWuDi) return;
    // Counts the starts asked for, whether or not the host call succeeds.
    ++sdkStarts_;
    CallHost("InitZKSDK");
}

void HostCallAndroid::SDKExitGame() { CallHost("exitGame"); }

void HostCallAndroid::quit() { engine::Application::Quit(); }

void HostCallAndroid::SetMesk(bool show) {
    if (engine::GameObject* mask = _adTip.get()) mask->SetActive(show);
    // Reset on every change, so each advert gets the full maskTimeout.
    maskShownFor_ = 0;
    isStart = false;
}

void HostCallAndroid::SetTip(bool show, const std::string& text) {
    engine::GameObject* tip = _msgTip.get();
    if (!tip) return;
    tip->SetActive(show);
    if (engine::Text* t = tip->GetComponentInChildren<engine::Text>(true)) t->SetText(text);
    // A tip that follows another starts its time anew and stays for the full max_time.
    t_time = 0;
    isStart = show;
}

void HostCallAndroid::SendShiyong(const std::string& text) {
    if (HeaiUI* ui = HeaiUI::instance.get()) ui->SendShiYong(text);
    else engine::Log::Warning("报错了：the terms of use arrived before the compliance screens");
}

void HostCallAndroid::SendYinshi(const std::string& text) {
    if (HeaiUI* ui = HeaiUI::instance.get()) ui->SendYinShi(text);
    else engine::Log::Warning("报错了：the privacy policy arrived before the compliance screens");
}

// Only the exact text "true" switches it on; "True" or "1" switches it off.
void HostCallAndroid::GameCesbool(const std::string& text) { GameWuDi = text == "true"; }

// Turns the rating into an index for HeaiUI::AgeSpr: "12" becomes 1.
void HostCallAndroid::age(const std::string& text) {
    if (text == "8") _age = 0;
    else if (text == "12") _age = 1;
    else if (text == "16") _age = 2;
    else {
        engine::Log::Warning("[HostCallAndroid] unknown age rating '" + text + "'; showing the 8+ badge");
        _age = 0;
    }
}

// The text "sdkExit" opens nothing. For any other text the bridge's own dialog is preferred, and
// the compliance canvas's one is used when there is none.
void HostCallAndroid::exitGameMode(const std::string& text) {
    if (text == "sdkExit") return;
    if (engine::GameObject* dialog = ExitGame.get()) dialog->SetActive(true);
    else if (HeaiUI* ui = HeaiUI::instance.get()) ui->ShowExitConfirmation();
    else engine::Log::Warning("[HostCallAndroid] no exit confirmation to show");
}

void HostCallAndroid::SetAd(const std::string& text) {
    float v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // The whole text must be a number. For "0.5x" the parse stops at the x with 0.5 in v, so the
    // end check fails and the rate becomes 0; an empty text fails as well.
    if (ec != std::errc() || end != text.data() + text.size()) {
        engine::Log::Warning("[HostCallAndroid] advert rate '" + text + "' is not a number; reads 0");
        v = 0;
    }
    adkailv = v;
}

// ---- the typed client

void TorvelADs::Awake() {
    // A second instance leaves before it registers, so the receiver stays bound to the first.
    if (Instance && Instance.get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    Instance = this;
    engine::DontDestroyOnLoad(gameObject()->transform()->root()->gameObject());
    engine::host::HostChannel::Get().SetReceiver(kReceiver, [self = engine::Ref<TorvelADs>(this)](
                                                                std::string_view method, const std::string& argument) {
        TorvelADs* ads = self.get();
        // Takes only this one method; false tells the channel that the message was not handled.
        if (!ads || method != "ZKADCallBack") return false;
        ads->ZKADCallBack(argument);
        return true;
    });
}

void TorvelADs::OnDestroy() {
    if (Instance.get() != this) return;
    engine::host::HostChannel::Get().RemoveReceiver(kReceiver);
    Instance = nullptr;
}

void TorvelADs::ShowRewardAD(Callback callback) { Show(AdType::Reward, "ShowRewardAD", std::move(callback)); }

void TorvelADs::ShowInterstitialAD(Callback callback) { Show(AdType::Interstitial, "ShowInterstitialAD", std::move(callback)); }

void TorvelADs::Show(AdType type, const char* method, Callback callback) {
    callback_ = std::move(callback);
    // Off Android no host is asked and the callback gets Success before Show returns.
    if (!engine::Application::isAndroid) {
        if (callback_) callback_(type, AdResult::Success);
        return;
    }
    // Created at the first advert and then reused, so a later change of AndroidPaht has no effect
    // on it. If creation fails, CallOn logs it and the next advert tries again.
    if (!host_) host_ = engine::host::CreateHostBridge(HostCallAndroid::Instance ? HostCallAndroid::Instance->AndroidPaht
                                                                                 : std::string("com.brazier.publisher.HostBridge"));
    CallOn(host_.get(), method);
}

void TorvelADs::ZKADCallBack(const std::string& msg) {
    std::vector<std::string> parts;
    // Splits at each '$' and keeps empty parts: "a$b$" gives "a", "b" and "". A text without '$'
    // gives a single part and is ignored below.
    for (std::size_t start = 0;;) {
        std::size_t at = msg.find('$', start);
        parts.push_back(msg.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) break;
        start = at + 1;
    }
    if (parts.size() < 2) {
        engine::Log::Warning("[TorvelADs:CallBack] malformed event '" + msg + "' ignored");
        return;
    }
    std::string line = "[TorvelADs:CallBack] " + parts[0] + "\n" + parts[1];
    if (parts.size() == 3) line += "\n" + parts[2];
    engine::Log::Info(line);
    // An event with a non-empty third part is only logged; the callback is not run for it.
    if (parts.size() == 3 && !parts[2].empty()) return;
    const AdType type = parts[0] == "Reward" ? AdType::Reward : AdType::Interstitial;
    const AdResult result = parts[1] == ZKShowResult::Failed    ? AdResult::Fail
                            : parts[1] == ZKShowResult::Closeed ? AdResult::Close
                                                                : AdResult::Success;
    // The callback stays stored, so further events reach it too until Show replaces it.
    if (callback_) callback_(type, result);
}

}  // namespace game
