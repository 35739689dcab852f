/*
 * Selects the active 2D renderables for one camera or for the screen, sorts them and writes them
 * to a draw list. Collect gives every item a key that reads like a path, from its outermost
 * sorting group down to the item itself, and Before compares two paths level by level. Fill finds
 * the sprite masks in those same keys, so Collect has to run first, and the objects must live
 * until Fill is done, since the queue holds plain pointers.
 */
#include "engine/render/RenderQueue.h"

#include "engine/render/Camera.h"
#include "engine/render/Renderable2D.h"
#include "engine/render/SpriteMask.h"
#include "engine/scene/Runtime.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <numeric>

namespace engine {
namespace {
// The first level with differing ids decides: in a group of rank 2, a member of rank 6 still draws
// before a lone sprite of rank 3.
bool Before(const std::vector<RenderQueue::Level>& a, const std::vector<RenderQueue::Level>& b) {
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const auto &x = a[i], &y = b[i];
        if (x.id == y.id) continue;  // inside the same group: the next level decides
        if (x.rank != y.rank) return x.rank < y.rank;
        if (x.order != y.order) return x.order < y.order;
        if (x.distance != y.distance) return x.distance > y.distance;  // farther first
        return x.creation < y.creation;
    }
    return a.size() < b.size();
}
}  // namespace

void RenderQueue::Collect(const Camera* camera) {
    items_.clear();
    keys_.clear();
    if (!Runtime::Exists()) return;
    glm::vec3 eye(0), forward(0, 0, 1);
    if (camera) {
        eye = camera->GetEntity().Position();
        forward = camera->GetEntity().Forward();
    }
    auto distanceOf = [&](const Entity& e) { return camera ? glm::dot(e.Position() - eye, forward) : 0.f; };
    std::vector<Level> groups;
    for (Renderable2D* r : Runtime::Current().FindObjectsOfType<Renderable2D>()) {
        if (!r->IsActiveAndEnabled()) continue;
        if (camera) {
            if (r->Space() != RenderSpace::World) continue;
            Camera* target = r->TargetCamera();
            // A bound camera replaces the layer test: its culling mask is not asked.
            if (target ? target != camera : !camera->Sees(r->GetEntity().Layer())) continue;
        } else if (r->Space() != RenderSpace::Screen) {
            continue;
        }
        groups.clear();
        // Climbs to the root and reads components from last to first, so the reversed copy below
        // has outer groups first and, on one entity, components in their own order.
        for (const Entity* e = &r->GetEntity(); e; e = e->Parent()) {
            const auto& components = e->Components();
            for (auto it = components.rbegin(); it != components.rend(); ++it) {
                if (!(*it)->Type().IsA(SortingGroup::StaticType())) continue;
                auto* g = static_cast<SortingGroup*>(it->get());
                // A disabled group adds no level, so its members sort within the next group out.
                if (!g->Enabled() || g->IsDestroying()) continue;
                const SpriteMask* mask =
                    g->Type().IsA(SpriteMask::StaticType()) ? static_cast<SpriteMask*>(g) : nullptr;
                groups.push_back({SortingLayers::Rank(g->sortingLayer), g->sortingOrder, distanceOf(*e),
                                  g->CreationIndex(), g, mask});
            }
        }
        std::vector<Level> key(groups.rbegin(), groups.rend());
        key.push_back({SortingLayers::Rank(r->SortingLayer()), r->SortingOrder(), distanceOf(r->GetEntity()),
                       r->CreationIndex(), r, nullptr});
        items_.push_back(r);
        keys_.push_back(std::move(key));
    }
    // Sorting indices lets items_ and keys_ take the same new order.
    std::vector<size_t> order(items_.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return Before(keys_[a], keys_[b]); });
    std::vector<Renderable2D*> items(items_.size());
    std::vector<std::vector<Level>> keys(items_.size());
    for (size_t i = 0; i < order.size(); ++i) {
        items[i] = items_[order[i]];
        keys[i] = std::move(keys_[order[i]]);
    }
    items_ = std::move(items);
    keys_ = std::move(keys);
}

void RenderQueue::Fill(DrawList2D& out, size_t begin, size_t end) const {
    std::vector<const SpriteMask*> open;
    std::vector<const SpriteMask*> chain;
    for (size_t i = begin; i < end && i < items_.size(); ++i) {
        chain.clear();
        for (const Level& level : keys_[i]) {
            if (level.mask) chain.push_back(level.mask);
        }
        // With A and B open and a next chain of A, C, one mask is shared: B is popped, C is begun
        // and A stays open.
        size_t common = 0;
        while (common < open.size() && common < chain.size() && open[common] == chain[common]) ++common;
        while (open.size() > common) {
            out.PopMask();
            open.pop_back();
        }
        for (size_t m = common; m < chain.size(); ++m) {
            out.BeginMask(chain[m]->inverse);
            chain[m]->DrawShape(out);
            out.EndMaskShape();
            open.push_back(chain[m]);
        }
        // Reset after the draw so that the next mask's shape is not faded by this item's groups.
        out.SetAlphaScale(Renderable2D::GroupAlphaOf(items_[i]->GetEntity()));
        items_[i]->Draw(out);
        out.SetAlphaScale(1);
    }
    // Closes what the last item left open, so a partial range also ends balanced.
    while (!open.empty()) {
        out.PopMask();
        open.pop_back();
    }
}

}  // namespace engine
