#pragma once
// What the harness reads of the running game: the screens shown, the controls a tap would reach, the visible
// texts and the player's record in memory. Everything is read the way a player meets it: through the UI
// service's parents, the engine's hit testing and what is drawn.
#include "engine/core/Json.h"

#include <glm/vec2.hpp>

#include <string>
#include <utility>
#include <vector>

namespace engine {
class Runtime;
}

namespace playtest {

class GameProbe {
public:
    // The visible windows and popups by their key's name, bottom to top.
    static engine::Json Screens(engine::Runtime& runtime);
    // The names of the controls a tap at their centre would reach now.
    static engine::Json Buttons(engine::Runtime& runtime);
    // The same controls with the view pixel of each one's centre.
    static std::vector<std::pair<std::string, glm::vec2>> ButtonPoints(engine::Runtime& runtime);
    static engine::Json Texts(engine::Runtime& runtime);
    // The player record in memory as stored, or null before the first one.
    static engine::Json Record();
    // The game manager's lives counter, or null without one.
    static engine::Json Lives();
    // The van shown in the world: "name", "complete", "position" (its root in the world) and "parts", each with
    // its "type", "bought" (a flag a look) and "shown" (the index of the look on the van, or null); null before
    // the first van.
    static engine::Json Van(engine::Runtime& runtime);
    // The world camera: "view" (the current view's name, or null before the first), "live" (the name of the
    // live virtual camera's object), "blending" and "position" (the main camera in the world).
    static engine::Json Camera();
    // The running level: number, state, moves, score, goals (name, count) and the board (rows of null or a piece's
    // kind, colour, hit points and overlay); null when no level runs.
    static engine::Json Level();
    // The level's state by name, or "" when no level runs.
    static std::string LevelState();
    // The view pixel at the centre of a board cell as the puzzle camera shows it; false when there is no such cell.
    static bool CellPoint(int x, int y, glm::vec2& at, std::string& error);
    // The view pixel at the centre of the control named `name` (its object's name, or the end of its path) that
    // a tap would reach; false with the reason when there is none or it is covered.
    static bool TapPoint(engine::Runtime& runtime, const std::string& name, glm::vec2& at, std::string& error);
    // What a tutorial window shown asks the player to press: the control it lifts, or the piece its finger points
    // at on a board in play; false when no window asks for anything now.
    static bool TutorialPoint(engine::Runtime& runtime, glm::vec2& at);
};

}  // namespace playtest
