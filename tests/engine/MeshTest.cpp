// Mesh primitives are closed, face outwards and enclose the volume they should; the lit pass draws and keeps its
// shadow map while nothing moves.
#include "RenderFixture.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer3D.h"

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <functional>

using namespace engine;

namespace {
// Signed volume by the divergence theorem: positive only when every face winds outwards.
float Volume(const Mesh& mesh) {
    // Summed in double because many small terms of both signs are added up.
    double volume = 0;
    // The `i + 2` form stops before an incomplete last triangle and also copes with an empty list,
    // where subtracting from the unsigned size would wrap around.
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        glm::vec3 a = mesh.vertices[mesh.indices[i]].position, b = mesh.vertices[mesh.indices[i + 1]].position,
                  c = mesh.vertices[mesh.indices[i + 2]].position;
        // The signed volume of the tetrahedron between the triangle and the origin. On a closed
        // mesh the parts outside cancel out, so it does not matter where the origin lies.
        volume += glm::dot(a, glm::cross(b, c)) / 6.0;
    }
    return static_cast<float>(volume);
}

// Triangles whose winding disagrees with their vertices' normals.
int Disagreeing(const Mesh& mesh) {
    int bad = 0;
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const auto &a = mesh.vertices[mesh.indices[i]], &b = mesh.vertices[mesh.indices[i + 1]],
                   &c = mesh.vertices[mesh.indices[i + 2]];
        // Points to the side from which the corners run anticlockwise; its length is twice the
        // triangle's area.
        glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
        // A triangle shrunk to a line or a point has no direction to compare, so it is not counted
        // as wrong.
        if (glm::length(face) < 1e-9f) continue;
        // Uses the sum of the three normals, since on a smooth surface a single one may lean well
        // away from the flat face. A sum at right angles to the face counts as wrong too.
        if (glm::dot(face, a.normal + b.normal + c.normal) <= 0) ++bad;
    }
    return bad;
}
}  // namespace

TEST(MeshBuilderTest, PrimitivesAreClosedOutwardAndOfTheirVolume) {
    const float pi = glm::pi<float>();
    const std::vector<glm::vec2> star = [] {
        std::vector<glm::vec2> points;
        for (int i = 0; i < 10; ++i) {
            // The radius alternates between 1 and 0.5 every 36 degrees, which gives five points
            // with notches between them, an outline that is not convex.
            float a = glm::two_pi<float>() * i / 10, r = i % 2 ? 0.5f : 1.f;
            points.push_back({r * std::cos(a), r * std::sin(a)});
        }
        return points;
    }();
    // The profile begins and ends at x = 0, so the turned shape closes at both ends. It narrows in
    // the middle, so the normals tilt both ways.
    const std::vector<glm::vec2> vase = {{0, 0}, {0.5f, 0}, {0.7f, 0.5f}, {0.4f, 1.2f}, {0.5f, 1.5f}, {0, 1.5f}};
    struct Case {
        const char* name;
        std::function<void(MeshBuilder&)> build;
        // Zero means that no figure is expected: the loop then checks only that the volume is
        // positive and the normals agree.
        float volume;
        // Flat facets do not quite fill a round shape. A regular polygon of 64 sides in a unit
        // circle has an area of about 3.1365 instead of 3.1416, 0.16 percent less.
        float tolerance;  // relative
    };
    const Case cases[] = {
        {"box",
         [](MeshBuilder& b) {
             b.Box({1, 2, 3});
         },
         6, 1e-4f},
        // Rounding the twelve edges and eight corners takes off (8 - 4/3 pi) r^3 and the edges' share.
        {"bevelled box",
         [](MeshBuilder& b) {
             b.Box({1, 2, 3}, 0.2f, 4);
         },
         6 - (2 * 0.2f * 0.2f * (1 + 2 + 3 - 6 * 0.4f) * (1 - pi / 4) * 2) - (8 - 4.f / 3 * pi) * 0.008f, 0.02f},
        {"cylinder", [](MeshBuilder& b) { b.Cylinder(1, 2, 64); }, 2 * pi, 0.01f},
        {"bevelled cylinder", [](MeshBuilder& b) { b.Cylinder(1, 2, 64, 0.2f); }, 2 * pi * 0.97f, 0.03f},
        {"sphere", [](MeshBuilder& b) { b.Sphere(1, 64, 32); }, 4.f / 3 * pi, 0.01f},
        {"capsule", [](MeshBuilder& b) { b.Capsule(0.5f, 3, 64, 16); }, pi * 0.25f * 2 + 4.f / 3 * pi * 0.125f, 0.01f},
        {"torus", [](MeshBuilder& b) { b.Torus(2, 0.5f, 64, 32); }, 2 * pi * pi * 2 * 0.25f, 0.01f},
        {"lathe", [&](MeshBuilder& b) { b.Lathe(vase, 48); }, 0, 0},
        {"extruded star", [&](MeshBuilder& b) { b.Extrude(star, 0.4f); }, 0, 0},
        {"bevelled extruded star", [&](MeshBuilder& b) { b.Extrude(star, 0.4f, 0.05f); }, 0, 0},
        {"merged and mirrored",
         [](MeshBuilder& b) {
             // Mirroring in x turns the winding of every triangle round, so Append has to turn it
             // back or this half would face inwards. Each push has its own pop, so the shift by 3
             // is not mirrored, and it keeps the two boxes apart.
             MeshBuilder part;
             auto box = part.Box({1, 1, 1}, 0.1f).Build();
             b.PushTransform(glm::scale(glm::mat4(1), {-1, 1, 1})).Append(*box).PopTransform();
             b.PushTransform(glm::translate(glm::mat4(1), {3, 0, 0})).Append(*box).PopTransform();
         },
         0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MeshBuilder builder;
        c.build(builder);
        auto mesh = builder.Build();
        // Stops here on an empty mesh, which has no triangle that could disagree and would pass
        // the next check.
        ASSERT_GT(mesh->TriangleCount(), 0);
        EXPECT_EQ(Disagreeing(*mesh), 0);
        float volume = Volume(*mesh);
        EXPECT_GT(volume, 0);
        if (c.volume > 0) EXPECT_NEAR(volume, c.volume, c.volume * c.tolerance);
    }
}

class Render3DTest : public engine::testing::GraphicsFixture {};

TEST_F(Render3DTest, SunCastsAShadowThatIsKeptUntilSomethingMoves) {
    MeshBuilder builder;
    auto ground = builder.SetColor(Color::Hex(0x8FCB6B)).Plane({20, 20}).Build();
    auto box = builder.SetColor(Color::Hex(0xF2503F)).Box({1, 1, 1}, 0.1f).Build();
    runtime->CreateEntity("ground")->AddComponent<MeshRenderer>()->mesh = ground;
    Entity* boxEntity = runtime->CreateEntity("box");
    // The box hangs clear of the ground, so its shadow lies beside it, where the camera above can
    // see it.
    boxEntity->SetLocalPosition({0, 1.5f, 0});
    boxEntity->AddComponent<MeshRenderer>()->mesh = box;
    Entity* sun = runtime->CreateEntity("sun");
    // Travelling down and towards +x at 45 degrees: the box's shadow falls 1.5 units to its right.
    sun->SetLocalRotation(glm::quatLookAtLH(glm::normalize(glm::vec3(1, -1, 0)), glm::vec3(0, 0, 1)));
    auto* light = sun->AddComponent<Light>();
    light->fogEnd = 0;
    Entity* eye = runtime->CreateEntity("eye");
    eye->SetLocalPosition({0, 12, 0});
    eye->SetLocalEulerAngles({90, 0, 0});  // looking straight down
    auto* camera = eye->AddComponent<Camera>();
    camera->projection = Camera::Projection::Perspective;

    RenderFrame();
    EXPECT_TRUE(Graphics::LastFrameStats().shadowRendered);
    // Finds the pixel where a world point appears and adds up its channels. It reads the picture,
    // so RenderFrame has to come first whenever the scene has changed.
    auto brightness = [&](glm::vec3 world) {
        glm::vec3 p = camera->WorldToScreenPoint(world);
        Pixel px = At(static_cast<int>(p.x), static_cast<int>(p.y));
        return px.r + px.g + px.b;
    };
    // The slanting light spreads the shadow from about x = 0.5 to 2.5, so 1.5 is near its middle.
    // The other point is on the side the light comes from, well clear of the box.
    int shadowed = brightness({1.5f, 0, 0}), lit = brightness({-3, 0, 0});
    EXPECT_GT(lit, 150);  // the ground faces the camera and is drawn
    // Compared with the lit ground rather than with a fixed value, so the check does not hang on
    // the exact colour or light strength.
    EXPECT_LT(shadowed, lit * 3 / 4);

    // Nothing has moved since the last frame, so the shadow map is used again and not drawn.
    RenderFrame();
    EXPECT_FALSE(Graphics::LastFrameStats().shadowRendered);
    // Moving the box by 2 in z takes its shadow along to around z = 2, which leaves the point
    // measured before in full light.
    boxEntity->SetLocalPosition({0, 1.5f, 2});
    RenderFrame();
    EXPECT_TRUE(Graphics::LastFrameStats().shadowRendered);
    EXPECT_GT(brightness({1.5f, 0, 0}), shadowed + 50);  // the shadow went with the box
}
