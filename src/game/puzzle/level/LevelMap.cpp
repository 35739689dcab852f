/*
 * Runs the level map: it makes and numbers the level buttons, locks those beyond the player's
 * level, walks a character along the waypoints and lets the camera follow a target. The game
 * manager's current level decides both the locks and how far the character goes. A press on an
 * open button and the character's arrival are passed on as the events LevelSelected and
 * OnLevelReached. DemoButton takes another way into play, leaving a level number in the
 * preferences for LevelManager::Start before it opens the game scene.
 */
#include "game/puzzle/level/LevelMap.h"

#include "engine/assets/AssetCodecs.h"
#include "engine/assets/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/scene/Entity.h"
#include "engine/scene/SceneCodecs.h"
#include "engine/scene/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/puzzle/level/GameManager.h"
#include "game/puzzle/level/LevelEnums.h"
#include "game/puzzle/level/LevelManager.h"
#include "game/puzzle/level/Popup.h"
#include "platform/Platform.h"
#include "platform/preferences/Preferences.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace {
// Without a game manager the player counts as being on level 1, so only the first button is open.
int CurrentLevel() {
    GameManager* game = GameManager::Instance;
    return game ? game->GetCurrentLevel() : 1;
}
}  // namespace

TILVARO_DEFINE_TYPE(Levels)
void Levels::Describe(engine::TypeBuilder<Levels>& t) {
    t.Field("levelTemplate", &Levels::levelTemplate).Field("content", &Levels::content);
}

// Makes one button for each level record found and numbers them from 1. This relies on the records
// being numbered without gaps, as only their count is used.
void Levels::Start() {
    if (!levelTemplate || !content) return;
    int count = static_cast<int>(engine::Resources::List<Level>("Levels/").size());
    for (int number = 1; number <= count; ++number) {
        engine::Entity* button = engine::Runtime::Current().Instantiate(*levelTemplate, content.Get());
        // The number must be set before MapLevel::Start reads it to decide the lock.
        if (auto* level = button->GetComponentInChildren<MapLevel>()) level->number = number;
    }
}

TILVARO_DEFINE_TYPE(LevelsMap)
void LevelsMap::Describe(engine::TypeBuilder<LevelsMap>& t) {
    t.Field("mapLevels", &LevelsMap::mapLevels).Field("character", &LevelsMap::character);
}

void LevelsMap::Start() {
    int current = CurrentLevel();
    int last = static_cast<int>(mapLevels.size());
    // Keeps the target on the map: with 30 buttons and current level 45 it is 30, and an empty map
    // gives 1.
    int target = std::clamp(current, 1, std::max(last, 1));
    auto reached = [target] { OnLevelReached.Raise(target); };
    if (character) {
        // Levels count from 1 and waypoints from 0, so level 30 stands at waypoint 29.
        character->MoveTo(target - 1, reached);
    } else {
        reached();
    }
}

TILVARO_DEFINE_TYPE(MapLevel)
void MapLevel::Describe(engine::TypeBuilder<MapLevel>& t) {
    t.Field("number", &MapLevel::number)
        .Field("button", &MapLevel::button)
        .Field("lockedImage", &MapLevel::lockedImage);
    t.Operation("Select", &MapLevel::Select);
}

// The current level itself is open: at level 7, button 7 can be played and button 8 is locked.
bool MapLevel::Locked() const { return number > CurrentLevel(); }

void MapLevel::Start() {
    if (!button) button = GetComponent<engine::Button>();
    bool locked = Locked();
    if (lockedImage) lockedImage->SetActive(locked);
    if (button) {
        button->SetInteractable(!locked);
        button->onClick.Add(this, &MapLevel::Select);
    }
}

void MapLevel::Select() {
    // The lock is tested again here because Start sets the button's look only once, and Select is
    // also registered as an operation that can be called without the button.
    if (!Locked()) Levels::LevelSelected.Raise(number);
}

TILVARO_DEFINE_TYPE(MapLevelNumber)
void MapLevelNumber::Describe(engine::TypeBuilder<MapLevelNumber>&) {}

void MapLevelNumber::Start() {
    auto* level = GetComponentInParent<MapLevel>();
    auto* label = GetComponent<engine::Text>();
    if (level && label) label->SetText(std::to_string(level->number));
}

TILVARO_DEFINE_TYPE(SplineCurve)
void SplineCurve::Describe(engine::TypeBuilder<SplineCurve>& t) { t.Field("points", &SplineCurve::points); }

// A Catmull-Rom curve through all points that are set, with t from 0 to 1 spread evenly over the
// segments, whatever their lengths. With five points, t = 0.6 gives 2.4: segment 2, 0.4 of the way
// from p[2] to p[3].
glm::vec3 SplineCurve::Evaluate(float t) const {
    std::vector<glm::vec3> p;
    for (const auto& point : points) {
        if (point) p.push_back(point->Position());
    }
    if (p.empty()) return GetEntity().Position();
    if (p.size() == 1) return p[0];
    float scaled = std::clamp(t, 0.f, 1.f) * static_cast<float>(p.size() - 1);
    // At t = 1 the plain index would be the last point, which starts no segment. The cap picks the
    // last segment with u = 1, which ends exactly on that point.
    size_t i = std::min(static_cast<size_t>(scaled), p.size() - 2);
    float u = scaled - static_cast<float>(i);
    // The first and last segments lack an outer neighbour, so the end point is used twice.
    glm::vec3 p0 = p[i == 0 ? 0 : i - 1], p1 = p[i], p2 = p[i + 1], p3 = p[std::min(i + 2, p.size() - 1)];
    float u2 = u * u, u3 = u2 * u;
    return 0.5f * ((2.f * p1) + (-p0 + p2) * u + (2.f * p0 - 5.f * p1 + 4.f * p2 - p3) * u2 +
                   (-p0 + 3.f * p1 - 3.f * p2 + p3) * u3);
}

TILVARO_DEFINE_TYPE(Path)
void Path::Describe(engine::TypeBuilder<Path>& t) { t.Field("waypoints", &Path::waypoints); }

glm::vec3 Path::PointAt(int index) const {
    // Must come before the clamp, whose upper bound would be -1 for an empty path.
    if (waypoints.empty()) return GetEntity().Position();
    const auto& point = waypoints[static_cast<size_t>(std::clamp(index, 0, Count() - 1))];
    return point ? point->Position() : GetEntity().Position();
}

TILVARO_DEFINE_TYPE(PathMap)
void PathMap::Describe(engine::TypeBuilder<PathMap>& t) { t.Field("paths", &PathMap::paths); }

int PathMap::Count() const {
    int count = 0;
    for (const auto& path : paths) count += path ? path->Count() : 0;
    return count;
}

// Treats the paths as one long row of points. With paths of 4 and 3 points, index 5 becomes 1 in
// the second path. An index past the end gives the last point of the last path that has any.
glm::vec3 PathMap::PointAt(int index) const {
    for (const auto& path : paths) {
        if (!path) continue;
        if (index < path->Count()) return path->PointAt(index);
        index -= path->Count();
    }
    for (auto it = paths.rbegin(); it != paths.rend(); ++it) {
        if (*it && (*it)->Count() > 0) return (*it)->PointAt((*it)->Count() - 1);
    }
    return GetEntity().Position();
}

TILVARO_DEFINE_TYPE(WaypointsMover)
void WaypointsMover::Describe(engine::TypeBuilder<WaypointsMover>& t) {
    t.Field("path", &WaypointsMover::path)
        .Field("speed", &WaypointsMover::speed)
        .Field("index", &WaypointsMover::index);
}

void WaypointsMover::PlaceAt(int target) {
    index = target;
    if (path) GetEntity().SetPosition(path->PointAt(target));
}

// A new walk replaces the one under way, whose arrival callback is then never called. The index
// still names the last waypoint reached, so a walker turned back between 3 and 4 and sent to 2
// heads straight for 2.
void WaypointsMover::MoveTo(int target, std::function<void()> arrived) {
    walk_.Stop();
    walk_ = StartRoutine(Walk(target, std::move(arrived)));
}

// Moves one waypoint at a time, up or down, so the character follows the path instead of cutting
// across. With no path, or when already at the target, the callback runs at once.
engine::Routine WaypointsMover::Walk(int target, std::function<void()> arrived) {
    while (path && index != target) {
        int next = index + (target > index ? 1 : -1);
        glm::vec3 to = path->PointAt(next);
        while (glm::distance(GetEntity().Position(), to) > 1e-3f) {
            glm::vec3 at = GetEntity().Position();
            float step = speed * engine::Time::DeltaTime();
            glm::vec3 gap = to - at;
            float length = glm::length(gap);
            // A step that would overshoot lands exactly on the waypoint. The division is reached
            // only when the length is greater than the step, so it is never by zero.
            GetEntity().SetPosition(length <= step ? to : at + gap / length * step);
            co_await engine::NextFrame();
        }
        index = next;
    }
    if (arrived) arrived();
}

TILVARO_DEFINE_TYPE(MapCamera)
void MapCamera::Describe(engine::TypeBuilder<MapCamera>& t) {
    t.Field("target", &MapCamera::target)
        .Field("minY", &MapCamera::minY)
        .Field("maxY", &MapCamera::maxY)
        .Field("follow", &MapCamera::follow);
}

void MapCamera::LateUpdate() {
    if (!target) return;
    glm::vec3 at = GetEntity().Position();
    float wanted = std::clamp(target->Position().y, minY, maxY);
    // The cap keeps a long frame from carrying the camera past its goal: with follow at 5, a frame
    // of 0.02 seconds covers a tenth of the gap, and one of 0.5 seconds covers all of it, not 2.5
    // times.
    float k = std::min(1.f, follow * engine::Time::DeltaTime());
    GetEntity().SetPosition({at.x, at.y + (wanted - at.y) * k, at.z});
}

TILVARO_DEFINE_TYPE(IdleCircleMapEffect)
void IdleCircleMapEffect::Describe(engine::TypeBuilder<IdleCircleMapEffect>& t) {
    t.Field("degreesPerSecond", &IdleCircleMapEffect::degreesPerSecond).Field("pulse", &IdleCircleMapEffect::pulse);
}

void IdleCircleMapEffect::Update() {
    time_ += engine::Time::DeltaTime();
    engine::Entity& e = GetEntity();
    e.SetLocalEulerAngles({0, 0, std::fmod(time_ * degreesPerSecond, 360.f)});
    float s = 1 + pulse * std::sin(time_ * 3.f);
    // The scale is written outright each frame, swinging between 1 - pulse and 1 + pulse, so a
    // size set on the object itself does not last.
    e.SetLocalScale({s, s, 1});
}

TILVARO_DEFINE_TYPE(DemoButton)
void DemoButton::Describe(engine::TypeBuilder<DemoButton>& t) {
    t.Field("level", &DemoButton::level);
    t.Operation("Click", &DemoButton::Click);
}

void DemoButton::Click() {
    if (platform::Platform* p = platform::Platform::Current(); p && p->IsOpen()) {
        p->Prefs().SetInt("DebugLevelStart", level);
        // Saved before the scene changes, as the level controller reads the number when it starts
        // there. Without an open platform the game scene still opens, on the level the manager
        // gives.
        p->Prefs().Save();
    }
    OpenSceneByName("game");
}

TILVARO_DEFINE_TYPE(TestLevelGUI)
void TestLevelGUI::Describe(engine::TypeBuilder<TestLevelGUI>&) {}

void TestLevelGUI::Update() {
    auto* label = GetComponent<engine::Text>();
    if (!label) return;
    LevelManager* level = LevelManager::Instance;
    if (!level) {
        label->SetText("");
        return;
    }
    // The name is null for a value without an entry in the enumeration table; the label then shows
    // a question mark.
    const std::string* state = engine::EnumTraits<GameState>::Info().NameOf(static_cast<int>(level->GetGameState()));
    label->SetText("Level " + std::to_string(level->levelNum) + ": " + (state ? *state : std::string("?")));
}
