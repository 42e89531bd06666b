// The desktop stand-in for the phone's host application. It answers the game's calls by name and sends its
// messages back through the HostChannel, so every path of the publisher layer can be played and tested here.
//
//   hostGetMsg          the age rating, the privacy title and health notice, the terms and privacy texts,
//                       test mode and the advert rate, to the bridge receiver, at once
//   InitZKSDK           remembered (no SDK on the desktop)
//   exitGame            "exitGameMode": "sdkExit" makes the stand-in end the program itself; anything else asks
//                       the game to show its own exit confirmation
//   ShowRewardVideoAd   after answerDelay real seconds: "Reward" (success), "Failed" (fail), nothing (silent);
//                       the mode is --host-ads as it stands at the request
//   showInterstitialAd  after answerDelay: "Close" (success), "Failed" (fail), nothing (silent)
//   ShowRewardAD, ShowInterstitialAD   the typed client's "Type$Event" answers, to the typed receiver
// Any other method throws, as a real host does for a method it lacks.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/host/HostBridge.h"

namespace engine::host {

class DesktopHost final : public HostBridge {
public:
    // The name the game asks for; the stand-in registers itself under it.
    static constexpr const char* kClassName = "com.brazier.publisher.HostBridge";
    static constexpr const char* kBridgeReceiver = "HostCallAndroid";
    static constexpr const char* kTypedReceiver = "TorvelADs";

    struct Config {
        float answerDelay = 1.0f;         // real seconds before an advert answer
        std::string age = "12";           // "8", "12" or "16"
        std::string exitMode = "confirm"; // "sdkExit": the host ends the program itself
        bool testMode = false;            // "GameCesbool": adverts skipped, rewards at once
        std::string adRate = "0.32";
        // The texts a host would send in the phone's language, by name: "PrivacyTitle", "HealthNotice",
        // "TermsOfUse", "PrivacyPolicy". Empty when not set.
        std::function<std::string(std::string_view)> text;
    };
    // What the command line asked for (--host-ads and the other --host-* options).
    static Config FromLaunchOptions();
    // The texts every new stand-in sends; the game fills them from its language tables.
    static inline std::function<std::string(std::string_view)> texts;

    explicit DesktopHost(Config config) : config_(std::move(config)) {}
    void Call(std::string_view method) override;

    Config& config() { return config_; }
    // Every method called so far, in order (tests).
    const std::vector<std::string>& calls() const { return calls_; }
    bool sdkStarted() const { return sdkStarted_; }

private:
    void Send(const char* method, std::string argument, float delay = 0);
    std::string Text(std::string_view name) const;
    Config config_;
    std::vector<std::string> calls_;
    bool sdkStarted_ = false;
};

}  // namespace engine::host
