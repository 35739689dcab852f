#pragma once
// Marks the spot from which the world camera shows a van part: the customisation camera goes to its position and
// looks along its forward axis. Placed in a van model beside the part it shows.
#include "engine/scene/Component.h"

class CameraPoints : public engine::Component {
    TILVARO_TYPE(CameraPoints, engine::Component)
};
