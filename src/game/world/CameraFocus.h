#pragma once
// The world interaction gate: guarded lobby and world buttons test it, clear it and then act, so that one press
// cannot start two flights or open two screens. Closing a view, a completed close through the UI service, showing
// the lobby and the end of a camera flight set it again. False at start; it resets with the runtime.
#include "engine/scene/Runtime.h"

class CameraFocus {
public:
    static inline engine::Static<bool> CanInteract{false};
};
