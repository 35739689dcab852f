#pragma once
// The base of every component that draws in 2D: sprite renderers, particle systems, lines and UI canvases. Each
// frame the device gathers the active ones, sorts them and asks each to fill a draw list.
//
// Sorting: by camera (lower depth first), then sorting layer, then order in layer, then (for world renderables)
// distance from the camera, farther first, then creation. A sorting group on an ancestor makes its subtree sort as
// one item with the group's layer and order. Screen canvases draw after every camera, sorted the same way.
#include "engine/render/DrawList2D.h"
#include "engine/scene/Component.h"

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
    virtual RenderSpace Space() const { return RenderSpace::World; }
    // The camera a camera-bound canvas belongs to; null means every camera that sees the object's layer.
    virtual Camera* TargetCamera() const { return nullptr; }
    virtual int SortingLayer() const { return sortingLayer_; }
    virtual int SortingOrder() const { return sortingOrder_; }
    // Appends this frame's drawing. World renderables draw in world coordinates.
    virtual void Draw(DrawList2D& out) = 0;

    void SetSortingLayer(int layer) { sortingLayer_ = layer; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }

protected:
    int sortingLayer_ = 0;
    int sortingOrder_ = 0;
};

// Sorting layers by name, in drawing order. Set once at start-up from the project settings; index 0 is "Default".
class SortingLayers {
public:
    static void Set(std::vector<std::string> names);
    static int IndexOf(const std::string& name);  // 0 for an unknown name
    static const std::string& NameOf(int index);
    // The drawing rank of a layer index: its position in the configured order.
    static int Rank(int index);
};

}  // namespace engine
