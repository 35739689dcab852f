/*
 * Runs the game from a script, one text line in and one JSON line out. Execute carries out a line,
 * mostly by queuing input and calling Frames, and reads results through GameProbe. The first
 * Frames call boots the runtime; each frame moves a virtual clock by the same step, so game time
 * doesn't depend on the machine's speed. State holds the platform, the runtime and what was
 * collected from them. Quit ends the runtime before it closes the platform, and after it only
 * Restart lets commands through again. ParseOptions stands apart and turns the command line into
 * Options.
 */
#include "playtest/Harness.h"

#include "platform/PlatformConfig.h"

#include "ContentBuild.h"
#include "engine/EngineTypes.h"
#include "engine/anim/Animator.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/DateTime.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Graphics.h"
#include "engine/render/Screen.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Template.h"
#include "game/boot/BootContext.h"
#include "game/cutscenes/CutscenesAsset.h"
#include "game/player/UserData.h"
#include "game/ui/screens/CutsceneView.h"
#include "game/ui/screens/GameScreen.h"
#include "platform/Platform.h"
#include "platform/PlatformConfig.h"
#include "platform/analytics/Analytics.h"
#include "platform/device/Device.h"
#include "platform/documents/DocumentStore.h"
#include "platform/preferences/Preferences.h"
#include "platform/store/Purchasing.h"
#include "playtest/GameProbe.h"

#include <SDL.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <utility>

namespace playtest {

using Json = nlohmann::ordered_json;

namespace {

// Words split at spaces; a word in double quotes may hold spaces ("Main/Main Camera").
std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    // A quoted word arrives in pieces and is joined again with single spaces. Longer runs of
    // spaces collapse, which is why commands that take JSON or free text read the raw line
    // instead. A quote that is never closed takes the rest of the line and keeps its opening mark.
    for (std::string word; in >> word;) {
        if (word.size() > 1 && word.front() == '"') {
            while (word.back() != '"' && in) {
                std::string more;
                if (!(in >> more)) break;
                word += " " + more;
            }
            if (word.back() == '"') word = word.substr(1, word.size() - 2);
        }
        words.push_back(word);
    }
    return words;
}

// The whole word has to be a finite number: "12px" fails because the parse stops early, and "inf"
// or "nan", which strtod accepts, fail the last test. The first word is read for the message, so
// the list mustn't be empty. The CommandError becomes Execute's answer.
double Number(const std::vector<std::string>& words, size_t index) {
    if (index >= words.size()) throw CommandError{"missing number after " + words[0]};
    const std::string& text = words[index];
    char* end = nullptr;
    double value = std::strtod(text.c_str(), &end);
    if (end == text.c_str() || *end != '\0' || !std::isfinite(value)) throw CommandError{"not a number: " + text};
    return value;
}

// How long `until` runs frames before it gives up, in game time.
constexpr double kUntilSeconds = 120;

bool Contains(const Json& names, const std::string& name) {
    for (const auto& n : names) {
        if (n == name) return true;
    }
    return false;
}

int FramesFor(double seconds) {
    if (seconds < 0) throw CommandError{"negative time"};
    // Rounds up to whole frames. The small subtraction absorbs floating-point error: a quotient of
    // 60.0000000001 would otherwise give 61 frames instead of 60. Zero gives no frames.
    return static_cast<int>(std::ceil(seconds / Harness::kFrameSeconds - 1e-9));
}

}  // namespace

// Members are destroyed in reverse order, so the runtime goes before the platform it was installed
// with, and the platform before the list its observer writes to. Keep that order when adding
// members.
struct Harness::State {
    Json events = Json::array();  // analytics events since the last `state`; outlives the platform that sends them
    std::unique_ptr<platform::Platform> platform;
    std::unique_ptr<engine::Runtime> runtime;
    // Set by Quit and cleared by Restart; while it is set, Frames does nothing and Execute refuses
    // other commands.
    bool quit = false;
    bool window = false;  // the hidden window exists, for pictures
    bool ownsData = false;
    std::vector<double> frameTimes;
};

// The steps build on each other: the data folder has to exist before the network file is written
// there and the platform opens it, the clock is virtual before the platform starts, and
// MountContent needs the platform to hand it the shipped folder. No game runs yet; the first call
// of Frames boots it.
Harness::Harness(Options options) : state_(std::make_unique<State>()), options_(std::move(options)) {
    engine::RegisterEngineTypes();
    if (options_.data.empty()) {
        // mkdtemp replaces the X's in the buffer it is given, hence the writable string. If it
        // fails, the data folder's name stays empty, which KeepNetworkOnLoopback and the
        // destructor check for.
        std::string pattern = (std::filesystem::temp_directory_path() / "tilvaro-playtest-XXXXXX").string();
        if (char* made = mkdtemp(pattern.data())) dataFolder_ = made;
        state_->ownsData = true;
    } else {
        dataFolder_ = options_.data;
        std::filesystem::create_directories(dataFolder_);
    }
    // Done once per harness and not in Restart, so a relaunch doesn't start the random sequence
    // over.
    engine::Random::SeedAll(options_.seed);
    engine::DateTime start = engine::DateTime::UtcNow();
    if (!options_.now.empty()) {
        if (auto parsed = engine::DateTime::Parse(options_.now))
            start = *parsed;
        else
            engine::Log::Error("Not a date and time: {}", options_.now);
    }
    engine::WallClock::UseVirtual(start);
    KeepNetworkOnLoopback();
    OpenPlatform();
    engine::Screen::SetWindowSize(options_.width, options_.height);
    MountContent();
}

void Harness::OpenPlatform() {
    // A new platform has no observer, so each opening sets one again. It captures a plain pointer
    // to State, which stays valid because State owns the platform.
    state_->platform = std::make_unique<platform::Platform>();
    platform::SaveOpenResult saves = state_->platform->Open(dataFolder_);
    if (!saves.message.empty()) engine::Log::Warning("{}", saves.message);
    // Every event the game sends is kept for the next `state`, name and parameters.
    state_->platform->AnalyticsClient().SetObserver([state = state_.get()](const engine::Json& event) {
        state->events.push_back({{"name", event["name"]}, {"parameters", event["parameters"]}});
    });
}

void Harness::Restart() {
    // The device keeps its clock, its connection and its store's answers across a relaunch; only the game and
    // what it held in memory start again.
    const platform::FaultPlan faults = state_->platform->Faults();
    // Both are copied out before OpenPlatform replaces the object they live in. The store is asked
    // for only while the platform is open.
    const bool defer = state_->platform->IsOpen() && state_->platform->Store().deferPurchases;
    Quit();
    // Quit returns early when no runtime was booted and then leaves the platform open.
    if (state_->platform->IsOpen()) state_->platform->Close();
    OpenPlatform();
    state_->platform->Faults() = faults;
    state_->platform->Store().deferPurchases = defer;
    MountContent();
    // Quit may have set this. The game isn't booted here; the next Frames call does that.
    state_->quit = false;
}

// A play reaches no outside address: the connectivity probe and the web time service point at a closed loopback
// port, so they fail at once (as offline) instead of waiting on a name lookup, which also held every play's exit.
// A data folder that brings its own addresses keeps them.
void Harness::KeepNetworkOnLoopback() const {
    const std::filesystem::path file = std::filesystem::path(dataFolder_) / platform::PlatformConfig::kFileName;
    if (dataFolder_.empty() || std::filesystem::exists(file)) return;
    std::ofstream(file) << R"({"probe": "http://127.0.0.1:9/", "time": "http://127.0.0.1:9/api/ip"})";
}

std::string Harness::PackedFolder(const Options& options) {
    if (!options.packed.empty()) return options.packed;
    char* base = SDL_GetBasePath();
    // SDL returns a path that ends in a separator, so the name is appended directly, or null when
    // it can't tell, and then the working directory serves. The string belongs to the caller and
    // is released with SDL_free.
    std::string packed = std::string(base ? base : "./") + "content";
    SDL_free(base);
    return packed;
}

// Three cases, all with the packed content at the bottom: a finished overlay is laid over it, a
// content source is built first and then laid over it, or the packed content stands alone. A given
// overlay wins over a given source.
void Harness::MountContent() {
    const std::string packed = PackedFolder(options_);
    if (state_->platform->IsOpen()) state_->platform->ThisDevice().shippedFolder = packed + "/";
    engine::Resources::UnmountAll();
    if (!options_.overlay.empty()) {
        engine::Resources::Mount(packed);
        engine::Resources::MountOverlay(options_.overlay);
        return;
    }
    if (options_.content.empty()) {
        engine::Resources::Mount(packed);
        return;
    }
    content::BuildOptions build;
    build.source = options_.content;
    build.base = packed;
    build.out = std::filesystem::path(dataFolder_) / "overlay-content";
    build.cache = std::filesystem::path(dataFolder_) / "overlay-cache";
    content::BuildReport report = content::BuildContent(build);
    for (const std::string& error : report.errors) engine::Log::Error("{}", error);
    engine::Resources::UnmountAll();
    engine::Resources::Mount(packed);
    // After a failed build the errors are logged and the game runs on the packed content alone.
    if (report.ok) engine::Resources::MountOverlay(build.out.string());
}

// Quit comes first because the ending game still writes saves and may use the clock and content
// that are taken away below. The clock and the mounts are global, so they're put back for whatever
// runs next in the process.
Harness::~Harness() {
    Quit();
    if (state_->window) {
        engine::Graphics::Close();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    engine::WallClock::UseSystem();
    engine::Resources::UnmountAll();
    if (state_->ownsData && !dataFolder_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(dataFolder_, ignored);
    }
}

bool Harness::Booted() const { return state_->runtime != nullptr; }
bool Harness::QuitRequested() const { return state_->runtime && state_->runtime->QuitRequested(); }

// Boots on the first call, even with a count of 0; commands use Frames(0) to make sure a runtime
// exists without moving the game. After Quit it does nothing, so the runtime can still be null
// then.
void Harness::Frames(int count) {
    if (state_->quit) return;
    if (!state_->runtime) {
        state_->runtime = std::make_unique<engine::Runtime>();
        if (state_->platform->IsOpen()) state_->platform->Install(*state_->runtime);
        if (options_.boot) options_.boot(*state_->runtime, *state_->platform);
    }
    for (int i = 0; i < count && !state_->runtime->QuitRequested(); ++i) {
        // The clock moves before the frame, so the game sees the new time in it. The step is fixed
        // however long the frame really takes; only the measurement uses the steady clock.
        engine::WallClock::Advance(engine::TimeSpan::FromSeconds(kFrameSeconds));
        auto begun = std::chrono::steady_clock::now();
        state_->runtime->Frame(kFrameSeconds);
        if (state_->frameTimes.size() < 1000000)
            state_->frameTimes.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begun).count());
        if (engine::Time::FrameCount() == 1) state_->runtime->SendPause(false);
    }
}

// Calling it again, or before boot, does nothing, which Restart, RunScript and the destructor rely
// on. The game is told to quit while its runtime still exists, so it can act on the message.
void Harness::Quit() {
    if (!state_->runtime) return;
    state_->runtime->SendQuit();
    state_->runtime.reset();
    state_->quit = true;
    // After the runtime, so that what it wrote while ending is committed.
    state_->platform->Close();
}

platform::Platform& Harness::Platform() { return *state_->platform; }

engine::Runtime* Harness::RuntimeOf() const { return state_->runtime.get(); }

const std::vector<double>& Harness::FrameTimesMs() const { return state_->frameTimes; }

double Harness::LongestFrameMs() const {
    double longest = 0;
    for (double t : state_->frameTimes) longest = std::max(longest, t);
    return longest;
}

void Harness::ResetFrameTimes() { state_->frameTimes.clear(); }

void Harness::DrawFrame() {
    // The window is opened for the first picture, so a script that takes none opens no window. If
    // opening fails the flag stays false and the next picture tries again.
    if (!state_->window) {
        // Off screen unless told otherwise: the harness needs no display.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        engine::Graphics::Options window;
        window.hidden = true;
        window.vsync = false;
        window.width = options_.width;
        window.height = options_.height;
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0 || !engine::Graphics::Open(window)) {
            throw CommandError{std::string("no picture: ") + SDL_GetError()};
        }
        state_->window = true;
    }
    engine::Graphics::OnWindowResized(options_.width, options_.height);
    // Drawing the current frame again moves no clock, so a picture never changes what follows.
    engine::Graphics::Render();
}

// A command adds its fields to an answer that starts as ok. A CommandError thrown at any depth
// replaces the whole answer, so a failed command returns no half-filled fields, though what it did
// before the error stays done.
std::string Harness::Execute(const std::string& line) {
    Json answer;
    answer["ok"] = true;
    try {
        std::vector<std::string> words = Words(line);
        if (words.empty()) throw CommandError{"empty command"};
        const std::string& command = words[0];
        // Handled before the quit check because it is the one command that works after the game
        // has quit.
        if (command == "restart") {
            Restart();
            return answer.dump();
        }
        if (state_->quit) throw CommandError{"the game has quit"};
        auto point = [&](size_t at) {
            return engine::Screen::WindowToView(
                glm::vec2(static_cast<float>(Number(words, at)), static_cast<float>(Number(words, at + 1))));
        };

        // The documents' paths as the server knows them: "users/me" is this device's player document.
        auto documentPath = [&](const std::string& path) {
            const std::string me = "users/me";
            // The slash in the test keeps "users/men" apart. With a device id of D,
            // "users/me/items" becomes "users/D/items"; any other path is passed on unchanged.
            if (path == me || path.rfind(me + "/", 0) == 0) {
                return "users/" + state_->platform->ThisDevice().UniqueId() + path.substr(me.size());
            }
            return path;
        };
        auto jsonArgument = [&](const std::string& name) {
            // The JSON is taken from the raw line behind the second word, because the split words
            // have lost its spacing.
            size_t at = line.find(words[1]) + words[1].size();
            Json value = Json::parse(line.substr(at), nullptr, false);
            if (value.is_discarded())
                throw CommandError{name + " needs JSON after the " + (command == "pref" ? "key" : "path")};
            return value;
        };

        if (command == "put") {
            if (words.size() < 3) throw CommandError{"put needs a path and JSON"};
            Json value = jsonArgument("put");
            if (!value.is_object()) throw CommandError{"put needs a JSON object"};
            const std::string path = documentPath(words[1]);
            // This device's player document starts as a new player's record, as the game registers one.
            if (words[1] == "users/me" && state_->platform->Documents().ServerGet(path).is_null()) {
                const std::string id = state_->platform->ThisDevice().UniqueId();
                state_->platform->Documents().ServerMerge(path,
                                                          UserData("", id, engine::DateTime::UtcNow()).ToDocument());
            }
            // Merged over the record made just above, if any, so a put that names two fields
            // leaves the others at a new player's defaults.
            state_->platform->Documents().ServerMerge(path, value);
            // A running game gets one frame to take the change in. Before boot no frame is run, so
            // a script can prepare data that the game finds when it starts.
            if (state_->runtime) Frames(1);
        } else if (command == "get") {
            if (words.size() < 2) throw CommandError{"get needs a path"};
            if (state_->runtime) Frames(0);
            answer["value"] = state_->platform->Documents().ServerGet(documentPath(words[1]));
        } else if (command == "pref") {
            if (words.size() < 3) throw CommandError{"pref needs a key and JSON"};
            if (!state_->platform->Prefs().SetFromJson(words[1], jsonArgument("pref"))) {
                throw CommandError{"pref takes a number or a text"};
            }
        } else if (command == "online") {
            if (words.size() < 2 || (words[1] != "on" && words[1] != "off")) throw CommandError{"online on or off"};
            state_->platform->SetOnline(words[1] == "on");
            if (state_->runtime) Frames(1);
        } else if (command == "store") {
            // The stand-in store's answers: purchases bought from now on wait for approval (defer on|off), the
            // deferred ones are approved (approve), or the unconfirmed ones are handed over again (handover).
            platform::LocalStore& store = state_->platform->Store();
            const std::string what = words.size() > 1 ? words[1] : "";
            if (what == "defer" && words.size() > 2 && (words[2] == "on" || words[2] == "off"))
                store.deferPurchases = words[2] == "on";
            else if (what == "approve")
                store.ApproveDeferred();
            else if (what == "handover")
                store.HandOverUnconfirmed();
            else
                throw CommandError{"store defer on|off, store approve or store handover"};
            if (state_->runtime) Frames(1);
        } else if (command == "wait") {
            Frames(FramesFor(Number(words, 1)));
        } else if (command == "tap-at") {
            glm::vec2 at = point(1);
            Frames(0);
            // Press and release go into separate frames, so the game sees a finger held down
            // before it lifts.
            engine::Input::QueuePointer({0, engine::PointerPhase::Down, at});
            Frames(1);
            engine::Input::QueuePointer({0, engine::PointerPhase::Up, at});
            Frames(1);
        } else if (command == "tap-cell") {
            Frames(0);
            glm::vec2 at;
            std::string error;
            if (!GameProbe::CellPoint(static_cast<int>(Number(words, 1)), static_cast<int>(Number(words, 2)), at,
                                      error))
                throw CommandError{error};
            TapView(at);
        } else if (command == "level") {
            answer["level"] = StartLevel(static_cast<int>(Number(words, 1)));
        } else if (command == "follow") {
            // Does what the tutorial window shown asks, when one does: answers "followed".
            Frames(0);
            answer["followed"] = FollowTutorial();
        } else if (command == "autoplay") {
            // autoplay [SHARE [SECONDS]]: the share of taps made while pieces still fall or strikes still run (0 to
            // 1); and the game seconds after which the bot stops, the level still running ("left").
            AutoplayOptions options;
            if (words.size() > 1) options.tapDuringFalls = std::clamp(Number(words, 1), 0.0, 1.0);
            if (words.size() > 2) options.leaveAfter = std::max(0.0, Number(words, 2));
            answer.update(Autoplay(options));
        } else if (command == "tap") {
            if (words.size() < 2) throw CommandError{"tap needs a control's name"};
            Frames(0);
            glm::vec2 at;
            std::string error;
            if (!GameProbe::TapPoint(*state_->runtime, words[1], at, error)) throw CommandError{error};
            engine::Input::QueuePointer({0, engine::PointerPhase::Down, at});
            Frames(1);
            engine::Input::QueuePointer({0, engine::PointerPhase::Up, at});
            Frames(1);
        } else if (command == "until") {
            if (words.size() < 3 || (words[1] != "screen" && words[1] != "button" && words[1] != "level")) {
                throw CommandError{"until screen NAME, until button NAME or until level STATE"};
            }
            Frames(0);
            // Tested before any frame, so a condition that already holds answers 0 seconds.
            // Buttons are compared with the whole listed name: while "Coins/Plus" and "Lives/Plus"
            // are both reachable, "until button Coins/Plus" succeeds and "until button Plus"
            // doesn't, though tap accepts either form.
            auto holds = [&] {
                engine::Runtime& runtime = *state_->runtime;
                if (words[1] == "level") return GameProbe::LevelState() == words[2];
                return Contains(words[1] == "screen" ? GameProbe::Screens(runtime) : GameProbe::Buttons(runtime),
                                words[2]);
            };
            const int limit = FramesFor(kUntilSeconds);
            int ran = 0;
            while (!holds()) {
                // The limit is 120 seconds of game time, counted in frames. A quit request ends
                // the wait as well, since Frames runs nothing more after it.
                if (ran >= limit || state_->runtime->QuitRequested()) {
                    throw CommandError{"no " + words[1] + " " + words[2] + " after " +
                                       std::to_string(static_cast<int>(kUntilSeconds)) + " s"};
                }
                Frames(1);
                ++ran;
            }
            answer["seconds"] = ran * kFrameSeconds;
        } else if (command == "drag") {
            // A finger's pace: down, ten moves a frame apart, up.
            glm::vec2 from = point(1), to = point(3);
            constexpr int kSteps = 10;
            Frames(0);
            engine::Input::QueuePointer({0, engine::PointerPhase::Down, from});
            Frames(1);
            for (int i = 1; i <= kSteps; ++i) {
                // The fraction runs from 0.1 to 1, so the last move already lies on the end point
                // and the release adds no jump. From x 100 to 300 the moves go to 120, 140 and on
                // to 300.
                float t = static_cast<float>(i) / kSteps;
                engine::Input::QueuePointer({0, engine::PointerPhase::Move, from + (to - from) * t});
                Frames(1);
            }
            engine::Input::QueuePointer({0, engine::PointerPhase::Up, to});
            Frames(1);
        } else if (command == "type") {
            // Read from the raw line: one separator after the command is dropped and everything
            // behind it is typed as it stands, quotes and repeated spaces included. A bare "type"
            // queues an empty text.
            size_t at = line.find("type") + 4;
            std::string text = at < line.size() ? line.substr(at + 1) : "";
            Frames(0);
            engine::Input::QueueText(text);
            Frames(1);
        } else if (command == "clock") {
            if (words.size() < 2) throw CommandError{"clock needs a date and time"};
            auto when = engine::DateTime::Parse(words[1]);
            if (!when) throw CommandError{"not a date and time: " + words[1]};
            // The device's clock is set, forward or back, as a player would in the system's settings.
            if (state_->runtime) Frames(0);
            engine::WallClock::UseVirtual(*when);
            if (state_->runtime) Frames(1);
        } else if (command == "away") {
            double seconds = Number(words, 1);
            if (seconds < 0) throw CommandError{"negative time"};
            Frames(0);
            state_->runtime->SendPause(true);
            // The clock jumps between pause and resume without a frame, so the game meets the
            // whole absence at once when it resumes, as after time in the background.
            engine::WallClock::Advance(engine::TimeSpan::FromSeconds(seconds));
            state_->runtime->SendPause(false);
            Frames(1);
        } else if (command == "shot") {
            if (words.size() < 2) throw CommandError{"shot needs a file"};
            Frames(0);
            DrawFrame();
            if (!engine::Graphics::SaveScreenshot(words[1])) throw CommandError{"could not write " + words[1]};
            answer["file"] = words[1];
        } else if (command == "draw") {
            // Frames drawn one after another, each waited for: what drawing the current scene costs.
            int frames = static_cast<int>(Number(words, 1));
            if (frames < 1) throw CommandError{"draw needs a number of frames"};
            Frames(0);
            std::vector<double> times;
            int shadowFrames = 0;  // frames that drew the shadow map anew
            for (int i = 0; i < frames; ++i) {
                auto start = std::chrono::steady_clock::now();
                Frames(1);
                DrawFrame();
                engine::Graphics::Finish();
                times.push_back(
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
                shadowFrames += engine::Graphics::LastFrameStats().shadowRendered ? 1 : 0;
            }
            std::vector<double> sorted = times;
            std::sort(sorted.begin(), sorted.end());
            double total = 0;
            for (double t : times) total += t;
            auto round = [](double v) { return std::round(v * 100) / 100; };
            answer["mean_ms"] = round(total / frames);
            // The nearest-rank percentile: for 150 frames ceil(148.5) is 149, so index 148, the
            // second slowest, is taken. The min keeps the index inside the list.
            answer["p99_ms"] =
                round(sorted[std::min(sorted.size() - 1, static_cast<size_t>(std::ceil(0.99 * frames)) - 1)]);
            const engine::Graphics::FrameStats& stats = engine::Graphics::LastFrameStats();
            answer["draw_calls"] = stats.drawCalls;
            answer["triangles"] = stats.triangles;
            answer["shadow_frames"] = shadowFrames;
        } else if (command == "show") {
            // A content template placed in the running game, for looking at content on its own.
            if (words.size() < 2) throw CommandError{"show needs a template"};
            Frames(0);
            auto* source = engine::Resources::Load<engine::Template>(words[1]);
            if (!source) throw CommandError{"no template " + words[1]};
            if (!state_->runtime->Instantiate(*source, nullptr, true))
                throw CommandError{"could not build " + words[1]};
            Frames(1);
        } else if (command == "cutscene") {
            // "cutscene KEY" plays a cutscene of the library in its overlay, as the developer panel does.
            if (words.size() < 2) throw CommandError{"cutscene needs a key"};
            auto* boot = state_->runtime->FindObjectOfType<BootContext>(true);
            DiContainer* container = boot ? boot->Container() : nullptr;
            auto* library = container ? container->Resolve<ICutscenesHolder>() : nullptr;
            auto* ui = container ? container->Resolve<IUIService>() : nullptr;
            const CutsceneInfo* info = nullptr;
            if (!library || !ui || !library->TryGetCutsceneInfo(words[1], info))
                throw CommandError{"no cutscene " + words[1]};
            // Over the lobby as the first-run chain opens it: the lobby's controls go while it plays.
            GameScreenView* lobby = GameScreenView::instance;
            if (lobby) lobby->OnHideUI();
            // The callback looks the lobby up again when it runs instead of keeping the pointer
            // from above, which may be gone by then.
            ui->ShowPopup<CutsceneViewMediator>(CutsceneViewMediator::Args{*info, [] {
                                                                               if (GameScreenView* shown =
                                                                                       GameScreenView::instance)
                                                                                   shown->OnShowUI(true);
                                                                           }});
            Frames(1);
        } else if (command == "active" || command == "place") {
            // "active PATH on|off" switches an object on or off; "place PATH X Y Z [RX RY RZ]" moves it and turns it
            // (local position, angles in degrees). PATH is from a root, inactive objects included:
            // "Main/CompanyScreen".
            if (words.size() < 3)
                throw CommandError{command + " needs an object and " +
                                   (command == "active" ? "on or off" : "a position")};
            Frames(0);
            engine::Entity* target = nullptr;
            for (engine::Entity* root : state_->runtime->Roots()) {
                // A path without a slash names a root itself. Otherwise the part before the first
                // slash picks the root and the rest is looked up below it: "Main/CompanyScreen"
                // finds "CompanyScreen" under "Main". The loop doesn't stop at a match, so the
                // last of several wins.
                if (engine::Entity* found = words[1].find('/') == std::string::npos
                                                ? (root->Name() == words[1] ? root : nullptr)
                                                : (root->Name() == words[1].substr(0, words[1].find('/'))
                                                       ? root->Find(words[1].substr(words[1].find('/') + 1))
                                                       : nullptr)) {
                    target = found;
                }
            }
            if (!target) throw CommandError{"no object " + words[1]};
            if (command == "active") {
                target->SetActive(words[2] == "on");
            } else {
                target->SetLocalPosition({Number(words, 2), Number(words, 3), Number(words, 4)});
                // Eight words are the command, the path, three coordinates and three angles. With
                // fewer the angles are ignored and the object keeps its rotation.
                if (words.size() >= 8)
                    target->SetLocalEulerAngles({Number(words, 5), Number(words, 6), Number(words, 7)});
            }
            Frames(1);
        } else if (command == "trigger") {
            // An animation trigger on the animator of an object, by its path from a root: "Popup Open".
            if (words.size() < 3) throw CommandError{"trigger needs an object and a trigger"};
            Frames(0);
            engine::Entity* target = state_->runtime->Find(words[1]);
            auto* animator = target ? target->GetComponent<engine::Animator>() : nullptr;
            if (!animator) throw CommandError{"no animator on " + words[1]};
            animator->SetTrigger(words[2]);
            Frames(1);
        } else if (command == "state") {
            Frames(0);
            engine::Runtime& runtime = *state_->runtime;
            answer["screens"] = GameProbe::Screens(runtime);
            answer["buttons"] = GameProbe::Buttons(runtime);
            answer["texts"] = GameProbe::Texts(runtime);
            answer["record"] = GameProbe::Record();
            answer["lives"] = GameProbe::Lives();
            answer["errors"] = engine::Log::Errors();
            answer["sounds"] = engine::AudioDevice::TakeStarted();
            // Hands the events over and leaves an empty list, so an event is reported by one state
            // command and not the next.
            answer["events"] = std::exchange(state_->events, Json::array());
            answer["level"] = GameProbe::Level();
            answer["van"] = GameProbe::Van(runtime);
            answer["camera"] = GameProbe::Camera();
            answer["now"] = engine::DateTime::UtcNow().ToString();
        } else {
            throw CommandError{"unknown command: " + command};
        }
    } catch (const CommandError& error) {
        // ordered_json keeps "ok" first, and RunScript recognises a failure by that beginning of
        // the line.
        answer = Json{{"ok", false}, {"error", error.message}};
    }
    // The replace handler swaps bytes that aren't valid UTF-8 for a substitute character; by
    // default dump would throw on them.
    return answer.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// A failed command doesn't stop the script; it makes the final status 1. Quit at the end closes
// the game and commits its saves before the caller gets the status.
int Harness::RunScript(std::istream& in, std::ostream& out) {
    int status = 0;
    for (std::string line; std::getline(in, line);) {
        const size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line[first] == '#') continue;  // blank, or a remark
        std::string answer = Execute(line);
        if (answer.rfind("{\"ok\":false", 0) == 0) status = 1;
        // Flushed line by line, so a program that drives the harness through a pipe can wait for
        // each answer.
        out << answer << '\n' << std::flush;
    }
    Quit();
    return status;
}

bool ParseOptions(int argc, char** argv, Options& options, std::string& command, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Moves the index on, so the loop doesn't read the value as the next argument; null when
        // the command line ends here.
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (arg == "--new-player") {
            options.newPlayer = true;
        } else if (arg == "--levels" || arg == "--plays" || arg == "--jobs" || arg == "--steps" || arg == "--rounds" ||
                   arg == "--session") {
            const char* v = value();
            int a = 0, b = 0;
            char dash = 0;
            std::istringstream text(v ? v : "");
            bool good = false;
            if (arg == "--levels") {
                good = static_cast<bool>(text >> a) && a >= 1;
                b = a;
                // "7" gives 7 to 7, since the text ends after the first number. "1-10" gives 1 to
                // 10; "10-1" and "1-10x" fail on the order and the leftover character.
                if (good && !text.eof()) good = (text >> dash >> b) && dash == '-' && b >= a && text.eof();
                options.firstLevel = a;
                options.lastLevel = b;
            } else {
                good = (text >> a) && text.eof() && a >= 0;
                (arg == "--plays"     ? options.plays
                 : arg == "--jobs"    ? options.jobs
                 : arg == "--rounds"  ? options.rounds
                 : arg == "--session" ? options.session
                                      : options.steps) = a;
            }
            if (!good) {
                error = arg + (arg == "--levels" ? " is A-B, such as 1-10" : " is a whole number");
                return false;
            }
        } else if (arg == "--data" || arg == "--now" || arg == "--content" || arg == "--seed" || arg == "--size" ||
                   arg == "--server") {
            const char* v = value();
            if (!v) {
                error = arg + " needs a value";
                return false;
            }
            if (arg == "--data")
                options.data = v;
            else if (arg == "--now")
                options.now = v;
            else if (arg == "--content")
                options.content = v;
            else if (arg == "--server")
                options.server = v;
            else if (arg == "--seed") {
                char* end = nullptr;
                options.seed = std::strtoull(v, &end, 10);
                // Both tests are needed: an empty value parses as 0 with nothing left over, and
                // "12x" stops at the x.
                if (!*v || *end) {
                    error = std::string("--seed is a whole number, not ") + v;
                    return false;
                }
            } else {
                int w = 0, h = 0;
                char x = 0;
                std::istringstream size(v);
                // The eof test turns down anything after the height: "1080x1920" passes and
                // "1080x1920px" doesn't.
                if (!(size >> w >> x >> h) || x != 'x' || w <= 0 || h <= 0 || !size.eof()) {
                    error = std::string("--size is WIDTHxHEIGHT, not ") + v;
                    return false;
                }
                options.width = w;
                options.height = h;
            }
        } else if (!arg.empty() && arg[0] != '-' && command.empty()) {
            // The first word without a dash is the command, wherever it stands. A second one is
            // taken only for tour, as its folder, and is an unknown argument otherwise.
            command = arg;
        } else if (!arg.empty() && arg[0] != '-' && command == "tour" && options.tourFolder.empty()) {
            options.tourFolder = arg;
        } else {
            error = "unknown argument: " + arg;
            return false;
        }
    }
    if (command.empty()) {
        error = "no command (script)";
        return false;
    }
    // Parsed here only to refuse a bad value early; the text is kept and the Harness constructor
    // parses it again.
    if (!options.now.empty() && !engine::DateTime::Parse(options.now)) {
        error = "--now is a date and time such as 2027-03-01T10:00:00Z, not " + options.now;
        return false;
    }
    return true;
}

}  // namespace playtest
