#pragma once
// Keeps a picture behind the board covering the whole view of its camera, whatever the window's shape and however
// the puzzle camera zooms to fit the board. Lives on the backdrop object in the puzzle.
#include "engine/scene/Component.h"

namespace engine {
class Camera;
class SpriteRenderer;
}  // namespace engine

class Backdrop : public engine::Component {
    TILVARO_TYPE(Backdrop, engine::Component)

public:
    engine::Ref<engine::Camera> camera;

    void Awake() override;
    void LateUpdate() override;

private:
    engine::Ref<engine::SpriteRenderer> sprite_;
};
