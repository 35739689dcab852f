/*
 * Loads TrueType faces through SDL_ttf and turns their glyphs into signed distance fields packed
 * into one atlas texture per font. Load keeps its fonts in a map that owns them. GetGlyph answers
 * from the font's cache; on a miss Rasterize takes the first face that has the code point, renders
 * it enlarged, measures distances to the edge, shrinks the result and uploads it where Place found
 * room. The map, the glyph cache and the shelf position are changed without locks, so calls must
 * not overlap across threads.
 */
#include "engine/ui/Font.h"

#include "engine/core/Log.h"
#include "engine/render/DrawList2D.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

// Glyphs are drawn this many times larger than they are stored, so the distance field has sub-texel precision.
constexpr int kOversample = 4;
// How far, in atlas texels, the distance field reaches beyond a glyph's edge (the text shader's spread).
constexpr int kSpread = static_cast<int>(kDistanceFieldSpread);

std::unordered_map<std::string, std::unique_ptr<Font>>& Fonts() {
    static std::unordered_map<std::string, std::unique_ptr<Font>> fonts;
    return fonts;
}

// One pass of the exact squared Euclidean distance transform along a line (lower envelope of parabolas).
void Transform1D(const float* f, int n, float* d, int* v, float* z) {
    // v[0..k] holds the cells whose parabolas form the envelope, and parabola v[i] is the lowest
    // from z[i] to z[i + 1]. That is why z needs n + 1 entries. For f = {0, 1e20, 1e20} only cell
    // 0 matters, and d becomes {0, 1, 4}.
    int k = 0;
    v[0] = 0;
    z[0] = -std::numeric_limits<float>::infinity();
    z[1] = std::numeric_limits<float>::infinity();
    for (int q = 1; q < n; ++q) {
        float s;
        for (;;) {
            int p = v[k];
            // Where the parabolas rooted at q and p cross. If that lies at or before the start of
            // p's own range, p is hidden everywhere and is popped.
            s = ((f[q] + static_cast<float>(q * q)) - (f[p] + static_cast<float>(p * p))) /
                static_cast<float>(2 * q - 2 * p);
            if (s > z[k] || k == 0) break;
            --k;
        }
        if (s <= z[k]) {
            v[0] = q;
            z[0] = -std::numeric_limits<float>::infinity();
            z[1] = std::numeric_limits<float>::infinity();
            k = 0;
            continue;
        }
        ++k;
        v[k] = q;
        z[k] = s;
        z[k + 1] = std::numeric_limits<float>::infinity();
    }
    k = 0;
    for (int q = 0; q < n; ++q) {
        while (z[k + 1] < static_cast<float>(q)) ++k;
        float dq = static_cast<float>(q - v[k]);
        // Reads f after earlier d entries are written, so d must not be the same buffer as f.
        d[q] = dq * dq + f[v[k]];
    }
}

// Squared distance of every cell to the nearest cell whose value is 0 (others hold a large number).
void Transform2D(std::vector<float>& grid, int w, int h) {
    int n = std::max(w, h);
    std::vector<float> f(n), d(n), z(n + 1);
    std::vector<int> v(n);
    // The squared distance splits by axis: the columns give the vertical part, and the row pass
    // then adds the horizontal part to it.
    for (int x = 0; x < w; ++x) {
        for (int y = 0; y < h; ++y) f[y] = grid[y * w + x];
        Transform1D(f.data(), h, d.data(), v.data(), z.data());
        for (int y = 0; y < h; ++y) grid[y * w + x] = d[y];
    }
    for (int y = 0; y < h; ++y) {
        // The grid row itself is the input here, so the result goes to d first and is copied back
        // afterwards.
        Transform1D(&grid[y * w], w, d.data(), v.data(), z.data());
        std::copy(d.begin(), d.begin() + w, grid.begin() + y * w);
    }
}

}  // namespace

struct Font::Faces {
    std::vector<TTF_Font*> faces;
    ~Faces() {
        for (TTF_Font* f : faces) TTF_CloseFont(f);
    }
};

Font* Font::Load(const std::string& path, const std::vector<std::string>& fallbacks) {
    auto& fonts = Fonts();
    // A hit ignores the fallbacks argument: the list given at the first successful load stays in
    // force. Failed loads are not stored, so a later call tries again.
    if (auto it = fonts.find(path); it != fonts.end()) return it->second.get();
    if (!TTF_WasInit() && TTF_Init() != 0) {
        Log::Error("Fonts unavailable: {}", TTF_GetError());
        return nullptr;
    }
    std::unique_ptr<Font> font(new Font());
    font->path_ = path;
    font->faces_ = std::make_unique<Faces>();
    // 48 * 4 = 192. Everything measured on the faces is divided by kOversample to return to
    // kBaseSize units.
    const int pixelSize = static_cast<int>(kBaseSize) * kOversample;
    TTF_Font* main = TTF_OpenFont(path.c_str(), pixelSize);
    if (!main) {
        Log::Error("Cannot read the font {}: {}", path, TTF_GetError());
        return nullptr;
    }
    // The main face must stay at index 0, since Kerning and Glyph::face rely on it; the fallbacks
    // follow in order of preference.
    font->faces_->faces.push_back(main);
    for (const std::string& fallback : fallbacks) {
        if (TTF_Font* f = TTF_OpenFont(fallback.c_str(), pixelSize)) {
            font->faces_->faces.push_back(f);
        } else {
            Log::Warning("Cannot read the fallback font {}: {}", fallback, TTF_GetError());
        }
    }
    font->ascent_ = static_cast<float>(TTF_FontAscent(main)) / kOversample;
    // SDL_ttf reports the descent as a negative number; it is stored as a positive distance below
    // the baseline.
    font->descent_ = static_cast<float>(-TTF_FontDescent(main)) / kOversample;
    font->lineHeight_ = static_cast<float>(TTF_FontLineSkip(main)) / kOversample;
    std::vector<uint8_t> clear(static_cast<size_t>(font->atlasSize_) * font->atlasSize_ * 4, 0);
    // White with zero alpha: the distance lives in alpha alone, and a constant colour keeps
    // filtering at glyph borders from darkening it.
    for (size_t i = 0; i < clear.size(); i += 4) clear[i] = clear[i + 1] = clear[i + 2] = 255;
    font->atlas_ = Texture::FromPixels(font->atlasSize_, font->atlasSize_, clear.data());
    Font* out = font.get();
    fonts[path] = std::move(font);
    return out;
}

Font* Font::Default() {
    return Load("/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf",
                {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"});
}

// Destroys the fonts and closes their faces, so pointers from Load and references from GetGlyph
// are invalid afterwards.
void Font::UnloadAll() { Fonts().clear(); }

// Defined here because the unique_ptr to Faces needs the complete type to destroy it.
Font::~Font() = default;

bool Font::HasGlyph(char32_t cp) const {
    for (TTF_Font* f : faces_->faces) {
        if (TTF_GlyphIsProvided32(f, cp)) return true;
    }
    return false;
}

// Only the main face has kerning applied; a pair with a glyph from a fallback face gets 0.
float Font::Kerning(char32_t left, char32_t right) const {
    TTF_Font* main = faces_->faces[0];
    if (!TTF_GlyphIsProvided32(main, left) || !TTF_GlyphIsProvided32(main, right)) return 0;
    return static_cast<float>(TTF_GetFontKerningSizeGlyphs32(main, left, right)) / kOversample;
}

// The returned reference survives later insertions, because unordered_map does not move its
// elements when it grows.
const Font::Glyph& Font::GetGlyph(char32_t cp) {
    if (auto it = glyphs_.find(cp); it != glyphs_.end()) return it->second;
    Glyph glyph;
    if (!Rasterize(cp, glyph)) {
        // Nothing draws it: show the replacement mark (or a question mark) in its place.
        char32_t stand = HasGlyph(0xFFFD) ? 0xFFFD : U'?';
        glyph = cp == stand ? Glyph{} : GetGlyph(stand);
    }
    return glyphs_.emplace(cp, glyph).first->second;
}

// Fills the atlas in shelves from left to right, with one free texel between glyphs so that
// filtering does not mix neighbours. After a 40 by 50 glyph at (1, 1) the next starts at x = 42,
// and the next shelf at y = 52 if none was taller.
bool Font::Place(int w, int h, int& x, int& y) {
    if (shelfX_ + w + 1 > atlasSize_) {
        shelfX_ = 1;
        shelfY_ += shelfHeight_ + 1;
        shelfHeight_ = 0;
    }
    if (shelfY_ + h + 1 > atlasSize_) return false;
    x = shelfX_;
    y = shelfY_;
    shelfX_ += w + 1;
    shelfHeight_ = std::max(shelfHeight_, h);
    return true;
}

bool Font::Rasterize(char32_t cp, Glyph& glyph) {
    int faceIndex = -1;
    for (size_t i = 0; i < faces_->faces.size(); ++i) {
        if (TTF_GlyphIsProvided32(faces_->faces[i], cp)) {
            faceIndex = static_cast<int>(i);
            break;
        }
    }
    if (faceIndex < 0) return false;
    TTF_Font* face = faces_->faces[faceIndex];
    int minx, maxx, miny, maxy, advance;
    if (TTF_GlyphMetrics32(face, cp, &minx, &maxx, &miny, &maxy, &advance) != 0) return false;
    glyph.face = faceIndex;
    glyph.advance = static_cast<float>(advance) / kOversample;
    SDL_Surface* rendered = TTF_RenderGlyph32_Blended(face, cp, SDL_Color{255, 255, 255, 255});
    if (!rendered) return true;  // a blank
    SDL_Surface* surface = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(rendered);
    if (!surface) return true;
    auto alphaAt = [&](int x, int y) {
        auto* row =
            reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch);
        return static_cast<int>(row[x] >> 24);
    };
    // Finds the box around all ink; x1 stays -1 when there is none, as for a space.
    int x0 = surface->w, y0 = surface->h, x1 = -1, y1 = -1;
    for (int y = 0; y < surface->h; ++y) {
        for (int x = 0; x < surface->w; ++x) {
            if (alphaAt(x, y) > 0) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
        }
    }
    if (x1 < 0) {
        SDL_FreeSurface(surface);
        return true;
    }
    // The surface puts the pen at x = -min(0, minx) on the baseline at the face's ascent.
    const int originX = -std::min(0, minx);
    const int ascent = TTF_FontAscent(face);
    const int bw = x1 - x0 + 1, bh = y1 - y0 + 1;
    // Rounds up to whole texels and adds the spread on both sides: ink 90 pixels wide takes 23
    // texels plus 2 * kSpread.
    const int tw = (bw + kOversample - 1) / kOversample + 2 * kSpread;
    const int th = (bh + kOversample - 1) / kOversample + 2 * kSpread;
    const int hw = tw * kOversample, hh = th * kOversample;
    const float far = 1e20f;
    std::vector<float> toOutside(static_cast<size_t>(hw) * hh), toInside(static_cast<size_t>(hw) * hh);
    for (int y = 0; y < hh; ++y) {
        for (int x = 0; x < hw; ++x) {
            int sx = x - kSpread * kOversample + x0, sy = y - kSpread * kOversample + y0;
            // The range checks come first so that alphaAt never reads outside the surface; cells
            // in the margin count as outside.
            bool inside = sx >= x0 && sx <= x1 && sy >= y0 && sy <= y1 && alphaAt(sx, sy) >= 128;
            toOutside[y * hw + x] = inside ? far : 0;
            toInside[y * hw + x] = inside ? 0 : far;
        }
    }
    SDL_FreeSurface(surface);
    Transform2D(toOutside, hw, hh);
    Transform2D(toInside, hw, hh);
    std::vector<uint8_t> pixels(static_cast<size_t>(tw) * th * 4);
    for (int ty = 0; ty < th; ++ty) {
        for (int tx = 0; tx < tw; ++tx) {
            float sum = 0;
            for (int dy = 0; dy < kOversample; ++dy) {
                for (int dx = 0; dx < kOversample; ++dx) {
                    size_t i = static_cast<size_t>(ty * kOversample + dy) * hw + tx * kOversample + dx;
                    // One of the two distances is 0 in each cell. They run between cell centres,
                    // so the half step moves the zero onto the edge: the cells on either side get
                    // 0.5 and -0.5 instead of 1 and -1.
                    float d = std::sqrt(toOutside[i]) - std::sqrt(toInside[i]);
                    sum += d > 0 ? d - 0.5f : d + 0.5f;
                }
            }
            float distance = sum / (kOversample * kOversample) / kOversample;  // in texels, inside positive
            // The edge is stored as 0.5, and kSpread texels inside or outside reach 1 or 0. Half
            // the spread inside gives 0.75, stored as 191.
            float a = std::clamp(0.5f + distance / (2.f * kSpread), 0.f, 1.f);
            uint8_t* p = &pixels[(static_cast<size_t>(ty) * tw + tx) * 4];
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<uint8_t>(std::lround(a * 255));
        }
    }
    int ax, ay;
    if (!Place(tw, th, ax, ay)) {
        Log::Warning("The glyph atlas of {} is full", path_);
        // The glyph keeps its advance but has no quad. GetGlyph caches it, so this code point is
        // not tried again.
        return true;
    }
    atlas_->Update(ax, ay, tw, th, pixels.data());
    float s = static_cast<float>(atlasSize_);
    glyph.uv = {ax / s, ay / s, (ax + tw) / s, (ay + th) / s};
    glyph.size = {static_cast<float>(tw), static_cast<float>(th)};
    // The ink's left edge relative to the pen, moved out by the margin. An ink edge 12 pixels
    // right of the pen gives 3 - kSpread.
    float left = static_cast<float>(x0 - originX) / kOversample - kSpread;
    // Surface rows grow downwards while offsets grow upwards from the baseline, hence ascent - y0;
    // the height is then subtracted to reach the bottom left corner.
    float top = static_cast<float>(ascent - y0) / kOversample + kSpread;
    glyph.offset = {left, top - static_cast<float>(th)};
    return true;
}

}  // namespace engine
