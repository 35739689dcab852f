#pragma once
// One booster button: the pregame popup's choice of a pre-level booster (rocket, dynamite, colour bomb) or the
// level's arming of an in-level one (hammer, saw, paint roller, fan). It keeps a copy of the player's count, the
// lock below the kind's unlock level, the one free use of an infinite booster and the selection, and raises the
// template's events as these change. The in-level effects themselves are in BoosterEffects.cpp: one table of the
// seven kinds and one function that applies them. Owned by its object (in the level's booster bar, or a popup).
#include "engine/assets/Binding.h"
#include "engine/core/Color.h"
#include "engine/core/Routine.h"
#include "engine/scene/Component.h"
#include "game/player/BoostType.h"
#include "game/puzzle/level/Popup.h"

#include <functional>
#include <vector>

namespace engine {
class Button;
class Image;
class Text;
struct Sprite;
}  // namespace engine

class Item;
struct BoostParameters;
class BoostButton;

// A request to buy boosters: which kind, its picture and the button that asked.
class BoosterParameter {
public:
    BoosterParameter(const BoostParameters* parameters, const engine::Sprite* icon, BoostButton* boostButton)
        : parameters(parameters), icon(icon), boostButton(boostButton) {}
    const BoostParameters* parameters = nullptr;
    const engine::Sprite* icon = nullptr;
    BoostButton* boostButton = nullptr;
};

class BoostButton : public engine::Component {
    TILVARO_TYPE(BoostButton, engine::Component)

public:
    engine::Color colorTint = engine::Color::Hex(0xFFE27A);
    engine::Ref<engine::Image> backgroundImage;
    const engine::Sprite* bgSprite = nullptr;
    const engine::Sprite* infinitySprite = nullptr;
    BoostType boostType = BoostType::None;
    engine::Ref<engine::Text> guiCounter;
    engine::Ref<engine::Text> infinityTimer;
    engine::Ref<engine::Image> countBackground;
    engine::Ref<engine::Text> freeLabel;
    int count = 0;
    // This kind's entry of "Settings/BoostSettings"; null for a kind the record leaves out.
    const BoostParameters* parameters = nullptr;
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Entity> lockObject;
    // Template-bound calls, each run only when bound.
    std::vector<engine::OperationCall> OnZeroCount, OnMoreThanZeroCount, OnSelected, OnUnSelected, OnShowBooster,
        OnBlockedBooster, OnUnblockedBooster;
    bool selected = false;
    bool infinity = false;
    // Cleared while a fan runs: applying this booster then does nothing.
    bool interactable = true;
    engine::Ref<engine::Button> button;
    bool defaultedToSelected = false;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;
    void Update() override;

    int Count() const { return count; }
    void SetCount(int value);
    void UpdateCount();
    void UpdateState();
    void Lock();
    void Unlock();
    bool IsLocked() const { return locked_; }
    void UpdateText();
    // The pre-level toggle.
    void SpendBoost();
    void ForceDeselect();
    // The in-level arm and disarm.
    void SpendBoostGame();
    void Unselect();

    // Applies the button's booster to the tapped piece (null for the fan).
    static void ProceedBoost(BoostButton* button, Item* item);
    // Waits `sec` of game time, then calls action; run on the level controller.
    static engine::Routine WaitFor(float sec, std::function<void()> action);
    // With None, one booster hit on the piece; any other kind does nothing.
    static void BoostAnimationFinished(BoostType boostType, Item* item);

private:
    void LoadParameters();
    void Raise(const std::vector<engine::OperationCall>& calls) const;
    void RequestPurchase();
    void SetBackground(const engine::Color& color);
    bool locked_ = false;
};

// A panel of booster buttons that locks the others while one is chosen.
class BoostPanel : public engine::Component {
    TILVARO_TYPE(BoostPanel, engine::Component)

public:
    std::vector<engine::Ref<BoostButton>> buttons;
    void Selected();
    void UnSelected();
};

// The template's booster shop: one kind's picture, price, description and title, bought for crystals.
class BoostShop : public Popup {
    TILVARO_TYPE(BoostShop, Popup)

public:
    engine::Ref<engine::Image> iconTransform;
    engine::Ref<engine::Text> cost;
    engine::Ref<engine::Text> boostDescription;
    engine::Ref<engine::Text> title;
    const BoostParameters* parameters = nullptr;

    void SetBoost(const BoosterParameter& boost);
    // False, and nothing bought, when the crystals are short.
    bool BuyBoost();

private:
    void BuyOperation() { BuyBoost(); }
};
