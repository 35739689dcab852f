#include "engine/render/SpriteRenderer.h"

#include "engine/assets/AssetCodecs.h"
#include "engine/core/TypeBuilder.h"
#include "engine/render/RenderCodecs.h"
#include "engine/scene/Entity.h"

#include <algorithm>
#include <cmath>

TILVARO_ENUM(engine::SpriteRenderer::DrawMode, "SpriteDrawMode", {"Simple", 0}, {"Sliced", 1}, {"Tiled", 2});

namespace engine {

TILVARO_DEFINE_TYPE(SpriteRenderer)
void SpriteRenderer::Describe(TypeBuilder<SpriteRenderer>& t) {
    t.Field("sprite", &SpriteRenderer::sprite);
    t.Field("color", &SpriteRenderer::color)
        .Field("flipX", &SpriteRenderer::flipX)
        .Field("flipY", &SpriteRenderer::flipY)
        .Field("drawMode", &SpriteRenderer::drawMode)
        .Field("size", &SpriteRenderer::size)
        .Custom("shader", FieldKind::Enum, "Shader2D",
                [](SpriteRenderer& r, const Json& v, LoadContext& c) {
                    FieldCodec<Material2D::Shader>::Read(r.material.shader, v, c);
                })
        .Custom(
            "blend", FieldKind::Enum, "Blend",
            [](SpriteRenderer& r, const Json& v, LoadContext& c) { FieldCodec<Blend>::Read(r.material.blend, v, c); })
        .Custom("addColor", FieldKind::Color, "", [](SpriteRenderer& r, const Json& v, LoadContext& c) {
            FieldCodec<Color>::Read(r.material.addColor, v, c);
        });
    t.Property("color", &SpriteRenderer::GetColor, &SpriteRenderer::SetColor);
}

void SpriteRenderer::Draw(DrawList2D& out) {
    AppendSprite(out, sprite, GetEntity().WorldMatrix(), color, flipX, flipY, drawMode, size, material);
}

namespace {
// One axis of a nine-slice or tiled layout: positions (local units) and texture coordinates of the cuts.
struct Cut {
    float position;
    float uv;
};

// Splits [0, length] of an axis with borders b0, b1 (local units; the same in uv as u0..u1 with borders ub0, ub1).
// Tiled middles repeat the sprite's middle part at its natural size, the last tile cut short.
std::vector<Cut> AxisCuts(float length, float b0, float b1, float u0, float u1, float ub0, float ub1, bool tiled,
                          float middleNatural) {
    float scale = 1;
    if (b0 + b1 > length && b0 + b1 > 0) scale = length / (b0 + b1);  // borders shrink when there is no room
    b0 *= scale;
    b1 *= scale;
    std::vector<Cut> cuts;
    cuts.push_back({0, u0});
    if (b0 > 0) cuts.push_back({b0, u0 + ub0});
    float middle = length - b0 - b1;
    if (tiled && middleNatural > 1e-4f && middle > 0) {
        // Each tile is its own run of quads: mark restarts by repeating positions with the starting uv.
        float at = b0;
        while (at < b0 + middle - 1e-4f) {
            float step = std::min(middleNatural, b0 + middle - at);
            cuts.push_back({at, u0 + ub0});
            cuts.push_back({at + step, u0 + ub0 + (u1 - ub1 - u0 - ub0) * (step / middleNatural)});
            at += step;
        }
    } else if (middle > 0) {
        cuts.push_back({b0 + middle, u1 - ub1});
    }
    if (b1 > 0) cuts.push_back({length, u1});
    return cuts;
}
}  // namespace

void SpriteRenderer::AppendSprite(DrawList2D& out, const Sprite* sprite, const glm::mat4& world, const Color& color,
                                  bool flipX, bool flipY, DrawMode mode, glm::vec2 size, const Material2D& material) {
    const Texture* texture = sprite && sprite->texture ? sprite->texture.get() : Texture::White().get();
    glm::vec4 uv = sprite ? sprite->uv : glm::vec4(0, 0, 1, 1);
    glm::vec2 pivot = sprite ? sprite->pivot : glm::vec2(0.5f);
    float ppu = sprite && sprite->pixelsPerUnit > 0 ? sprite->pixelsPerUnit : 100.f;
    glm::vec2 natural = sprite ? sprite->WorldSize() : size;
    if (!sprite || mode == DrawMode::Simple) {
        if (sprite) size = natural;
        mode = DrawMode::Simple;
    }
    uint32_t rgba = ToRgba8(color);
    glm::vec2 origin = -pivot * size;
    auto place = [&](float x, float y) {
        float fx = flipX ? size.x - x : x;
        float fy = flipY ? size.y - y : y;
        return glm::vec3(world * glm::vec4(origin.x + fx, origin.y + fy, 0, 1));
    };

    if (mode == DrawMode::Simple) {
        const glm::vec3 corners[4] = {place(0, 0), place(size.x, 0), place(size.x, size.y), place(0, size.y)};
        out.AddQuad(texture, corners, uv, rgba, material);
        return;
    }
    std::vector<Cut> xs, ys;
    {
        // Borders in pixels to local units and to uv. v runs downwards in the texture (v0 top, v1 bottom).
        glm::vec4 b = sprite->border / ppu;  // left, bottom, right, top
        float uPerUnit = (uv.z - uv.x) / natural.x, vPerUnit = (uv.w - uv.y) / natural.y;
        bool tiled = mode == DrawMode::Tiled;
        xs = AxisCuts(size.x, b.x, b.z, uv.x, uv.z, b.x * uPerUnit, b.z * uPerUnit, tiled, natural.x - b.x - b.z);
        ys = AxisCuts(size.y, b.y, b.w, uv.w, uv.y, -b.y * vPerUnit, -b.w * vPerUnit, tiled, natural.y - b.y - b.w);
    }
    std::vector<Vertex2D> vertices;
    std::vector<uint16_t> indices;
    for (size_t j = 0; j + 1 < ys.size(); ++j) {
        if (ys[j + 1].position <= ys[j].position) continue;  // a tile restart, not a strip
        for (size_t i = 0; i + 1 < xs.size(); ++i) {
            if (xs[i + 1].position <= xs[i].position) continue;
            auto base = static_cast<uint16_t>(vertices.size());
            const Cut &x0 = xs[i], &x1 = xs[i + 1], &y0 = ys[j], &y1 = ys[j + 1];
            vertices.push_back({place(x0.position, y0.position), {x0.uv, y0.uv}, rgba});
            vertices.push_back({place(x1.position, y0.position), {x1.uv, y0.uv}, rgba});
            vertices.push_back({place(x1.position, y1.position), {x1.uv, y1.uv}, rgba});
            vertices.push_back({place(x0.position, y1.position), {x0.uv, y1.uv}, rgba});
            for (uint16_t k : {0, 1, 2, 0, 2, 3}) indices.push_back(static_cast<uint16_t>(base + k));
            if (vertices.size() > 65000) {
                out.Add(texture, vertices, indices, material);
                vertices.clear();
                indices.clear();
            }
        }
    }
    out.Add(texture, vertices, indices, material);
}

}  // namespace engine
