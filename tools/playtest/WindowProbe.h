#pragma once
// A window's probe for driving the real executable from outside, as the CI does with real X events: with
// TILVARO_PROBE_FILE set, the game rewrites that file a few times a second with what a player sees and where it
// is, in window pixels. Without the variable it does nothing; a player never meets it.
//
// The file, one fact a line, replaced whole each time (written beside it, then renamed):
//   frame N                  the frames run so far
//   window W H               the window's size
//   screens NAME...          the visible windows and popups, bottom to top
//   button NAME X Y          a control a press at X Y would reach now
//   tutorial X Y             what a tutorial window shown asks to press
//   level STATE              the running level's state (Playing, Win, ...)
//   move X Y                 the bot's choice of a piece to tap on a board in play
namespace engine {
class Runtime;
}

namespace playtest {

class WindowProbe {
public:
    // Starts the probe in the runtime when the variable names a file.
    static void InstallFromEnvironment(engine::Runtime& runtime);
};

}  // namespace playtest
