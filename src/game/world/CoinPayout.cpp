/*
 * Breaks a sum of gold into coin values and spawns one coin object per value, scattered sideways
 * around a point.
 */
#include "game/world/CoinPayout.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "game/character/Item.h"

namespace game {

std::vector<int> SplitCoins(int amount) {
    std::vector<int> coins;
    if (amount <= 0) return coins;
    // Integer division gives the full coins and the remainder the last one: 120 becomes 50, 50,
    // 20, and 100 becomes 50, 50.
    coins.assign(static_cast<std::size_t>(amount / 50), 50);
    if (amount % 50) coins.push_back(amount % 50);
    return coins;
}

void PayOutCoins(const engine::TemplateRef& coin, int amount, engine::Vector3 at, const engine::TemplateRef& debris,
                 engine::Transform* parent) {
    const std::vector<int> coins = SplitCoins(amount);
    // Checked after the split, so a payment of zero or less needs no template and logs nothing.
    if (!coins.empty() && coin.empty()) {
        engine::Log::Error("[World] No coin template to pay " + std::to_string(amount) + " gold");
        return;
    }
    for (int value : coins) {
        engine::Vector3 p = at + engine::Vector3(engine::Random::Range(-0.3f, 0.3f), 0, 0);
        engine::GameObject* copy = engine::Spawn(coin, p, 0, parent);
        if (!copy) continue;
        if (auto* c = copy->GetComponent<Coin>()) c->count = value;
        if (!debris.empty()) engine::Spawn(debris, copy->transform()->position(), 0, copy->transform());
    }
}

}  // namespace game
