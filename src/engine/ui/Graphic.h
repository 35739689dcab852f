#pragma once
// The base of everything a canvas draws (images, texts) and of invisible press areas. A graphic paints itself
// in its RectTransform's local space through a UiPainter; a canvas hands it the painter with the transform to the
// draw list. Owned by its object.
#include "engine/anim/Tween.h"
#include "engine/core/Color.h"
#include "engine/render/DrawList2D.h"
#include "engine/scene/Component.h"
#include "engine/ui/RectTransform.h"

#include <glm/mat4x4.hpp>

#include <span>

namespace engine {

struct UiVertex {
    glm::vec2 position;  // local units
    glm::vec2 uv;
    Color color;
};

// Appends an element's triangles to a draw list: moves them from the element's local space into the list's and
// multiplies their alpha by the canvas groups above.
class UiPainter {
public:
    UiPainter(DrawList2D& out, const glm::mat4& toList, float alpha) : out_(out), toList_(toList), alpha_(alpha) {}

    void Quad(const Texture* texture, const UiRect& rect, const glm::vec4& uv, const Color& color,
              const Material2D& material = {});
    void Mesh(const Texture* texture, std::span<const UiVertex> vertices, std::span<const uint16_t> indices,
              const Material2D& material = {});
    // A shift in local units and a replacement colour for every later call (drop shadows).
    void SetShadow(glm::vec2 offset, const Color* color) {
        offset_ = offset;
        shadowColor_ = color ? *color : Color::Clear();
        shadow_ = color != nullptr;
    }
    bool InShadow() const { return shadow_; }
    float Alpha() const { return alpha_; }
    const glm::mat4& ToList() const { return toList_; }
    DrawList2D& Out() { return out_; }

private:
    Vertex2D Make(const UiVertex& v) const;
    DrawList2D& out_;
    glm::mat4 toList_;
    float alpha_;
    glm::vec2 offset_{0};
    Color shadowColor_;
    bool shadow_ = false;
};

class Graphic : public Component, public Fadeable {
    TILVARO_TYPE(Graphic, Component)

public:
    Color color = Color::White();
    // Whether presses can land on it.
    bool raycastTarget = true;

    // Multiplies `color` while a control shows its pressed, highlighted or disabled state.
    Color tint = Color::White();

    RectTransform* Rect() const;
    Canvas* GetCanvas() const;
    // The colour it paints with: its colour times the tint.
    Color PaintColor() const { return color * tint; }

    Color GetColor() const { return color; }
    void SetColor(Color c) { color = c; }
    float Alpha() const override { return color.a; }
    void SetAlpha(float alpha) override { color.a = alpha; }

    virtual void Paint(UiPainter& painter) {}
    // Whether a point in local units lands on it.
    virtual bool HitTest(glm::vec2 local) const;
    // The size it would like for layout groups and size fitters; negative means no preference.
    virtual glm::vec2 PreferredSize() const { return {-1, -1}; }
};

// An invisible area that takes presses.
class RaycastArea : public Graphic {
    TILVARO_TYPE(RaycastArea, Graphic)
};

}  // namespace engine
