#pragma once
// Pictures on a canvas. An Image draws a sprite stretched, nine-sliced, tiled or partly filled (progress bars, radial
// timers) over its rectangle, in its colour; without a sprite it is a plain rectangle. A TextureImage draws a region
// of any texture. Owned by their object.
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

#include <memory>

namespace engine {

class Image : public Graphic {
    TILVARO_TYPE(Image, Graphic)

public:
    enum class ImageType : uint8_t { Simple, Sliced, Tiled, Filled };
    // Filled images: which part shows for a fillAmount below 1.
    //   Horizontal: origin 0 fills from the left, 1 from the right. Vertical: 0 from the bottom, 1 from the top.
    //   Radial90: around the corner given by origin (0 bottom left, 1 top left, 2 top right, 3 bottom right).
    //   Radial180: around the middle of the edge given by origin (0 bottom, 1 left, 2 top, 3 right).
    //   Radial360: around the centre, starting towards origin (0 bottom, 1 right, 2 top, 3 left).
    enum class FillMethod : uint8_t { Horizontal, Vertical, Radial90, Radial180, Radial360 };

    const Sprite* sprite = nullptr;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    float fillAmount = 1;
    bool fillClockwise = true;
    bool fillCenter = true;
    // Simple and filled images keep the sprite's proportions inside their rectangle.
    bool preserveAspect = false;
    // Sliced and tiled images: canvas units per sprite pixel of the borders and tiles.
    float pixelsPerUnitMultiplier = 1;
    Material2D material;

    void SetSprite(const Sprite* s) { sprite = s; }
    // Sizes the rectangle to the sprite's pixels.
    void SetNativeSize();

    void Paint(UiPainter& painter) override;
    glm::vec2 PreferredSize() const override;

private:
    UiRect DrawRect() const;
};

class TextureImage : public Graphic {
    TILVARO_TYPE(TextureImage, Graphic)

public:
    std::shared_ptr<Texture> texture;
    glm::vec4 uvRect{0, 0, 1, 1};  // u0, v0 (top left), u1, v1 (bottom right)
    Material2D material;

    void Paint(UiPainter& painter) override;
};

}  // namespace engine
