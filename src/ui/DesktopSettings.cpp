/*
 * Keeps the player's settings in step between the store and the engine objects that act on them.
 * Load pushes the stored values out to the display and to the statics of other classes; the
 * setters change the live value and write it back under the same prefixed key. The getters read
 * the live value, not the store, so they reflect a saved choice only after Load has run.
 */
#include "ui/DesktopSettings.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Bindings.h"
#include "engine/Display.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/SettingsStore.h"
#include "engine/audio/AudioListener.h"
#include "fx/CameraManager.h"
#include "ui/UIControlls.h"

namespace game {
namespace {
engine::SettingsStore& Store() { return engine::SettingsStore::Get(); }
// "Fullscreen" becomes "SGS_Fullscreen".
std::string Key(const char* name) { return std::string(DesktopSettings::kPrefix) + name; }

constexpr const char* kFullscreen = "Fullscreen";
constexpr const char* kWindowWidth = "WindowWidth";
constexpr const char* kWindowHeight = "WindowHeight";
constexpr const char* kCameraShake = "CameraShake";
constexpr const char* kMuteUnfocused = "MuteWhenUnfocused";

// Booleans are stored as integers: 0 is false, any other number is true.
bool ReadBool(const char* name, bool def) { return Store().GetInt(Key(name), def ? 1 : 0) != 0; }
}  // namespace

void DesktopSettings::Load() {
    engine::Bindings::Get().Load(Store(), kPrefix);

    CameraManager::shakeEnabled = ReadBool(kCameraShake, true);
    engine::AudioListener::muteWhenUnfocused = ReadBool(kMuteUnfocused, false);

    float size = Store().GetFloat(Key(UIControlls::kScaleSettingKey), 1);
    // NaN makes both comparisons false, so the range test alone would let it through; isfinite
    // catches it.
    if (!std::isfinite(size) || size < UIControlls::kMinScale || size > UIControlls::kMaxScale) {
        engine::Log::Warning("[Settings] the stored size of the on-screen controls is out of range: 1 is used");
        size = 1;
    }
    UIControlls::controlsScale = size;

    // Set before the replay check below, so that mode changes the display reports are stored
    // during a replay too.
    engine::Display::SetFullscreenListener([](bool on) { Store().SetInt(Key(kFullscreen), on ? 1 : 0); });
    // A replay keeps the screen of its recording: the recorded pointer positions are in its pixels.
    if (engine::Input::liveInputBlocked()) return;
    // 0 stands for "nothing stored": unless both numbers are positive, the display keeps the size
    // it has. A stored 100000 by 100 becomes 7680 by 180.
    const int w = Store().GetInt(Key(kWindowWidth), 0), h = Store().GetInt(Key(kWindowHeight), 0);
    if (w > 0 && h > 0) {
        // A size no screen has (a hand-edited save) is kept within reason.
        engine::Display::SetWindowedSize(std::clamp(w, 320, 7680), std::clamp(h, 180, 4320));
    }
    engine::Display::SetFullscreen(ReadBool(kFullscreen, false));
}

void DesktopSettings::RememberWindow() {
    if (engine::Display::IsHeadless()) return;
    int w = 0, h = 0;
    engine::Display::GetWindowedSize(w, h);
    // Without a usable size the one stored earlier stays; the mode below is written either way.
    if (w > 0 && h > 0) {
        Store().SetInt(Key(kWindowWidth), w);
        Store().SetInt(Key(kWindowHeight), h);
    }
    Store().SetInt(Key(kFullscreen), engine::Display::IsFullscreen() ? 1 : 0);
}

void DesktopSettings::StoreBindings() { engine::Bindings::Get().Save(Store(), kPrefix); }

void DesktopSettings::SetFullscreen(bool on) {
    engine::Display::SetFullscreen(on);
    // Stores the mode the display reports after the request, not `on`, so a switch that did not
    // happen is not remembered as done.
    Store().SetInt(Key(kFullscreen), engine::Display::IsFullscreen() ? 1 : 0);
}
bool DesktopSettings::Fullscreen() { return engine::Display::IsFullscreen(); }

void DesktopSettings::SetCameraShake(bool on) {
    CameraManager::shakeEnabled = on;
    Store().SetInt(Key(kCameraShake), on ? 1 : 0);
}
bool DesktopSettings::CameraShake() { return CameraManager::shakeEnabled; }

void DesktopSettings::SetMuteWhenUnfocused(bool on) {
    engine::AudioListener::muteWhenUnfocused = on;
    Store().SetInt(Key(kMuteUnfocused), on ? 1 : 0);
}
bool DesktopSettings::MuteWhenUnfocused() { return engine::AudioListener::muteWhenUnfocused; }

void DesktopSettings::SetTouchControlsSize(float scale) {
    // A non-finite scale becomes 1 first, because clamp would hand NaN back unchanged. The clamped
    // value is the one stored, so Load finds it in range.
    UIControlls::controlsScale = std::clamp(std::isfinite(scale) ? scale : 1.0f, UIControlls::kMinScale, UIControlls::kMaxScale);
    Store().SetFloat(Key(UIControlls::kScaleSettingKey), UIControlls::controlsScale);
}
float DesktopSettings::TouchControlsSize() { return UIControlls::controlsScale; }

}  // namespace game
