#pragma once
// What a 2D renderer (a sprite, a canvas, a particle system, a line) hands to the device: textured triangles in
// submission order, with masks. Coordinates are in the space of the renderable (world units for world objects,
// canvas units for screen canvases); the device applies the matching projection.
#include "engine/core/Color.h"
#include "engine/render/Texture.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <span>
#include <vector>

namespace engine {

struct Vertex2D {
    glm::vec3 position;
    glm::vec2 uv;
    uint32_t color;  // RGBA8, straight alpha: ToRgba8(Color)
};

uint32_t ToRgba8(const Color& color);

enum class Blend : uint8_t { Alpha, Additive, Multiply };

// Optional per-draw shading beyond texture times vertex colour.
struct Material2D {
    enum class Shader : uint8_t { Sprite, Grayscale, Text, Blur } shader = Shader::Sprite;
    Blend blend = Blend::Alpha;
    // Text: outline colour and width in texels of the glyph atlas (the atlas carries a distance field).
    Color outlineColor = Color::Black();
    float outlineWidth = 0;
    // Sprite: added to the texture colour, weighted by its alpha (flashes).
    Color addColor = Color::Clear();
    // Blur: how far the blur reaches, in texels, and the part of the texture it may sample (the sprite's own
    // rectangle of its atlas page: u0, v0, u1, v1), so that neighbours on the page never bleed in.
    float blurSize = 0;
    glm::vec4 blurClamp{0, 0, 1, 1};

    bool operator==(const Material2D& other) const;
};

// The glyph atlas of the Text shader holds a single-channel distance field in the alpha of an RGBA texture:
// alpha = 0.5 + distance / (2 * kDistanceFieldSpread), the distance in atlas texels, positive inside the glyph,
// clamped to 0..1. RGB is white.
constexpr float kDistanceFieldSpread = 8;

class DrawList2D {
public:
    struct Command {
        enum class Kind : uint8_t { Draw, BeginMask, EndMaskShape, PopMask, PushClip, PopClip } kind;
        const Texture* texture = nullptr;
        Material2D material;
        uint32_t firstIndex = 0;
        uint32_t indexCount = 0;
        bool inverse = false;  // BeginMask: draw only outside the mask shape
        glm::vec4 clip{0};     // PushClip: x, y, width, height in the list's space
    };

    // Triangles with indices relative to `vertices`.
    void Add(const Texture* texture, std::span<const Vertex2D> vertices, std::span<const uint16_t> indices,
             const Material2D& material = {});
    // A quad from four corners: bottom left, bottom right, top right, top left.
    void AddQuad(const Texture* texture, const glm::vec3 corners[4], const glm::vec4& uv, uint32_t color,
                 const Material2D& material = {});

    // Masks nest. Between BeginMask and EndMaskShape, draws define the mask's shape (they are not shown); until the
    // matching PopMask, draws show only inside the shape (or only outside it, for an inverse mask).
    void BeginMask(bool inverse = false);
    void EndMaskShape();
    void PopMask();
    // An axis-aligned clip rectangle (scroll views); nests by intersection.
    void PushClip(const glm::vec4& rect);
    void PopClip();

    // Multiplies the opacity of everything added from now on (a faded group's members); 1 leaves it as drawn.
    void SetAlphaScale(float scale) { alphaScale_ = scale; }
    float AlphaScale() const { return alphaScale_; }

    void Clear();
    bool Empty() const { return commands_.empty(); }
    // The draw calls the list costs: consecutive draws with the same texture and material share one.
    int DrawCount() const;
    const std::vector<Vertex2D>& Vertices() const { return vertices_; }
    const std::vector<uint32_t>& Indices() const { return indices_; }
    const std::vector<Command>& Commands() const { return commands_; }

private:
    std::vector<Vertex2D> vertices_;
    std::vector<uint32_t> indices_;
    std::vector<Command> commands_;
    float alphaScale_ = 1;
};

}  // namespace engine
