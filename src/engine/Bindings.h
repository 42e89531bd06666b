// The player's controls: which keys and pad buttons play each action, two of each per action (a first and
// a second choice), rebindable and kept in the settings store.
//
// One key or pad button plays one action at most: binding it to a second action is refused, naming the
// action that has it. Menus keep their fixed keys beside these (arrows, Return, Escape, the d-pad, the pad's
// south and east buttons; see Input::ConfirmDown), so a player who rebinds everything can still find his way
// back. F11 is the window's and cannot be bound.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Input.h"

namespace engine {

class SettingsStore;

enum class Action { Left, Right, Jump, Throw, Pause, Count };

class Bindings {
public:
    static constexpr int kActions = static_cast<int>(Action::Count);
    static constexpr int kSlots = 2;
    // A slot holds a key code or a pad button, or -1 when empty.
    struct Set {
        std::array<std::array<int, kSlots>, kActions> keys{};
        std::array<std::array<int, kSlots>, kActions> pad{};
        bool operator==(const Set&) const = default;
    };

    // The bindings in force.
    static Bindings& Get();
    static Set Defaults();

    const Set& current() const { return set_; }
    void ResetToDefaults() { set_ = Defaults(); }
    void Replace(const Set& s) { set_ = s; }

    // Binds slot `slot` of `action` to a key (or a pad button). On refusal nothing changes and `error` names
    // the action already played by it (or why the key cannot be bound).
    bool BindKey(Action action, int slot, int keyCode, std::string& error);
    bool BindPad(Action action, int slot, PadButton button, std::string& error);
    void ClearKey(Action action, int slot);
    void ClearPad(Action action, int slot);
    // The action a key or pad button plays, if any.
    std::optional<Action> ActionOfKey(int keyCode) const;
    std::optional<Action> ActionOfPad(PadButton button) const;

    // Whether the action is held this frame, or went down this frame.
    bool Held(Action a) const;
    bool Pressed(Action a) const;

    // Stored as "<prefix>Keys_<Action>" and "<prefix>Pad_<Action>": the slots' names joined by ",", an empty
    // slot an empty name ("Space,Z", "x,"). An action whose stored names are unknown, or that would share a
    // key with another action, falls back to its defaults with a log line. Load replaces the bindings in force.
    void Load(const SettingsStore& store, std::string_view prefix);
    void Save(SettingsStore& store, std::string_view prefix) const;

    static const char* ActionName(Action a);
    static std::optional<Action> ParseAction(std::string_view name);

private:
    Set set_ = Defaults();
};

}  // namespace engine
