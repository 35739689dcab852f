// The game's executable: joins the desktop platform to the game and runs it.
#include "engine/app/Application.h"
#include "engine/assets/Resources.h"
#include "game/boot/GameStart.h"

int main() {
    RegisterGameTypes();
    engine::Application app;
    engine::Application::Options options;
    options.window.title = "Tilvaro";
    options.window.width = 540;
    options.window.height = 960;
    if (!app.Open(options)) return 1;
    engine::Resources::Mount(engine::Application::ContentFolder());

    if (!StartGame(app.GetRuntime())) return 1;
    return app.Run();
}
