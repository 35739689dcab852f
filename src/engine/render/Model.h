#pragma once
// A 3D model as data: a list of primitives (bevelled boxes, cylinders, spheres, capsules, tori, lathes, extruded
// outlines, planes) and of other models placed inside it (a shared furniture kit), each with its own pose and
// colour. At load the whole tree is merged into one mesh, built once per model for the run.
#include "engine/assets/Asset.h"
#include "engine/core/Color.h"
#include "engine/render/MeshRenderer.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <memory>
#include <vector>

namespace engine {

class Mesh;
class MeshBuilder;
class Model;

enum class ModelShape { Box, Cylinder, Sphere, Capsule, Torus, Lathe, Extrude, Plane, Model };

struct ModelPart {
    TILVARO_RECORD(ModelPart)
public:
    ModelShape shape = ModelShape::Box;
    glm::vec3 size{1, 1, 1};         // box; plane uses x and z
    float radius = 0.5f;             // cylinder, sphere, capsule, torus
    float height = 1;                // cylinder, capsule
    float tube = 0.1f;               // torus
    float bevel = 0;                 // box, cylinder, extrude
    float depth = 0.1f;              // extrude
    int segments = 0;                // 0: the primitive's own default
    std::vector<glm::vec2> profile;  // lathe: (radius, height) bottom to top
    std::vector<glm::vec2> outline;  // extrude: counter-clockwise in XY
    Model* model = nullptr;          // shape Model: another model placed here
    glm::vec3 position{0};
    glm::vec3 rotation{0};  // degrees, applied Z, then X, then Y
    glm::vec3 scale{1, 1, 1};
    Color color = Color::White();  // multiplies a placed model's colours
};

class Model : public Asset {
    TILVARO_TYPE(Model, Asset)

public:
    std::vector<ModelPart> parts;
    // The merged mesh, built on first use.
    const std::shared_ptr<Mesh>& GetMesh();
    // Adds this model's parts to a builder under its current transform and colour.
    void AppendTo(MeshBuilder& builder, int depth = 0) const;

private:
    std::shared_ptr<Mesh> mesh_;
};

// Draws a model: a mesh renderer whose mesh comes from a Model record.
class ModelRenderer : public MeshRenderer {
    TILVARO_TYPE(ModelRenderer, MeshRenderer)

public:
    Model* Source() const { return model_; }
    void SetModel(Model* model);
    void Awake() override;

private:
    Model* model_ = nullptr;
};

}  // namespace engine
