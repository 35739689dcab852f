#pragma once
// The root of a UI: draws its subtree in hierarchy order (later siblings above earlier ones) as one 2D renderable,
// and answers which of its graphics lie under a point of the view. A canvas below another canvas draws inline with
// it unless it overrides sorting; then it draws as an item of its own with its sorting layer and order (a popup's
// canvas, a tutorial's highlighted button). Owned by its object, which also carries the root RectTransform.
#include "engine/render/Renderable2D.h"
#include "engine/ui/RectTransform.h"

#include <glm/mat4x4.hpp>

#include <cstdint>
#include <vector>

namespace engine {

class Camera;
class Graphic;

// One graphic under the pointer.
struct UiHit {
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;
    int depth = 0;             // drawing position within its canvas: higher draws later
    glm::vec2 canvasPoint{0};  // the point in the canvas's units (origin at its bottom left)
};

class Canvas : public Renderable2D {
    TILVARO_TYPE(Canvas, Renderable2D)

public:
    enum class RenderMode : uint8_t {
        ScreenOverlay,  // over the whole view, after every camera
        ScreenCamera,   // in front of `worldCamera` at `planeDistance`, filling its view; an overlay without it
        World,          // a rectangle in the world, drawn by the cameras that see it
    };

    RenderMode renderMode = RenderMode::ScreenOverlay;
    Ref<Camera> worldCamera;
    float planeDistance = 100;
    bool overrideSorting = false;

    Canvas();

    // A canvas with no canvas above it.
    bool IsRoot() const;
    Canvas* RootCanvas() const;
    // The canvas drawn as one item (this one, or the nearest overriding or root canvas above).
    Canvas* DrawingCanvas() const;
    // The size in canvas units: the view (or the camera's part of it) divided by the scale factor; a world canvas
    // has its RectTransform's size.
    glm::vec2 Size() const;
    // Canvas units per view pixel's inverse: 2 means one canvas unit covers two pixels. From the CanvasScaler.
    float ScaleFactor() const;
    // The camera this canvas draws with, when it is camera-bound and its camera still exists.
    Camera* BoundCamera() const;

    RenderSpace Space() const override;
    Camera* TargetCamera() const override;
    // A nested canvas draws in its root's units, so it is projected with the root's size, not its own.
    glm::vec2 CanvasSize() const override { return RootCanvas()->Size(); }
    int SortingLayer() const override;
    int SortingOrder() const override;
    void Draw(DrawList2D& out) override;

    // From an element's local space to canvas units (origin at the canvas's bottom left, y up).
    glm::mat4 ElementToCanvas(const Entity& element) const;
    // A view pixel (origin top left, y down) in canvas units; false when the canvas cannot be hit there.
    bool ViewToCanvas(glm::vec2 viewPixel, glm::vec2& canvasPoint) const;
    // A point in canvas units in view pixels; a world canvas's through its camera (its own, else the main one).
    glm::vec2 CanvasToView(glm::vec2 canvasPoint) const;
    // Where an element's pivot appears in the view, in view pixels; through the camera that shows a world canvas
    // (its own, else the main one). For effects that fly between the world and the interface.
    glm::vec2 ViewPointOf(const Entity& element) const { return ViewPointOf(element, {0, 0}); }
    // The same for a point of the element's own space, such as its rectangle's centre.
    glm::vec2 ViewPointOf(const Entity& element, glm::vec2 local) const;
    // Every raycast target of this canvas's own subtree under the view pixel, in drawing order.
    void CollectHits(glm::vec2 viewPixel, std::vector<UiHit>& out) const;

    // Orders canvases as they draw: true when `a` draws below `b`.
    static bool DrawsBelow(const Canvas& a, const Canvas& b);
    // Every active canvas that draws as an item, in drawing order.
    static std::vector<Canvas*> DrawingCanvases();

    void Awake() override;

private:
    void DrawNode(DrawList2D& out, const Entity& node, float alpha, const glm::mat4& base, bool isSelf) const;
    void CollectNode(const Entity& node, glm::vec2 canvasPoint, const glm::mat4& base, bool isSelf, int& depth,
                     std::vector<UiHit>& out) const;
    // Canvas units to the space of the draw list (world units for camera-bound and world canvases).
    glm::mat4 CanvasToList() const;
    uint64_t creation_;
};

}  // namespace engine
