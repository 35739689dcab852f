/*
 * Stores a subtree's sorting layer as an index while data and callers may name it: loading and
 * SetSortingLayerName both go through SortingLayers::IndexOf, and SortingLayerName looks the name
 * up again.
 */
#include "engine/render/SortingGroup.h"

#include "engine/core/TypeBuilder.h"
#include "engine/render/Renderable2D.h"

namespace engine {

TILVARO_DEFINE_TYPE(SortingGroup)
void SortingGroup::Describe(TypeBuilder<SortingGroup>& t) {
    t.Custom("sortingLayer", FieldKind::String, "", [](SortingGroup& g, const Json& v, LoadContext& c) {
         std::string name;
         FieldCodec<std::string>::Read(name, v, c);
         g.SetSortingLayerName(name);
     }).Field("sortingOrder", &SortingGroup::sortingOrder);
}

// The index is taken once, at construction, and has no setter.
SortingGroup::SortingGroup() : creationIndex_(detail::NextCreationIndex()) {}

const std::string& SortingGroup::SortingLayerName() const { return SortingLayers::NameOf(sortingLayer); }
void SortingGroup::SetSortingLayerName(const std::string& name) { sortingLayer = SortingLayers::IndexOf(name); }

}  // namespace engine
