// Gives a button its click sound: the singleton named after soundType ("Button").
#pragma once

#include "engine/Describe.h"

namespace game {

enum class UIType { Button = 0 };

}  // namespace game

template <>
struct engine::EnumTraits<game::UIType> {
    static constexpr EnumEntry<game::UIType> entries[] = {{game::UIType::Button, "Button"}};
};

namespace game {

class UISounds : public engine::Component {
    BRAZIER_COMPONENT(UISounds)
public:
    UIType soundType = UIType::Button;

    void Describe(engine::Describer& d) override;
    void Awake() override;
    // What a click does.
    void OnClick();
};

}  // namespace game
