#pragma once
// Keeps a picture behind the board covering the whole view of its camera, whatever the window's shape and however
// the puzzle camera zooms to fit the board. The picture follows the campaign: the first of `pictures` for the
// first `levelsEach` levels, the next for the next as many, and the last for every level after. Lives on the
// backdrop object in the puzzle.
#include "engine/scene/Component.h"

#include <vector>

namespace engine {
class Camera;
struct Sprite;
class SpriteRenderer;
}  // namespace engine

class Backdrop : public engine::Component {
    TILVARO_TYPE(Backdrop, engine::Component)

public:
    engine::Ref<engine::Camera> camera;
    std::vector<const engine::Sprite*> pictures;
    int levelsEach = 40;

    // Which of `count` pictures level `level` shows; -1 when there are none.
    static int PictureIndex(int level, int count, int levelsEach);

    void Awake() override;
    void LateUpdate() override;

private:
    engine::Ref<engine::SpriteRenderer> sprite_;
};
