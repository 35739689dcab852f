// The board's sweep for each pair of bonus kinds, and the test the sweeps share for spent obstacles.
#include "engine/core/Type.h"
#include "game/puzzle/board/Field.h"
#include "game/puzzle/pieces/BonusItem.h"

#include <array>

void BonusItem::ActivateDoubleBonus(Item* secondBonus, std::function<void()> callback) {
    Field* field = Field::Instance;
    BonusItem* second = secondBonus ? secondBonus->bonus.Get() : nullptr;
    if (field && second) {
        BonusItemTypes a = type, b = second->type;
        if (a == BonusItemTypes::ColorBomb)
            field->DestroyPinWheel(this, second, std::move(callback));
        else if (b == BonusItemTypes::ColorBomb)
            field->DestroyPinWheel(second, this, std::move(callback));
        else if (a == BonusItemTypes::Dynamite && b == BonusItemTypes::Dynamite)
            field->DestroyBombBomb(pos, this, secondBonus, std::move(callback), 4);
        else if (a == BonusItemTypes::Rocket && b == BonusItemTypes::Rocket)
            field->DestroyRocketRocket(this, secondBonus, std::move(callback));
        else
            field->DestroyBombRocket(this, secondBonus, std::move(callback));
    }
    doubleBonusAnimating = false;
}

bool BonusItem::IsSpent(const Item* item) {
    // By registered name: these kinds live with the obstacles, and a sweep only needs to know that they are spent.
    static const std::array<const char*, 3> kinds = {"Snail", "MultiHitTile", "MultiHitCooler"};
    if (!item || item->Hp() >= 1) return false;
    for (const char* kind : kinds) {
        const engine::TypeInfo* type = engine::TypeRegistry::Find(kind);
        if (type && item->Type().IsA(*type)) return true;
    }
    return false;
}
