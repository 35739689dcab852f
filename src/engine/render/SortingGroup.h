#pragma once
// Makes the renderables of its object's subtree sort as one item, with this group's sorting layer and order, so
// that a piece made of several sprites moves between layers as a whole. Inside, they sort among themselves.
#include "engine/scene/Component.h"

#include <string>

namespace engine {

class SortingGroup : public Component {
    TILVARO_TYPE(SortingGroup, Component)

public:
    SortingGroup();

    int sortingLayer = 0;
    int sortingOrder = 0;

    const std::string& SortingLayerName() const;
    void SetSortingLayerName(const std::string& name);
    uint64_t CreationIndex() const { return creationIndex_; }

private:
    uint64_t creationIndex_;
};

}  // namespace engine
