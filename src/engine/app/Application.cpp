/*
 * Runs the desktop loop: Open starts SDL, the window, the audio and the runtime, and Run then
 * calls Step until a quit request or a stop signal ends it. A Step turns SDL's waiting events into
 * queued input and runtime messages before it runs a frame, so that frame already has them. Event
 * handling and the frame share minimised_ and lastFrameCounter_, which keep background time out of
 * the game's clock. A null runtime_ marks an application that is not open or has quit, and makes
 * Step and Quit do nothing.
 */
#include "engine/app/Application.h"

#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/scene/Runtime.h"

#include <SDL.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace engine {
namespace {

// Written by the signal handler and polled by Step; volatile sig_atomic_t is the plain type a
// handler may set.
volatile std::sig_atomic_t stopSignal = 0;

// Sets only the flag, because the quit handlers and destructors that follow may not run inside a
// signal handler.
void OnStopSignal(int) { stopSignal = 1; }

// Where the clipboard lives when no video subsystem runs (tests, the playtest harness).
std::string& HeadlessClipboard() {
    // One string for the whole process, handed out by reference so that the clipboard getter and
    // setter share it.
    static std::string text;
    return text;
}

// Maps by keycode, so the keyboard layout counts rather than the key's position. Both Enter keys
// give the same Key, and a key not listed becomes Unknown, which HandleEvents still queues.
Key ToKey(SDL_Keycode code) {
    switch (code) {
        case SDLK_ESCAPE: return Key::Escape;
        case SDLK_AC_BACK: return Key::Back;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return Key::Enter;
        case SDLK_BACKSPACE: return Key::Backspace;
        case SDLK_DELETE: return Key::Delete;
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_UP: return Key::Up;
        case SDLK_DOWN: return Key::Down;
        case SDLK_HOME: return Key::Home;
        case SDLK_END: return Key::End;
        case SDLK_TAB: return Key::Tab;
        case SDLK_SPACE: return Key::Space;
        case SDLK_F1: return Key::F1;
        case SDLK_F2: return Key::F2;
        case SDLK_F3: return Key::F3;
        case SDLK_F12: return Key::F12;
        default: return Key::Unknown;
    }
}

// SDL falls back to drawing off screen when it finds no display; a window nobody can see is no display for a
// player, so that counts only when asked for by name (SDL_VIDEODRIVER=offscreen, for tests and pictures).
bool OpenVideo(const Graphics::Options& window) {
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    // An empty variable counts as unset, here and for the two display variables below.
    if (!asked || !*asked) {
        const char* x11 = std::getenv("DISPLAY");
        const char* wayland = std::getenv("WAYLAND_DISPLAY");
        bool hasX11 = x11 && *x11, hasWayland = wayland && *wayland;
        if (!hasX11 && !hasWayland) {
            Log::Error(
                "No display: DISPLAY and WAYLAND_DISPLAY are not set (SDL_VIDEODRIVER=offscreen draws off screen)");
            return false;
        }
        // Probing a display server that is not there only prints noise.
        if (!hasWayland) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Error("No display: {}", SDL_GetError());
        return false;
    }
    std::string driver = SDL_GetCurrentVideoDriver();
    // Even with a display variable set, SDL may end up on a driver that shows nothing. That is
    // accepted for a hidden window or when the variable names this very driver; otherwise the
    // subsystem is shut again and opening fails.
    if ((driver == "offscreen" || driver == "dummy") && !window.hidden && !(asked && driver == asked)) {
        Log::Error("No display: none was found (set DISPLAY, or SDL_VIDEODRIVER=offscreen to draw off screen)");
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    return Graphics::Open(window);
}

}  // namespace

// Touch fingers get small ids from 1 for as long as they are down.
struct Application::Events {
    std::map<SDL_FingerID, int> fingers;

    // Returns the finger's id, giving a new one only on a press. Movement or release of a finger
    // that was never seen pressed gives -1, and the caller drops the event.
    int FingerId(SDL_FingerID finger, bool down) {
        auto it = fingers.find(finger);
        if (it != fingers.end()) return it->second;
        if (!down) return -1;
        // Takes the lowest free id: with fingers 1 and 3 down, the next press gets 2. Id 0 is
        // never given out, because the mouse uses it.
        int id = 1;
        for (bool taken = true; taken; ++id) {
            taken = std::any_of(fingers.begin(), fingers.end(), [id](const auto& f) { return f.second == id; });
            if (!taken) break;
        }
        fingers[finger] = id;
        return id;
    }
};

namespace {
// Zero means no request, so RunFrame falls back to the rate in the options.
int requestedFrameRate = 0;
int requestedVSync = 1;
}  // namespace

// A negative rate is stored as 0, which hands the choice back to the options.
void Application::SetTargetFrameRate(int framesPerSecond) { requestedFrameRate = std::max(0, framesPerSecond); }
int Application::TargetFrameRate() { return requestedFrameRate; }

void Application::SetVSyncCount(int count) {
    requestedVSync = std::max(0, count);
    // Any positive count sets a swap interval of 1: a count of 2 is stored and reported as 2 but
    // still syncs to every refresh.
    if (Graphics::IsOpen()) SDL_GL_SetSwapInterval(requestedVSync > 0 ? 1 : 0);
}
int Application::VSyncCount() { return requestedVSync; }

Application::Application() : events_(std::make_unique<Events>()) {}

Application::~Application() {
    // The runtime goes first, so the quit handlers still run with audio, window and SDL up; SDL
    // itself is shut down after the parts built on it.
    Quit();
    AudioDevice::Close();
    if (Graphics::IsOpen()) Graphics::Close();
    if (sdlStarted_) SDL_Quit();
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
}

bool Application::Open(const Options& options) {
    options_ = options;
    // The loop handles SIGINT and SIGTERM itself, so that quitting runs the game's quit handlers whatever the
    // video driver does with signals.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // A touch must not also arrive as a mouse event, nor a mouse click as a touch, or one tap
    // would be queued as two pointers. HandleEvents also filters by device id.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_Init(SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        Log::Error("SDL could not start: {}", SDL_GetError());
        return false;
    }
    sdlStarted_ = true;
    // Clears a signal left from an earlier run in the same process, which would otherwise end the
    // loop at its first Step.
    stopSignal = 0;
    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);

    // On failure runtime_ stays null, so a later Step returns false at once; the destructor still
    // shuts SDL down through sdlStarted_.
    if (options.openWindow && !OpenVideo(options.window)) return false;
    if (options.openAudio) AudioDevice::Open();

    runtime_ = std::make_unique<Runtime>();
    // The system captures this, so the runtime must not outlive the application; Quit, called by
    // the destructor, sees to that.
    runtime_->AddSystem(Phase::Draw, [this] {
        if (drawing_) Graphics::Render();
    });
    // Zero means there is no earlier frame to measure from.
    lastFrameCounter_ = 0;
    return true;
}

Runtime& Application::GetRuntime() { return *runtime_; }

int Application::Run() {
    while (Step()) {
    }
    return 0;
}

bool Application::Step() {
    if (!runtime_) return false;
    // The state before the events decides whether to wait. A restore handled here clears
    // minimised_, so the frame below runs in the same turn.
    HandleEvents(minimised_);
    if (stopSignal || runtime_->QuitRequested()) {
        Quit();
        return false;
    }
    if (!minimised_) RunFrame();
    // Checked again because the frame itself may ask to quit; without this, a further turn would
    // handle events first.
    if (runtime_->QuitRequested()) {
        Quit();
        return false;
    }
    return true;
}

void Application::Quit() {
    if (!runtime_) return;
    // Quit handlers run while the runtime is still whole; the reset then makes a second call
    // return at the top.
    runtime_->SendQuit();
    runtime_.reset();
}

void Application::RunFrame() {
    uint64_t frequency = SDL_GetPerformanceFrequency();
    uint64_t start = SDL_GetPerformanceCounter();
    // A rate requested by the game wins over the options: 60 over 30 gives a period of about 16.7
    // ms. When both are 0 the period is 0 and nothing is slept below.
    const int framesPerSecond = requestedFrameRate > 0 ? requestedFrameRate : options_.framesPerSecond;
    double period = framesPerSecond > 0 ? 1.0 / framesPerSecond : 0;
    // The runtime clamps long frames; the first frame counts as one period.
    double delta = lastFrameCounter_ ? static_cast<double>(start - lastFrameCounter_) / static_cast<double>(frequency)
                                     : (period > 0 ? period : 1 / 30.0);
    lastFrameCounter_ = start;

    // Fixed before the frame, so the draw system and the Present below agree for its whole length.
    drawing_ = Graphics::IsOpen();
    runtime_->Frame(delta);
    ++framesRun_;
    if (drawing_) {
        Graphics::Present();
        if (!firstFramePresented_) {
            firstFramePresented_ = true;
            Log::Info("First frame presented");
            // When the variable names a file, it is written once, after the first Present; without
            // a window this is not reached.
            if (const char* file = std::getenv("TILVARO_FIRST_FRAME_FILE"); file && *file) {
                std::ofstream(file) << "presented\n";
            }
        }
    }
    if (!resumeSent_) {
        // The game hears once at start-up that it runs in the foreground, after its first frame has started it.
        resumeSent_ = true;
        runtime_->SendPause(false);
    }

    if (period > 0) {
        double spent = static_cast<double>(SDL_GetPerformanceCounter() - start) / static_cast<double>(frequency);
        // Sleeps for the rest of the period in whole milliseconds, rounded down: at 30 frames a
        // second with 10 ms spent, 23.3 ms are left and it sleeps 23. A frame that overran is not
        // slept at all.
        if (spent < period) SDL_Delay(static_cast<uint32_t>((period - spent) * 1000));
    }
}

void Application::SetMinimised(bool minimised) {
    // Several window events can report the same change, such as minimised and then hidden. Only a
    // real change passes, so the game gets one pause or resume for each.
    if (minimised_ == minimised || !runtime_) return;
    minimised_ = minimised;
    AudioDevice::SetPaused(minimised);
    runtime_->SendPause(minimised);
    // Time in the background is left out of the next frame.
    if (!minimised) lastFrameCounter_ = SDL_GetPerformanceCounter();
}

void Application::HandleEvents(bool wait) {
    SDL_Event event;
    // Only the first event may be waited for, up to 250 ms; the loop below then polls until the
    // queue is empty.
    bool have = wait ? SDL_WaitEventTimeout(&event, 250) != 0 : SDL_PollEvent(&event) != 0;
    uint32_t window = Graphics::IsOpen() ? Graphics::WindowId() : 0;
    SDL_Window* sdlWindow = window ? SDL_GetWindowFromID(window) : nullptr;
    // Mouse positions come in window points; the view is laid out in drawable pixels.
    auto toView = [&](float x, float y) {
        // The width ratio serves both axes: a window 1280 points wide with 2560 pixels gives 2, so
        // a click at (100, 50) becomes (200, 100) before it is mapped to the view. Without a
        // window the scale stays 1.
        float scale = 1;
        if (sdlWindow) {
            int points = 0, pixels = 0, h = 0;
            SDL_GetWindowSize(sdlWindow, &points, &h);
            SDL_GL_GetDrawableSize(sdlWindow, &pixels, &h);
            if (points > 0) scale = static_cast<float>(pixels) / static_cast<float>(points);
        }
        return Screen::WindowToView(glm::vec2(x, y) * scale);
    };
    // Without a window every id is accepted, so synthetic window events work too.
    auto ours = [&](uint32_t windowId) { return window == 0 || windowId == window; };

    // runtime_ is tested before each event because the cases call through it.
    for (; have && runtime_; have = SDL_PollEvent(&event) != 0) {
        switch (event.type) {
            case SDL_QUIT: runtime_->RequestQuit(); break;
            case SDL_WINDOWEVENT:
                if (!ours(event.window.windowID)) break;
                switch (event.window.event) {
                    case SDL_WINDOWEVENT_CLOSE: runtime_->RequestQuit(); break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                    case SDL_WINDOWEVENT_HIDDEN: SetMinimised(true); break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_SHOWN:
                    case SDL_WINDOWEVENT_MAXIMIZED: SetMinimised(false); break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED: runtime_->SendFocus(true); break;
                    case SDL_WINDOWEVENT_FOCUS_LOST: runtime_->SendFocus(false); break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED: {
                        int w = event.window.data1, h = event.window.data2;
                        // The event carries window points; with a window open they are replaced by
                        // drawable pixels, the unit the view uses.
                        if (sdlWindow) SDL_GL_GetDrawableSize(sdlWindow, &w, &h);
                        // Handled in order, so a tap queued after the resize maps through the new view.
                        if (Graphics::IsOpen())
                            Graphics::OnWindowResized(w, h);
                        else
                            Screen::SetWindowSize(w, h);
                        break;
                    }
                    default: break;
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                // Only the left button acts as a pointer, always with id 0. Mouse events made from
                // touches are dropped, since the finger events already cover them.
                if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
                Input::QueuePointer({0, event.type == SDL_MOUSEBUTTONDOWN ? PointerPhase::Down : PointerPhase::Up,
                                     toView(static_cast<float>(event.button.x), static_cast<float>(event.button.y))});
                break;
            case SDL_MOUSEMOTION:
                if (event.motion.which == SDL_TOUCH_MOUSEID) break;
                Input::QueuePointer({0, PointerPhase::Move,
                                     toView(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y))});
                break;
            case SDL_MOUSEWHEEL:
                if (event.wheel.which == SDL_TOUCH_MOUSEID) break;
                Input::QueueWheel(event.wheel.preciseY);
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
                bool down = event.type == SDL_FINGERDOWN;
                int id = events_->FingerId(event.tfinger.fingerId, down);
                if (id < 0) break;
                PointerPhase phase = down                         ? PointerPhase::Down
                                     : event.type == SDL_FINGERUP ? PointerPhase::Up
                                                                  : PointerPhase::Move;
                // Released only after its id has been read, so the Up event keeps the id and the
                // next press may reuse it.
                if (event.type == SDL_FINGERUP) events_->fingers.erase(event.tfinger.fingerId);
                // Finger positions are fractions of the window.
                glm::vec2 window(event.tfinger.x * static_cast<float>(Screen::WindowWidth()),
                                 event.tfinger.y * static_cast<float>(Screen::WindowHeight()));
                Input::QueuePointer({id, phase, Screen::WindowToView(window)});
                break;
            }
            case SDL_KEYDOWN:
            case SDL_KEYUP: Input::QueueKey({ToKey(event.key.keysym.sym), event.type == SDL_KEYDOWN}); break;
            case SDL_TEXTINPUT: Input::QueueText(event.text.text); break;
            default: break;
        }
    }
}

void Application::OpenUrl(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) != 0) Log::Error("Could not open {}: {}", url, SDL_GetError());
}

std::string Application::Clipboard() {
    // Reader and writer make the same test, so text set without video is read back from the same
    // place.
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return HeadlessClipboard();
    char* text = SDL_GetClipboardText();
    std::string out = text ? text : "";
    // SDL hands over the buffer, so it is freed here after copying; freeing null is harmless.
    SDL_free(text);
    return out;
}

void Application::SetClipboard(const std::string& text) {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        HeadlessClipboard() = text;
        return;
    }
    if (SDL_SetClipboardText(text.c_str()) != 0) Log::Error("Could not set the clipboard: {}", SDL_GetError());
}

std::string Application::DataFolder() {
    char* base = SDL_GetBasePath();
    const std::string folder = base ? base : "./";
    SDL_free(base);
    // Beside the executable in a build folder; installed, under the prefix's shared data.
    std::error_code error;
    const std::string installed = folder + "../share/tilvaro/";
    // Content beside the executable wins over an installed copy. With neither present, the
    // executable's folder is returned. The error_code overloads report a missing folder as false
    // instead of throwing.
    if (!std::filesystem::is_directory(folder + "content", error) &&
        std::filesystem::is_directory(installed + "content", error)) {
        return installed;
    }
    return folder;
}

std::string Application::ContentFolder() { return DataFolder() + "content"; }

std::string Application::UserDataFolder() {
    char* path = SDL_GetPrefPath("Quenmar", "Tilvaro");
    if (!path) {
        Log::Error("No user data folder: {}", SDL_GetError());
        // Falls back to the working directory, so callers still get a usable prefix ending in a
        // slash.
        return "./";
    }
    std::string out = path;
    SDL_free(path);
    return out;
}

void Application::ShowMessage(const std::string& title, const std::string& text) {
    Log::Warning("{}: {}", title, text);
    // Without a display there is nobody to show it to; the log has it.
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) return;
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, title.c_str(), text.c_str(), SDL_GL_GetCurrentWindow());
}

}  // namespace engine
