// The game's executable: joins the desktop platform to the game and runs it.
#include "engine/app/Application.h"
#include "engine/app/EngineTypes.h"

int main() {
    engine::RegisterEngineTypes();
    engine::Application app;
    engine::Application::Options options;
    options.window.title = "Tilvaro";
    options.window.width = 540;
    options.window.height = 960;
    if (!app.Open(options)) return 1;
    return app.Run();
}
