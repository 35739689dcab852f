#pragma once
// The desktop application around the game: SDL, the window and its GL context, the audio device, the runtime and
// the frame loop at 30 frames a second. It turns the window's events into input and application messages: a
// minimised window pauses the game (no frames, no drawing, waiting on events), restoring it resumes, and closing
// it, SIGINT or SIGTERM sends quit and then destroys the runtime. One per process; main owns it.
#include "engine/render/Graphics.h"

#include <memory>
#include <string>

namespace engine {

class Runtime;

class Application {
public:
    struct Options {
        Graphics::Options window;
        // False runs the loop without a window or drawing, for tests that drive it with synthetic events.
        bool openWindow = true;
        bool openAudio = true;
        int framesPerSecond = 30;
    };

    Application();
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Starts SDL, opens the window (false, with one clear line in the log, when there is no display or no GL) and
    // the audio device (silent without one), then creates the runtime; register every module's types before.
    bool Open(const Options& options);
    Runtime& GetRuntime();

    // Runs frames until the game quits; returns the process's exit code.
    int Run();
    // One turn of the loop: handles the waiting events, then runs and presents a frame unless minimised. While
    // minimised it sleeps until an event comes (at most a quarter of a second). False once the game has quit.
    bool Step();
    // Sends quit and destroys the runtime, once; Run and Step do it when asked to stop.
    void Quit();

    bool Minimised() const { return minimised_; }
    int64_t FramesRun() const { return framesRun_; }

    // What the game asks of the frame loop: frames a second (0 keeps the app's own) and the vertical-sync count (0
    // off, 1 every refresh), applied from the next frame. The game sets them once at start-up.
    static void SetTargetFrameRate(int framesPerSecond);
    static int TargetFrameRate();
    static void SetVSyncCount(int count);
    static int VSyncCount();

    // The desktop's services.
    static void OpenUrl(const std::string& url);
    // A message the player must read, in a box of its own (over the window when there is one); logged too.
    static void ShowMessage(const std::string& title, const std::string& text);
    static std::string Clipboard();
    static void SetClipboard(const std::string& text);
    // The folder of what ships with the game, ending in a slash: the executable's own (a build), or the prefix's
    // share/tilvaro/ when the game is installed. The packed content is its "content" folder.
    static std::string DataFolder();
    static std::string ContentFolder();
    // The per-user folder for saves and settings, created when missing, ending in a slash.
    static std::string UserDataFolder();

private:
    struct Events;
    void HandleEvents(bool wait);
    void RunFrame();
    void SetMinimised(bool minimised);

    Options options_;
    std::unique_ptr<Runtime> runtime_;
    std::unique_ptr<Events> events_;
    bool sdlStarted_ = false;
    bool minimised_ = false;
    bool resumeSent_ = false;
    bool firstFramePresented_ = false;
    bool drawing_ = false;
    int64_t framesRun_ = 0;
    uint64_t lastFrameCounter_ = 0;
};

}  // namespace engine
