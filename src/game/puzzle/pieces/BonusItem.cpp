/*
 * Holds what the bonus pieces share: firing once, counting a touch as a move, and pairing with a
 * neighbouring bonus. A touch or a destruction leads to ActivateBonus, which marks the piece as
 * activated and, for a touch with unfired bonus neighbours, picks the strongest as partner and
 * starts the combination. The activated flag ties these paths together, stopping a second firing
 * until OnEnable clears it.
 */
#include "game/puzzle/pieces/BonusItem.h"

#include "engine/assets/AssetCodecs.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/scene/Entity.h"
#include "engine/scene/SceneCodecs.h"
#include "game/puzzle/board/Field.h"
#include "game/puzzle/level/GUICounter.h"
#include "game/puzzle/level/LevelEnums.h"
#include "game/puzzle/level/LevelManager.h"
#include "game/puzzle/level/SoundBase.h"
#include "game/puzzle/pieces/OverlapItem.h"

#include <memory>

TILVARO_DEFINE_TYPE(BonusItem)
void BonusItem::Describe(engine::TypeBuilder<BonusItem>& t) { t.Field("type", &BonusItem::type); }

// Records the children's template positions and scales, in child order, for OnEnable to restore.
void BonusItem::Awake() {
    childTransformsPositions.clear();
    childTransformsScale.clear();
    for (engine::Entity* child : GetEntity().Children()) {
        childTransformsPositions.push_back(child->LocalPosition());
        childTransformsScale.push_back(child->LocalScale());
    }
    Item::Awake();
}

void BonusItem::OnEnable() {
    doubleBonus = false;
    activated = false;
    // Combination animations move and scale the parts; a reused piece starts as the template made it.
    const auto& children = GetEntity().Children();
    // Bounded by both lists, so children added since Awake are left alone.
    for (size_t i = 0; i < children.size() && i < childTransformsPositions.size(); ++i) {
        children[i]->SetLocalPosition(childTransformsPositions[i]);
        children[i]->SetLocalScale(childTransformsScale[i]);
    }
    Item::OnEnable();
}

void BonusItem::DestroyItemStart(bool, float, bool, const std::string&, bool) {
    if (activated) return;
    if (type == BonusItemTypes::Rocket) {
        ActivateBonus(false, {});  // a rocket finishes itself
        return;
    }
    // The finish acts once, and not at all when another path has finished the piece meanwhile.
    auto once = std::make_shared<bool>(false);
    // The callback may run after the piece has gone, so it holds a reference it can check instead
    // of a bare this.
    PieceRef self(this);
    ActivateBonus(false, [once, self] {
        if (*once) return;
        *once = true;
        Item* piece = self.Get();
        if (!piece) return;
        // The cells are cleared only if the board still has this piece there; otherwise another
        // piece's place would be emptied.
        if (Field* field = Field::Instance.Get(); field && field->GetItem(piece->pos) == piece)
            field->FillItemsArray(nullptr, piece->pos.x, piece->pos.y, piece->size, true);
        // The cells are cleared (which takes the piece off the board); what remains is its effect and score.
        piece->DestroyItemFinish(0, false, "", false);
    });
}

void BonusItem::ActivateBonus(bool byTouch, std::function<void()> callback) {
    if (activated) return;
    // Set before anything else, so a chain of effects that comes back to this piece stops at the
    // check above.
    activated = true;
    LevelManager* lm = LevelManager::Instance.Get();
    // Only a touch costs a move; a bonus set off by destruction is free.
    if (byTouch && lm) {
        ++lm->moveCounter;
        if (lm->moves) lm->moves->DecrementValue(1);
    }
    std::vector<BonusItem*> neighbours;
    if (Field* field = Field::Instance.Get())
        for (Item* next : field->GetItemsCross(this))
            // A fired neighbour is no partner.
            if (next && next->bonus && next->bonus.Get() != this && !next->bonus->activated)
                neighbours.push_back(next->bonus.Get());
    if (byTouch && !neighbours.empty()) {
        BonusItem* partner = PickPartner(neighbours);
        touchable = false;
        partner->touchable = false;
        CheckDoubleBonus(partner, callback);
        doubleBonus = true;
    } else if (!activateSoundName.empty()) {
        PlayActivationSound();
    }
    if (OverlapItem* over = overlapItem(); over && over != static_cast<Item*>(this)) over->DestroyItemStart();
}

// The colour bomb ranks over dynamite, and dynamite over the rest. With >= the later of two equals
// wins: of dynamite, rocket, dynamite the third is taken. The result is null only for an empty
// list, which the caller rules out.
BonusItem* BonusItem::PickPartner(const std::vector<BonusItem*>& neighbours) {
    auto rank = [](const BonusItem* b) {
        switch (b->type) {
            case BonusItemTypes::ColorBomb: return 3;
            case BonusItemTypes::Dynamite: return 2;
            default: return 1;
        }
    };
    BonusItem* partner = nullptr;
    for (BonusItem* b : neighbours)
        if (!partner || rank(b) >= rank(partner)) partner = b;
    return partner;
}

// The order of the cases matters: a colour bomb on this side leads the combination itself, even
// with another as partner. When only the partner is one, it is activated instead, and it cannot
// pick this piece back because this one is already marked activated.
void BonusItem::CheckDoubleBonus(BonusItem* secondBonus, std::function<void()> callback) {
    if (OverlapItem* over = secondBonus->overlapItem(); over && over != static_cast<Item*>(secondBonus))
        over->destroyWithItem = true;
    const BonusItemTypes a = type, b = secondBonus->type;
    if (a == BonusItemTypes::ColorBomb) {
        DoubleBonusStartAnimation(secondBonus, std::move(callback), 0.3f);
    } else if (b == BonusItemTypes::ColorBomb) {
        // The colour bomb is tapped in turn: a second move, and it picks its own partner.
        secondBonus->ActivateBonus(true, std::move(callback));
    } else if (a == BonusItemTypes::Dynamite && b == BonusItemTypes::Dynamite) {
        DoubleBonusStartAnimation(secondBonus, std::move(callback), 0.5f);
    } else {
        DoubleBonusStartAnimation(secondBonus, std::move(callback), 0.3f);
    }
}

// Records only that a combination is running and the game time it began; the arguments are not
// used here.
void BonusItem::DoubleBonusStartAnimation(BonusItem*, std::function<void()>, float) {
    doubleBonusAnimating = true;
    doubleBonusAnimateStartTime = engine::Time::Now();
}

void BonusItem::PlayActivationSound() {
    if (activateSoundName.empty()) return;
    if (SoundBase* sound = SoundBase::Instance.Get()) sound->PlayOneShot(activateSoundName);
}

// Builds a filter that accepts explodable pieces except the two given, compared by identity. Other
// bonus pieces pass if they are explodable, and null is refused.
std::function<bool(Item*)> BonusItem::NotAnyIsBonus(Item* firstBonus, Item* secondBonus) {
    return [firstBonus, secondBonus](Item* piece) {
        return piece && piece->explodable && piece != firstBonus && piece != secondBonus;
    };
}
