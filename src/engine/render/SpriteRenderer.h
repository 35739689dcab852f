#pragma once
// Draws a sprite on its object in the world: tinted, flipped, stretched or nine-sliced or tiled to a size, with a
// sorting layer and order and a 2D material. A null sprite draws a white square of `size`.
#include "engine/render/Renderable2D.h"
#include "engine/render/Sprite.h"

#include <glm/mat4x4.hpp>

namespace engine {

class SpriteRenderer : public Renderable2D {
    TILVARO_TYPE(SpriteRenderer, Renderable2D)

public:
    enum class DrawMode : uint8_t {
        Simple,  // the sprite at its own size (pixels over pixels per unit)
        Sliced,  // nine-slice to `size`: the borders keep their size, the middle stretches
        Tiled,   // the borders as sliced, the middle repeated at the sprite's size
    };

    const Sprite* sprite = nullptr;
    Color color = Color::White();
    bool flipX = false;
    bool flipY = false;
    DrawMode drawMode = DrawMode::Simple;
    glm::vec2 size{1, 1};  // world units, for sliced and tiled drawing and for a null sprite
    Material2D material;

    // The tint as an animatable property ("SpriteRenderer.color.a").
    Color GetColor() const { return color; }
    void SetColor(const Color& c) { color = c; }

    void Draw(DrawList2D& out) override;

    // Appends a sprite's triangles under `world` (the sprite's pivot at the origin). Shared by masks and the UI.
    static void AppendSprite(DrawList2D& out, const Sprite* sprite, const glm::mat4& world, const Color& color,
                             bool flipX, bool flipY, DrawMode mode, glm::vec2 size, const Material2D& material);
};

}  // namespace engine
