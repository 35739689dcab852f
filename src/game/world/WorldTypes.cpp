/*
 * Adds the camera view enumeration and then a fixed list of types to the engine's type registry.
 * The list also holds the task icon, present and van button types that come in through the task
 * icons header.
 */
#include "game/world/WorldTypes.h"

#include "game/ui/screens/TaskIcons.h"
#include "game/world/CameraFocus.h"
#include "game/world/WorldControls.h"
#include "game/world/WorldEnums.h"

void RegisterWorldTypes() {
    using engine::TypeRegistry;
    TypeRegistry::AddEnum(engine::EnumTraits<CameraViewState::State>::Info());
    for (const engine::TypeInfo* type :
         {&CameraViewState::StaticType(), &CameraViewStates::StaticType(), &CameraFocus::StaticType(),
          &FreeLookInput::StaticType(), &CameraRotateAround::StaticType(), &LookTargetController::StaticType(),
          &DescriptionContainer::StaticType(), &TaskIconButton::StaticType(), &TaskIconCompleteButton::StaticType(),
          &PresentController::StaticType(), &VanUIButtonsController::StaticType()}) {
        // The registry receives the address of each StaticType's own object, not a temporary.
        TypeRegistry::Add(*type);
    }
}
