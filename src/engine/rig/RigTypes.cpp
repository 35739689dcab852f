/*
 * Hooks the rig into the engine: an installer adds the per-frame systems to a runtime, and the
 * type registry receives the rig's types and enum names. The work in the camera brain phase is a
 * single system, so the order of its calls is fixed here.
 */
#include "engine/rig/RigTypes.h"

#include "engine/core/TypeBuilder.h"
#include "engine/rig/CameraAxis.h"
#include "engine/rig/CameraBrain.h"
#include "engine/rig/DollyCart.h"
#include "engine/rig/FreeLookCamera.h"
#include "engine/rig/InputAxes.h"
#include "engine/rig/OrbitCamera.h"
#include "engine/rig/SmoothPath.h"
#include "engine/rig/TrackedDolly.h"
#include "engine/rig/VirtualCamera.h"
#include "engine/scene/Runtime.h"

namespace engine {

// Each enum's names live beside its reader.
void RegisterPathEnums();
// Declared here rather than in a header; the definitions have to stay in namespace engine with the
// same signature to link.
void RegisterVirtualCameraEnums();
void RegisterBlendEnums();

void RegisterRigTypes() {
    Runtime::AddInstaller("rig", [](Runtime& runtime) {
        runtime.AddSystem(Phase::Input, &InputAxes::Update);
        // Carts and orbits first, so that the cameras riding or following them see where they are this frame.
        runtime.AddSystem(Phase::CameraBrain, [] {
            DollyCart::StepAll();
            OrbitCamera::StepAll();
            VirtualCamera::StepAll();
            // Brains come last, so they choose and blend between poses the virtual cameras have
            // already updated this frame.
            CameraBrain::StepAll();
        });
    });
    for (const TypeInfo* type :
         {&CameraLens::StaticType(), &VirtualCamera::StaticType(), &CameraBlend::StaticType(),
          &BlendOverride::StaticType(), &CameraBrain::StaticType(), &SmoothPath::StaticType(), &DollyCart::StaticType(),
          &TrackedDolly::StaticType(), &AxisRecentering::StaticType(), &CameraAxis::StaticType(),
          &OrbitRig::StaticType(), &FreeLookCamera::StaticType(), &OrbitCamera::StaticType()}) {
        TypeRegistry::Add(*type);
    }
    RegisterPathEnums();
    RegisterVirtualCameraEnums();
    RegisterBlendEnums();
}

}  // namespace engine
