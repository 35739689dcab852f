#pragma once
// Shows a mesh at its object's transform in the 3D pass, tinted, casting and receiving the sun's shadow.
#include "engine/core/Color.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"

#include <memory>

namespace engine {

class MeshRenderer : public Component {
    TILVARO_TYPE(MeshRenderer, Component)

public:
    std::shared_ptr<Mesh> mesh;
    Color color = Color::White();  // multiplies the vertex colours
    bool castShadows = true;
    bool receiveShadows = true;
};

}  // namespace engine
