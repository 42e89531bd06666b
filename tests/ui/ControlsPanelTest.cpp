/*
 * Drives the key-binding panel with simulated keys and pad buttons and checks what lands in
 * Bindings and in the settings store. Choose puts one slot into waiting; a press fed through Input
 * is then handled on the next frame and is bound, refused because another action holds it, or, for
 * Escape, taken as a cancel. Bindings, the store and the UI system are process-wide, so the
 * fixture puts them back around each test.
 */
#include <gtest/gtest.h>

#include <SDL_scancode.h>

#include "EngineFixture.h"
#include "engine/Bindings.h"
#include "engine/Input.h"
#include "engine/SettingsStore.h"
#include "engine/Template.h"
#include "game/flow/Profiler.h"
#include "engine/ui/UISystem.h"
#include "ui/DesktopSettings.h"
#include "ui/UIControlsPanel.h"
#include "ui/UIModalPanelsManager.h"

namespace {

using engine::Action;
using engine::Bindings;
using game::UIControlsPanel;

class ControlsPanelTest : public testutil::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::SettingsStore::Get().DeleteAll();
        Bindings::Get().ResetToDefaults();
        game::Profiler::SetSettingStringValue("Language", "english");
        game::Profiler::SetSettingBoolValue("SettingsDetected", true);
        engine::Spawn("system/Lexicon");
    }
    void TearDown() override {
        Bindings::Get().ResetToDefaults();
        // A test that stops while a slot is waiting would otherwise leave the next one with
        // navigation switched off.
        engine::UISystem::Get().navigationSuspended = false;
        engine::SettingsStore::Get().DeleteAll();
        EngineTest::TearDown();
    }
    // A key pressed and let go, a frame each.
    void Key(int code) {
        engine::Input::SetKeyCode(code, true);
        Frames(1);
        engine::Input::SetKeyCode(code, false);
        Frames(1);
    }
};

TEST_F(ControlsPanelTest, AChosenSlotTakesTheNextKeyAndAKeyOfAnotherActionIsRefusedNamingIt) {
    UIControlsPanel* panel = UIControlsPanel::Open();
    Frames(1);
    // The flag chooses between keys and pad buttons and the number is the slot, so K goes beside
    // Space in the stored list and does not replace it.
    panel->Choose(Action::Jump, false, 1);
    EXPECT_TRUE(panel->waiting());
    EXPECT_TRUE(engine::UISystem::Get().navigationSuspended) << "the arrows are keys to bind now, not moves";
    Key(SDL_SCANCODE_K);
    EXPECT_FALSE(panel->waiting());
    EXPECT_EQ(Bindings::Get().ActionOfKey(SDL_SCANCODE_K), Action::Jump);
    EXPECT_EQ(engine::SettingsStore::Get().GetString("SGS_Keys_Jump"), "Space,K") << "stored at once";

    panel->Choose(Action::Throw, false, 0);
    Key(SDL_SCANCODE_K);
    EXPECT_EQ(panel->message(), "K already plays Jump");
    EXPECT_EQ(Bindings::Get().ActionOfKey(SDL_SCANCODE_LSHIFT), Action::Throw) << "the refused key changed nothing";

    // Escape while waiting cancels; a second Escape closes the panel, and neither reaches the screens below.
    panel->Choose(Action::Pause, true, 1);
    Key(SDL_SCANCODE_ESCAPE);
    EXPECT_FALSE(panel->waiting());
    EXPECT_TRUE(UIControlsPanel::isVisible());
    // -1 marks a slot with nothing bound.
    EXPECT_EQ(Bindings::Get().current().pad[static_cast<int>(Action::Pause)][1], -1);
    // Read after the first Escape has been dealt with, so a taken frame at or past this one
    // belongs to the second press.
    const int64_t before = engine::Time::frameCount;
    engine::Input::SetKeyCode(SDL_SCANCODE_ESCAPE, true);
    Frames(1);
    EXPECT_GE(game::UIModalPanelsManager::escapeTakenFrame, before) << "the Escape was the panel's";
    engine::Input::SetKeyCode(SDL_SCANCODE_ESCAPE, false);
    Frames(1);
    EXPECT_FALSE(UIControlsPanel::isVisible());
}

TEST_F(ControlsPanelTest, PadSlotsTakePadButtonsAndTheResetRestoresTheDefaults) {
    UIControlsPanel* panel = UIControlsPanel::Open();
    panel->Choose(Action::Throw, true, 1);
    engine::Input::SetKeyCode(SDL_SCANCODE_J, true);  // a key is not what a pad slot waits for
    Frames(2);
    EXPECT_TRUE(panel->waiting());
    engine::Input::SetPadButton(0, engine::PadButton::LeftShoulder, true);
    Frames(1);
    engine::Input::SetPadButton(0, engine::PadButton::LeftShoulder, false);
    EXPECT_EQ(Bindings::Get().ActionOfPad(engine::PadButton::LeftShoulder), Action::Throw);
    panel->ResetToDefaults();
    EXPECT_EQ(Bindings::Get().current(), Bindings::Defaults());
    // A fresh object filled from the store shows what was saved; the shared one would show the
    // reset even if nothing had been written.
    Bindings reloaded;
    reloaded.Load(engine::SettingsStore::Get(), game::DesktopSettings::kPrefix);
    EXPECT_EQ(reloaded.current(), Bindings::Defaults()) << "the reset is stored too";
}

}  // namespace
