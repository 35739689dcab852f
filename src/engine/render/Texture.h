#pragma once
// A GPU texture. Created from pixels or a PNG; shared by the sprites cut from it. Creating one needs the graphics
// device (see Graphics.h); without one (tests, the content build) a texture keeps its size and pixels on the CPU.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Texture {
public:
    enum class Filter { Linear, Nearest };

    // `rgba` holds width * height * 4 bytes, top row first, straight (not premultiplied) alpha.
    static std::shared_ptr<Texture> FromPixels(int width, int height, const uint8_t* rgba, Filter filter = Filter::Linear);
    // Reads a PNG file; null (and an error in the log) when it cannot be read.
    static std::shared_ptr<Texture> Load(const std::string& path, Filter filter = Filter::Linear);
    // A 1 x 1 white texture for untextured drawing.
    static const std::shared_ptr<Texture>& White();

    ~Texture();
    Texture(const Texture&) = delete;

    int Width() const { return width_; }
    int Height() const { return height_; }
    // Replaces a region (used by font atlases as glyphs are added).
    void Update(int x, int y, int width, int height, const uint8_t* rgba);
    // The device's name for it; 0 without a device.
    uint32_t Id() const { return id_; }
    // Creates the GPU side if the device appeared after the texture was made.
    void Upload();

private:
    Texture(int width, int height, Filter filter);
    int width_;
    int height_;
    Filter filter_;
    uint32_t id_ = 0;
    std::vector<uint8_t> pixels_;  // kept until uploaded, and always when there is no device
};

}  // namespace engine
