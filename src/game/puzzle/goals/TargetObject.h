#pragma once
// One goal widget: a goal group's picture, its remaining count, and a check mark (met) or a cross (unmet, on
// screens that want it). It counts for itself: every finished piece is announced by LevelManager::OnDestroySprite,
// and a widget whose group matches the piece flies a copy of the piece's picture to itself and counts down when the
// copy arrives. Made by its goal panel (TargetContainer) from the widget template and destroyed with it; the level
// controller lists the main panel's widgets to decide the win.
//
// A flying copy is a world sprite tagged "AnimatedTarget" under the puzzle's root object, so it ends with the
// puzzle; while one exists, moves and the end test wait for it.
#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "game/puzzle/goals/TargetSprite.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <functional>
#include <string>

namespace engine {
class Image;
class SpriteRenderer;
class Text;
}  // namespace engine

class Item;

class TargetObject : public engine::Component {
    TILVARO_TYPE(TargetObject, engine::Component)

public:
    static constexpr const char* kFlyingTag = "AnimatedTarget";
    static constexpr float kFlightSeconds = 0.7f;
    static constexpr const char* kCompleteSound = "level_Goal_Complete";
    // What a fake goal asks for: it never runs out.
    static constexpr int kFakeCount = 9999;

    engine::Ref<engine::Text> countUI;
    int count = 0;
    engine::Ref<engine::Entity> check;
    engine::Ref<engine::Entity> cross;
    const engine::Sprite* spriteTaraget = nullptr;
    // The editor icon of the goal's piece; a piece whose editor icon is this one counts as the goal's piece.
    const engine::Sprite* textureTaraget = nullptr;
    engine::Ref<engine::Image> imageDisplay;
    bool done = false;
    bool updatable = true;  // board counting applies
    bool isCrossNeed = false;
    bool isFakeTarget = false;

    void OnEnable() override;
    void OnDisable() override;

    // A fake goal replaces its group on every read with one that wants kFakeCount pieces of its own picture.
    TargetSprite& TargetBind();
    void SetTargetBind(const TargetSprite& group);

    void SetDisplayImage(const engine::Sprite* sprite, const engine::Sprite* spriteDisplay);
    // Shows the count, or the check mark (with the completion sound once, when asked) or the cross.
    void UpdateTarget(bool isPlaySound);
    void SetCount(int value, bool isPlaySound);
    int Count() const { return count; }
    void SetCount(int value) { SetCount(value, true); }
    bool Done() const { return done; }
    void SetDone(bool value) { done = value; }
    bool IsDone() const { return done; }

    // A group counted from the board recounts; others stay as they are.
    void UpdateTargetFromField();
    int CountFromField(const std::vector<const engine::Sprite*>& targetBindSprites) const;
    int CountFromField(const engine::Sprite* sprite) const;

    // The handler of LevelManager::OnDestroySprite.
    void OnCheck(const engine::Sprite* spr, glm::vec2 pos, Item* item, std::function<void(bool)> action);
    // The flying copy of a collected piece; `callback` runs when it arrives. randomOffset is not used.
    void AnimateSprite(const engine::Sprite* spr, glm::vec2 pos, float time, Item* item, glm::vec3 targetPosition,
                       glm::vec3 randomOffset, std::function<void()> callback);
    engine::Entity* CreateSprite(const engine::Sprite* spr, glm::vec2 pos, engine::SpriteRenderer*& s, int order);

private:
    // What a copy's arrival does besides counting: moves an add-moves piece grants, with its arrival sound.
    struct Arrival {
        int movesGranted = 0;
        std::string sound;
        std::function<void(bool)> action;
    };
    void Arrive(const Arrival& arrival);
    bool PrefabMatches(const Item* item) const;

    TargetSprite targetBind;
    bool subscribed_ = false;
};

// A goal widget for the failure screens: it hides itself while its goal is met, so only the unmet goals stay.
class TargetObjectFail : public TargetObject {
    TILVARO_TYPE(TargetObjectFail, TargetObject)

public:
    void Update() override;
};
