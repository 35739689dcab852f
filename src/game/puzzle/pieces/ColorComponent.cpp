/*
 * Keeps a colour index and its picture in step, and draws random indices. Awake links the
 * components of one object tree; enabling either draws a new colour for that tree or shows the
 * stored one again. Both paths end in SetColor, which swaps the sprite and raises the event that
 * listeners such as Icon follow.
 */
#include "game/puzzle/pieces/ColorComponent.h"

#include "engine/assets/AssetCodecs.h"
#include "engine/core/Random.h"
#include "engine/core/TypeBuilder.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Entity.h"
#include "engine/scene/SceneCodecs.h"
#include "game/puzzle/level/LevelEnums.h"
#include "game/puzzle/level/LevelManager.h"

TILVARO_DEFINE_TYPE(ColorComponent)
void ColorComponent::Describe(engine::TypeBuilder<ColorComponent>& t) {
    t.Field("color", &ColorComponent::color)
        .Field("Sprites", &ColorComponent::Sprites)
        .Field("spriteRenderer", &ColorComponent::spriteRenderer)
        .Field("RandomColorOnAwake", &ColorComponent::RandomColorOnAwake);
}

void ColorComponent::Awake() {
    if (!spriteRenderer) spriteRenderer = GetEntity().GetComponent<engine::SpriteRenderer>();
    colorComponents.clear();
    for (ColorComponent* c : GetEntity().GetComponentsInChildren<ColorComponent>()) colorComponents.emplace_back(c);
}

void ColorComponent::OnEnable() {
    if (RandomColorOnAwake)
        RandomizeColor({});
    else
        SetColor(color);  // a colour given while the part was still inactive reaches its picture now
}

void ColorComponent::SetColor(int c) {
    if (spriteRenderer && !Sprites.empty()) {
        // An index without a picture is still stored and raised as given: with four sprites,
        // colour 6 shows sprite 0 while color stays 6.
        bool inside = c >= 0 && c < static_cast<int>(Sprites.size());
        spriteRenderer->sprite = Sprites[inside ? static_cast<size_t>(c) : 0];
    }
    color = c;
    OnColorChanged.Raise(c);
}

void ColorComponent::RandomizeColor(const std::vector<int>& exceptColors) {
    LevelManager* lm = LevelManager::Instance.Get();
    color = ColorGenerator::GenColor(lm ? lm->maxColors : 4, exceptColors, false);
    SetColor(color);
    // The linked components take this colour instead of drawing their own, so the parts match
    // after the call.
    for (const auto& c : colorComponents)
        if (c && c.Get() != this) c->SetColor(color);
}

int ColorGenerator::GenColor(int maxColors, const std::vector<int>&, bool) {
    LevelManager* lm = LevelManager::Instance.Get();
    int count = lm ? lm->maxColors : maxColors;
    if (count <= 0) return 0;
    return engine::Random::Rules().Range(0, count);
}
