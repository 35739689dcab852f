/*
 * Turns the quads and meshes that graphics paint in local units into draw list vertices, and gives
 * Graphic its default lookups and hit test. Quad builds on Mesh, which sends each vertex through
 * Make for shadow, group alpha and transform before adding the batch to the list.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/TypeBuilder.h"
#include "engine/scene/Entity.h"
#include "engine/ui/Canvas.h"

namespace engine {

Vertex2D UiPainter::Make(const UiVertex& v) const {
    // A shadow replaces the colour but keeps the vertex's fade: shadow alpha 0.5, vertex 0.8 and
    // group 0.5 give 0.2.
    Color c = shadow_ ? shadowColor_.WithAlpha(shadowColor_.a * v.color.a) : v.color;
    c.a *= alpha_;
    // The offset is added before the transform, so a shadow turns and scales with its element.
    glm::vec4 p = toList_ * glm::vec4(v.position + offset_, 0, 1);
    return Vertex2D{glm::vec3(p), v.uv, ToRgba8(c)};
}

void UiPainter::Quad(const Texture* texture, const UiRect& rect, const glm::vec4& uv, const Color& color,
                     const Material2D& material) {
    // Counter-clockwise from the bottom left; y grows upwards but v downwards, so the bottom takes
    // uv.w.
    const UiVertex v[4] = {{{rect.x, rect.y}, {uv.x, uv.w}, color},
                           {{rect.x + rect.width, rect.y}, {uv.z, uv.w}, color},
                           {{rect.x + rect.width, rect.y + rect.height}, {uv.z, uv.y}, color},
                           {{rect.x, rect.y + rect.height}, {uv.x, uv.y}, color}};
    static const uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
    Mesh(texture, v, indices, material);
}

void UiPainter::Mesh(const Texture* texture, std::span<const UiVertex> vertices, std::span<const uint16_t> indices,
                     const Material2D& material) {
    if (vertices.empty() || indices.empty()) return;
    // Up to 16 vertices avoid a heap allocation.
    Vertex2D small[16];
    std::vector<Vertex2D> large;
    Vertex2D* out = small;
    if (vertices.size() > 16) {
        large.resize(vertices.size());
        out = large.data();
    }
    for (size_t i = 0; i < vertices.size(); ++i) out[i] = Make(vertices[i]);
    Material2D m = material;
    // The outline colour sits in the material, out of Make's reach.
    if (shadow_ && m.shader == Material2D::Shader::Text) m.outlineColor = shadowColor_;
    out_.Add(texture, std::span<const Vertex2D>(out, vertices.size()), indices, m);
}

TILVARO_DEFINE_TYPE(Graphic)
void Graphic::Describe(TypeBuilder<Graphic>& t) {
    t.Field("color", &Graphic::color)
        .Field("raycastTarget", &Graphic::raycastTarget)
        .Property("color", &Graphic::GetColor, &Graphic::SetColor)
        .Property("alpha", &Graphic::Alpha, &Graphic::SetAlpha);
}

TILVARO_DEFINE_TYPE(RaycastArea)
void RaycastArea::Describe(TypeBuilder<RaycastArea>&) {}

RectTransform* Graphic::Rect() const { return GetComponent<RectTransform>(); }

Canvas* Graphic::GetCanvas() const { return GetEntity().GetComponentInParent<Canvas>(); }

bool Graphic::HitTest(glm::vec2 local) const {
    const RectTransform* rect = Rect();
    // Without a RectTransform nothing can be hit.
    return rect && rect->Rect().Contains(local);
}

}  // namespace engine
