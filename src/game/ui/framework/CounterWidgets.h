#pragma once
// The coin and crystal counters that the lobby, the shop and several popups carry. A counter marked
// `m_shouldStatic` registers itself as its class's Instance (the last one wins, and it is never cleared), so that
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
