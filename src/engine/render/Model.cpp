/*
 * Describes models to the type system and turns their part lists into meshes. GetMesh runs
 * AppendTo on a fresh builder once and keeps the result, and a part that places another model
 * copies that model's finished mesh. ModelRenderer reads a model pointer from data, then takes the
 * shared mesh in Awake or whenever SetModel is called.
 */
#include "engine/render/Model.h"

#include "engine/assets/AssetCodecs.h"
#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"
#include "engine/render/MeshBuilder.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

TILVARO_ENUM(engine::ModelShape, "ModelShape", {"Box", 0}, {"Cylinder", 1}, {"Sphere", 2}, {"Capsule", 3}, {"Torus", 4},
             {"Lathe", 5}, {"Extrude", 6}, {"Plane", 7}, {"Model", 8});

namespace engine {

void RegisterModelEnums() { TypeRegistry::AddEnum(EnumTraits<ModelShape>::Info()); }

TILVARO_DEFINE_RECORD(ModelPart)
void ModelPart::Describe(TypeBuilder<ModelPart>& t) {
    t.Field("shape", &ModelPart::shape)
        .Field("size", &ModelPart::size)
        .Field("radius", &ModelPart::radius)
        .Field("height", &ModelPart::height)
        .Field("tube", &ModelPart::tube)
        .Field("bevel", &ModelPart::bevel)
        .Field("depth", &ModelPart::depth)
        .Field("segments", &ModelPart::segments)
        .Field("profile", &ModelPart::profile)
        .Field("outline", &ModelPart::outline)
        .Field("model", &ModelPart::model)
        .Field("position", &ModelPart::position)
        .Field("rotation", &ModelPart::rotation)
        .Field("scale", &ModelPart::scale)
        .Field("color", &ModelPart::color);
}

TILVARO_DEFINE_TYPE(Model)
void Model::Describe(TypeBuilder<Model>& t) { t.Field("parts", &Model::parts); }

namespace {
constexpr int kMaxNesting = 8;

glm::mat4 PoseOf(const ModelPart& part) {
    glm::vec3 r = glm::radians(part.rotation);
    glm::quat q = glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
                  glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    // The rightmost factor acts first: a point is scaled, then rotated, then moved, so the scale
    // follows the part's own axes.
    return glm::scale(glm::translate(glm::mat4(1), part.position) * glm::mat4_cast(q), part.scale);
}
}  // namespace

void Model::AppendTo(MeshBuilder& builder, int depth) const {
    for (const ModelPart& part : parts) {
        // Paired with the PopTransform at the end of the loop, so that one part's pose does not
        // reach the next. The breaks inside the switch leave only the switch, and the pop still
        // runs.
        builder.PushTransform(PoseOf(part));
        builder.SetColor(part.color);
        int segments = part.segments;
        switch (part.shape) {
            case ModelShape::Box: builder.Box(part.size, part.bevel, segments > 0 ? segments : 2); break;
            case ModelShape::Cylinder:
                builder.Cylinder(part.radius, part.height, segments > 0 ? segments : 24, part.bevel);
                break;
            case ModelShape::Sphere:
                // Rings grow with the segments: 20 segments give 12 rings, the same as the
                // defaults.
                builder.Sphere(part.radius, segments > 0 ? segments : 20, segments > 0 ? segments / 2 + 2 : 12);
                break;
            case ModelShape::Capsule: builder.Capsule(part.radius, part.height, segments > 0 ? segments : 16); break;
            case ModelShape::Torus: builder.Torus(part.radius, part.tube, segments > 0 ? segments : 24); break;
            case ModelShape::Lathe: builder.Lathe(part.profile, segments > 0 ? segments : 24); break;
            case ModelShape::Extrude: builder.Extrude(part.outline, part.depth, part.bevel); break;
            case ModelShape::Plane:
                builder.Plane(glm::vec2(part.size.x, part.size.z), segments > 0 ? segments : 1);
                break;
            case ModelShape::Model:
                if (!part.model) break;
                if (depth >= kMaxNesting) {
                    Log::Error("Model {}: models nest more than {} deep", Path(), kMaxNesting);
                    break;
                }
                // A placed model's colours are multiplied by the part's colour.
                builder.Append(*part.model->GetMesh());
                break;
        }
        builder.PopTransform();
    }
}

// Only the first call builds. Later edits to `parts` do not show, because the stored mesh is
// returned as it is.
const std::shared_ptr<Mesh>& Model::GetMesh() {
    if (!mesh_) {
        MeshBuilder builder;
        AppendTo(builder);
        mesh_ = builder.Build();
    }
    return mesh_;
}

TILVARO_DEFINE_TYPE(ModelRenderer)
void ModelRenderer::Describe(TypeBuilder<ModelRenderer>& t) {
    // Stores the pointer alone; the mesh is fetched later, in Awake.
    t.Custom("model", FieldKind::Asset, "Model", [](ModelRenderer& r, const Json& v, LoadContext& c) {
        Model* model = nullptr;
        FieldCodec<Model*>::Read(model, v, c);
        r.model_ = model;
    });
}

// Renderers of one model share its mesh instead of copying it. Null removes the mesh from this
// renderer.
void ModelRenderer::SetModel(Model* model) {
    model_ = model;
    mesh = model ? model->GetMesh() : nullptr;
}

void ModelRenderer::Awake() { SetModel(model_); }

}  // namespace engine
