/*
 * Plays the phone's host on the desktop: calls arrive by name and answers leave as string messages
 * queued on the HostChannel, so no receiver runs inside Call. Registration happens during static
 * initialisation, while each host reads the launch options only when the factory builds it.
 */
#include "engine/host/DesktopHost.h"

#include <stdexcept>

#include "engine/Application.h"
#include "engine/LaunchOptions.h"
#include "engine/Log.h"

namespace engine::host {

namespace {
const bool kRegistered = (RegisterHostClass(DesktopHost::kClassName,
                                            [] { return std::make_unique<DesktopHost>(DesktopHost::FromLaunchOptions()); }),
                          true);
}  // namespace

DesktopHost::Config DesktopHost::FromLaunchOptions() {
    (void)kRegistered;
    const LaunchOptions& o = LaunchOptions::Get();
    Config c;
    c.age = o.hostAge;
    c.exitMode = o.hostExit;
    c.testMode = o.hostTestMode;
    // Copied here, so a host already built keeps its old text source when the static one is
    // replaced later.
    c.text = texts;
    return c;
}

std::string DesktopHost::Text(std::string_view name) const { return config_.text ? config_.text(name) : std::string(); }

void DesktopHost::Send(const char* method, std::string argument, float delay) {
    HostChannel::Get().Post(kBridgeReceiver, method, std::move(argument), delay);
}

void DesktopHost::Call(std::string_view method) {
    // Recorded before the name is checked, so a method that throws below is still listed in
    // calls().
    calls_.emplace_back(method);
    // Read on every call, so the mode can change between two adverts. Values other than "silent"
    // and "fail" count as success.
    const std::string& adverts = LaunchOptions::Get().hostAds;
    const bool silent = adverts == "silent";
    const bool fails = adverts == "fail";
    if (method == "hostGetMsg") {
        // These go out without delay and keep this order on delivery. The terms and privacy texts
        // are each sent twice, under two method names.
        Send("GameCesbool", config_.testMode ? "true" : "false");
        Send("age", config_.age);
        Send("SetAd", config_.adRate);
        Send("ReceivePrivacyTitle", Text("PrivacyTitle"));
        Send("ReceivePrivacyContent", Text("HealthNotice"));
        Send("ReceiveUseClauses", Text("TermsOfUse"));
        Send("ReceivePrivacyPolicy", Text("PrivacyPolicy"));
        Send("SendShiyong", Text("TermsOfUse"));
        Send("SendYinshi", Text("PrivacyPolicy"));
    } else if (method == "InitZKSDK") {
        sdkStarted_ = true;
        Log::Info("[Host] the advert SDK is started");
    } else if (method == "exitGame") {
        // Only "sdkExit" quits here; every other mode, such as the default "confirm", is reported
        // to the game as "gameExit".
        if (config_.exitMode == "sdkExit") {
            Send("exitGameMode", "sdkExit");
            Log::Info("[Host] the host closes the game");
            Application::Quit();
        } else {
            Send("exitGameMode", "gameExit");
        }
    } else if (method == "ShowRewardVideoAd") {
        if (!silent) Send("ZKADCallBack", fails ? "Failed" : "Reward", config_.answerDelay);
    } else if (method == "showInterstitialAd") {
        if (!silent) Send("ZKADCallBack", fails ? "Failed" : "Close", config_.answerDelay);
    } else if (method == "ShowRewardAD" || method == "ShowInterstitialAD") {
        if (!silent) {
            // ShowRewardAD gives "Reward$VideoComplete" on success and "Reward$Failed" on failure;
            // ShowInterstitialAD gives "Interstitial$Close" or "Interstitial$Failed".
            std::string type = method == "ShowRewardAD" ? "Reward" : "Interstitial";
            std::string event = fails ? "Failed" : (type == "Reward" ? "VideoComplete" : "Close");
            HostChannel::Get().Post(kTypedReceiver, "ZKADCallBack", type + "$" + event, config_.answerDelay);
        }
    } else {
        throw std::runtime_error("the host has no method " + std::string(method));
    }
}

}  // namespace engine::host
