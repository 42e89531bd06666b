/*
 * Checks the path from the settings store to the parts that obey it: Load reads the stored values
 * and hands them to the camera, sound, display, touch controls and key bindings, while the setters
 * change a value and store it. The display is opened before Load, since the test reads the
 * fullscreen state and window size back from it.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/Bindings.h"
#include "engine/Display.h"
#include "engine/SettingsStore.h"
#include "engine/audio/AudioListener.h"
#include "fx/CameraManager.h"
#include "ui/DesktopSettings.h"
#include "ui/UIControlls.h"

namespace {

using game::DesktopSettings;

class DesktopSettingsTest : public testutil::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::SettingsStore::Get().DeleteAll();
        ASSERT_TRUE(engine::Display::Open(true, 1280, 720, "test"));
    }
    void TearDown() override {
        engine::Display::Close();
        engine::SettingsStore::Get().DeleteAll();
        DesktopSettings::Load();  // the defaults again, for the tests after
        EngineTest::TearDown();
    }
};

TEST_F(DesktopSettingsTest, StoredComfortsAreAppliedAtLoadAndBadOnesFallBack) {
    auto& store = engine::SettingsStore::Get();
    store.SetInt("SGS_CameraShake", 0);
    store.SetInt("SGS_MuteWhenUnfocused", 1);
    store.SetInt("SGS_Fullscreen", 1);
    store.SetInt("SGS_WindowWidth", 1600);
    store.SetInt("SGS_WindowHeight", 900);
    store.SetFloat("SGS_TouchControlsSize", 1.25f);
    store.SetString("SGS_Keys_Jump", "K,");
    DesktopSettings::Load();
    EXPECT_FALSE(game::CameraManager::shakeEnabled);
    EXPECT_TRUE(engine::AudioListener::muteWhenUnfocused);
    EXPECT_TRUE(engine::Display::IsFullscreen());
    int w = 0, h = 0;
    // The size kept for windowed mode is asked for, because the display is fullscreen at this
    // point.
    engine::Display::GetWindowedSize(w, h);
    EXPECT_EQ(w, 1600);
    EXPECT_EQ(h, 900);
    EXPECT_FLOAT_EQ(game::UIControlls::controlsScale, 1.25f);
    EXPECT_EQ(engine::Bindings::Get().ActionOfKey(engine::Input::ParseKeyCode("K").value()), engine::Action::Jump);

    testutil::LogCapture log;
    // Load and the setter treat a size out of range differently: a stored 9 is dropped for the
    // default of 1 and logged, while 0.1 given to the setter is raised to kMinScale.
    store.SetFloat("SGS_TouchControlsSize", 9);
    DesktopSettings::Load();
    EXPECT_FLOAT_EQ(game::UIControlls::controlsScale, 1);
    ASSERT_FALSE(log.lines.empty());

    DesktopSettings::SetCameraShake(true);
    DesktopSettings::SetTouchControlsSize(0.1f);
    EXPECT_EQ(store.GetInt("SGS_CameraShake", 0), 1);
    EXPECT_FLOAT_EQ(store.GetFloat("SGS_TouchControlsSize", 0), game::UIControlls::kMinScale) << "kept within range";
}

}  // namespace
