// The yes/no dialog, as far as the level uses it: it keeps the open request until someone answers it.
#pragma once

#include <functional>
#include <string>

namespace game {

class UIModalPanelsManager {
public:
    static void ShowModal(const std::string& title, const std::string& text, std::function<void(bool)> result) {
        lastTitle = title;
        lastText = text;
        pending = std::move(result);
    }
    // Answers the open dialog (the panel's buttons will call this).
    static void Answer(bool yes) {
        auto cb = std::move(pending);
        pending = nullptr;
        if (cb) cb(yes);
    }
    static inline std::string lastTitle, lastText;
    static inline std::function<void(bool)> pending;
};

}  // namespace game
