/*
 * Picks a sprite from a table by bonus number and colour, and keeps it current through events.
 * Awake finds the piece and its colour source, enabling subscribes to their events, and disabling
 * takes the subscriptions back. Match and colour events each store their half of the index and
 * then go through UpdateIcon; layer events only change the sorting order.
 */
#include "game/puzzle/pieces/Icon.h"

#include "engine/assets/AssetCodecs.h"
#include "engine/core/TypeBuilder.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Entity.h"
#include "engine/scene/SceneCodecs.h"
#include "game/puzzle/level/LevelEnums.h"
#include "game/puzzle/pieces/ColorComponent.h"
#include "game/puzzle/pieces/Item.h"

TILVARO_DEFINE_RECORD(SpriteIcon)
void SpriteIcon::Describe(engine::TypeBuilder<SpriteIcon>& t) { t.Field("_sprites", &SpriteIcon::_sprites); }

TILVARO_DEFINE_TYPE(Icon)
void Icon::Describe(engine::TypeBuilder<Icon>& t) {
    t.Field("sprites", &Icon::sprites)
        .Field("spriteRenderer", &Icon::spriteRenderer)
        .Field("colorComponent", &Icon::colorComponent);
}

void Icon::Awake() {
    if (!spriteRenderer) spriteRenderer = GetEntity().GetComponent<engine::SpriteRenderer>();
    item = GetEntity().GetComponentInParent<Item>();
    // Item::Awake fills this list; while it is empty the icon has no colour source to follow.
    if (!colorComponent && item && !item->colorComponent.empty()) colorComponent = item->colorComponent.front();
    // The event reports only later changes, so the colour already set is read here.
    if (colorComponent) color = colorComponent->color;
}

void Icon::OnEnable() { Subscribe(); }
void Icon::OnDisable() { Unsubscribe(); }

// One subscription of each: a refresh runs once per event.
void Icon::Subscribe() {
    if (subscribed_) return;
    subscribed_ = true;
    if (item) {
        item->OnMatch.Add(this, &Icon::SetIcon);
        item->OnSetLayer.Add(this, &Icon::SetLayer);
    }
    if (colorComponent) colorComponent->OnColorChanged.Add(this, &Icon::OnColorChanged);
}

void Icon::Unsubscribe() {
    if (!subscribed_) return;
    subscribed_ = false;
    if (item) {
        item->OnMatch.Remove(this, &Icon::SetIcon);
        item->OnSetLayer.Remove(this, &Icon::SetLayer);
    }
    if (colorComponent) colorComponent->OnColorChanged.Remove(this, &Icon::OnColorChanged);
}

void Icon::SetIcon(int num) {
    iconNum = num;
    UpdateIcon();
}

void Icon::OnColorChanged(int c) {
    color = c;
    UpdateIcon();
}

void Icon::SetLayer(int layer) {
    if (spriteRenderer) spriteRenderer->SetSortingOrder(layer);
}

void Icon::UpdateIcon() {
    if (!spriteRenderer || iconNum < 0 || iconNum >= static_cast<int>(sprites.size())) return;
    // Bonus number first, colour second: iconNum 2 with color 3 shows sprites[2]._sprites[3].
    const auto& byColour = sprites[static_cast<size_t>(iconNum)]._sprites;
    if (color < 0 || color >= static_cast<int>(byColour.size())) return;
    spriteRenderer->sprite = byColour[static_cast<size_t>(color)];
}
