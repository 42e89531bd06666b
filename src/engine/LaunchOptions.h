// What the command line asked for, readable by every layer.
#pragma once

#include <cstdint>
#include <string>

namespace engine {

struct LaunchOptions {
    bool headless = false;
    bool debugEvents = false;  // the game's debug log
    bool dev = false;          // developer tools and the desktop debug keys
    bool touchControls = false;  // the on-screen controls from the start
    std::string loadScene;     // scene to load after the boot instead of the menu
    std::string hostAds = "success";   // the stand-in host's adverts: success, fail or silent
    std::string hostAge = "12";        // the age rating it reports: 8, 12 or 16
    std::string hostExit = "confirm";  // what it answers to an exit request: confirm or sdkExit
    bool hostTestMode = false;         // it reports test mode: adverts skipped, rewards at once
    std::string profilePath;
    std::string scoreServer;  // the score server's address; also switches the tournament on
    std::string scoreCa;      // the authority the score server's certificate is checked against
    uint64_t seed = 0;
    bool seedGiven = false;

    static LaunchOptions& Get() {
        static LaunchOptions o;
        return o;
    }
};

}  // namespace engine
