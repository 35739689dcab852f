#include "engine/render/Texture.h"

#include "engine/core/Log.h"
#include "engine/render/Graphics.h"

#include <GLES3/gl3.h>
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstring>
#include <unordered_set>

namespace engine {
namespace {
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
    if (id_ && Graphics::IsOpen()) {
        GLuint id = id_;
        glDeleteTextures(1, &id);
    }
}

std::shared_ptr<Texture> Texture::FromPixels(int width, int height, const uint8_t* rgba, Filter filter) {
    std::shared_ptr<Texture> texture(new Texture(std::max(width, 1), std::max(height, 1), filter));
    texture->pixels_.assign(static_cast<size_t>(texture->width_) * texture->height_ * 4, 0);
    if (rgba && width > 0 && height > 0) std::memcpy(texture->pixels_.data(), rgba, texture->pixels_.size());
    texture->Upload();
    return texture;
}

std::shared_ptr<Texture> Texture::Load(const std::string& path, Filter filter) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) {
        Log::Error("Cannot read the picture {}: {}", path, IMG_GetError());
        return nullptr;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        Log::Error("Cannot convert the picture {}: {}", path, SDL_GetError());
        return nullptr;
    }
    std::vector<uint8_t> pixels(static_cast<size_t>(rgba->w) * rgba->h * 4);
    for (int y = 0; y < rgba->h; ++y) {
        std::memcpy(pixels.data() + static_cast<size_t>(y) * rgba->w * 4,
                    static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                    static_cast<size_t>(rgba->w) * 4);
    }
    auto texture = FromPixels(rgba->w, rgba->h, pixels.data(), filter);
    SDL_FreeSurface(rgba);
    return texture;
}

const std::shared_ptr<Texture>& Texture::White() {
    static const uint8_t white[4] = {255, 255, 255, 255};
    static std::shared_ptr<Texture> texture = FromPixels(1, 1, white, Filter::Nearest);
    return texture;
}

void Texture::Update(int x, int y, int width, int height, const uint8_t* rgba) {
    if (x < 0 || y < 0 || width <= 0 || height <= 0 || x + width > width_ || y + height > height_) {
        Log::Error("Texture update {}x{} at {},{} is outside the {}x{} texture", width, height, x, y, width_, height_);
        return;
    }
    for (int row = 0; row < height; ++row) {
        std::memcpy(pixels_.data() + (static_cast<size_t>(y + row) * width_ + x) * 4,
                    rgba + static_cast<size_t>(row) * width * 4, static_cast<size_t>(width) * 4);
    }
    if (id_ && Graphics::IsOpen()) {
        glBindTexture(GL_TEXTURE_2D, id_);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    }
}

void Texture::Upload() const {
    if (id_ || !Graphics::IsOpen()) return;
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
    for (const Texture* texture : Live()) {
        if (texture->id_) {
            GLuint id = texture->id_;
            glDeleteTextures(1, &id);
            texture->id_ = 0;
        }
    }
}

}  // namespace engine
