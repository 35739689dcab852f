// The game's executable: joins the desktop platform to the game and runs it.
#include "engine/app/Application.h"
#include "engine/assets/Resources.h"
#include "game/boot/GameStart.h"
#include "platform/Platform.h"
#include "platform/device/Device.h"
#include "playtest/WindowProbe.h"

int main() {
    RegisterGameTypes();
    platform::Platform platform;
    // A locked or read-only save folder is left untouched: the player is told and the game does not start.
    platform::SaveOpenResult saves = platform.Open(engine::Application::UserDataFolder());
    if (!saves.Usable()) {
        engine::Application::ShowMessage("Tilvaro", saves.message);
        return 1;
    }
    int status = 1;
    {
        engine::Application app;
        engine::Application::Options options;
        options.window.title = "Tilvaro";
        options.window.width = 540;
        options.window.height = 960;
        options.window.icon = engine::Application::DataFolder() + "tilvaro.png";
        if (!app.Open(options)) return 1;
        if (!saves.message.empty()) engine::Application::ShowMessage("Tilvaro", saves.message);
        platform::Device& device = platform.ThisDevice();
        device.getClipboard = &engine::Application::Clipboard;
        device.setClipboard = &engine::Application::SetClipboard;
        device.openUrl = &engine::Application::OpenUrl;
        device.shippedFolder = engine::Application::ContentFolder() + "/";
        platform.Install(app.GetRuntime());
        engine::Resources::Mount(engine::Application::ContentFolder());
        if (StartGame(app.GetRuntime(), platform)) {
            playtest::WindowProbe::InstallFromEnvironment(app.GetRuntime());
            status = app.Run();
        }
    }
    // After the runtime: what it wrote while ending (the van saves' copy in the preferences) is committed.
    platform.Close();
    return status;
}
