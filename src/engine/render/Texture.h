#pragma once
// A texture. Created from pixels or a PNG; shared by the sprites cut from it. It always keeps its pixels on the
// CPU, so it works without the graphics device (tests, the content build) and survives the device being closed and
// opened again; the GPU copy is made when the device is open, at creation or at first use.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Texture {
public:
    enum class Filter { Linear, Nearest };

    // `rgba` holds width * height * 4 bytes, top row first, straight (not premultiplied) alpha.
    static std::shared_ptr<Texture> FromPixels(int width, int height, const uint8_t* rgba,
                                               Filter filter = Filter::Linear);
    // A PNG file's picture; null (and an error in the log) when it cannot be read. Only its size is read here: the
    // pixels are decoded when first needed (the first upload, or Pixels()), so a run that never draws a picture
    // never pays for decoding it.
    static std::shared_ptr<Texture> Load(const std::string& path, Filter filter = Filter::Linear);
    // A 1 x 1 white texture for untextured drawing.
    static const std::shared_ptr<Texture>& White();

    ~Texture();
    Texture(const Texture&) = delete;

    int Width() const { return width_; }
    int Height() const { return height_; }
    const std::vector<uint8_t>& Pixels() const {
        Decode();
        return pixels_;
    }
    // Replaces a region (used by font atlases as glyphs are added).
    void Update(int x, int y, int width, int height, const uint8_t* rgba);
    // The device's name for it; 0 without a device or before the first upload.
    uint32_t Id() const { return id_; }
    // Creates the GPU side if the device is open and it has none yet.
    void Upload() const;
    // Called by the device as it closes: every texture forgets its GPU side.
    static void ForgetAllGpuCopies();

private:
    Texture(int width, int height, Filter filter);
    // Decodes the file the texture was loaded from, once; a file that no longer reads gives clear pixels.
    void Decode() const;
    static bool Decode(const std::string& path, int& width, int& height, std::vector<uint8_t>& pixels);

    int width_;
    int height_;
    Filter filter_;
    mutable uint32_t id_ = 0;
    mutable std::vector<uint8_t> pixels_;
    mutable std::string source_;  // the PNG file whose pixels are still to be decoded; empty once they are
};

}  // namespace engine
