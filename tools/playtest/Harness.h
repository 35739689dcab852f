#pragma once
// The playtest harness: runs the game on a virtual clock at 30 frames a second, as fast as the machine allows,
// and answers one command a line with one line of JSON. It draws only when asked for a picture (a hidden window,
// off screen), opens no audio device and reads no real clock, so the same options and input give the same output.
// The playtest tool is a thin shell over it; scenario tests drive it directly.
#include "engine/core/Json.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Runtime;
}

namespace platform {
class Platform;
}

namespace playtest {

// A command's failure, answered as {"ok":false,"error":...}.
struct CommandError {
    std::string message;
};

// How the bot plays a level.
struct AutoplayOptions {
    double tapDuringFalls = 0;  // the share of taps made while pieces still fall (0 to 1)
    double leaveAfter = -1;     // game seconds after which the bot stops mid-level; negative: play to the end
    double limitSeconds = 900;  // a level not ended after this much game time is stuck
};

struct Options {
    std::string data;  // the save folder; empty for a fresh temporary one
    uint64_t seed = 1;
    std::string now;  // the wall clock's start, such as 2027-03-01T10:00:00Z; empty for the system's time
    int width = 540;  // the window in pixels
    int height = 960;
    std::string content;  // a folder of content sources, built and laid over the shipped content
    std::string packed;   // the shipped, packed content; empty for the folder beside the executable
    std::string overlay;  // content already packed, laid over the shipped content (in place of `content`)
    // The bot command: the levels A to B, plays of each, and how many processes (0: one a core).
    int firstLevel = 1, lastLevel = 10, plays = 10, jobs = 0;
    // The monkey command: steps in all, and whether every session starts as a new player (the first-run story
    // included) rather than from a random stage of progress.
    int steps = 1000;
    bool newPlayer = false;
    // One session only, by its number in a run of `steps` (-1: all): a session that died is run again alone.
    int session = -1;
    // The tour command: the folder its pictures go to.
    std::string tourFolder;
    // The kills command: rounds in all, and the document server ("auto" for the project's test server; empty for
    // the embedded store).
    int rounds = 500;
    std::string server;
    // Builds the game's first objects once the runtime exists, on the harness's platform (open on the save folder
    // and installed in the runtime).
    std::function<void(engine::Runtime&, platform::Platform&)> boot;
};

class Harness {
public:
    static constexpr double kFrameSeconds = 1.0 / 30.0;
    // Game seconds a level's board may stay covered by the interface before the bot gives up ("covered").
    static constexpr double kCoveredSeconds = 20;

    explicit Harness(Options options);
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    // One command line; the answer as one line of JSON, with "ok" true or false.
    std::string Execute(const std::string& line);
    // Every line of `in` until its end, answers to `out`; then quits the game. 1 when a command failed.
    int RunScript(std::istream& in, std::ostream& out);

    // The wall time of each frame run since the last reset, in milliseconds (frames drawn by DrawFrame excluded).
    const std::vector<double>& FrameTimesMs() const;
    double LongestFrameMs() const;
    void ResetFrameTimes();
    // Draws the current frame (off screen, in a hidden window made at the first call).
    void DrawFrame();
    // A press and release at a view pixel, a frame apart.
    void TapView(glm::vec2 at);
    // Starts a level by the player's path: the lobby's play button, with the level chosen for that press. Answers
    // the level's number; fails when it does not reach play.
    int StartLevel(int number);
    // The bot plays the running level by tapping cells, knowing only what a player sees. Answers "result" (won,
    // lost, out_of_moves, left, covered or stuck), "taps", "spent" (the moves those taps spent), "score" (the
    // level's score as last seen), "seconds" and "grid" (the first disagreement between the board's grids and its
    // pieces, or null).
    engine::Json Autoplay(const AutoplayOptions& options = {});
    // In a tutorial: taps what the window points at; false when it points at nothing.
    bool FollowTutorial();

    // Runs the game's frames; the game boots at the first one.
    void Frames(int count);
    bool Booted() const;
    // The game asked to end (its own quit control, as a player would leave it).
    bool QuitRequested() const;
    // Quits the game in the normal way: quit, then the runtime is destroyed.
    void Quit();
    // Quits, when still running, and starts the game again on the same save, as a player relaunching it: the clock,
    // the connection and the store's answers carry on; the game boots at the next frame.
    void Restart();
    const std::string& DataFolder() const { return dataFolder_; }
    // The platform the game runs on; open from construction, so that documents, preferences and connectivity can
    // be set before the game boots.
    platform::Platform& Platform();

    // The shipped, packed content folder these options name.
    static std::string PackedFolder(const Options& options);

private:
    void OpenPlatform();
    void MountContent();
    void KeepNetworkOnLoopback() const;
    engine::Runtime* RuntimeOf() const;
    struct State;
    std::unique_ptr<State> state_;
    Options options_;
    std::string dataFolder_;
};

// Plays levels by the bot, many times each, on every core: one JSON line a level with "level", "plays", "wins",
// "stuck" (never ended), "errors" (plays that logged an error or found the grids disagreeing) and "first_error".
// Some plays tap while pieces fall, some leave the level in the middle of a move. 1 when a play was stuck or
// logged an error.
int RunBot(const Options& options, std::ostream& out);

// Measures the game: first_frame_ms (start to the first frame drawn), level_load_ms (the frame that makes the
// puzzle), lobby_p99_ms and level_p99_ms (frames drawn), logic_p99_ms (frames of play, not drawn), speedup (game
// time over wall time of play, not drawn, one core) and rss_mb. One JSON line.
int RunBench(const Options& options, std::ostream& out);

// Random play from random stages of progress, `steps` steps in all over every core: one JSON line with "steps",
// "errors" (the log's, and every audit of a state that failed: a balance below zero, a reward given twice), "locks"
// (sessions left with no way back to the lobby's play button), "screens" seen and, on a failure, "first_error" and
// "script", the script that repeats the failing session ("lock_script" too when the first lock came in another).
// 1 on an error or a lock.
int RunMonkey(const Options& options, std::ostream& out);

// Kills the real game at random moments of real play and starts it again, `rounds` times over `jobs` devices
// (save folders) of their own, on the embedded store or, with a server, on a document server through a proxy
// with faults: one JSON line with the figures ("rounds", "kills", "kills_during_commit", "kills_after_buy",
// "purchases_checked", "relaunches_checked", ...; on a server "requests", "cut", "lost", "garbled" and the
// documents compared) and "problems". 1 on a problem.
int RunKills(const Options& options, std::ostream& out);

// Reaches each window and popup of the game it knows a way to, from a fresh save each, and writes DIR/NAME.png,
// NAME being the screen's type name: one JSON line a picture ("screen", "file"), or "error" when it was not
// reached. 1 when one was not reached.
int RunTour(const Options& options, const std::string& folder, std::ostream& out);

// Reads `--data DIR --seed N --now TIME --size WxH --content DIR --levels A-B --plays N --jobs N --steps N
// --rounds N --session N --server URL --new-player`; false with a
// message for anything else.
bool ParseOptions(int argc, char** argv, Options& options, std::string& command, std::string& error);

}  // namespace playtest
