/*
 * Loads a mask's settings and draws its shape through the same quad code as sprites.
 */
#include "engine/render/SpriteMask.h"

#include "engine/assets/AssetCodecs.h"
#include "engine/core/TypeBuilder.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Entity.h"

namespace engine {

TILVARO_DEFINE_TYPE(SpriteMask)
void SpriteMask::Describe(TypeBuilder<SpriteMask>& t) {
    t.Field("sprite", &SpriteMask::sprite).Field("size", &SpriteMask::size).Field("inverse", &SpriteMask::inverse);
}

void SpriteMask::DrawShape(DrawList2D& out) const {
    // White, unflipped and Simple: `size` therefore counts only when the sprite is null. `inverse`
    // plays no part in the shape itself.
    SpriteRenderer::AppendSprite(out, sprite, GetEntity().WorldMatrix(), Color::White(), false, false,
                                 SpriteRenderer::DrawMode::Simple, size, {});
}

}  // namespace engine
