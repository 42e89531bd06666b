/*
 * Plays sprite animations whose states and frames come from JSON files. AnimationSets loads a file
 * on first request and keeps the result until Clear. An Animator holds the name of its state and a
 * time within it; Advance moves that time, follows links to next states and picks a frame, and
 * Show passes the frame's name to the SpriteRenderer. Clear also raises the shared generation, by
 * which each Animator notices that its cached set is out of date.
 */
#include "engine/anim/Animator.h"

#include <cmath>
#include <map>
#include <memory>
#include <set>

#include "engine/Assets.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/detail/Json.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {
BRAZIER_REGISTER_COMPONENT(Animator)

namespace {
using OJson = nlohmann::ordered_json;

uint32_t generation = 1;

std::map<std::string, std::unique_ptr<AnimationSet>>& Sets() {
    static std::map<std::string, std::unique_ptr<AnimationSet>> sets;
    return sets;
}

// Returns a set even on failure, with the error logged, so callers need no null check. ok is set
// only once a "clips" object has been read; a malformed state is left out by itself and the others
// stay usable.
std::unique_ptr<AnimationSet> LoadSet(const std::string& controller) {
    auto set = std::make_unique<AnimationSet>();
    set->file = "anim/" + controller + ".json";
    std::string text;
    if (!Assets::ReadText(Assets::Path(set->file), text)) {
        Log::Error("[Animator] cannot read " + set->file);
        return set;
    }
    OJson j;
    try {
        j = OJson::parse(text);
    } catch (const std::exception& e) {
        Log::Error("[Animator] " + set->file + " does not parse: " + e.what());
        return set;
    }
    if (!j.is_object() || !j.contains("clips") || !j["clips"].is_object()) {
        Log::Error("[Animator] " + set->file + " has no \"clips\" object");
        return set;
    }
    std::string atlas = j.value("atlas", std::string());
    for (auto& [name, c] : j["clips"].items()) {
        AnimationClip clip;
        clip.name = name;
        if (!c.is_object()) {
            Log::Error("[Animator] " + set->file + ": state '" + name + "' is not an object");
            continue;
        }
        try {
            clip.fps = c.value("fps", 10.0f);
            clip.loop = c.value("loop", true);
            clip.next = c.value("next", std::string());
            for (auto& f : c.value("frames", OJson::array())) {
                std::string frame = f.get<std::string>();
                // With atlas "hero", the frame "run_0" becomes "hero/run_0", while "fx/spark" has
                // its own folder and stays as it is.
                clip.frames.push_back(frame.find('/') != std::string::npos || atlas.empty() ? frame : atlas + "/" + frame);
            }
        } catch (const std::exception& e) {
            Log::Error("[Animator] " + set->file + ": state '" + name + "' is malformed: " + e.what());
            continue;
        }
        if (clip.frames.empty()) Log::Error("[Animator] " + set->file + ": state '" + name + "' has no frames");
        if (!(clip.fps > 0)) Log::Error("[Animator] " + set->file + ": state '" + name + "' has no positive \"fps\"; it holds its first frame");
        set->clips.push_back(std::move(clip));
    }
    // A separate pass, because a state may go on to one that stands later in the file.
    for (auto& clip : set->clips)
        if (!clip.next.empty() && !set->Find(clip.next))
            Log::Error("[Animator] " + set->file + ": state '" + clip.name + "' goes on to the unknown state '" + clip.next + "'");
    set->ok = true;
    return set;
}
}  // namespace

const AnimationClip* AnimationSet::Find(std::string_view state) const {
    for (auto& c : clips)
        if (c.name == state) return &c;
    return nullptr;
}

namespace AnimationSets {
const AnimationSet* Find(const std::string& controller) {
    auto& sets = Sets();
    auto it = sets.find(controller);
    // A failed load is stored too, so a missing file is read and reported once, not on every
    // lookup.
    if (it == sets.end()) it = sets.emplace(controller, LoadSet(controller)).first;
    return it->second.get();
}
// Frees every set, so pointers to sets and clips obtained earlier must not be used afterwards.
// Animators fetch theirs again through Set.
void Clear() {
    Sets().clear();
    ++generation;
}
}  // namespace AnimationSets

const AnimationSet* Animator::Set() const {
    // Comparing the controller name as well lets code simply assign a new controller; the next
    // lookup picks it up.
    if (!set_ || setFor_ != controller || setGeneration_ != generation) {
        set_ = AnimationSets::Find(controller);
        setFor_ = controller;
        setGeneration_ = generation;
    }
    return set_;
}

// Looked up by name on each call, so no clip pointer outlives a Clear.
const AnimationClip* Animator::Clip() const { return state_.empty() ? nullptr : Set()->Find(state_); }

void Animator::LogOnce(const std::string& key, const std::string& text) const {
    // Shared by all Animators: many objects with the same fault give one message, which names the
    // first of them.
    static std::set<std::string> seen;
    if (seen.insert(key).second) Log::Error(text);
}

bool Animator::HasState(const std::string& state) const { return Set()->Find(state) != nullptr; }

void Animator::Enter(const AnimationClip* clip, float time) {
    state_ = clip->name;
    time_ = std::max(0.0f, time);
    finished_ = false;
    // No frame has this index, so Advance shows the new state's frame at once, even when its
    // number equals the old one.
    frame_ = -1;
    Advance(0);
}

void Animator::Play(const std::string& state) {
    // Asking for the current state on every frame does not restart it, even when it has finished.
    // The overload with a time does restart it.
    if (state == state_ && Clip()) return;
    Play(state, 0);
}

void Animator::Play(const std::string& state, float normalizedTime) {
    const AnimationSet* set = Set();
    const AnimationClip* clip = set->Find(state);
    if (!clip) {
        std::string where = gameObject() ? " (object '" + gameObject()->Path() + "')" : std::string();
        if (!set->ok) LogOnce(set->file, "[Animator] cannot play '" + state + "': " + set->file + " is missing or broken" + where);
        else LogOnce(set->file + "#" + state, "[Animator] " + set->file + " has no state '" + state + "'" + where);
        // An unknown state leaves the current one playing; the placeholder appears only when there
        // is none.
        if (auto* sr = GetComponent<SpriteRenderer>(); sr && !Clip()) sr->ShowPlaceholder();
        return;
    }
    Enter(clip, normalizedTime * clip->length());
}

// The time is not wrapped, so a looping state goes past 1: 2.5 is halfway through its third round.
float Animator::normalizedTime() const {
    const AnimationClip* clip = Clip();
    float len = clip ? clip->length() : 0;
    return len > 0 ? time_ / len : 0.0f;
}

void Animator::Advance(float dt) {
    time_ += dt * speed;
    // A negative speed plays backwards and stops at the start.
    if (time_ < 0) time_ = 0;
    int frame = -1;
    // A chain of short states may pass several in one step; the guard stops a cycle of empty ones.
    for (int guard = 0; guard < 64; ++guard) {
        const AnimationClip* clip = Clip();
        if (!clip) return;
        const int n = static_cast<int>(clip->frames.size());
        if (n == 0) return;
        if (!(clip->fps > 0)) {
            frame = 0;
            break;
        }
        float len = clip->length();
        if (!clip->loop && time_ >= len) {
            const AnimationClip* next = clip->next.empty() ? nullptr : Set()->Find(clip->next);
            if (next && next != clip) {
                // The time past the end belongs to the next state, so chains keep their rhythm.
                state_ = next->name;
                // If a state of 0.5 s is left at 0.6 s, the next one begins at 0.1 s.
                time_ -= len;
                frame_ = -1;
                continue;
            }
            // Reached without a usable next state, or with one that names itself; the last frame
            // is held.
            finished_ = true;
            frame = n - 1;
            break;
        }
        finished_ = false;
        // At 10 fps with 4 frames, 1.25 s gives 12, and 12 % 4 is frame 0. The small addition
        // keeps a product that rounds to just under a whole number from showing the previous frame
        // again.
        frame = static_cast<int>(std::floor(time_ * clip->fps + 1e-4f)) % n;
        break;
    }
    if (frame >= 0 && frame != frame_) {
        frame_ = frame;
        Show();
    }
}

void Animator::Show() {
    const AnimationClip* clip = Clip();
    if (!clip || frame_ < 0 || frame_ >= static_cast<int>(clip->frames.size())) return;
    if (auto* sr = GetComponent<SpriteRenderer>()) sr->SetSprite(clip->frames[frame_]);
}

void Animator::OnEnable() {
    // Added by code, the component is enabled before its controller is set.
    if (controller.empty() || Clip()) return;
    const AnimationSet* set = Set();
    // Without a default, the first state in the file is used, which works because ordered_json
    // keeps the file's order. Enabling again with a valid state does not get here and carries on
    // where it was.
    if (!defaultState.empty()) Play(defaultState, 0);
    else if (!set->clips.empty()) Enter(&set->clips.front(), 0);
    else if (auto* sr = GetComponent<SpriteRenderer>()) {
        LogOnce(set->file + "#", "[Animator] " + set->file + " gives '" + gameObject()->Path() + "' no state to show");
        sr->ShowPlaceholder();
    }
}

void Animator::Update() { Advance(unscaledTime ? Time::unscaledDeltaTime : Time::deltaTime); }

void Animator::Describe(Describer& d) {
    d.Field("controller", controller);
    d.Field("defaultState", defaultState);
    d.Field("speed", speed);
    d.Field("unscaledTime", unscaledTime);
    // The template arguments select the Play that takes only a name.
    d.Op<Animator, const std::string&>("Play", &Animator::Play);
}

}  // namespace engine
