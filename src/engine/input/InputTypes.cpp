/*
 * Installs input into a runtime; the state is shared process-wide, so Reset also discards events
 * queued before the install.
 */
#include "engine/input/InputTypes.h"

#include "engine/input/Input.h"
#include "engine/scene/Runtime.h"

namespace engine {

void RegisterInputTypes() {
    Runtime::AddInstaller("input", [](Runtime& runtime) {
        Input::Reset();
        runtime.AddSystemFirst(Phase::Input, &Input::BeginFrame);
    });
}

}  // namespace engine
