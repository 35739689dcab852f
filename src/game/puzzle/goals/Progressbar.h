#pragma once
// The level's score bar: it fills with the score up to the last star threshold and carries three star marks, the
// first two placed along the bar at their thresholds. When the score first reaches a threshold, a star flies from
// the last tapped piece to its mark and lights it. Part of the level's interface in the puzzle object, living and
// dying with it; it follows the level controller's level-loaded event and its score counter. The stars a level
// awards are counted by the level record's thresholds, not by the bar.
#include "engine/assets/Resources.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/scene/Component.h"
#include "game/puzzle/level/Level.h"

#include <array>
#include <functional>
#include <vector>

namespace engine {
class Slider;
class Template;
}  // namespace engine

class GUICounter;

// A star mark of the score bar: the object of its lit star, shown or hidden.
class GUIStar : public engine::Component {
    TILVARO_TYPE(GUIStar, engine::Component)

public:
    engine::Ref<engine::Entity> star;
    // Played by the score bar when it lights this star.
    engine::SoundName sound;

    void Show();
    void Hide();
    bool isShown() const;
};

class Progressbar : public engine::Component {
    TILVARO_TYPE(Progressbar, engine::Component)

public:
    static constexpr int kStars = 3;
    // When a star animation lights its mark, in seconds into its timeline.
    static constexpr float kLightAt = 1.1f;

    std::vector<engine::Ref<GUIStar>> stars;  // in threshold order
    engine::Ref<engine::Slider> slider;
    StarsArray levelStars;
    std::array<bool, kStars> starsAwarded{};
    // The star animation: a timeline player and a StarAnimation that flies to its targetPos.
    const engine::Template* animationPrefab = nullptr;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void InitBar();
    void PrepareStars();
    void ScoreChange(int value);
    void CheckAnim(int i);
    void StartAnim(int i);
    engine::Routine WaitFor(std::function<bool()> condition, std::function<void()> action);

private:
    engine::Ref<GUICounter> scoreCounter_;
};
