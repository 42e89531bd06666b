// The row of carried treasures; holding one tells what it is.
#pragma once

#include <vector>

#include "engine/Describe.h"

namespace engine {
class Image;
}

namespace game {

class UIModalInfoHandler;

class UIItemsRow : public engine::Component {
    BRAZIER_COMPONENT(UIItemsRow)
public:
    struct ItemField {
        engine::Ref<engine::GameObject> itemGroup;
        engine::Ref<UIModalInfoHandler> helpBox;
        engine::Ref<engine::Image> itemIcon;
        void Describe(engine::Describer& d);
    };

    static inline engine::Ref<UIItemsRow> itemsRow;

    engine::Ref<engine::GameObject> itemsRowPanel;
    std::vector<ItemField> itemsList;

    // Fills the fields with the carried items in ItemID order; nothing without a row.
    static void Redraw();

    void Awake() override { itemsRow = this; }
    // The inventory of a continued run is read before the row first shows.
    void Start() override { Redraw(); }
    void Describe(engine::Describer& d) override;
};

}  // namespace game
