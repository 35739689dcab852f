#pragma once
// The small picture on a piece of a group that would leave a bonus piece: the bonus the group makes, drawn in the
// piece's colour. It follows three events of its piece: the group scan (bonus number), the colour and the layer.
// Lives in the piece template, on the piece's object or one of its children.
#include "engine/scene/Component.h"

#include <vector>

namespace engine {
class SpriteRenderer;
struct Sprite;
}  // namespace engine

class ColorComponent;
class Item;

// The pictures of one bonus number, by piece colour.
struct SpriteIcon {
    TILVARO_RECORD(SpriteIcon)
public:
    std::vector<const engine::Sprite*> _sprites;
};

class Icon : public engine::Component {
    TILVARO_TYPE(Icon, engine::Component)

public:
    std::vector<SpriteIcon> sprites;  // position = bonus number
    engine::Ref<engine::SpriteRenderer> spriteRenderer;
    engine::Ref<ColorComponent> colorComponent;
    int iconNum = 0;
    int color = 0;
    engine::Ref<Item> item;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void SetIcon(int num);
    void OnColorChanged(int c);
    void SetLayer(int layer);
    // Shows sprites[iconNum]._sprites[color]; an index out of range leaves the picture as it is.
    void UpdateIcon();

private:
    void Subscribe();
    void Unsubscribe();
    bool subscribed_ = false;
};
