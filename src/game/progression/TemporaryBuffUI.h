// The buff chooser at the start of a level: three different boons (at most one about hearts, at most one
// about shields), one of them taken for a rewarded video, or none. The game stands still while it offers;
// when it closes it runs the action the level generator left (the level's splash title).
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/Describe.h"
#include "engine/Sprite.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

enum class TemporaryBuffType { TwoHearts = 0, OneShield = 1, TwoShields = 2, OneHeart = 3, Money100 = 4, RandomSphere = 5 };

class TemporaryBuffs {
public:
    // Applies a boon to the knight; a value outside the table is logged and changes nothing.
    static void ApplyBuff(TemporaryBuffType type);
    // Boons last the whole run: nothing is undone when a level ends.
    static void LevelEnds() {}
};

struct TemporaryBuffData {
    std::string _lexiconKey;
    TemporaryBuffType _type = TemporaryBuffType::TwoHearts;
    engine::SpriteRef _icon;

    const std::string& Key() const { return _lexiconKey; }
    TemporaryBuffType Type() const { return _type; }
    const engine::SpriteRef& Icon() const { return _icon; }
    void Describe(engine::Describer& d);
};

class TemporaryBuffUI;

class TemporaryBuffElement : public engine::Component {
    BRAZIER_COMPONENT(TemporaryBuffElement)
public:
    engine::Ref<engine::Text> _name;
    engine::Ref<engine::Image> _icon;
    engine::Ref<TemporaryBuffUI> buffUI;
    TemporaryBuffType _type = TemporaryBuffType::TwoHearts;

    void UpdateView(const TemporaryBuffData& data);
    // The card's button: the video offer, and the boon once it is watched.
    void Click();
    void Describe(engine::Describer& d) override;
};

class TemporaryBuffUI : public engine::Component {
    BRAZIER_COMPONENT(TemporaryBuffUI)
public:
    // Run once the chooser is done; set by the level generator.
    static inline std::function<void()> IsClosed;
    static inline engine::Ref<TemporaryBuffUI> chooser;

    engine::Ref<engine::GameObject> Panel;
    std::vector<engine::Ref<TemporaryBuffElement>> Buffs;
    std::vector<TemporaryBuffData> BuffDatas;
    TemporaryBuffType _buffType = TemporaryBuffType::TwoHearts;

    // Whether the chooser offers now (the game is paused meanwhile).
    static bool isVisible();
    bool isOffering() const { return offering_; }

    void ChooseBuff(TemporaryBuffType type);
    // Closes the chooser (also without a choice) and lets the level begin.
    void UnblockGame();

    void Describe(engine::Describer& d) override;
    void Awake() override { chooser = this; }
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Offer();
    const TemporaryBuffData* DataOf(TemporaryBuffType type) const;
    bool offering_ = false;
};

}  // namespace game

template <>
struct engine::EnumTraits<game::TemporaryBuffType> {
    using T = game::TemporaryBuffType;
    static constexpr engine::EnumEntry<T> entries[] = {
        {T::TwoHearts, "TwoHearts"}, {T::OneShield, "OneShield"},   {T::TwoShields, "TwoShields"},
        {T::OneHeart, "OneHeart"},   {T::Money100, "Money100"},     {T::RandomSphere, "RandomSphere"},
    };
};
