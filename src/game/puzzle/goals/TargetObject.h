#pragma once
// One goal widget: a picture and the count still wanted, a check mark once met. Every destroyed piece is announced
// (LevelManager::OnDestroySprite); the widget decides whether the piece is one of its goal's, flies a copy of its
// picture to itself in 0.7 s and counts down when the copy arrives. The level's own goal panel registers its
// widgets with the level controller, which declares the level won when every one is done. Lives in a goal panel
// (TargetContainer), which creates and destroys it.
#include "engine/scene/Component.h"
#include "game/puzzle/goals/TargetSprite.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <functional>

namespace engine {
class Image;
class Text;
class Texture;
struct Sprite;
}  // namespace engine

class Item;

class TargetObject : public engine::Component {
    TILVARO_TYPE(TargetObject, engine::Component)

public:
    engine::Ref<engine::Text> countUI;
    int count = 0;
    engine::Ref<engine::Entity> check;
    engine::Ref<engine::Entity> cross;
    TargetSprite targetBind;
    const engine::Sprite* spriteTaraget = nullptr;
    const engine::Sprite* textureTaraget = nullptr;  // the editor icon pieces are recognised by
    engine::Ref<engine::Image> imageDisplay;
    bool done = false;
    bool updatable = true;
    bool isCrossNeed = false;
    bool isFakeTarget = false;

    // The bound group; a fake goal replaces it on every read by one that wants 9999 of its own picture.
    const TargetSprite& TargetBind();
    void SetTargetBind(const TargetSprite& group);
    void SetDisplayImage(const engine::Sprite* sprite, const engine::Sprite* spriteDisplay);
    // Refreshes the text, the marks and done; the completion sound plays once, when asked.
    void UpdateTarget(bool isPlaySound);
    void SetCount(int value, bool isPlaySound);
    int Count() const { return count; }
    void SetCount(int value) { SetCount(value, true); }
    bool Done() const { return done; }
    void SetDone(bool value) { done = value; }
    bool IsDone() const { return done; }
    void UpdateTargetFromField();
    int CountFromField(const std::vector<const engine::Sprite*>& targetBindSprites) const;
    int CountFromField(const engine::Sprite* sprite) const;

    void OnEnable() override;
    void OnDisable() override;

    // The handler of LevelManager::OnDestroySprite.
    void OnCheck(const engine::Sprite* spr, glm::vec2 pos, Item* item, std::function<void(bool)> action);
    void AnimateSprite(const engine::Sprite* spr, glm::vec2 pos, float time, Item* item, glm::vec3 targetPosition,
                       glm::vec3 randomOffset, std::function<void()> callback);
    engine::Entity* CreateSprite(const engine::Sprite* spr, glm::vec2 pos, engine::Entity** s, int order);
};

// A goal widget of a failure screen: only the goals still unmet stay visible.
class TargetObjectFail : public TargetObject {
    TILVARO_TYPE(TargetObjectFail, TargetObject)

public:
    void Update() override;
};
