/*
 * Records 2D geometry and state changes for the device to play back in order. Add appends vertices
 * and indices to two shared arrays and describes them with a Draw command, or extends the last
 * command when nothing has changed; AddQuad goes through it. Mask and clip calls append marker
 * commands, so order is meaning: callers must pair each begin or push with its pop, as no balance
 * is checked here. Commands hold plain texture pointers, so the textures must outlive the recorded
 * list.
 */
#include "engine/render/DrawList2D.h"

#include <algorithm>
#include <cmath>

namespace engine {

uint32_t ToRgba8(const Color& color) {
    // Clamps first, so out-of-range colours cannot spill into a neighbouring channel. Red is the
    // lowest byte: opaque red packs to 0xFF0000FF.
    auto byte = [](float v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); };
    return byte(color.r) | byte(color.g) << 8 | byte(color.b) << 16 | byte(color.a) << 24;
}

// Add merges draws on this result. A new material field must be compared here too, or draws that
// differ in it would merge and take the first one's value.
bool Material2D::operator==(const Material2D& o) const {
    return shader == o.shader && blend == o.blend && outlineColor == o.outlineColor && outlineWidth == o.outlineWidth &&
           addColor == o.addColor && blurSize == o.blurSize && blurClamp == o.blurClamp;
}

void DrawList2D::Add(const Texture* texture, std::span<const Vertex2D> vertices, std::span<const uint16_t> indices,
                     const Material2D& material) {
    if (indices.empty()) return;
    if (!texture) texture = Texture::White().get();
    auto base = static_cast<uint32_t>(vertices_.size());
    vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
    // Scales just the alpha byte, as colours are straight alpha: 255 at scale 0.5 becomes 128.
    // Scales above 1 change nothing and negative ones count as 0.
    if (alphaScale_ < 1) {
        const float scale = std::max(alphaScale_, 0.f);
        for (size_t i = base; i < vertices_.size(); ++i) {
            uint32_t& c = vertices_[i].color;
            auto a = static_cast<uint32_t>(std::lround(static_cast<float>(c >> 24) * scale));
            c = (c & 0x00FFFFFFu) | (a << 24);
        }
    }
    auto first = static_cast<uint32_t>(indices_.size());
    // Callers number vertices from 0 in each call; adding base points them into the shared array.
    // The stored indices are 32-bit, so the whole list may pass 65536 vertices.
    for (uint16_t i : indices) indices_.push_back(base + i);
    // Consecutive draws with the same texture and material become one draw call.
    if (!commands_.empty()) {
        Command& last = commands_.back();
        // Two matching quads become one command with firstIndex 0 and indexCount 12. A mask or
        // clip command in between stops the merge, which would otherwise move the second draw
        // across it.
        if (last.kind == Command::Kind::Draw && last.texture == texture && last.material == material &&
            last.firstIndex + last.indexCount == first) {
            last.indexCount += static_cast<uint32_t>(indices.size());
            return;
        }
    }
    Command command{Command::Kind::Draw};
    command.texture = texture;
    command.material = material;
    command.firstIndex = first;
    command.indexCount = static_cast<uint32_t>(indices.size());
    commands_.push_back(command);
}

void DrawList2D::AddQuad(const Texture* texture, const glm::vec3 corners[4], const glm::vec4& uv, uint32_t color,
                         const Material2D& material) {
    // uv is u0, v0 (top left), u1, v1 (bottom right); corners go bottom left, bottom right, top right, top left.
    const Vertex2D vertices[4] = {{corners[0], {uv.x, uv.w}, color},
                                  {corners[1], {uv.z, uv.w}, color},
                                  {corners[2], {uv.z, uv.y}, color},
                                  {corners[3], {uv.x, uv.y}, color}};
    // Two triangles that share the diagonal from bottom left to top right.
    static const uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
    Add(texture, vertices, indices, material);
}

void DrawList2D::BeginMask(bool inverse) {
    Command command{Command::Kind::BeginMask};
    command.inverse = inverse;
    commands_.push_back(command);
}
void DrawList2D::EndMaskShape() { commands_.push_back(Command{Command::Kind::EndMaskShape}); }
void DrawList2D::PopMask() { commands_.push_back(Command{Command::Kind::PopMask}); }
void DrawList2D::PushClip(const glm::vec4& rect) {
    Command command{Command::Kind::PushClip};
    command.clip = rect;
    commands_.push_back(command);
}
void DrawList2D::PopClip() { commands_.push_back(Command{Command::Kind::PopClip}); }

// The alpha scale is kept, so set it back to 1 if the next recording should start unfaded.
void DrawList2D::Clear() {
    vertices_.clear();
    indices_.clear();
    commands_.clear();
}

int DrawList2D::DrawCount() const {
    // Draws that shape a mask are counted; the mask and clip markers are not.
    return static_cast<int>(std::count_if(commands_.begin(), commands_.end(),
                                          [](const Command& c) { return c.kind == Command::Kind::Draw; }));
}

}  // namespace engine
