/*
 * Polls the level's running time each frame and writes it to the label as a clock, but only when
 * the displayed second has changed. The panel stays hidden as long as there is a current boss, and
 * the label is not touched meanwhile.
 */
#include "ui/UILevelTime.h"

#include <cmath>
#include <cstdio>

#include "engine/ui/Text.h"
#include "game/bosses/Boss.h"
#include "game/level/LevelGenerator.h"

namespace game {

BRAZIER_REGISTER_COMPONENT(UILevelTime)

void UILevelTime::Describe(engine::Describer& d) {
    d.Field("mainPanel", mainPanel);
    d.Field("timeValue", timeValue);
}

std::string UILevelTime::FormatTime(float seconds) {
    long long total = std::isfinite(seconds) && seconds > 0 ? static_cast<long long>(std::floor(seconds)) : 0;
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", static_cast<int>(total / 3600 % 24), static_cast<int>(total / 60 % 60),
                  static_cast<int>(total % 60));
    return buf;
}

void UILevelTime::Update() {
    engine::GameObject* panel = mainPanel.get();
    bool shown = !Boss::currentBoss;
    if (panel && panel->activeSelf() != shown) panel->SetActive(shown);
    if (!shown) return;
    float t = LevelGenerator::levelTime;
    // Wraps at one day just as FormatTime wraps its hours: 90061.5 seconds give 3661 here and
    // "01:01:01" there.
    int whole = std::isfinite(t) && t > 0 ? static_cast<int>(std::fmod(std::floor(t), 86400.0f)) : 0;
    if (whole == shownSeconds_) return;
    // The second is remembered only when a label took it, so a missing label is tried again next
    // frame.
    if (engine::Text* text = timeValue.get()) {
        shownSeconds_ = whole;
        text->SetText(FormatTime(t));
    }
}

}  // namespace game
