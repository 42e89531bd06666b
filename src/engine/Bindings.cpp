/*
 * Maps keys and pad buttons to the game's actions, answers each frame whether an action is held or
 * pressed, and moves the mapping to and from the settings store. All of it works on one Set of
 * integer slots, where -1 is an empty slot that every search and comparison must step over.
 * Binding refuses a key or button that another action owns, and loading checks the stored set for
 * clashes before it replaces the one in force.
 */
#include "engine/Bindings.h"

#include <SDL_scancode.h>

#include "engine/Log.h"
#include "engine/SettingsStore.h"

namespace engine {
namespace {
// Indexed by the Action value, so the order must match the enum. The names are also part of the
// settings keys: renaming one makes Load miss what was stored under the old name.
const char* kActionNames[Bindings::kActions] = {"Left", "Right", "Jump", "Throw", "Pause"};

int Pad(PadButton b) { return static_cast<int>(b); }

// Keeps the comma even when a slot is empty, so positions survive the round trip through Split: a
// key in the second slot alone is written as a comma followed by its name.
std::string JoinKeys(const std::array<int, Bindings::kSlots>& slots) {
    std::string out;
    for (int i = 0; i < Bindings::kSlots; ++i) {
        if (i) out += ',';
        if (slots[i] >= 0) out += Input::KeyCodeName(slots[i]);
    }
    return out;
}
std::string JoinPad(const std::array<int, Bindings::kSlots>& slots) {
    std::string out;
    for (int i = 0; i < Bindings::kSlots; ++i) {
        if (i) out += ',';
        if (slots[i] >= 0) out += Input::PadButtonName(static_cast<PadButton>(slots[i]));
    }
    return out;
}

// Reads "a,b" into the slots; false when a name is unknown or there are too many.
template <class Parse>
bool Split(std::string_view text, std::array<int, Bindings::kSlots>& out, Parse parse) {
    // Slots the text does not mention stay empty, so a single name without a comma fills only the
    // first. On failure the slots may be half written, and the caller has to restore them.
    out.fill(-1);
    int slot = 0;
    std::size_t start = 0;
    while (true) {
        std::size_t comma = text.find(',', start);
        std::string_view word = text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
        // With two slots, a third word fails here even if it is empty: "a,b," is refused.
        if (slot >= Bindings::kSlots) return false;
        if (!word.empty()) {
            std::optional<int> v = parse(word);
            if (!v) return false;
            out[slot] = *v;
        }
        ++slot;
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return true;
}

bool SharesWithOthers(const Bindings::Set& s, int action) {
    for (int slot = 0; slot < Bindings::kSlots; ++slot)
        for (int other = 0; other < Bindings::kActions; ++other) {
            if (other == action) continue;
            for (int j = 0; j < Bindings::kSlots; ++j) {
                // The sign test keeps two empty slots, both -1, from counting as a shared key.
                if (s.keys[action][slot] >= 0 && s.keys[action][slot] == s.keys[other][j]) return true;
                if (s.pad[action][slot] >= 0 && s.pad[action][slot] == s.pad[other][j]) return true;
            }
        }
    return s.keys[action][0] >= 0 && s.keys[action][0] == s.keys[action][1];
}
}  // namespace

Bindings& Bindings::Get() {
    static Bindings b;
    return b;
}

Bindings::Set Bindings::Defaults() {
    Set s;
    // The second pad choice is a plain int so that -1 can be passed for none, as Pause does.
    auto set = [&](Action a, int k0, int k1, PadButton p0, int p1) {
        s.keys[static_cast<int>(a)] = {k0, k1};
        s.pad[static_cast<int>(a)] = {Pad(p0), p1};
    };
    set(Action::Left, SDL_SCANCODE_A, SDL_SCANCODE_LEFT, PadButton::DPadLeft, Pad(PadButton::StickLeft));
    set(Action::Right, SDL_SCANCODE_D, SDL_SCANCODE_RIGHT, PadButton::DPadRight, Pad(PadButton::StickRight));
    set(Action::Jump, SDL_SCANCODE_SPACE, SDL_SCANCODE_Z, PadButton::South, Pad(PadButton::North));
    set(Action::Throw, SDL_SCANCODE_LSHIFT, SDL_SCANCODE_X, PadButton::West, Pad(PadButton::RightShoulder));
    set(Action::Pause, SDL_SCANCODE_ESCAPE, -1, PadButton::Start, -1);
    return s;
}

const char* Bindings::ActionName(Action a) {
    int i = static_cast<int>(a);
    return i >= 0 && i < kActions ? kActionNames[i] : "";
}

std::optional<Action> Bindings::ParseAction(std::string_view name) {
    for (int i = 0; i < kActions; ++i)
        if (name == kActionNames[i]) return static_cast<Action>(i);
    return std::nullopt;
}

std::optional<Action> Bindings::ActionOfKey(int code) const {
    // Without this, -1 would match the first empty slot and name an action that has no such key.
    if (code < 0) return std::nullopt;
    for (int a = 0; a < kActions; ++a)
        for (int k : set_.keys[a])
            if (k == code) return static_cast<Action>(a);
    return std::nullopt;
}

std::optional<Action> Bindings::ActionOfPad(PadButton b) const {
    for (int a = 0; a < kActions; ++a)
        for (int p : set_.pad[a])
            if (p == Pad(b)) return static_cast<Action>(a);
    return std::nullopt;
}

// All checks come before the first write, so a refusal leaves the bindings untouched. Rebinding a
// key the action already has is allowed and only moves it.
bool Bindings::BindKey(Action action, int slot, int code, std::string& error) {
    int a = static_cast<int>(action);
    if (a < 0 || a >= kActions || slot < 0 || slot >= kSlots) return false;
    // Code 0 is SDL's unknown scancode, so it is refused along with the negative ones.
    if (code <= 0 || code >= Input::kKeyCodes) {
        error = "no such key";
        return false;
    }
    if (code == SDL_SCANCODE_F11) {
        error = "F11 switches full screen";
        return false;
    }
    if (auto owner = ActionOfKey(code); owner && *owner != action) {
        error = ActionName(*owner);
        return false;
    }
    // Moving a key from one slot of the action to the other leaves the first empty.
    for (int& k : set_.keys[a])
        if (k == code) k = -1;
    // Written after the clearing loop, or binding a key to the slot it already holds would erase
    // it. With slots {A, Left}, binding A to slot 1 gives {-1, A}, and Left is dropped.
    set_.keys[a][slot] = code;
    return true;
}

// Same rules as BindKey, with the button count as the upper limit.
bool Bindings::BindPad(Action action, int slot, PadButton button, std::string& error) {
    int a = static_cast<int>(action);
    if (a < 0 || a >= kActions || slot < 0 || slot >= kSlots || button >= PadButton::Count) return false;
    if (auto owner = ActionOfPad(button); owner && *owner != action) {
        error = ActionName(*owner);
        return false;
    }
    for (int& p : set_.pad[a])
        if (p == Pad(button)) p = -1;
    set_.pad[a][slot] = Pad(button);
    return true;
}

void Bindings::ClearKey(Action a, int slot) {
    if (slot >= 0 && slot < kSlots && a < Action::Count) set_.keys[static_cast<int>(a)][slot] = -1;
}
void Bindings::ClearPad(Action a, int slot) {
    if (slot >= 0 && slot < kSlots && a < Action::Count) set_.pad[static_cast<int>(a)][slot] = -1;
}

bool Bindings::Held(Action action) const {
    int a = static_cast<int>(action);
    if (a < 0 || a >= kActions) return false;
    for (int k : set_.keys[a])
        if (k >= 0 && Input::GetKeyCode(k)) return true;
    for (int p : set_.pad[a])
        if (p >= 0 && Input::GetPadButton(static_cast<PadButton>(p))) return true;
    return false;
}

// Looks at each key and button on its own: a second key going down while the first is still held
// counts as a new press.
bool Bindings::Pressed(Action action) const {
    int a = static_cast<int>(action);
    if (a < 0 || a >= kActions) return false;
    for (int k : set_.keys[a])
        if (k >= 0 && Input::GetKeyCodeDown(k)) return true;
    for (int p : set_.pad[a])
        if (p >= 0 && Input::GetPadButtonDown(static_cast<PadButton>(p))) return true;
    return false;
}

void Bindings::Load(const SettingsStore& store, std::string_view prefix) {
    // Starts from the defaults, so an action with nothing stored keeps its default keys and
    // buttons. Keys and pad buttons are judged apart: bad key names do not cost an action its
    // stored buttons.
    Set loaded = Defaults();
    const Set defaults = Defaults();
    const std::string p(prefix);
    for (int a = 0; a < kActions; ++a) {
        const std::string keyName = p + "Keys_" + kActionNames[a], padName = p + "Pad_" + kActionNames[a];
        if (store.HasKey(keyName)) {
            const std::string text = store.GetString(keyName, "\x01");
            if (!store.HasString(keyName) ||
                !Split(text, loaded.keys[a], [](std::string_view w) { return Input::ParseKeyCode(w); })) {
                Log::Warning("[Bindings] the stored keys of " + std::string(kActionNames[a]) + " ('" + text +
                             "') name no key this game knows: its default keys are used");
                loaded.keys[a] = defaults.keys[a];
            }
        }
        if (store.HasKey(padName)) {
            const std::string text = store.GetString(padName, "\x01");
            if (!store.HasString(padName) || !Split(text, loaded.pad[a], [](std::string_view w) -> std::optional<int> {
                    if (auto b = Input::ParsePadButton(w)) return static_cast<int>(*b);
                    return std::nullopt;
                })) {
                Log::Warning("[Bindings] the stored pad buttons of " + std::string(kActionNames[a]) + " ('" + text +
                             "') name no button this game knows: its default buttons are used");
                loaded.pad[a] = defaults.pad[a];
            }
        }
    }
    // Checked only once all actions are read, since a stored key may clash with another action's
    // default. If the store gives Jump the X key and holds nothing for Throw, Throw's default X
    // collides. One clash drops every stored binding, not just the two involved.
    for (int a = 0; a < kActions; ++a)
        if (SharesWithOthers(loaded, a)) {
            Log::Warning("[Bindings] the stored bindings give one key or button to two actions: the default bindings are used");
            loaded = defaults;
            break;
        }
    // The only write to the live set, so no half-loaded state is ever in force.
    set_ = loaded;
}

void Bindings::Save(SettingsStore& store, std::string_view prefix) const {
    const std::string p(prefix);
    for (int a = 0; a < kActions; ++a) {
        // Every action is written, empty slots included, so a cleared slot stays cleared after
        // Load instead of going back to its default.
        store.SetString(p + "Keys_" + kActionNames[a], JoinKeys(set_.keys[a]));
        store.SetString(p + "Pad_" + kActionNames[a], JoinPad(set_.pad[a]));
    }
}

}  // namespace engine
