// The animation state machine, addressed by state name. Clips come from assets/anim/<controller>.json:
//   {"atlas": "knight", "clips": {"Attack": {"frames": ["attack_0", ...], "fps": 18, "loop": false,
//                                            "next": "Idle"}}}
// A frame names a frame of the atlas ("attack_0") or any sprite ("fx/dust_0"). A clip that does not loop
// goes on to `next` when it ends (the time left over carries into it), or holds its last frame.
// The animator shows its frames on the SpriteRenderer of its object.
#pragma once

#include <string>
#include <vector>

#include "engine/Describe.h"

namespace engine {

class SpriteRenderer;

struct AnimationClip {
    std::string name;
    std::vector<std::string> frames;  // sprite names
    float fps = 10;
    bool loop = true;
    std::string next;
    float length() const { return fps > 0 ? static_cast<float>(frames.size()) / fps : 0.0f; }
};

struct AnimationSet {
    std::string file;  // "anim/knight.json"
    bool ok = false;
    std::vector<AnimationClip> clips;  // in file order
    const AnimationClip* Find(std::string_view state) const;
};

namespace AnimationSets {
// Loaded once per controller name; never null (ok is false when the file is missing or malformed).
const AnimationSet* Find(const std::string& controller);
void Clear();
}  // namespace AnimationSets

class Animator : public Component {
    BRAZIER_COMPONENT(Animator)
public:
    std::string controller;    // assets/anim/<controller>.json
    std::string defaultState;  // empty: the file's first clip
    float speed = 1;
    bool unscaledTime = false;

    bool HasState(const std::string& state) const;
    // Switches to a state; playing the current state again goes on where it is.
    void Play(const std::string& state);
    // Switches to a state at a point of it (0: its start), restarting it if it is the current one.
    void Play(const std::string& state, float normalizedTime);
    const std::string& currentState() const { return state_; }
    bool IsInState(const std::string& state) const { return state_ == state; }
    // Time through the current clip in clip lengths (counts up past 1 while a clip loops).
    float normalizedTime() const;
    int currentFrame() const { return frame_; }
    // A clip that does not loop and has no next state has shown its last frame to the end.
    bool finished() const { return finished_; }

    void OnEnable() override;
    void Update() override;
    void Describe(Describer& d) override;

    // Advances by `dt` seconds of animation time (before `speed`); Update calls it with the frame time.
    void Advance(float dt);

private:
    const AnimationSet* Set() const;
    const AnimationClip* Clip() const;
    void Show();
    void Enter(const AnimationClip* clip, float time);
    void LogOnce(const std::string& key, const std::string& text) const;

    std::string state_;
    float time_ = 0;
    int frame_ = -1;
    bool finished_ = false;
    mutable const AnimationSet* set_ = nullptr;
    mutable std::string setFor_;
    mutable uint32_t setGeneration_ = 0;
};

}  // namespace engine
