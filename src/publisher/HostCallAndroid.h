// The game's side of the host bridge: one per process, kept across scene loads. It makes the host object,
// calls the host by name, and takes the host's one-string messages (texts, age rating, test mode, exit
// requests, advert results) through a fixed table of methods.
//
// A rewarded video waits for one answer: "Reward" (or "veideoCes$VideoComplete") grants the waiting reward
// once, and only once however often the host repeats it; any other answer loses it. The advert mask hides on
// every answer, and by itself after `maskTimeout` real seconds, so a host that never answers leaves no dead end.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/Describe.h"
#include "engine/host/HostBridge.h"
#include "engine/ui/Text.h"

namespace game {

// The host's advert event names.
struct ZKShowResult {
    static constexpr const char* Finished = "VideoComplete";
    static constexpr const char* Skipped = "Skipped";
    static constexpr const char* Failed = "Failed";
    static constexpr const char* Closeed = "Close";
};

class HostCallAndroid : public engine::Component {
    BRAZIER_COMPONENT(HostCallAndroid)
public:
    static inline engine::Ref<HostCallAndroid> Instance;
    static constexpr const char* kReceiver = "HostCallAndroid";

    engine::Ref<engine::GameObject> ExitGame;  // the exit confirmation
    engine::Ref<engine::GameObject> _adTip;    // the advert mask
    engine::Ref<engine::GameObject> _msgTip;   // a short message tip, with a Text below it
    bool GameWuDi = false;                     // host test mode
    std::string AndroidPaht = "com.brazier.publisher.HostBridge";
    int _age = 0;
    std::string PrevacyStr, PriveacyStr, UseClausesStr, PrivacyPolicyStr;
    static inline float adkailv = 0.32f;
    float max_time = 2;
    float maskTimeout = 8;

    // The live bridge; made on an object of its own when no scene brought one.
    static HostCallAndroid& Get();

    void Describe(engine::Describer& d) override;
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    void ShowRewardVideoAd(std::function<void()> call, std::function<void()> lost = {});
    void showInterstitialAd();
    void InitZKSDK();
    void SDKExitGame();
    void quit();
    void SetMesk(bool show);
    void SetTip(bool show, const std::string& text);
    bool isRewardWaiting() const { return static_cast<bool>(RewardVideoCall); }
    int sdkStarts() const { return sdkStarts_; }

    // Host messages.
    void SendShiyong(const std::string& text);
    void SendYinshi(const std::string& text);
    void GameCesbool(const std::string& text);
    void ReceivePrivacyTitle(const std::string& text) { PrevacyStr = text; }
    void ReceivePrivacyContent(const std::string& text) { PriveacyStr = text; }
    void ReceiveUseClauses(const std::string& text) { UseClausesStr = text; }
    void ReceivePrivacyPolicy(const std::string& text) { PrivacyPolicyStr = text; }
    void age(const std::string& text);
    void exitGameMode(const std::string& text);
    void SetAd(const std::string& text);
    void ZKADCallBack(const std::string& msg);

    // The host object (tests reach the desktop stand-in through it).
    engine::host::HostBridge* host() const { return host_.get(); }

private:
    void CallHost(std::string_view method);
    bool Receive(std::string_view method, const std::string& argument);

    std::unique_ptr<engine::host::HostBridge> host_;
    std::function<void()> RewardVideoCall;
    std::function<void()> lostCall_;
    float t_time = 0;
    bool isStart = false;
    float maskShownFor_ = 0;
    bool duplicate_ = false;
    int sdkStarts_ = 0;
};

enum class AdType { Reward = 0, Interstitial = 1 };
enum class AdResult { Success = 0, Close = 1, Fail = 2 };

// A second, typed advert client with its own message format, "Type$Event[$extra]". Nothing in the game uses it
// yet; off the phone it reports success at once.
class TorvelADs : public engine::Component {
    BRAZIER_COMPONENT(TorvelADs)
public:
    static inline engine::Ref<TorvelADs> Instance;
    static constexpr const char* kReceiver = "TorvelADs";
    using Callback = std::function<void(AdType, AdResult)>;

    void Awake() override;
    void OnDestroy() override;
    void ShowRewardAD(Callback callback);
    void ShowInterstitialAD(Callback callback);
    void ZKADCallBack(const std::string& msg);

private:
    void Show(AdType type, const char* method, Callback callback);
    Callback callback_;
    std::unique_ptr<engine::host::HostBridge> host_;
};

}  // namespace game
