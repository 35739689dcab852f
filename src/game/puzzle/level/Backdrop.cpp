/*
 * Chooses the background picture by level number and, in each LateUpdate, centres it on the camera
 * and scales it to cover the view.
 */
#include "game/puzzle/level/Backdrop.h"

#include "engine/assets/AssetCodecs.h"
#include "engine/core/TypeBuilder.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Entity.h"
#include "engine/scene/SceneCodecs.h"
#include "game/puzzle/level/LevelManager.h"

#include <algorithm>

TILVARO_DEFINE_TYPE(Backdrop)
void Backdrop::Describe(engine::TypeBuilder<Backdrop>& t) {
    t.Field("camera", &Backdrop::camera)
        .Field("pictures", &Backdrop::pictures)
        .Field("levelsEach", &Backdrop::levelsEach);
}

// With levelsEach 10 and 3 pictures, levels 1 to 10 give 0, level 11 gives 1, and level 45 gives
// 4, held to 2. No pictures gives -1, which the caller skips.
int Backdrop::PictureIndex(int level, int count, int levelsEach) {
    if (count <= 0) return -1;
    return std::clamp((std::max(level, 1) - 1) / std::max(levelsEach, 1), 0, count - 1);
}

void Backdrop::Awake() { sprite_ = GetEntity().GetComponent<engine::SpriteRenderer>(); }

void Backdrop::LateUpdate() {
    engine::Camera* view = camera.Get();
    engine::SpriteRenderer* picture = sprite_.Get();
    if (picture && LevelManager::Instance) {
        const int index = PictureIndex(LevelManager::Instance->levelNum, static_cast<int>(pictures.size()), levelsEach);
        if (index >= 0 && pictures[static_cast<size_t>(index)]) picture->sprite = pictures[static_cast<size_t>(index)];
    }
    if (!view || !picture || !picture->sprite) return;
    const glm::vec2 size = picture->sprite->WorldSize();
    if (size.x <= 0 || size.y <= 0) return;
    const float height = 2 * view->orthographicSize;
    const float width = height * view->Aspect();
    // The larger ratio leaves no gap: a 10 by 20 view over a 5 by 8 picture gives 2 and 2.5, and
    // 2.5 makes it 12.5 by 20.
    const float cover = std::max(width / size.x, height / size.y);
    glm::vec3 at = view->GetEntity().Position();
    GetEntity().SetPosition({at.x, at.y, GetEntity().Position().z});
    GetEntity().SetLocalScale({cover, cover, 1});
}
