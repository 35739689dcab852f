/*
 * Adds the scene component types to the registry and installs two systems in every new runtime:
 * pointer dispatch in the input phase and the physics step in the fixed-step phase.
 */
#include "engine/scene/SceneTypes.h"

#include "engine/input/Input.h"
#include "engine/scene/Physics2D.h"
#include "engine/scene/Runtime.h"

namespace engine {

void RegisterSceneTypes() {
    for (const TypeInfo* type : {&Component::StaticType(), &Collider2D::StaticType(), &BoxCollider2D::StaticType(),
                                 &CircleCollider2D::StaticType()}) {
        TypeRegistry::Add(*type);
    }
    Runtime::AddInstaller("physics", [](Runtime& runtime) {
        // Added with AddSystem, so it runs after any AddSystemFirst work that prepares the frame's
        // input.
        runtime.AddSystem(Phase::Input, [] { Physics2D::DispatchPointer(Input::PointerEvents()); });
        runtime.AddSystem(Phase::FixedStep, &Physics2D::Step);
    });
}

}  // namespace engine
