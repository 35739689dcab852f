#pragma once
// The puzzle template's level selection: a grid of level buttons and a scrolling map whose path a marker walks to
// the level reached, with its camera, curves and small effects. The game chooses levels in the lobby instead; the
// game manager listens to the two static events here, which only these components raise. Each is owned by its
// object.
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Runtime.h"

#include <glm/vec3.hpp>

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Button;
class Template;
class Text;
}  // namespace engine

class MapLevel;

// The level grid: one button per level asset, made from levelTemplate under content on its first frame. A pressed
// level raises LevelSelected with its number.
class Levels : public engine::Component {
    TILVARO_TYPE(Levels, engine::Component)

public:
    static inline engine::StaticEvent<int> LevelSelected;
    const engine::Template* levelTemplate = nullptr;
    engine::Ref<engine::Entity> content;
    void Start() override;
};

// The scrolling map: its levels along the path and the marker that stands at the level reached. On its first frame
// the marker walks to the current level, and OnLevelReached is raised with its number when it gets there.
class LevelsMap : public engine::Component {
    TILVARO_TYPE(LevelsMap, engine::Component)

public:
    static inline engine::StaticEvent<int> OnLevelReached;
    std::vector<engine::Ref<MapLevel>> mapLevels;
    engine::Ref<class WaypointsMover> character;
    void Start() override;
};

// A level's button on the map or the grid: locked beyond the current level, otherwise pressing it selects the level.
class MapLevel : public engine::Component {
    TILVARO_TYPE(MapLevel, engine::Component)

public:
    int number = 1;
    engine::Ref<engine::Button> button;
    engine::Ref<engine::Entity> lockedImage;
    void Start() override;
    bool Locked() const;
    void Select();
};

// Shows the number of the level button it belongs to.
class MapLevelNumber : public engine::Component {
    TILVARO_TYPE(MapLevelNumber, engine::Component)

public:
    void Start() override;
};

// A smooth curve through its points (Catmull-Rom), evaluated from 0 at the first point to 1 at the last.
class SplineCurve : public engine::Component {
    TILVARO_TYPE(SplineCurve, engine::Component)

public:
    std::vector<engine::Ref<engine::Entity>> points;
    glm::vec3 Evaluate(float t) const;
};

// A path of waypoints, one per level along the map.
class Path : public engine::Component {
    TILVARO_TYPE(Path, engine::Component)

public:
    std::vector<engine::Ref<engine::Entity>> waypoints;
    glm::vec3 PointAt(int index) const;
    int Count() const { return static_cast<int>(waypoints.size()); }
};

// The map's paths, one after another: waypoint i of the whole map.
class PathMap : public engine::Component {
    TILVARO_TYPE(PathMap, engine::Component)

public:
    std::vector<engine::Ref<Path>> paths;
    glm::vec3 PointAt(int index) const;
    int Count() const;
};

// Walks its object along a path map's waypoints at `speed` world units a second.
class WaypointsMover : public engine::Component {
    TILVARO_TYPE(WaypointsMover, engine::Component)

public:
    engine::Ref<PathMap> path;
    float speed = 4;
    int index = 0;
    // Walks there waypoint by waypoint and then calls arrived.
    void MoveTo(int target, std::function<void()> arrived);
    void PlaceAt(int target);

private:
    engine::Routine Walk(int target, std::function<void()> arrived);
    engine::RoutineHandle walk_;
};

// The map's camera: it follows its target up and down, kept between minY and maxY.
class MapCamera : public engine::Component {
    TILVARO_TYPE(MapCamera, engine::Component)

public:
    engine::Ref<engine::Entity> target;
    float minY = 0;
    float maxY = 100;
    float follow = 4;  // how quickly it catches up, per second
    void LateUpdate() override;
};

// The glow round the map's current level: it turns slowly and breathes.
class IdleCircleMapEffect : public engine::Component {
    TILVARO_TYPE(IdleCircleMapEffect, engine::Component)

public:
    float degreesPerSecond = 30;
    float pulse = 0.06f;
    void Update() override;

private:
    float time_ = 0;
};

// Starts a given level straight away: the level controller takes its number from "DebugLevelStart".
class DemoButton : public engine::Component {
    TILVARO_TYPE(DemoButton, engine::Component)

public:
    int level = 1;
    void Click();
};

// Shows the running level's number and state, for trying levels.
class TestLevelGUI : public engine::Component {
    TILVARO_TYPE(TestLevelGUI, engine::Component)

public:
    void Update() override;
};
