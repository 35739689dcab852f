/*
 * Registers the three status views and, when the lost-connection view starts, gives it a canvas on
 * the "Popups" layer with order 100 and a raycaster, unless it has them already.
 */
#include "game/ui/screens/StatusScreens.h"

#include "engine/core/TypeBuilder.h"
#include "engine/render/Renderable2D.h"
#include "engine/scene/Entity.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"

TILVARO_DEFINE_TYPE(CompanyScreenView)
void CompanyScreenView::Describe(engine::TypeBuilder<CompanyScreenView>&) {}

TILVARO_DEFINE_TYPE(WaitingScreenView)
void WaitingScreenView::Describe(engine::TypeBuilder<WaitingScreenView>&) {}

TILVARO_DEFINE_TYPE(LostConnectionView)
void LostConnectionView::Describe(engine::TypeBuilder<LostConnectionView>&) {}

void LostConnectionView::Start() {
    BaseView::Start();
    engine::Entity& self = GetEntity();
    // A canvas the view already has keeps its sorting.
    if (!self.GetComponent<engine::Canvas>()) {
        auto* canvas = self.AddComponent<engine::Canvas>();
        canvas->overrideSorting = true;
        canvas->SetSortingOrder(100);
        canvas->SetSortingLayer(engine::SortingLayers::IndexOf("Popups"));
    }
    // Checked apart from the canvas, so a view that brought its own canvas still gets a raycaster,
    // and one that has a raycaster gets no second.
    if (!self.GetComponent<engine::UiRaycaster>()) self.AddComponent<engine::UiRaycaster>();
}
