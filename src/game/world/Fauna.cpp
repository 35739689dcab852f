/*
 * Keeps the class-wide Instance on the component that woke last.
 */
#include "game/world/Fauna.h"

#include "engine/core/TypeBuilder.h"
#include "engine/scene/SceneCodecs.h"
#include "engine/ui/Button.h"

TILVARO_DEFINE_TYPE(Fauna)
void Fauna::Describe(engine::TypeBuilder<Fauna>& t) {
    t.Field("DeliveryCratePositions", &Fauna::DeliveryCratePositions)
        .Field("DeliveryCrateExitButton", &Fauna::DeliveryCrateExitButton);
}

void Fauna::Awake() { Instance = this; }

void Fauna::OnDestroy() {
    // When a newer one has already woken, ending the older must leave its entry alone.
    if (Instance.Get() == this) Instance = nullptr;
}
