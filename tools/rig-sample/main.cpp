// Draws the camera rig at work over a small lit camp: a blend from a wide view to a close one, then a flight of a
// path camera riding a dolly cart round the van, each at its start, middle and end. Writes <prefix>blend-0.png,
// blend-50, blend-100, dolly-0, dolly-50 and dolly-100, and prints where the camera was.
//   rig-sample [output prefix]   (default: rig-)
#include "engine/EngineTypes.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Light.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/rig/CameraBrain.h"
#include "engine/rig/DollyCart.h"
#include "engine/rig/SmoothPath.h"
#include "engine/rig/VirtualCamera.h"
#include "engine/scene/Runtime.h"
#include "samples/CampMeshes.h"

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

using namespace engine;

namespace {

constexpr double kFrame = 1 / 30.0;

Entity* AddMesh(Runtime& runtime, std::shared_ptr<Mesh> mesh, glm::vec3 at, bool cast = true) {
    Entity* e = runtime.CreateEntity("mesh");
    e->SetLocalPosition(at);
    auto* r = e->AddComponent<MeshRenderer>();
    r->mesh = std::move(mesh);
    r->castShadows = cast;
    return e;
}

// Ground, a sand pitch, a ring of trees, a van, a table and a cool box. Returns the van.
Entity* BuildCamp(Runtime& runtime) {
    MeshBuilder b;
    b.SetColor(Color::Hex(0x8FCB6B)).Plane({120, 120}, 8);
    b.SetColor(Color::Hex(0xEBD3A0))
        .PushTransform(glm::translate(glm::mat4(1), {0, 0.01f, 0}))
        .Cylinder(8, 0.02f, 48)
        .PopTransform();
    AddMesh(runtime, b.Build(), {0, 0, 0}, false);

    for (int i = 0; i < 14; ++i) {
        float a = glm::two_pi<float>() * static_cast<float>(i) / 14.f + 0.3f;
        float radius = 13.f + static_cast<float>(i % 3) * 3.f;
        samples::AppendPine(b, {std::cos(a) * radius, 0, std::sin(a) * radius}, 1.f + 0.2f * static_cast<float>(i % 4),
                            i);
    }
    AddMesh(runtime, b.Build(), {0, 0, 0});

    samples::AppendVan(b);
    Entity* van = AddMesh(runtime, b.Build(), {0, 0, 2});

    samples::AppendTable(b);
    AddMesh(runtime, b.Build(), {-3, 0, -2.5f});
    samples::AppendCoolBox(b);
    AddMesh(runtime, b.Build(), {3, 0, -2.5f});

    Entity* sun = runtime.CreateEntity("sun");
    sun->SetLocalEulerAngles({50, -35, 0});
    sun->AddComponent<Light>();
    return van;
}

VirtualCamera* MakeView(Runtime& runtime, const char* name, glm::vec3 at, Entity* lookAt, int priority) {
    Entity* e = runtime.CreateEntity(name);
    e->SetLocalPosition(at);
    auto* camera = e->AddComponent<VirtualCamera>();
    camera->lookAt = lookAt;
    camera->lookAtOffset = {0, 1.4f, 0};
    camera->SetPriority(priority);
    return camera;
}

int Shoot(const CameraBrain& brain, const std::string& file) {
    Graphics::Render();
    glm::vec3 p = brain.GetEntity().Position();
    std::printf("%s: live %s, blending %s (%.2f), camera at (%.2f, %.2f, %.2f)\n", file.c_str(),
                brain.LiveCamera() ? brain.LiveCamera()->Name().c_str() : "none", brain.IsBlending() ? "yes" : "no",
                brain.BlendProgress(), p.x, p.y, p.z);
    return Graphics::SaveScreenshot(file) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::string prefix = argc > 1 ? argv[1] : "rig-";
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    RegisterEngineTypes();
    Graphics::Options options;
    options.hidden = true;
    options.vsync = false;
    options.width = 360;
    options.height = 640;
    if (!Graphics::Open(options)) return 1;
    Graphics::OnWindowResized(options.width, options.height);
    int status = 0;
    {
        Runtime runtime;
        Entity* van = BuildCamp(runtime);
        Entity* eye = runtime.CreateEntity("Main Camera");
        eye->SetTag("MainCamera");
        auto* camera = eye->AddComponent<Camera>();
        camera->projection = Camera::Projection::Perspective;
        auto* brain = eye->AddComponent<CameraBrain>();
        brain->defaultBlend = {CameraBlend::Style::EaseInOut, 1, {}};
        brain->customBlends = {{"*", "PathCam", {CameraBlend::Style::Cut, 0, {}}}};

        VirtualCamera* wide = MakeView(runtime, "Main", {-8, 7, -13}, van, 2);
        wide->lens.fieldOfView = 50;
        VirtualCamera* close = MakeView(runtime, "Customisation", {6, 3.2f, -3.5f}, van, 0);
        close->lens.fieldOfView = 40;
        close->lookAtOffset = {1.2f, 1.3f, 0};
        runtime.Frame(kFrame);

        // The blend: 30 frames of 1/30 s, pictured at its first frame, its middle and its arrival.
        close->SetPriority(2);
        runtime.Frame(kFrame);
        status |= Shoot(*brain, prefix + "blend-0.png");
        for (int i = 0; i < 15; ++i) runtime.Frame(kFrame);
        status |= Shoot(*brain, prefix + "blend-50.png");
        for (int i = 0; i < 15; ++i) runtime.Frame(kFrame);
        status |= Shoot(*brain, prefix + "blend-100.png");

        // The flight: a path from the wide view round the van's back to its far side, the path camera on the cart.
        auto* path = runtime.CreateEntity("path")->AddComponent<SmoothPath>();
        path->SetWaypoints({{-8, 7, -13}, {-13, 5, 0}, {-7, 4, 11}, {3, 3.5f, 10}});
        Entity* cartObject = runtime.CreateEntity("cart");
        auto* cart = cartObject->AddComponent<DollyCart>();
        cart->SetPath(path);
        VirtualCamera* pathCam = MakeView(runtime, "PathCam", {0, 0, 0}, van, 0);
        pathCam->follow = cartObject;
        pathCam->lens.fieldOfView = 50;
        pathCam->SetPriority(3);
        cart->speed = 0.5f;
        runtime.Frame(kFrame);
        status |= Shoot(*brain, prefix + "dolly-0.png");
        while (cart->Position() < 0.5f) runtime.Frame(kFrame);
        status |= Shoot(*brain, prefix + "dolly-50.png");
        while (!cart->AtEnd()) runtime.Frame(kFrame);
        std::printf("cart position %.9g\n", cart->Position());
        status |= Shoot(*brain, prefix + "dolly-100.png");
    }
    Graphics::Close();
    return status;
}
