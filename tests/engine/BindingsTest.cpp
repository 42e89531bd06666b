/*
 * Checks the table that ties game actions to keys and pad buttons, with two key slots and two pad
 * slots per action. Raw key, button and stick states are fed into engine::Input, and Bindings
 * turns them into Pressed, which lasts one frame, and Held, which lasts until release. Later tests
 * change the slots, save them to a settings store and load them back, including stored values that
 * make no sense. The input state is shared by the whole process, so the fixture resets it around
 * each test, and BeginFrame must be called between presses to clear the old edges.
 */
#include <gtest/gtest.h>

#include <SDL_scancode.h>

#include <string>
#include <vector>

#include "TempDir.h"
#include "engine/Bindings.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/SettingsStore.h"

namespace {

using engine::Action;
using engine::Bindings;
using engine::Input::BeginFrame;
using engine::PadAxis;
using engine::PadButton;

class BindingsTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Input::Reset(); }
    void TearDown() override { engine::Input::Reset(); }
    Bindings b;
};

// Plays the default keys and pad buttons one at a time, so an action that reacts can only have
// been set off by the input under test.
TEST_F(BindingsTest, DefaultKeysAndPadButtonsPlayEachActionAndNoneIsShared) {
    struct Case {
        Action action;
        std::vector<int> keys;
        std::vector<PadButton> pad;
    };
    const Case cases[] = {
        {Action::Left, {SDL_SCANCODE_A, SDL_SCANCODE_LEFT}, {PadButton::DPadLeft, PadButton::StickLeft}},
        {Action::Right, {SDL_SCANCODE_D, SDL_SCANCODE_RIGHT}, {PadButton::DPadRight, PadButton::StickRight}},
        {Action::Jump, {SDL_SCANCODE_SPACE, SDL_SCANCODE_Z}, {PadButton::South, PadButton::North}},
        {Action::Throw, {SDL_SCANCODE_LSHIFT, SDL_SCANCODE_X}, {PadButton::West, PadButton::RightShoulder}},
        {Action::Pause, {SDL_SCANCODE_ESCAPE}, {PadButton::Start}},
    };
    for (const Case& c : cases) {
        for (int key : c.keys) {
            engine::Input::SetKeyCode(key, true);
            EXPECT_TRUE(b.Pressed(c.action)) << Bindings::ActionName(c.action) << " " << engine::Input::KeyCodeName(key);
            // Looks at the remaining actions while this key is down; a key shared by two defaults
            // would show up here.
            for (int other = 0; other < Bindings::kActions; ++other) {
                if (static_cast<Action>(other) != c.action) {
                    EXPECT_FALSE(b.Held(static_cast<Action>(other)));
                }
            }
            // A new frame drops the press edge but not the key's state, hence Held without
            // Pressed.
            BeginFrame();
            EXPECT_TRUE(b.Held(c.action));
            EXPECT_FALSE(b.Pressed(c.action)) << "a press is one frame's";
            engine::Input::SetKeyCode(key, false);
            EXPECT_FALSE(b.Held(c.action));
            // Ends the frame of the release, so the next key starts without leftover edges.
            BeginFrame();
        }
        for (PadButton p : c.pad) {
            // Stick directions come from axis values and not from button events; the next test
            // covers them.
            if (p == PadButton::StickLeft || p == PadButton::StickRight) continue;
            engine::Input::SetPadButton(0, p, true);
            EXPECT_TRUE(b.Pressed(c.action)) << engine::Input::PadButtonName(p);
            engine::Input::SetPadButton(0, p, false);
            EXPECT_FALSE(b.Held(c.action));
            BeginFrame();
        }
    }
}

TEST_F(BindingsTest, TheStickPlaysAsButtonsPastHalfItsTravelAndTwoPadsMerge) {
    // The threshold is half the travel: 0.3 stays below it and 0.8 passes it.
    engine::Input::SetPadAxis(3, PadAxis::LeftX, -0.3f);
    EXPECT_FALSE(b.Held(Action::Left)) << "a slight push is the stick's dead zone";
    engine::Input::SetPadAxis(3, PadAxis::LeftX, -0.8f);
    EXPECT_TRUE(b.Pressed(Action::Left));
    EXPECT_TRUE(engine::Input::padInUse());
    // The stick jumps from -0.8 to 0.9 without a stop in the middle, so one event has to release
    // Left and hold Right.
    engine::Input::SetPadAxis(3, PadAxis::LeftX, 0.9f);
    EXPECT_FALSE(b.Held(Action::Left));
    EXPECT_TRUE(b.Held(Action::Right));
    // The same button on two pads: down until both let go; a pad pulled out lets go of what it held.
    engine::Input::SetPadButton(1, PadButton::South, true);
    engine::Input::SetPadButton(2, PadButton::South, true);
    engine::Input::SetPadButton(1, PadButton::South, false);
    // Pad 1 has let go but pad 2 still holds the button, so the merged state stays down.
    EXPECT_TRUE(b.Held(Action::Jump));
    // No release event is sent for pad 2; dropping the pad has to end the hold by itself.
    engine::Input::ReleasePad(2);
    EXPECT_FALSE(b.Held(Action::Jump));
    // A key played after the pad gives the cursor back.
    engine::Input::SetKeyCode(SDL_SCANCODE_D, true);
    EXPECT_FALSE(engine::Input::padInUse());
}

TEST_F(BindingsTest, ABindingTakenByAnotherActionIsRefusedNamingIt) {
    std::string error;
    // X is Throw's second default key. On a clash the error carries the name of the action that
    // owns the key, not a full sentence.
    EXPECT_FALSE(b.BindKey(Action::Jump, 1, SDL_SCANCODE_X, error));
    EXPECT_EQ(error, "Throw");
    EXPECT_EQ(b.current(), Bindings::Defaults()) << "a refused binding changes nothing";
    EXPECT_FALSE(b.BindPad(Action::Throw, 0, PadButton::Start, error));
    EXPECT_EQ(error, "Pause");
    // No default action uses F11, so this refusal is a rule about the key and not a clash.
    EXPECT_FALSE(b.BindKey(Action::Jump, 0, SDL_SCANCODE_F11, error)) << "F11 is the window's";

    ASSERT_TRUE(b.BindKey(Action::Jump, 1, SDL_SCANCODE_K, error));
    EXPECT_EQ(b.ActionOfKey(SDL_SCANCODE_K), Action::Jump);
    // K went into slot 1, where Z was, so Z now belongs to no action.
    EXPECT_EQ(b.ActionOfKey(SDL_SCANCODE_Z), std::nullopt) << "the key it replaced is free";
    // Moving a key between the two slots of one action leaves the other slot empty, never a key twice.
    ASSERT_TRUE(b.BindKey(Action::Jump, 0, SDL_SCANCODE_K, error));
    // K was in slot 1 and has just been bound to slot 0, so slot 1 is emptied; -1 marks an empty
    // key slot.
    EXPECT_EQ(b.current().keys[static_cast<int>(Action::Jump)][1], -1);
    b.ResetToDefaults();
    EXPECT_EQ(b.current(), Bindings::Defaults());
}

// Changes keys and pad buttons, clears one slot, and expects a fresh Bindings to read the same set
// from disk.
TEST_F(BindingsTest, BindingsRoundTripThroughTheProfileFile) {
    testutil::TempDir dir;
    std::string error;
    ASSERT_TRUE(b.BindKey(Action::Jump, 0, SDL_SCANCODE_K, error));
    ASSERT_TRUE(b.BindKey(Action::Throw, 1, SDL_SCANCODE_J, error));
    // Leaves Left with A alone, to see that an empty slot survives being stored.
    b.ClearKey(Action::Left, 1);
    ASSERT_TRUE(b.BindPad(Action::Pause, 1, PadButton::Back, error));
    ASSERT_TRUE(b.BindPad(Action::Jump, 1, PadButton::LeftTrigger, error));
    {
        // This store goes out of scope before the file is opened again, so the second one depends
        // on what Save wrote.
        engine::SettingsStore store;
        ASSERT_TRUE(store.Open(dir.File("p.db")));
        // The prefix starts the name of the stored entries, so Load must be given the same one.
        b.Save(store, "SGS_");
        ASSERT_TRUE(store.Save());
        // Slots are written in order, separated by a comma: K replaced Space in slot 0 and Z
        // stayed in slot 1.
        EXPECT_EQ(store.GetString("SGS_Keys_Jump"), "K,Z");
        // The trailing comma holds the place of the cleared slot.
        EXPECT_EQ(store.GetString("SGS_Keys_Left"), "A,");
        EXPECT_EQ(store.GetString("SGS_Pad_Jump"), "a,lefttrigger");
    }
    engine::SettingsStore again;
    ASSERT_TRUE(again.Open(dir.File("p.db")));
    Bindings loaded;
    loaded.Load(again, "SGS_");
    EXPECT_EQ(loaded.current(), b.current());
}

TEST_F(BindingsTest, StoredBindingsNamingUnknownKeysFallBackToTheDefaultsWithALogLine) {
    struct Case {
        const char* key;
        const char* value;
        const char* logged;
    };
    // The first three rows fail on their own: an unknown key name, three slots where two exist, an
    // unknown pad button. The fourth is well formed, and clashes only because Left still has its
    // default A.
    const Case cases[] = {
        {"SGS_Keys_Jump", "Space,Kazoo", "the stored keys of Jump ('Space,Kazoo')"},
        {"SGS_Keys_Throw", "X,LeftShift,Z", "the stored keys of Throw"},  // three slots
        {"SGS_Pad_Left", "dpleft,wheel", "the stored pad buttons of Left ('dpleft,wheel')"},
        {"SGS_Keys_Right", "A,", "one key or button to two actions"},  // A walks left too
    };
    for (const Case& c : cases) {
        engine::SettingsStore store;
        store.SetString("SGS_Keys_Pause", "P,");  // a good entry beside the bad one
        store.SetString(c.key, c.value);
        std::vector<std::string> lines;
        // The sink collects the log lines for the search below, and stderr is muted meanwhile
        // because these errors are expected.
        int sink = engine::Log::AddSink([&](engine::Log::Level, std::string_view t) { lines.emplace_back(t); });
        engine::Log::SetStderr(false);
        Bindings loaded;
        loaded.Load(store, "SGS_");
        engine::Log::SetStderr(true);
        engine::Log::RemoveSink(sink);
        bool found = false;
        for (auto& l : lines) found = found || l.find(c.logged) != std::string::npos;
        EXPECT_TRUE(found) << c.key << "=" << c.value;
        const Bindings::Set defaults = Bindings::Defaults();
        // Whatever the row, Jump's keys and Left's pad buttons end as the defaults, either because
        // their entry was rejected or because none was stored.
        EXPECT_EQ(loaded.current().keys[static_cast<int>(Action::Jump)], defaults.keys[static_cast<int>(Action::Jump)]);
        EXPECT_EQ(loaded.current().pad[static_cast<int>(Action::Left)], defaults.pad[static_cast<int>(Action::Left)]);
        // In the Right row the entries clash with each other, so the test makes no claim there
        // about P.
        if (std::string(c.key) != "SGS_Keys_Right") {
            EXPECT_EQ(loaded.ActionOfKey(SDL_SCANCODE_P), Action::Pause) << "the good entries are kept";
        }
    }
    // A value of the wrong type is bad input too.
    engine::SettingsStore store;
    // The entry exists but holds an integer where text is expected; it must be treated like
    // unreadable text.
    store.SetInt("SGS_Keys_Jump", 7);
    Bindings loaded;
    loaded.Load(store, "SGS_");
    EXPECT_EQ(loaded.current(), Bindings::Defaults());
}

}  // namespace
