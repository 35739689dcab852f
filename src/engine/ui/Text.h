#pragma once
// A text on a canvas: UTF-8, aligned in its rectangle, wrapped at its width, shrunk to fit when asked, with an
// outline drawn by the font's distance field. A small rich text is understood: <color=#RRGGBB>, <b>, <size=n>
// (each closed by its </...>), and "&lt;" and "&amp;" for a '<' or '&' that must never start a tag. Owned by its
// object; its font is shared (Font::Default when none is set).
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class TextAnchor : uint8_t {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

class Text : public Graphic {
    TILVARO_TYPE(Text, Graphic)

public:
    enum class Overflow : uint8_t { Overflow, Truncate };

    std::string text;
    Font* font = nullptr;
    float fontSize = 36;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    float lineSpacing = 1;
    bool wrap = true;
    // Lines below the rectangle: drawn anyway, or left out.
    Overflow verticalOverflow = Overflow::Overflow;
    // Picks the largest size from maxSize down to minSize at which the text fits its rectangle.
    bool bestFit = false;
    float minSize = 10;
    float maxSize = 40;
    bool richText = true;
    Color outlineColor = Color::Hex(0x33304A);
    // In canvas units at the drawn size; up to about a sixth of the size.
    float outlineWidth = 0;

    const std::string& GetText() const { return text; }
    void SetText(const std::string& value) { text = value; }
    Font* GetFont() const { return font ? font : Font::Default(); }

    // Rich-text helpers, by drawn code point (a tag draws nothing, an escape draws one): a plain text made safe
    // to draw literally inside rich text, how many code points a rich text draws, and its first `count` drawn code
    // points with every tag met before the next one.
    static std::string Escape(std::string_view plain);
    static size_t DrawnLength(std::string_view rich);
    static std::string CutDrawn(std::string_view rich, size_t count);

    // The size the last layout used (the best fit, or fontSize).
    float ResolvedSize();
    // The width and height of the text unwrapped at fontSize, for layout groups and size fitters.
    glm::vec2 PreferredSize() const override;
    // The laid-out lines as plain text, for tests and the playtest's list of visible texts.
    std::vector<std::string> Lines();

    void Paint(UiPainter& painter) override;

    struct Placed {
        char32_t codePoint;
        glm::vec2 position;  // pen on the baseline, local units
        float scale;         // local units per atlas texel
        Color color;
        bool bold;
    };
    struct Layout {
        std::vector<Placed> glyphs;
        std::vector<std::string> lines;
        glm::vec2 size{0};
        float fontSize = 0;
        bool fits = true;
    };
    // Lays the text out at a size inside a box (width < 0: no wrapping).
    Layout LayOut(float size, glm::vec2 box, bool doWrap) const;

private:
    void Refresh();
    Layout layout_;
    std::string cachedText_;
    float cachedSize_ = -1;
    glm::vec2 cachedBox_{-1};
    uint32_t cachedFlags_ = 0;
};

}  // namespace engine
