#pragma once
// The 2D renderables one camera draws (or the screen-space ones), in drawing order, and the draw list they fill.
// Built by the device each frame; tests use it to check the order and the batching without a device.
#include "engine/render/DrawList2D.h"

#include <vector>

namespace engine {

class Camera;
class Renderable2D;
class SpriteMask;

class RenderQueue {
public:
    // World renderables that `camera` sees, or, for a null camera, the screen-space ones.
    void Collect(const Camera* camera);
    const std::vector<Renderable2D*>& Items() const { return items_; }
    // Appends items [begin, end) to `out`, wrapping the members of sprite masks in their mask.
    void Fill(DrawList2D& out, size_t begin, size_t end) const;
    void Fill(DrawList2D& out) const { Fill(out, 0, items_.size()); }

    // One level of an item's sort key: the outermost sorting group first, the item itself last.
    struct Level {
        int rank;
        int order;
        float distance;
        uint64_t creation;
        const void* id;
        const SpriteMask* mask;
    };

private:
    std::vector<Renderable2D*> items_;
    std::vector<std::vector<Level>> keys_;  // parallel to items_
};

}  // namespace engine
