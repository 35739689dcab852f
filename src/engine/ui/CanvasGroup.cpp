/*
 * Registers the group's fields and properties by name, and answers whether an object's controls
 * may act by walking up its parents.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/TypeBuilder.h"
#include "engine/scene/Entity.h"

namespace engine {

TILVARO_DEFINE_TYPE(CanvasGroup)
void CanvasGroup::Describe(TypeBuilder<CanvasGroup>& t) {
    t.Field("alpha", &CanvasGroup::alpha)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .Property("alpha", &CanvasGroup::Alpha, &CanvasGroup::SetAlpha)
        .Property("blocksRaycasts", &CanvasGroup::BlocksRaycasts, &CanvasGroup::SetBlocksRaycasts);
}

bool CanvasGroup::AllowsInteraction(const Entity& entity) {
    for (const Entity* e = &entity; e; e = e->Parent()) {
        // A disabled group is passed over, and one enabled, locked group anywhere above is enough
        // to refuse.
        if (auto* group = e->GetComponent<CanvasGroup>(); group && group->Enabled() && !group->interactable) {
            return false;
        }
    }
    return true;
}

}  // namespace engine
