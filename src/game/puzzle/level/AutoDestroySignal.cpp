/*
 * Exposes Destroy as a named operation, which hands the component's own entity to the current
 * runtime to be destroyed.
 */
#include "game/puzzle/level/AutoDestroySignal.h"

#include "engine/core/TypeBuilder.h"
#include "engine/scene/Runtime.h"

TILVARO_DEFINE_TYPE(AutoDestroySignal)
void AutoDestroySignal::Describe(engine::TypeBuilder<AutoDestroySignal>& t) {
    t.Operation("Destroy", &AutoDestroySignal::Destroy);
}

void AutoDestroySignal::Destroy() { engine::Runtime::Current().Destroy(&GetEntity()); }
