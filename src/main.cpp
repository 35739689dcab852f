// The game's executable: joins the desktop platform to the game and runs it.
#include "engine/EngineTypes.h"
#include "engine/app/Application.h"
#include "engine/assets/Resources.h"
#include "engine/core/Color.h"
#include "engine/render/Camera.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"

int main() {
    engine::RegisterEngineTypes();
    engine::Application app;
    engine::Application::Options options;
    options.window.title = "Tilvaro";
    options.window.width = 540;
    options.window.height = 960;
    if (!app.Open(options)) return 1;
    engine::Resources::Mount(engine::Application::ContentFolder());

    // The company splash's backdrop; its view comes with the UI kit.
    engine::Entity* camera = app.GetRuntime().CreateEntity("Main Camera");
    camera->SetTag("MainCamera");
    camera->AddComponent<engine::Camera>()->background = engine::Color::Hex(0x2FB5B0);
    return app.Run();
}
