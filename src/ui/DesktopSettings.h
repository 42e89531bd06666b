// The desktop player's settings, kept in the profile's settings group: the bindings, full screen and the
// window's size, camera shake, silence while the window has lost focus, and the size of the on-screen buttons.
// Load applies them all once the store is open; each setter applies its value at once and stores it (saved
// with the next Save of the store).
#pragma once

namespace game {

class DesktopSettings {
public:
    DesktopSettings() = delete;

    // The settings group's prefix, under which the bindings are stored too ("SGS_Keys_Jump").
    static constexpr const char* kPrefix = "SGS_";

    // Reads every setting and applies it; bad values fall back to their defaults with a log line.
    static void Load();
    // Keeps the window's current size and mode, as the program quits.
    static void RememberWindow();

    static void StoreBindings();
    static void SetFullscreen(bool on);
    static bool Fullscreen();
    static void SetCameraShake(bool on);
    static bool CameraShake();
    static void SetMuteWhenUnfocused(bool on);
    static bool MuteWhenUnfocused();
    // Clamped to the on-screen controls' range.
    static void SetTouchControlsSize(float scale);
    static float TouchControlsSize();
};

}  // namespace game
