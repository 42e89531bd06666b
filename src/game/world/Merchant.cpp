/*
 * Trades one carried item for coins. OnCharacterUse receives the time stood so far and, once that
 * reaches kUseTime, picks an item, removes it, redraws the row and spawns the payout that PriceFor
 * computes.
 */
#include "game/world/Merchant.h"

#include <cmath>

#include "audio/SoundObject.h"
#include "fx/SmartAnimator.h"
#include "game/character/Character.h"
#include "game/character/InventoryManager.h"
#include "game/level/LevelGenerator.h"
#include "game/world/CoinPayout.h"
#include "ui/UIItemsRow.h"

namespace game {

BRAZIER_REGISTER_COMPONENT(Merchant)

void Merchant::Describe(engine::Describer& d) {
    Usable::Describe(d);
    d.Field("smartAnimator", smartAnimator);
    d.Field("sellingDebris", sellingDebris);
    d.Field("coinPreff", coinPreff);
}

int Merchant::PriceFor(int itemPrice, GeneratorDifficulty difficulty) {
    const float d = static_cast<float>(static_cast<int>(difficulty));
    // Each difficulty step adds half the base price. Under the default rounding mode halves go to
    // the even number: at difficulty value 1, a price of 5 gives 7.5 and pays 8, while 3 gives 4.5
    // and pays 4.
    return static_cast<int>(std::nearbyint((d * 0.5f + 1) * static_cast<float>(itemPrice)));
}

void Merchant::OnCharacterUse(float time) {
    if (time < kUseTime) return;
    Character* knight = Character::active.get();
    // Reset before the search, so a knight with nothing to sell also waits the full time again
    // before the next question.
    if (knight) knight->usableTime = 0;
    // The lowest-numbered kind carried goes first. A kind the scene does not list is never carried.
    ItemData* sold = nullptr;
    for (int id = 0; id <= static_cast<int>(ItemID::GoldenKey) && !sold; ++id)
        if (InventoryManager::IsItemEquiped(static_cast<ItemID>(id))) sold = InventoryManager::FindItem(static_cast<ItemID>(id));
    if (!sold) {
        if (knight) knight->SpawnQuestion();
        return;
    }
    // Read before the removal, so the payout does not depend on the item's data afterwards.
    const int price = sold->itemPrice;
    InventoryManager::RemoveItem(sold->itemID);
    UIItemsRow::Redraw();
    const engine::Vector3 at = transform()->position();
    PayOutCoins(coinPreff, PriceFor(price, LevelGenerator::difficulty), at + engine::Vector3(1, 1.5f, 0), sellingDebris,
                transform()->parent());
    SoundObject::SingletonPlay("CharacterSellItem", at);
    if (auto* a = smartAnimator.get()) a->SetAnimation(1);
}

}  // namespace game
