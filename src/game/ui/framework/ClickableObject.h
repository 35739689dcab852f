#pragma once
// A click relay for an interface element, such as a view's dimmed close background: a click on it raises
// ClickAction. Owned by its object.
#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/ui/PointerHandlers.h"

class ClickableObject : public engine::Component, public engine::PointerClickHandler {
    TILVARO_TYPE(ClickableObject, engine::Component)

public:
    engine::Event<> ClickAction;
    void OnPointerClick(engine::PointerData& data) override { ClickAction.Raise(); }
    void OnClickAction() { ClickAction.Raise(); }
};
