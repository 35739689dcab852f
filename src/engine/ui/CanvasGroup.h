#pragma once
// Fades and locks a subtree: its alpha multiplies the alpha of everything below (nested groups multiply), and
// interactable and blocksRaycasts switch the subtree's controls and press areas off. Owned by its object.
#include "engine/anim/Tween.h"
#include "engine/scene/Component.h"

namespace engine {

class Entity;

class CanvasGroup : public Component, public Fadeable {
    TILVARO_TYPE(CanvasGroup, Component)

public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;

    float Alpha() const override { return alpha; }
    void SetAlpha(float a) override { alpha = a; }
    bool BlocksRaycasts() const { return blocksRaycasts; }
    void SetBlocksRaycasts(bool blocks) { blocksRaycasts = blocks; }

    // Whether the groups above an object (its own included) let its controls act.
    static bool AllowsInteraction(const Entity& entity);
};

}  // namespace engine
