#pragma once
// The coin, crystal and lives counters that the lobby, the shop and several popups carry, and the count of a reward
// row. A counter marked `m_shouldStatic` registers itself as its class's Instance (the last one wins), so that
// rewards can fly to the counter on screen.
#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <string>

class CoinsContainerView : public engine::Component {
    TILVARO_TYPE(CoinsContainerView, engine::Component)

public:
    static inline engine::Static<CoinsContainerView*> Instance;
    engine::Event<> Click;

    void SetCoinData(int coins);
    virtual void OnClick() { Click.Raise(); }
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Ref<engine::Text> coinText;
    engine::Ref<engine::Button> button;
    bool m_shouldStatic = false;
};

class CrystalsContainerView : public engine::Component {
    TILVARO_TYPE(CrystalsContainerView, engine::Component)

public:
    static inline engine::Static<CrystalsContainerView*> Instance;
    engine::Event<> Click;

    void SetCrystalsData(int crystals);
    void OnClick() { Click.Raise(); }
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Ref<engine::Text> crystalText;
    engine::Ref<engine::Button> button;
    bool m_shouldStatic = false;
};

// The lives counter: the count or the infinity mark, the plus while lives can be added, and the refill time or
// "Full". Its owners call SetHeartSettings every frame unless lives are infinite.
class HeartContainerView : public engine::Component {
    TILVARO_TYPE(HeartContainerView, engine::Component)

public:
    static inline engine::Static<HeartContainerView*> Instance;

    // The life cap: the game settings' cap of life, as the game manager holds them (the season pass changes it).
    static int MaxHealthCount();
    void SetHeartSettings(int heartCount, const std::string& time, bool isLivesInfinity);
    void Start() override;
    void OnDestroy() override;

private:
    engine::Ref<engine::Text> heartCount;
    engine::Ref<engine::Text> heartTimeText;
    engine::Ref<engine::Image> infinityLivesImage;
    engine::Ref<engine::Image> plusImage;
    bool m_shouldStatic = false;
};

// One reward of the level-complete and design-complete popups' reward rows: its count.
class LevelRewardItem : public engine::Component {
    TILVARO_TYPE(LevelRewardItem, engine::Component)

public:
    void SetCount(int value);

private:
    engine::Ref<engine::Text> countText;
};
