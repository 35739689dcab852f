/*
 * Turns a string with optional style tags into placed glyphs and draws them as textured quads.
 * Parse resolves the tags into one styled item per code point, LayOut breaks the items into lines
 * and places them, and Refresh caches the result, searching for a fitting size if asked. Paint and
 * the size and line queries call Refresh first, so they work from a current layout. DrawnLength
 * and CutDrawn walk the string with the same tag reader as Parse, so their counts match what is
 * drawn.
 */
#include "engine/ui/Text.h"

#include "engine/assets/Resources.h"
#include "engine/core/TypeBuilder.h"
#include "engine/ui/UiCodecs.h"
#include "engine/ui/Utf8.h"

#include <algorithm>
#include <cmath>

TILVARO_ENUM(engine::Text::Overflow, "TextOverflow", {"Overflow", 0}, {"Truncate", 1});

namespace engine {

TILVARO_DEFINE_TYPE(Text)
void Text::Describe(TypeBuilder<Text>& t) {
    t.Field("text", &Text::text)
        .Custom("font", FieldKind::Asset, "Font",
                [](Text& x, const Json& v, LoadContext& c) {
                    // A packed font by name, or a font file by path; empty for the default font.
                    std::string path;
                    FieldCodec<std::string>::Read(path, v, c);
                    if (path.empty()) {
                        x.font = nullptr;
                        return;
                    }
                    // A packed font wins over a file of the same name. If neither loads, the font
                    // stays null and the load reports it.
                    x.font = Resources::Exists<Font>(path) ? Resources::Load<Font>(path) : Font::Load(path);
                    if (!x.font) c.Fail("no font \"" + path + "\"");
                })
        .Field("fontSize", &Text::fontSize)
        .Field("alignment", &Text::alignment)
        .Field("lineSpacing", &Text::lineSpacing)
        .Field("wrap", &Text::wrap)
        .Field("verticalOverflow", &Text::verticalOverflow)
        .Field("bestFit", &Text::bestFit)
        .Field("minSize", &Text::minSize)
        .Field("maxSize", &Text::maxSize)
        .Field("richText", &Text::richText)
        .Field("outlineColor", &Text::outlineColor)
        .Field("outlineWidth", &Text::outlineWidth)
        .Operation("SetText", &Text::SetText);
}

namespace {

// One code point with its tags already resolved. Line breaks are items too, until LayOut turns
// them into lines.
struct Item {
    char32_t cp;
    Color color;
    bool bold;
    float size;  // nominal size; scaled with the fitted size
};

// The rich-text tag that starts at `at`, when it is one the text understands: its inside (without the brackets)
// and the offset past its '>'. Tags that are not understood stay as text.
struct Tag {
    std::string inside;
    // npos means that no known tag starts here.
    size_t end = std::string::npos;
};
// `at` must lie inside the text, since its character is read without a check.
Tag KnownTagAt(std::string_view text, size_t at) {
    if (text[at] != '<') return {};
    size_t close = text.find('>', at);
    if (close == std::string::npos) return {};
    std::string tag(text.substr(at + 1, close - at - 1));
    bool known = tag == "b" || tag == "/b" || tag == "/color" || tag == "/size";
    if (tag.rfind("color=", 0) == 0) {
        std::string value = tag.substr(6);
        // Drops the first and last character of a quoted value.
        if (!value.empty() && value.front() == '"') value = value.substr(1, value.size() - 2);
        known = Color::Parse(value).has_value();
    } else if (tag.rfind("size=", 0) == 0) {
        char* end = nullptr;
        float v = std::strtof(tag.c_str() + 5, &end);
        // The number must fill the whole value, so "12px" is refused; an empty value reads as 0
        // and fails the test for being positive.
        known = end && *end == 0 && v > 0;
    }
    if (!known) return {};
    return {std::move(tag), close + 1};
}

// The drawn code point at `at` of a rich text, moving `at` past it: "&lt;" and "&amp;" stand for '<' and '&'.
char32_t NextDrawn(std::string_view text, size_t& at) {
    // Each entity is read once: "&amp;lt;" draws as "&lt;" and does not turn into '<'.
    if (text.compare(at, 4, "&lt;") == 0) {
        at += 4;
        return U'<';
    }
    if (text.compare(at, 5, "&amp;") == 0) {
        at += 5;
        return U'&';
    }
    return utf8::Next(text, at);
}

// Splits the text into code points with their style.
std::vector<Item> Parse(const std::string& text, const Color& base, float size, bool rich) {
    std::vector<Item> out;
    // The base entries at the bottom of both stacks are not popped, so back() is valid and a stray
    // closing tag does nothing.
    std::vector<Color> colors{base};
    std::vector<float> sizes{size};
    int bold = 0;
    size_t at = 0;
    while (at < text.size()) {
        if (rich) {
            if (Tag tag = KnownTagAt(text, at); tag.end != std::string::npos) {
                const std::string& t = tag.inside;
                if (t == "b") {
                    ++bold;
                } else if (t == "/b") {
                    bold = std::max(0, bold - 1);
                } else if (t == "/color") {
                    if (colors.size() > 1) colors.pop_back();
                } else if (t == "/size") {
                    if (sizes.size() > 1) sizes.pop_back();
                } else if (t.rfind("color=", 0) == 0) {
                    std::string value = t.substr(6);
                    if (!value.empty() && value.front() == '"') value = value.substr(1, value.size() - 2);
                    // KnownTagAt has already parsed this same value with success, which is what
                    // allows the dereference.
                    colors.push_back(*Color::Parse(value));
                } else {
                    sizes.push_back(std::strtof(t.c_str() + 5, nullptr));
                }
                at = tag.end;
                continue;
            }
        }
        char32_t cp = rich ? NextDrawn(text, at) : utf8::Next(text, at);
        // A tagged colour is faded by the base alpha as well, so fading the whole text fades its
        // coloured parts: 0.5 under a base of 0.5 gives 0.25.
        Color c = colors.size() > 1 ? colors.back().WithAlpha(colors.back().a * base.a) : base;
        out.push_back({cp, c, bold > 0, sizes.back()});
    }
    return out;
}

}  // namespace

// Makes plain text draw literally inside rich text. '>' can stay, as a tag needs a '<' to begin,
// and working by bytes is fine because UTF-8 uses neither byte inside a longer sequence.
std::string Text::Escape(std::string_view plain) {
    std::string out;
    out.reserve(plain.size());
    for (char c : plain) {
        if (c == '<')
            out += "&lt;";
        else if (c == '&')
            out += "&amp;";
        else
            out += c;
    }
    return out;
}

// Counts code points, blanks and line breaks included, but no tags: "<b>Hi</b>&lt;" gives 3.
size_t Text::DrawnLength(std::string_view rich) {
    size_t count = 0;
    for (size_t at = 0; at < rich.size();) {
        if (Tag tag = KnownTagAt(rich, at); tag.end != std::string::npos) {
            at = tag.end;
            continue;
        }
        NextDrawn(rich, at);
        ++count;
    }
    return count;
}

std::string Text::CutDrawn(std::string_view rich, size_t count) {
    size_t at = 0;
    for (size_t drawn = 0; at < rich.size();) {
        if (Tag tag = KnownTagAt(rich, at); tag.end != std::string::npos) {
            at = tag.end;
            continue;
        }
        // Tested after the tags, so those right behind the last kept character stay in: cutting
        // "<b>Hi</b> all" at 2 gives "<b>Hi</b>". A count past the end returns the whole text.
        if (drawn == count) break;
        NextDrawn(rich, at);
        ++drawn;
    }
    return std::string(rich.substr(0, at));
}

// Changes no member, so Refresh can try several sizes and PreferredSize can measure without
// disturbing the cached layout.
Text::Layout Text::LayOut(float size, glm::vec2 box, bool doWrap) const {
    Layout layout;
    layout.fontSize = size;
    Font* f = GetFont();
    if (!f) return layout;
    std::vector<Item> items = Parse(text, PaintColor(), fontSize, richText);
    // Tagged sizes shrink and grow with the fitted size: with a fontSize of 20 fitted to 10, a run
    // tagged 40 is laid out at 20.
    const float fit = fontSize > 0 ? size / fontSize : 1;
    auto scaleOf = [&](const Item& item) { return item.size * fit / Font::kBaseSize; };
    // The room one item takes after `previous`, where 0 means the start of a line. The placing
    // loop below must add up the same parts, or the measured widths would not match the glyphs.
    auto advanceOf = [&](size_t i, char32_t previous) {
        const Item& item = items[i];
        float s = scaleOf(item);
        float a = f->GetGlyph(item.cp).advance * s;
        if (previous) a += f->Kerning(previous, item.cp) * s;
        if (item.bold) a += size * 0.03f;
        return a;
    };

    // Break into lines of item indices.
    std::vector<std::vector<size_t>> lines(1);
    std::vector<float> widths(1, 0.f);
    bool widthOverflow = false;
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].cp == U'\n') {
            lines.emplace_back();
            widths.push_back(0);
            continue;
        }
        auto& line = lines.back();
        char32_t previous = line.empty() ? 0 : items[line.back()].cp;
        float a = advanceOf(i, previous);
        // A character alone on its line stays even if it is too wide, so a narrow box cannot
        // produce endless empty lines. A blank does not cause a break, and the 0.01 absorbs float
        // rounding.
        if (doWrap && !line.empty() && widths.back() + a > box.x + 0.01f && items[i].cp != U' ') {
            // Break after the last blank of the line, or before this character when there is none.
            size_t blank = line.size();
            while (blank > 0 && items[line[blank - 1]].cp != U' ') --blank;
            std::vector<size_t> carry;
            if (blank > 0) {
                carry.assign(line.begin() + static_cast<std::ptrdiff_t>(blank), line.end());
                // For "one t" with 'w' to come, blank is 4: 't' is carried over and the line is
                // cut to "one", losing the blank. Without a blank nothing is carried and the new
                // character opens the next line.
                line.resize(blank - 1);
            }
            auto measure = [&](const std::vector<size_t>& l) {
                float w = 0;
                for (size_t k = 0; k < l.size(); ++k) w += advanceOf(l[k], k ? items[l[k - 1]].cp : 0);
                return w;
            };
            // Both lines are measured afresh, because the dropped blank and the changed neighbours
            // alter the kerning; the advance of the waiting character is redone for the same
            // reason.
            widths.back() = measure(line);
            lines.push_back(std::move(carry));
            widths.push_back(measure(lines.back()));
            previous = lines.back().empty() ? 0 : items[lines.back().back()].cp;
            a = advanceOf(i, previous);
        }
        lines.back().push_back(i);
        widths.back() += a;
        // With wrapping, only a lone character that is too wide counts as overflow; without it,
        // any overrun does. This makes the best-fit search go on to smaller sizes.
        if (widths.back() > box.x + 0.01f && (!doWrap || lines.back().size() == 1)) widthOverflow = true;
    }

    // Line heights from the largest size on each line.
    std::vector<float> heights, ascents;
    float total = 0, widest = 0;
    for (size_t l = 0; l < lines.size(); ++l) {
        // The text's own size is the least a line can have, so empty lines and lines of small
        // tagged text keep their height.
        float s = size / Font::kBaseSize;
        for (size_t i : lines[l]) s = std::max(s, scaleOf(items[i]));
        // Spacing does not apply to the last line: three lines of 20 at a spacing of 1.5 take 30 +
        // 30 + 20 = 80.
        heights.push_back(f->LineHeight() * s * (l + 1 < lines.size() ? lineSpacing : 1.f));
        ascents.push_back(f->Ascent() * s);
        total += heights.back();
        widest = std::max(widest, widths[l]);
    }
    layout.size = {widest, total};
    layout.fits = total <= box.y + 0.01f && !widthOverflow;

    // Relies on the alignments being numbered row by row, three to a row: 5 is row 1, column 2,
    // the middle right.
    int column = static_cast<int>(alignment) % 3, row = static_cast<int>(alignment) / 3;
    float top = row == 0 ? 0 : row == 1 ? -(box.y - total) / 2 : -(box.y - total);  // below the box's top edge
    // lineTop counts downwards from the box's top edge: 40 of text centred in a box of 100 starts
    // at 30. It turns negative when centred or bottom-aligned text is taller than the box.
    float lineTop = -top;
    for (size_t l = 0; l < lines.size(); ++l) {
        float bottom = lineTop + heights[l];
        // The first line to cross the bottom edge ends the layout, so later lines are missing from
        // both the glyphs and the line list.
        if (verticalOverflow == Overflow::Truncate && bottom > box.y + 0.01f) break;
        float x = column == 0 ? 0 : column == 1 ? (box.x - widths[l]) / 2 : box.x - widths[l];
        float baseline = -(lineTop + ascents[l]);
        std::string plain;
        char32_t previous = 0;
        for (size_t i : lines[l]) {
            const Item& item = items[i];
            float s = scaleOf(item);
            if (previous) x += f->Kerning(previous, item.cp) * s;
            layout.glyphs.push_back({item.cp, {x, baseline}, s, item.color, item.bold});
            x += f->GetGlyph(item.cp).advance * s + (item.bold ? size * 0.03f : 0);
            previous = item.cp;
            // The line is rebuilt from drawn characters, so it holds no tags or entities.
            utf8::Append(plain, item.cp);
        }
        layout.lines.push_back(std::move(plain));
        lineTop = bottom;
    }
    return layout;
}

// Lays out again only when something the layout depends on has changed. Whatever LayOut reads has
// to be part of this comparison, or a change to it would not show; the colour is in because each
// glyph stores its own. The outline is left out, as Paint reads it directly.
void Text::Refresh() {
    const RectTransform* rt = Rect();
    glm::vec2 box = rt ? rt->Size() : glm::vec2(0);
    uint32_t flags = (wrap ? 1u : 0u) | (bestFit ? 2u : 0u) | (richText ? 4u : 0u) |
                     (static_cast<uint32_t>(alignment) << 3) | (static_cast<uint32_t>(verticalOverflow) << 8);
    Color c = PaintColor();
    std::string key = text + '\x1f' + std::to_string(c.r) + std::to_string(c.g) + std::to_string(c.b) +
                      std::to_string(c.a) + std::to_string(minSize) + std::to_string(maxSize) +
                      std::to_string(lineSpacing) + (font ? font->Path() : "");
    if (key == cachedText_ && cachedSize_ == fontSize && cachedBox_ == box && cachedFlags_ == flags) return;
    cachedText_ = key;
    cachedSize_ = fontSize;
    cachedBox_ = box;
    cachedFlags_ = flags;
    if (!bestFit) {
        layout_ = LayOut(fontSize, box, wrap);
        return;
    }
    // The largest whole size that fits, searched by halves between the bounds.
    int lo = static_cast<int>(std::ceil(minSize)), hi = static_cast<int>(std::floor(maxSize));
    if (hi < lo) hi = lo;
    Layout best = LayOut(static_cast<float>(lo), box, wrap);
    while (lo < hi) {
        // Rounding up is what ends the loop: with lo 4 and hi 5, rounding down would try 4
        // forever. From 10 to 40 with 23 the largest fit, it tries 25, 17, 21, 23 and 24. When
        // nothing fits, the lower bound stands.
        int mid = (lo + hi + 1) / 2;
        Layout attempt = LayOut(static_cast<float>(mid), box, wrap);
        if (attempt.fits) {
            lo = mid;
            best = std::move(attempt);
        } else {
            hi = mid - 1;
        }
    }
    if (best.fontSize != static_cast<float>(lo)) best = LayOut(static_cast<float>(lo), box, wrap);
    layout_ = std::move(best);
}

float Text::ResolvedSize() {
    Refresh();
    return layout_.fontSize;
}

std::vector<std::string> Text::Lines() {
    Refresh();
    return layout_.lines;
}

// Measures at fontSize, not the fitted size, with line breaks only where the text has them. The
// result is not cached, so each call lays out the whole text.
glm::vec2 Text::PreferredSize() const { return LayOut(fontSize, {1e9f, 1e9f}, false).size; }

void Text::Paint(UiPainter& painter) {
    Font* f = GetFont();
    const RectTransform* rt = Rect();
    if (!f || !rt || text.empty()) return;
    Refresh();
    UiRect r = rt->Rect();
    glm::vec2 origin(r.x, r.y + r.height);  // layout positions are from the top left
    Material2D material;
    material.shader = Material2D::Shader::Text;
    float scale = layout_.fontSize / Font::kBaseSize;
    // The outline is given in the text's drawn units and divided by the scale to reach the font's
    // base size: at a scale of 0.5, a width of 2 becomes 4 and a width of 5 is capped at 7.
    material.outlineWidth = outlineWidth > 0 && scale > 0 ? std::min(outlineWidth / scale, 7.f) : 0;
    material.outlineColor = outlineColor;  // the shader fades it with the glyphs' alpha

    std::vector<UiVertex> vertices;
    std::vector<uint16_t> indices;
    // Hands over the quads gathered so far and empties both lists, so the next quad's indices
    // start from 0 again.
    auto flush = [&] {
        painter.Mesh(f->Atlas().get(), vertices, indices, material);
        vertices.clear();
        indices.clear();
    };
    auto quad = [&](const Font::Glyph& g, glm::vec2 pen, float s, const Color& c) {
        // Indices are 16 bits wide, so a mesh stops at 65532 vertices, which is 16383 quads. This
        // has to come before `base` is taken.
        if (vertices.size() + 4 > 65532) flush();
        glm::vec2 p0 = pen + g.offset * s, p1 = p0 + g.size * s;
        auto base = static_cast<uint16_t>(vertices.size());
        // The corners run counter-clockwise from the bottom left; the lower two take uv.w and the
        // upper two uv.y.
        vertices.push_back({{p0.x, p0.y}, {g.uv.x, g.uv.w}, c});
        vertices.push_back({{p1.x, p0.y}, {g.uv.z, g.uv.w}, c});
        vertices.push_back({{p1.x, p1.y}, {g.uv.z, g.uv.y}, c});
        vertices.push_back({{p0.x, p1.y}, {g.uv.x, g.uv.y}, c});
        for (uint16_t i : {0, 1, 2, 0, 2, 3}) indices.push_back(static_cast<uint16_t>(base + i));
    };
    for (const Placed& p : layout_.glyphs) {
        const Font::Glyph& g = f->GetGlyph(p.codePoint);
        // Glyphs without a width, such as blanks, have moved the pen in the layout but have
        // nothing to draw.
        if (g.size.x <= 0) continue;
        glm::vec2 pen = origin + p.position;
        quad(g, pen, p.scale, p.color);
        // Bold is a second copy moved right by 3% of the size, the same amount LayOut adds to a
        // bold advance; the two must change together.
        if (p.bold) quad(g, pen + glm::vec2(layout_.fontSize * 0.03f, 0), p.scale, p.color);
    }
    flush();
}

}  // namespace engine
