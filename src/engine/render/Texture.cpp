/*
 * Keeps a picture's pixels in memory and mirrors them into an OpenGL texture when the device is
 * open. Load normally records just the path and size; the first Upload, Update or Pixels call then
 * decodes the file through Decode. FromPixels fills the buffer at once and tries to upload. Every
 * texture registers itself in a shared set, through which ForgetAllGpuCopies resets the ids so
 * that a later Upload can rebuild each copy from the pixels.
 */
#include "engine/render/Texture.h"

#include "engine/core/Log.h"
#include "engine/render/Graphics.h"

#include <GLES3/gl3.h>
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <unordered_set>
#include <utility>

namespace engine {
namespace {
// A function-local static is built on first use, by the first texture's constructor. It is thus
// complete before the static white texture is, and outlives it at exit, when that texture's
// destructor still erases itself here.
std::unordered_set<const Texture*>& Live() {
    static std::unordered_set<const Texture*> live;
    return live;
}
}  // namespace

Texture::Texture(int width, int height, Filter filter) : width_(width), height_(height), filter_(filter) {
    Live().insert(this);
}

Texture::~Texture() {
    Live().erase(this);
    // With the device closed there is no context to make GL calls in, so only the registration is
    // undone.
    if (id_ && Graphics::IsOpen()) {
        GLuint id = id_;
        glDeleteTextures(1, &id);
    }
}

std::shared_ptr<Texture> Texture::FromPixels(int width, int height, const uint8_t* rgba, Filter filter) {
    std::shared_ptr<Texture> texture(new Texture(std::max(width, 1), std::max(height, 1), filter));
    // Zero-filled first, so a null `rgba` or a non-positive size yields a clear texture of at
    // least 1 x 1.
    texture->pixels_.assign(static_cast<size_t>(texture->width_) * texture->height_ * 4, 0);
    if (rgba && width > 0 && height > 0) std::memcpy(texture->pixels_.data(), rgba, texture->pixels_.size());
    texture->Upload();
    return texture;
}

namespace {
// The width and height in a PNG file's header chunk, which always comes first.
bool ReadPngSize(const std::string& path, int& width, int& height) {
    std::ifstream in(path, std::ios::binary);
    unsigned char header[24];
    if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return false;
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // Bytes 0-7 are the signature, 8-11 the chunk length, 12-15 its type, then width at 16 and
    // height at 20.
    if (std::memcmp(header, kSignature, 8) != 0 || std::memcmp(header + 12, "IHDR", 4) != 0) return false;
    // PNG integers are big-endian: bytes 00 00 02 00 give 512.
    auto word = [&](int at) {
        return (uint32_t{header[at]} << 24) | (uint32_t{header[at + 1]} << 16) | (uint32_t{header[at + 2]} << 8) |
               uint32_t{header[at + 3]};
    };
    const uint32_t w = word(16), h = word(20);
    constexpr uint32_t kLargest = 16384;
    // A refused size is not final: Load then falls back to decoding the whole file.
    if (w == 0 || h == 0 || w > kLargest || h > kLargest) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}
}  // namespace

bool Texture::Decode(const std::string& path, int& width, int& height, std::vector<uint8_t>& pixels) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) {
        Log::Error("Cannot read the picture {}: {}", path, IMG_GetError());
        return false;
    }
    // On a little-endian machine this packed format lies in memory as R, G, B, A bytes, the order
    // GL_RGBA with GL_UNSIGNED_BYTE reads.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        Log::Error("Cannot convert the picture {}: {}", path, SDL_GetError());
        return false;
    }
    width = rgba->w;
    height = rgba->h;
    pixels.resize(static_cast<size_t>(rgba->w) * rgba->h * 4);
    // Copied row by row because a surface's pitch may exceed width x 4, while `pixels` is tightly
    // packed.
    for (int y = 0; y < rgba->h; ++y) {
        std::memcpy(pixels.data() + static_cast<size_t>(y) * rgba->w * 4,
                    static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                    static_cast<size_t>(rgba->w) * 4);
    }
    SDL_FreeSurface(rgba);
    return true;
}

std::shared_ptr<Texture> Texture::Load(const std::string& path, Filter filter) {
    int width = 0, height = 0;
    if (ReadPngSize(path, width, height)) {
        std::shared_ptr<Texture> texture(new Texture(width, height, filter));
        texture->source_ = path;
        return texture;
    }
    // Not a PNG whose size can be read first: decoded at once, as whatever the image loader makes of it.
    std::vector<uint8_t> pixels;
    if (!Decode(path, width, height, pixels)) return nullptr;
    return FromPixels(width, height, pixels.data(), filter);
}

void Texture::Decode() const {
    if (source_.empty()) return;
    // Emptying source_ before the attempt makes decoding happen once: a file that fails is not
    // tried again, and later calls return early.
    const std::string path = std::exchange(source_, {});
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;
    if (Decode(path, width, height, pixels) && width == width_ && height == height_) {
        pixels_ = std::move(pixels);
        return;
    }
    // Decode writes the width only on success, so zero means the read failed and was already
    // logged. Either way the buffer gets the size promised by width_ and height_, which Upload and
    // Update index by.
    if (width != 0) Log::Error("The picture {} changed size since it was loaded", path);
    pixels_.assign(static_cast<size_t>(width_) * height_ * 4, 0);
}

const std::shared_ptr<Texture>& Texture::White() {
    static const uint8_t white[4] = {255, 255, 255, 255};
    static std::shared_ptr<Texture> texture = FromPixels(1, 1, white, Filter::Nearest);
    return texture;
}

void Texture::Update(int x, int y, int width, int height, const uint8_t* rgba) {
    // Pending pixels must be decoded first. Otherwise the buffer would have no room for the
    // region, and a later decode would overwrite it.
    Decode();
    if (x < 0 || y < 0 || width <= 0 || height <= 0 || x + width > width_ || y + height > height_) {
        Log::Error("Texture update {}x{} at {},{} is outside the {}x{} texture", width, height, x, y, width_, height_);
        return;
    }
    for (int row = 0; row < height; ++row) {
        std::memcpy(pixels_.data() + (static_cast<size_t>(y + row) * width_ + x) * 4,
                    rgba + static_cast<size_t>(row) * width * 4, static_cast<size_t>(width) * 4);
    }
    // Without a GPU copy the change stays in pixels_ and goes up whole with the next Upload.
    if (id_ && Graphics::IsOpen()) {
        glBindTexture(GL_TEXTURE_2D, id_);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    }
}

void Texture::Upload() const {
    // An existing copy makes this a no-op, so repeated calls cost little. A new one leaves this
    // texture bound to GL_TEXTURE_2D.
    if (id_ || !Graphics::IsOpen()) return;
    Decode();
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    GLint filter = filter_ == Filter::Linear ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels_.data());
    id_ = id;
}

void Texture::ForgetAllGpuCopies() {
    // Deleting needs the context still current, so this must run before the device destroys it.
    // The zeroed id is what lets Upload create the texture again.
    for (const Texture* texture : Live()) {
        if (texture->id_) {
            GLuint id = texture->id_;
            glDeleteTextures(1, &id);
            texture->id_ = 0;
        }
    }
}

}  // namespace engine
