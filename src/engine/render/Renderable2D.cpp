/*
 * Holds the shared parts of 2D drawing: the sorting layer table, the creation counter, the group
 * opacity hook and the loading of a renderable's sorting fields. A layer has two numbers: the
 * index that a renderable stores and the rank that sorting compares. SortingLayers::Set swaps the
 * whole table and does not map stored indices anew, so it has to come before objects load.
 */
#include "engine/render/Renderable2D.h"

#include "engine/core/TypeBuilder.h"
#include "engine/render/Screen.h"

#include <algorithm>

namespace engine {
namespace {
// Layer indices: "Default" is 0, the others follow in the configured order. Ranks: positions in that order. The
// shipped order draws Background, Default, Board, Items, Effects, UI, Popups: a backdrop lies under everything.
struct LayerTable {
    // names[1] is Background and ranks[1] is 0, so it draws first although Default has index 0.
    std::vector<std::string> names = {"Default", "Background", "Board", "Items", "Effects", "UI", "Popups"};
    std::vector<int> ranks = {1, 0, 2, 3, 4, 5, 6};
};
LayerTable& Table() {
    static LayerTable table;
    return table;
}
std::vector<std::string>& Layers() { return Table().names; }
}  // namespace

uint64_t detail::NextCreationIndex() {
    static uint64_t next = 0;
    return ++next;
}

TILVARO_DEFINE_TYPE(Renderable2D)
void Renderable2D::Describe(TypeBuilder<Renderable2D>& t) {
    // The name becomes an index here, at load; a name missing from the table gives 0, the Default
    // layer.
    t.Custom("sortingLayer", FieldKind::String, "", [](Renderable2D& r, const Json& v, LoadContext& c) {
        std::string name;
        FieldCodec<std::string>::Read(name, v, c);
        r.SetSortingLayer(name);
    });
    t.Field("sortingOrder", &Renderable2D::sortingOrder_);
}

Renderable2D::Renderable2D() : creationIndex_(detail::NextCreationIndex()) {}

namespace {
Renderable2D::GroupAlpha& GroupAlphaHook() {
    static Renderable2D::GroupAlpha hook;
    return hook;
}
}  // namespace

void Renderable2D::SetGroupAlpha(GroupAlpha alphaOf) { GroupAlphaHook() = std::move(alphaOf); }

float Renderable2D::GroupAlphaOf(const Entity& entity) {
    const GroupAlpha& hook = GroupAlphaHook();
    return hook ? hook(entity) : 1.f;
}

glm::vec2 Renderable2D::CanvasSize() const {
    return {static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
}

void Renderable2D::SetSortingLayer(const std::string& name) { sortingLayer_ = SortingLayers::IndexOf(name); }

void SortingLayers::Set(std::vector<std::string> names) {
    // A list without Default gets it in front, which gives it the lowest rank.
    if (std::find(names.begin(), names.end(), "Default") == names.end()) names.insert(names.begin(), "Default");
    LayerTable table;
    table.names = {"Default"};
    for (const auto& name : names) {
        if (name != "Default") table.names.push_back(name);
    }
    table.ranks.assign(table.names.size(), 0);
    for (size_t i = 0; i < table.names.size(); ++i) {
        // The order Background, Default, Board gives the names Default, Background, Board and the
        // ranks 1, 0, 2. A name listed twice takes its first position both times.
        table.ranks[i] = static_cast<int>(std::find(names.begin(), names.end(), table.names[i]) - names.begin());
    }
    Table() = std::move(table);
}

int SortingLayers::IndexOf(const std::string& name) {
    const auto& layers = Layers();
    auto it = std::find(layers.begin(), layers.end(), name);
    return it == layers.end() ? 0 : static_cast<int>(it - layers.begin());
}

const std::string& SortingLayers::NameOf(int index) {
    const auto& layers = Layers();
    return index >= 0 && index < static_cast<int>(layers.size()) ? layers[index] : layers[0];
}

int SortingLayers::Rank(int index) {
    const auto& ranks = Table().ranks;
    // Index 0 exists in every table, since Set starts each one with Default, so it can stand in
    // for an index out of range.
    return index >= 0 && index < static_cast<int>(ranks.size()) ? ranks[index] : ranks[0];
}

const std::vector<std::string>& SortingLayers::Names() { return Layers(); }

}  // namespace engine
