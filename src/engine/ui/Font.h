#pragma once
// A font for canvas texts: one TrueType face with fallback faces for the code points it lacks, and a glyph atlas
// that holds each glyph once as a distance field, so that one atlas draws every size sharply and outlines cost
// nothing. Glyphs are added to the atlas on first use. Fonts are shared: Load gives one font per path for the run.
#include "engine/render/Texture.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Font {
public:
    // The em size, in atlas texels, at which glyphs are stored.
    static constexpr float kBaseSize = 48;

    struct Glyph {
        glm::vec4 uv{0};      // u0, v0 (top left), u1, v1 (bottom right)
        glm::vec2 offset{0};  // bottom left of the quad from the pen on the baseline, in texels at kBaseSize
        glm::vec2 size{0};    // quad size in texels (empty for blanks)
        float advance = 0;
        int face = 0;  // which face drew it (0 is the main one)
    };

    // A font from a TrueType file, with the given fallback files; null (and an error in the log) when the main file
    // cannot be read. The same path gives the same font.
    static Font* Load(const std::string& path, const std::vector<std::string>& fallbacks = {});
    // The game's text face (rounded bold) with a wide fallback face, from the fonts installed on the system.
    static Font* Default();
    // Frees every font (between runtimes, or before the process ends).
    static void UnloadAll();

    ~Font();
    Font(const Font&) = delete;

    const Glyph& GetGlyph(char32_t codePoint);
    bool HasGlyph(char32_t codePoint) const;
    float Kerning(char32_t left, char32_t right) const;
    // Line metrics at kBaseSize.
    float Ascent() const { return ascent_; }
    float Descent() const { return descent_; }
    float LineHeight() const { return lineHeight_; }
    const std::shared_ptr<Texture>& Atlas() const { return atlas_; }
    const std::string& Path() const { return path_; }

private:
    Font() = default;
    struct Faces;
    bool Rasterize(char32_t codePoint, Glyph& glyph);
    bool Place(int width, int height, int& x, int& y);

    std::string path_;
    std::unique_ptr<Faces> faces_;
    std::unordered_map<char32_t, Glyph> glyphs_;
    std::shared_ptr<Texture> atlas_;
    int atlasSize_ = 2048;
    int shelfX_ = 1, shelfY_ = 1, shelfHeight_ = 0;
    float ascent_ = 0, descent_ = 0, lineHeight_ = 0;
};

}  // namespace engine
