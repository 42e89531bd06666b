// The yes/no and help dialogs. Until the screen itself is built, it keeps its visibility and the open request
// until someone answers it, so the rules can ask for it and callers can be driven.
#pragma once

#include <functional>
#include <string>

namespace game {

class UIModalPanelsManager {
public:
    static bool isVisible() { return visible; }
    static inline bool visible = false;

    static void ShowModal(const std::string& title, const std::string& text, std::function<void(bool)> result) {
        lastTitle = title;
        lastText = text;
        pending = std::move(result);
        visible = true;
    }
    // The help box is recorded but does not count as shown: a box nobody can see or close must not hold the
    // game paused.
    static void ShowHelpBox(const std::string& title, const std::string& text, std::function<void()> result) {
        lastHelpTitle = title;
        lastHelpText = text;
        pendingHelp = std::move(result);
        ++helpBoxCount;
    }
    static inline std::string lastHelpTitle, lastHelpText;
    static inline std::function<void()> pendingHelp;
    static inline int helpBoxCount = 0;
    // Answers the open dialog (the panel's buttons will call this).
    static void Answer(bool yes) {
        auto cb = std::move(pending);
        pending = nullptr;
        visible = false;
        if (cb) cb(yes);
    }
    static inline std::string lastTitle, lastText;
    static inline std::function<void(bool)> pending;
};

}  // namespace game
