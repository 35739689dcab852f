#pragma once
// The base of every component that draws in 2D: sprite renderers, particle systems, lines and UI canvases. Each
// frame the device gathers the active ones, sorts them and asks each to fill a draw list.
//
// Sorting: by camera (lower depth first), then sorting layer, then order in layer, then (for world renderables)
// distance from the camera along its view, farther first, then creation. A sorting group on an ancestor makes its
// subtree sort as one item with the group's layer and order. Screen canvases draw after every camera, sorted the
// same way.
#include "engine/render/DrawList2D.h"
#include "engine/scene/Component.h"

#include <glm/vec2.hpp>

#include <functional>
#include <string>
#include <vector>

namespace engine {

class Camera;

enum class RenderSpace : uint8_t {
    World,   // drawn by every camera whose culling mask has the object's layer
    Screen,  // canvas units over the whole view, drawn after all cameras
};

class Renderable2D : public Component {
    TILVARO_TYPE(Renderable2D, Component)

public:
    Renderable2D();
    virtual RenderSpace Space() const { return RenderSpace::World; }
    // The camera a camera-bound canvas belongs to (it then draws with that camera only); null means every camera
    // that sees the object's layer.
    virtual Camera* TargetCamera() const { return nullptr; }
    // Screen space: the size of the canvas in its units. The device maps (0, 0) to the view's bottom left and this
    // size to its top right (y up). The default is the view in pixels.
    virtual glm::vec2 CanvasSize() const;
    virtual int SortingLayer() const { return sortingLayer_; }
    virtual int SortingOrder() const { return sortingOrder_; }
    // Appends this frame's drawing. World renderables draw in world coordinates.
    virtual void Draw(DrawList2D& out) = 0;

    // The opacity that groups above an object give it (the UI module installs one that multiplies the canvas
    // groups on the way up; without it, 1).
    using GroupAlpha = std::function<float(const Entity&)>;
    static void SetGroupAlpha(GroupAlpha alphaOf);
    static float GroupAlphaOf(const Entity& entity);

    void SetSortingLayer(int layer) { sortingLayer_ = layer; }
    void SetSortingLayer(const std::string& name);
    void SetSortingOrder(int order) { sortingOrder_ = order; }
    // Creation order, the last tie-breaker of sorting.
    uint64_t CreationIndex() const { return creationIndex_; }

protected:
    int sortingLayer_ = 0;
    int sortingOrder_ = 0;

private:
    uint64_t creationIndex_;
};

// Sorting layers by name, in drawing order. Set once at start-up from the project settings; index 0 is "Default".
// Until then the game's layers apply: Default, Background, Board, Items, Effects, UI, Popups.
class SortingLayers {
public:
    static void Set(std::vector<std::string> names);
    static int IndexOf(const std::string& name);  // 0 for an unknown name
    static const std::string& NameOf(int index);
    // The drawing rank of a layer index: its position in the configured order.
    static int Rank(int index);
    static const std::vector<std::string>& Names();
};

namespace detail {
uint64_t NextCreationIndex();
}

}  // namespace engine
