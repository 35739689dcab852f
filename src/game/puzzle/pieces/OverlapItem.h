#pragma once
// A piece that lies on a cell on top of the cell's piece, in the board's overlay grid: bubbles, foam, chains, ice,
// jelly. It shields the piece under it, may pin it in place, may pass taps to it, may go when the piece goes, and
// loses its layers hit by hit. Lives in the pool; the board creates it on a piece (Field::CreateOverlapItem).
#include "engine/assets/Resources.h"
#include "game/puzzle/pieces/Item.h"

#include <vector>

class OverlapItem : public Item {
    TILVARO_TYPE(OverlapItem, Item)

public:
    bool fixedItem = false;        // the piece under it does not fall, and falls stop at it
    bool canBeTouch = false;       // the piece under it may be tapped
    bool destroyWithItem = false;  // goes when the piece under it is finished
    bool moveWithItem = false;     // follows the piece under it when it falls
    engine::Ref<Item> itemUnderCached;
    bool SimpleOverlap = false;                       // drawn but leaves the overlay grid: it does not shield
    std::vector<engine::Ref<engine::Entity>> layers;  // the object at hp - 1 is shown
    std::vector<engine::SoundName> layersSound;

    // The board's piece at the overlay's cell.
    Item* ItemUnder() const;
    virtual void SetHP(int value);
    virtual void OnCreate() {}
    void UpdateLayer(bool isCreation);
    void DestroyIfItemUnderLost();
    // The pictures of the layers, for the level editor.
    std::vector<const engine::Sprite*> GetTextures() const;
    const engine::Sprite* GetTextures(int layer) const;
    const engine::Sprite* GetTexture() const { return GetTextures(hp - 1); }

    // The board has put the overlay on `under`: the piece whose loss ends the overlay.
    void Place(Item* under);

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void ActivateItem() override;
    void DestroyItemStart(bool noScore = false, float delay = 0, bool noEffect = false,
                          const std::string& effectName = "", bool destroyAround = false) override;
    void DestroyObstacle(Item* item) override;

private:
    // Takes the overlay out of the overlay grid when it is there; false when it was not.
    bool ClearGridEntry();
    bool startedOnce_ = false;
    bool subscribed_ = false;
};
