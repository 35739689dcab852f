/*
 * Builds the geometry for sprites and textures on a canvas and hands it to UiPainter in local
 * units. Image::Paint first fits the rectangle with DrawRect, then takes one of three paths: a
 * grid of quads for sliced and tiled sprites, one quad for simple and straight partial fills, or a
 * triangle fan for radial fills. Positions have y upwards while texture v grows downwards, so each
 * path swaps the vertical coordinates. Angles are in degrees, counter-clockwise from the right.
 */
#include "engine/ui/Image.h"

#include "engine/assets/AssetCodecs.h"
#include "engine/core/TypeBuilder.h"

#include <algorithm>
#include <cmath>
#include <vector>

// The numbers equal the enumerators' values in the header, so a reordering there must be repeated
// here.
TILVARO_ENUM(engine::Image::ImageType, "ImageType", {"Simple", 0}, {"Sliced", 1}, {"Tiled", 2}, {"Filled", 3});
TILVARO_ENUM(engine::Image::FillMethod, "FillMethod", {"Horizontal", 0}, {"Vertical", 1}, {"Radial90", 2},
             {"Radial180", 3}, {"Radial360", 4});

namespace engine {

TILVARO_DEFINE_TYPE(Image)
void Image::Describe(TypeBuilder<Image>& t) {
    t.Field("sprite", &Image::sprite)
        .Field("type", &Image::type)
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillOrigin", &Image::fillOrigin)
        .Field("fillAmount", &Image::fillAmount)
        .Field("fillClockwise", &Image::fillClockwise)
        .Field("fillCenter", &Image::fillCenter)
        .Field("preserveAspect", &Image::preserveAspect)
        .Field("pixelsPerUnitMultiplier", &Image::pixelsPerUnitMultiplier)
        .Operation("SetNativeSize", &Image::SetNativeSize);
}

TILVARO_DEFINE_TYPE(TextureImage)
void TextureImage::Describe(TypeBuilder<TextureImage>& t) { t.Field("uvRect", &TextureImage::uvRect); }

namespace {

// One piece of an axis: positions in local units and the matching texture coordinates.
struct Segment {
    float p0, p1, t0, t1;
};

// Splits an axis of `length` with sprite borders b0, b1 (local units) over texture coordinates c0..c1 (whose
// borders are cb0, cb1). A tiled middle repeats at `tile` local units, the last tile cut short.
std::vector<Segment> AxisSegments(float length, float b0, float b1, float c0, float c1, float cb0, float cb1,
                                  bool tiled, float tile) {
    // Borders too long for the axis shrink in proportion and leave no middle: 20 and 20 on a
    // length of 30 become 15 and 15. Their texture coordinates stay, so the picture is squeezed,
    // not cut.
    if (b0 + b1 > length && b0 + b1 > 0) {
        float k = length / (b0 + b1);
        b0 *= k;
        b1 *= k;
    }
    std::vector<Segment> out;
    if (b0 > 0) out.push_back({0, b0, c0, cb0});
    float middle = length - b0 - b1;
    if (middle > 1e-4f) {
        // A tile of almost no length would make the loop endless or huge, so the middle is
        // stretched instead.
        if (tiled && tile > 1e-3f) {
            // A middle of 100 with tiles of 40 gives pieces of 40, 40 and 20, the last with half
            // the texture range. The margin prevents a sliver from rounding.
            for (float at = 0; at < middle - 1e-4f; at += tile) {
                float len = std::min(tile, middle - at);
                out.push_back({b0 + at, b0 + at + len, cb0, cb0 + (cb1 - cb0) * (len / tile)});
            }
        } else {
            out.push_back({b0, b0 + middle, cb0, cb1});
        }
    }
    if (b1 > 0) out.push_back({length - b1, length, cb1, c1});
    return out;
}

// The point where a ray from `c` (inside or on the rectangle) in direction `d` leaves the rectangle.
glm::vec2 ExitPoint(const UiRect& r, glm::vec2 c, glm::vec2 d) {
    float t = 1e30f;
    // The nearest side in the ray's direction decides. Components near 0 are skipped, and not just
    // to avoid dividing by them: for a centre on the border, the cosine of 90 degrees comes out as
    // a tiny nonzero value, which could otherwise give t = 0 and collapse the ray onto its start.
    if (d.x > 1e-6f) t = std::min(t, (r.x + r.width - c.x) / d.x);
    if (d.x < -1e-6f) t = std::min(t, (r.x - c.x) / d.x);
    if (d.y > 1e-6f) t = std::min(t, (r.y + r.height - c.y) / d.y);
    if (d.y < -1e-6f) t = std::min(t, (r.y - c.y) / d.y);
    return c + d * t;
}

}  // namespace

void Image::SetNativeSize() {
    if (!sprite) return;
    if (auto* rect = Rect()) rect->SetSize(sprite->size);
}

glm::vec2 Image::PreferredSize() const {
    if (!sprite) return {-1, -1};
    // These types are made to fit any size, so the sprite's pixels say nothing about the size
    // wanted.
    if (type == ImageType::Sliced || type == ImageType::Tiled) return {-1, -1};
    return sprite->size;
}

UiRect Image::DrawRect() const {
    const RectTransform* rt = Rect();
    UiRect r = rt ? rt->Rect() : UiRect{};
    if (preserveAspect && sprite && sprite->size.x > 0 && sprite->size.y > 0 &&
        (type == ImageType::Simple || type == ImageType::Filled)) {
        float aspect = sprite->size.x / sprite->size.y;
        // The rectangle is wider than the sprite, so the width shrinks and the pivot shares out
        // the spare room. A 100 by 50 sprite in 300 by 100 becomes 200 wide, moved right by 50
        // with a pivot of 0.5. The RectTransform itself is unchanged.
        if (r.width / std::max(r.height, 1e-6f) > aspect) {
            float w = r.height * aspect;
            r.x += (r.width - w) * (rt ? rt->pivot.x : 0.5f);
            r.width = w;
        } else {
            float h = r.width / aspect;
            r.y += (r.height - h) * (rt ? rt->pivot.y : 0.5f);
            r.height = h;
        }
    }
    return r;
}

void Image::Paint(UiPainter& painter) {
    const Texture* texture = sprite && sprite->texture ? sprite->texture.get() : nullptr;
    glm::vec4 uv = sprite ? sprite->uv : glm::vec4(0, 0, 1, 1);
    Color c = PaintColor();
    UiRect r = DrawRect();
    // Also protects the divisions by width and height in uvAt.
    if (r.width <= 0 || r.height <= 0) return;

    if ((type == ImageType::Sliced || type == ImageType::Tiled) && sprite) {
        // The multiplier divides: 2 halves the borders and tiles on screen.
        float k = 1 / std::max(pixelsPerUnitMultiplier, 1e-4f);
        glm::vec4 b = sprite->border * k;  // left, bottom, right, top in local units
        glm::vec2 px = sprite->size;
        // Texture coordinate per sprite pixel, which turns the borders from pixels into texture
        // coordinates.
        float du = px.x > 0 ? (uv.z - uv.x) / px.x : 0;
        float dv = px.y > 0 ? (uv.w - uv.y) / px.y : 0;  // v grows downwards
        bool tiled = type == ImageType::Tiled;
        auto xs = AxisSegments(r.width, b.x, b.z, uv.x, uv.z, uv.x + sprite->border.x * du,
                               uv.z - sprite->border.z * du, tiled, (px.x - sprite->border.x - sprite->border.z) * k);
        // Vertical texture coordinates run from the bottom (v1) to the top (v0).
        auto ys = AxisSegments(r.height, b.y, b.w, uv.w, uv.y, uv.w - sprite->border.y * dv,
                               uv.y + sprite->border.w * dv, tiled, (px.y - sprite->border.y - sprite->border.w) * k);
        std::vector<UiVertex> vertices;
        std::vector<uint16_t> indices;
        for (size_t yi = 0; yi < ys.size(); ++yi) {
            for (size_t xi = 0; xi < xs.size(); ++xi) {
                // Every tile of the middle counts as centre. With no borders that is the whole
                // image, so fillCenter off then draws nothing.
                bool centre = xs[xi].p0 >= b.x - 1e-4f && xs[xi].p1 <= r.width - b.z + 1e-4f &&
                              ys[yi].p0 >= b.y - 1e-4f && ys[yi].p1 <= r.height - b.w + 1e-4f;
                if (centre && !fillCenter) continue;
                // Indices are 16 bits wide, so at most 16383 quads are drawn; since the count no
                // longer grows, later rows stop here too.
                if (vertices.size() + 4 > 65535) break;
                auto base = static_cast<uint16_t>(vertices.size());
                const Segment& sx = xs[xi];
                const Segment& sy = ys[yi];
                vertices.push_back({{r.x + sx.p0, r.y + sy.p0}, {sx.t0, sy.t0}, c});
                vertices.push_back({{r.x + sx.p1, r.y + sy.p0}, {sx.t1, sy.t0}, c});
                vertices.push_back({{r.x + sx.p1, r.y + sy.p1}, {sx.t1, sy.t1}, c});
                vertices.push_back({{r.x + sx.p0, r.y + sy.p1}, {sx.t0, sy.t1}, c});
                for (uint16_t i : {0, 1, 2, 0, 2, 3}) indices.push_back(static_cast<uint16_t>(base + i));
            }
        }
        painter.Mesh(texture, vertices, indices, material);
        return;
    }

    // Sliced and tiled images without a sprite also end up here and draw a plain rectangle.
    if (type != ImageType::Filled || fillAmount >= 1) {
        painter.Quad(texture, r, uv, c, material);
        return;
    }
    float amount = std::clamp(fillAmount, 0.f, 1.f);
    if (amount <= 0) return;
    // Maps a local point of the rectangle to its texture coordinate.
    auto uvAt = [&](glm::vec2 p) {
        float fx = (p.x - r.x) / r.width, fy = (p.y - r.y) / r.height;
        return glm::vec2(uv.x + (uv.z - uv.x) * fx, uv.w + (uv.y - uv.w) * fy);
    };
    if (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical) {
        UiRect part = r;
        int axis = fillMethod == FillMethod::Horizontal ? 0 : 1;
        // References into part, so that one piece of code below can serve both axes.
        float& start = axis == 0 ? part.x : part.y;
        float& size = axis == 0 ? part.width : part.height;
        float full = size;
        size = full * amount;
        // The far end stays in place: a width of 200 at 0.25 becomes 50, starting 150 further on.
        // The texture is cropped to match, not squeezed.
        if (fillOrigin == 1) start += full - size;
        glm::vec2 a = uvAt(part.Min()), b = uvAt(part.Max());
        painter.Quad(texture, part, {a.x, b.y, b.x, a.y}, c, material);
        return;
    }
    // Radial fills: a fan from the centre over the swept angle, clipped to the rectangle.
    glm::vec2 centre;
    float startAngle, sweep;
    // Brings any origin into 0 to 3, negative ones too: -1 becomes 3 and 5 becomes 1.
    int o = ((fillOrigin % 4) + 4) % 4;
    if (fillMethod == FillMethod::Radial90) {
        const glm::vec2 corners[4] = {r.Min(), {r.x, r.y + r.height}, r.Max(), {r.x + r.width, r.y}};
        const float starts[4] = {90, 0, 270, 180};  // clockwise from the edge that leaves the corner upwards
        centre = corners[o];
        startAngle = starts[o];
        sweep = 90;
    } else if (fillMethod == FillMethod::Radial180) {
        const glm::vec2 mids[4] = {
            {r.Center().x, r.y}, {r.x, r.Center().y}, {r.Center().x, r.y + r.height}, {r.x + r.width, r.Center().y}};
        const float starts[4] = {180, 90, 0, 270};
        centre = mids[o];
        startAngle = starts[o];
        sweep = 180;
    } else {
        const float starts[4] = {270, 0, 90, 180};
        centre = r.Center();
        startAngle = starts[o];
        sweep = 360;
    }
    // Counter-clockwise fills start from the other edge of the same region.
    if (!fillClockwise && fillMethod != FillMethod::Radial360) startAngle -= sweep;
    // Angles grow counter-clockwise, so a clockwise sweep runs negative. Around the bottom left
    // corner it goes from 90 down to 0, and a counter-clockwise one from 0 up to 90.
    float direction = fillClockwise ? -1.f : 1.f;
    float total = sweep * amount;
    // Between the start, the end and every corner of the rectangle swept over, the edge hit is straight.
    std::vector<float> offsets{0, total};
    for (glm::vec2 corner : {r.Min(), glm::vec2(r.x, r.y + r.height), r.Max(), glm::vec2(r.x + r.width, r.y)}) {
        glm::vec2 d = corner - centre;
        // The corner that a Radial90 fill turns around has no direction from itself.
        if (glm::dot(d, d) < 1e-8f) continue;
        float angle = glm::degrees(std::atan2(d.y, d.x));
        // Degrees from the start to the corner along the sweep. fmod keeps the sign of its input,
        // so 720 is added to make it positive: from 90 clockwise to a corner at 45 gives 45.
        float offset = std::fmod((angle - startAngle) * direction + 720.f, 360.f);
        // Corners at the very start or end would only add triangles without area.
        if (offset > 1e-3f && offset < total - 1e-3f) offsets.push_back(offset);
    }
    // The corners were visited in a fixed order, but the fan needs them in the order of the sweep.
    std::sort(offsets.begin(), offsets.end());
    // Vertex 0 is the centre and offset i becomes vertex i + 1, so each triangle joins 0, i and i
    // + 1. A square filled a quarter from the top has offsets 0, 45 and 90, hence two triangles.
    std::vector<UiVertex> vertices{{centre, uvAt(centre), c}};
    std::vector<uint16_t> indices;
    for (size_t i = 0; i < offsets.size(); ++i) {
        float angle = glm::radians(startAngle + direction * offsets[i]);
        glm::vec2 p = ExitPoint(r, centre, {std::cos(angle), std::sin(angle)});
        vertices.push_back({p, uvAt(p), c});
        if (i > 0) {
            indices.push_back(0);
            indices.push_back(static_cast<uint16_t>(i));
            indices.push_back(static_cast<uint16_t>(i + 1));
        }
    }
    painter.Mesh(texture, vertices, indices, material);
}

void TextureImage::Paint(UiPainter& painter) {
    const RectTransform* rt = Rect();
    if (!rt) return;
    // Without a texture the quad is still drawn, with a null texture pointer.
    painter.Quad(texture ? texture.get() : nullptr, rt->Rect(), uvRect, PaintColor(), material);
}

}  // namespace engine
