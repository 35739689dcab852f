/*
 * Draws a filled DrawList2D with OpenGL ES. Renderer2D::Draw uploads the list's vertices and
 * indices, sets the fixed state, then a Pass walks the commands in order and turns them into draw
 * calls, stencil steps and scissor changes. Masks live in the stencil buffer, where content shows
 * at pixels whose value equals the number of open masks; clips live in the scissor rectangle.
 * Programs and buffers sit in one shared device, built on the first Draw that has content and
 * released by Shutdown, both of which need a current GL context.
 */
#include "engine/render/Renderer2D.h"

#include "engine/render/GlProgram.h"

#include <GLES3/gl3.h>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace engine {
namespace {

// The one vertex stage of all four programs. Its attribute locations 0, 1 and 2 must match the
// pointers set in Prepare.
const char* kVertex = R"(#version 300 es
uniform mat4 u_mvp;
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
out vec2 v_uv;
out vec4 v_color;
void main() {
    gl_Position = u_mvp * vec4(a_position, 1.0);
    v_uv = a_uv;
    v_color = a_color;
})";

// Multiply mode fades the colour towards white by its alpha, since its blend function ignores
// source alpha: a colour of 0.2 at alpha 0.5 becomes 0.6, and alpha 0 gives 1, which leaves the
// target unchanged. The cut-off discards fragments, and a discarded fragment changes no stencil
// value, which gives masks the shape of the picture rather than of its quad.
const char* kSprite = R"(#version 300 es
precision mediump float;
uniform sampler2D u_texture;
uniform vec4 u_add;
uniform float u_cutoff;
uniform float u_multiply;
in vec2 v_uv;
in vec4 v_color;
out vec4 o_color;
void main() {
    vec4 c = texture(u_texture, v_uv) * v_color;
    if (c.a < u_cutoff) discard;
    c.rgb += u_add.rgb * u_add.a;
    o_color = u_multiply > 0.5 ? vec4(mix(vec3(1.0), c.rgb, c.a), 1.0) : c;
})";

const char* kGrayscale = R"(#version 300 es
precision mediump float;
uniform sampler2D u_texture;
uniform vec4 u_add;
in vec2 v_uv;
in vec4 v_color;
out vec4 o_color;
void main() {
    vec4 c = texture(u_texture, v_uv);
    float luma = dot(c.rgb, vec3(0.299, 0.587, 0.114));
    o_color = vec4(vec3(luma) * v_color.rgb + u_add.rgb * u_add.a, c.a * v_color.a);
})";

// A box blur of 25 taps, reaching u_blur texels, sampling only inside the sprite's rectangle of its page.
const char* kBlur = R"(#version 300 es
precision mediump float;
uniform sampler2D u_texture;
uniform vec4 u_add;
uniform float u_blur;
uniform vec4 u_clamp;
in vec2 v_uv;
in vec4 v_color;
out vec4 o_color;
void main() {
    vec2 texel = u_blur / vec2(textureSize(u_texture, 0));
    vec2 lo = min(u_clamp.xy, u_clamp.zw);
    vec2 hi = max(u_clamp.xy, u_clamp.zw);
    vec4 sum = vec4(0.0);
    for (int y = -2; y <= 2; ++y) {
        for (int x = -2; x <= 2; ++x) {
            sum += texture(u_texture, clamp(v_uv + vec2(float(x), float(y)) * texel * 0.5, lo, hi));
        }
    }
    vec4 c = sum / 25.0 * v_color;
    c.rgb += u_add.rgb * u_add.a;
    o_color = c;
})";

// The atlas alpha holds a distance field (see kDistanceFieldSpread); the fill is drawn over its outline.
const char* kText = R"(#version 300 es
precision mediump float;
uniform sampler2D u_texture;
uniform float u_spread;
uniform vec4 u_outline;
uniform float u_outlineWidth;
in vec2 v_uv;
in vec4 v_color;
out vec4 o_color;
void main() {
    float d = (texture(u_texture, v_uv).a - 0.5) * 2.0 * u_spread;
    float w = max(fwidth(d) * 0.5, 0.02);
    float fill = smoothstep(-w, w, d) * v_color.a;
    float edge = smoothstep(-w, w, d + u_outlineWidth) * u_outline.a * v_color.a;
    float a = fill + edge * (1.0 - fill);
    vec3 rgb = (v_color.rgb * fill + u_outline.rgb * edge * (1.0 - fill)) / max(a, 1e-4);
    o_color = vec4(rgb, a);
})";

// Locations stay -1 for uniforms that a shader lacks, and Use skips the optional ones by that
// value. One struct thus serves all four shaders.
struct Program {
    GLuint id = 0;
    GLint mvp = -1, texture = -1, add = -1, cutoff = -1, multiply = -1, spread = -1, outline = -1, outlineWidth = -1,
          blur = -1, clampRect = -1;
    void Load(const char* name, const char* fragment) {
        id = gl::CompileProgram(name, kVertex, fragment);
        if (!id) return;
        mvp = glGetUniformLocation(id, "u_mvp");
        texture = glGetUniformLocation(id, "u_texture");
        add = glGetUniformLocation(id, "u_add");
        cutoff = glGetUniformLocation(id, "u_cutoff");
        multiply = glGetUniformLocation(id, "u_multiply");
        spread = glGetUniformLocation(id, "u_spread");
        outline = glGetUniformLocation(id, "u_outline");
        outlineWidth = glGetUniformLocation(id, "u_outlineWidth");
        blur = glGetUniformLocation(id, "u_blur");
        clampRect = glGetUniformLocation(id, "u_clamp");
    }
};

struct Device2D {
    bool ready = false;
    Program programs[4];  // by Material2D::Shader
    GLuint vao = 0, vbo = 0, ibo = 0;
    std::vector<Vertex2D> fullQuad;
};
Device2D device;

void Prepare() {
    if (device.ready) return;
    // Slots follow the values of Material2D::Shader, which Use takes as the index; a new shader
    // needs its slot here and a larger array.
    device.programs[0].Load("sprite", kSprite);
    device.programs[1].Load("grayscale", kGrayscale);
    device.programs[2].Load("text", kText);
    device.programs[3].Load("blur", kBlur);
    glGenVertexArrays(1, &device.vao);
    glGenBuffers(1, &device.vbo);
    glGenBuffers(1, &device.ibo);
    glBindVertexArray(device.vao);
    glBindBuffer(GL_ARRAY_BUFFER, device.vbo);
    // The index buffer binding is stored in the vertex array, so it has to happen while that is
    // bound. Draw relies on it: it binds the vertex array and fills the index buffer without
    // binding it again.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, device.ibo);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex2D),
                          reinterpret_cast<void*>(offsetof(Vertex2D, position)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex2D), reinterpret_cast<void*>(offsetof(Vertex2D, uv)));
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex2D),
                          reinterpret_cast<void*>(offsetof(Vertex2D, color)));
    glBindVertexArray(0);
    device.ready = true;
}

// Alpha blending builds up the target's alpha: 0.5 over 0.5 gives 0.5 + 0.5 * 0.5 = 0.75. The
// other two modes keep the target's alpha through the factors zero and one.
void SetBlend(Blend blend) {
    switch (blend) {
        case Blend::Alpha:
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            break;
        case Blend::Additive: glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE); break;
        case Blend::Multiply: glBlendFuncSeparate(GL_DST_COLOR, GL_ZERO, GL_ZERO, GL_ONE); break;
    }
}

struct Pass {
    const DrawList2D& list;
    glm::mat4 viewProjection;
    glm::vec4 viewport;
    GLuint fullQuadFirst = 0;  // index of the full-view quad appended after the list's indices
    int calls = 0;

    const Program& Use(const DrawList2D::Command& c, float cutoff, const glm::mat4& mvp) {
        const Program& p = device.programs[static_cast<int>(c.material.shader)];
        glUseProgram(p.id);
        glUniformMatrix4fv(p.mvp, 1, GL_FALSE, glm::value_ptr(mvp));
        glUniform1i(p.texture, 0);
        glUniform4f(p.add, c.material.addColor.r, c.material.addColor.g, c.material.addColor.b, c.material.addColor.a);
        if (p.cutoff >= 0) glUniform1f(p.cutoff, cutoff);
        if (p.multiply >= 0) glUniform1f(p.multiply, c.material.blend == Blend::Multiply ? 1.f : 0.f);
        if (p.blur >= 0) {
            glUniform1f(p.blur, c.material.blurSize);
            const glm::vec4& r = c.material.blurClamp;
            glUniform4f(p.clampRect, r.x, r.y, r.z, r.w);
        }
        if (p.spread >= 0) {
            glUniform1f(p.spread, kDistanceFieldSpread);
            const Color& o = c.material.outlineColor;
            // Without an outline its alpha is sent as 0; at width 0 the edge covers the same area
            // as the fill and would otherwise show through half-transparent text.
            glUniform4f(p.outline, o.r, o.g, o.b, c.material.outlineWidth > 0 ? o.a : 0.f);
            glUniform1f(p.outlineWidth, c.material.outlineWidth);
        }
        return p;
    }

    void Submit(const DrawList2D::Command& c, bool shape) {
        if (!c.indexCount) return;
        const Texture* texture = c.texture ? c.texture : Texture::White().get();
        texture->Upload();
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture->Id());
        if (!shape) SetBlend(c.material.blend);
        DrawList2D::Command drawn = c;
        // Mask shapes always use the plain sprite shader with an alpha cut-off.
        if (shape) drawn.material = Material2D{};
        // Shape fragments below alpha 0.5 are discarded and so mark nothing in the stencil;
        // content is drawn with a cut-off of 0, which discards nothing.
        Use(drawn, shape ? 0.5f : 0.f, viewProjection);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(c.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<uintptr_t>(c.firstIndex) * 4));
        ++calls;
    }

    // The quad's corners are already in clip coordinates, hence the identity matrix. The scissor
    // still bounds it, so a mask must be popped under the same clip it began under, or the stencil
    // would not return to its old values.
    void FullQuad() {
        DrawList2D::Command c{DrawList2D::Command::Kind::Draw};
        Texture::White()->Upload();
        glBindTexture(GL_TEXTURE_2D, Texture::White()->Id());
        Use(c, 0.f, glm::mat4(1));
        glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<uintptr_t>(fullQuadFirst) * 4));
        ++calls;
    }

    // Replays the draws of a mask shape to undo it. The stencil state must be set before the call,
    // as Submit touches none of it.
    void ShapeDraws(size_t begin, size_t end) {
        const auto& commands = list.Commands();
        for (size_t i = begin; i < end; ++i) {
            if (commands[i].kind == DrawList2D::Command::Kind::Draw) Submit(commands[i], true);
        }
    }

    // Projects all four corners and takes their bounding box, so under a rotated view the scissor
    // covers more than the clip itself. On an 800 wide viewport at x = 0, NDC 0 lands on pixel
    // 400.
    glm::vec4 ClipToScissor(const glm::vec4& rect) const {
        glm::vec2 lo(1e9f), hi(-1e9f);
        for (glm::vec2 corner : {glm::vec2(rect.x, rect.y), glm::vec2(rect.x + rect.z, rect.y),
                                 glm::vec2(rect.x, rect.y + rect.w), glm::vec2(rect.x + rect.z, rect.y + rect.w)}) {
            glm::vec4 clip = viewProjection * glm::vec4(corner, 0, 1);
            glm::vec2 ndc = glm::vec2(clip) / clip.w;
            glm::vec2 px(viewport.x + (ndc.x * 0.5f + 0.5f) * viewport.z,
                         viewport.y + (ndc.y * 0.5f + 0.5f) * viewport.w);
            lo = glm::min(lo, px);
            hi = glm::max(hi, px);
        }
        lo = glm::floor(lo);
        hi = glm::ceil(hi);
        return {lo, hi - lo};
    }

    void Run() {
        // begin is the index of BeginMask and shapeEnd that of EndMaskShape; the draws between
        // them are the shape, which PopMask needs again.
        struct Mask {
            size_t begin;
            size_t shapeEnd;
            bool inverse;
        };
        std::vector<Mask> masks;
        // The viewport is the bottom entry and PopClip leaves it in place, so back() is valid at
        // each step.
        std::vector<glm::vec4> clips{viewport};
        auto scissor = [](const glm::vec4& r) {
            glScissor(static_cast<GLint>(r.x), static_cast<GLint>(r.y), static_cast<GLsizei>(std::max(r.z, 0.f)),
                      static_cast<GLsizei>(std::max(r.w, 0.f)));
        };
        // Content passes where the stencil equals the number of open masks, which is where all of
        // them let it through. It reads masks.size(), so it must run after the push or pop.
        auto contentState = [&] {
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
            if (masks.empty())
                glDisable(GL_STENCIL_TEST);
            else {
                glEnable(GL_STENCIL_TEST);
                glStencilFunc(GL_EQUAL, static_cast<GLint>(masks.size()), 0xFF);
            }
        };
        // Changes the stencil alone, and just where it equals ref. The equality test makes
        // overlapping triangles count once: the first moves a pixel from 0 to 1, and the second no
        // longer finds 0 there.
        auto stencilPass = [&](GLint ref, GLenum op) {
            glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
            glEnable(GL_STENCIL_TEST);
            glStencilFunc(GL_EQUAL, ref, 0xFF);
            glStencilOp(GL_KEEP, GL_KEEP, op);
        };
        const auto& commands = list.Commands();
        bool inShape = false;
        for (size_t i = 0; i < commands.size(); ++i) {
            const auto& c = commands[i];
            using Kind = DrawList2D::Command::Kind;
            // Taken before the switch changes masks: the parent's level for BeginMask, the mask's
            // own level for PopMask.
            auto depth = static_cast<GLint>(masks.size());
            switch (c.kind) {
                case Kind::Draw: Submit(c, inShape); break;
                case Kind::BeginMask:
                    // A mask raises the stencil inside its shape from the parent's level; an inverse mask raises the
                    // whole parent area and lowers its shape back, so its content is what lies outside the shape.
                    masks.push_back({i, 0, c.inverse});
                    // At depth 0 the quad lifts the area from 0 to 1 and the shape's draws, which
                    // come next in the list, lower their pixels back to 0. Content tested against
                    // 1 then lands outside the shape.
                    if (c.inverse) {
                        stencilPass(depth, GL_INCR);
                        FullQuad();
                        stencilPass(depth + 1, GL_DECR);
                    } else {
                        stencilPass(depth, GL_INCR);
                    }
                    inShape = true;
                    break;
                case Kind::EndMaskShape:
                    if (!masks.empty()) masks.back().shapeEnd = i;
                    inShape = false;
                    contentState();
                    break;
                case Kind::PopMask: {
                    if (masks.empty()) break;
                    Mask m = masks.back();
                    // Undo the mask by replaying its shape the other way.
                    if (m.inverse) {
                        // The steps of BeginMask in reverse: at depth 1 the shape goes from 0 to
                        // 1, so that the whole area holds 1, and the quad then lowers it to 0.
                        stencilPass(depth - 1, GL_INCR);
                        ShapeDraws(m.begin + 1, m.shapeEnd);
                        stencilPass(depth, GL_DECR);
                        FullQuad();
                    } else {
                        stencilPass(depth, GL_DECR);
                        ShapeDraws(m.begin + 1, m.shapeEnd);
                    }
                    masks.pop_back();
                    contentState();
                    break;
                }
                case Kind::PushClip: {
                    glm::vec4 r = ClipToScissor(c.clip), top = clips.back();
                    // Intersects with the enclosing clip, so a child cannot draw outside its
                    // parent. Spans of 0 to 100 and 60 to 150 leave 60 to 100; without overlap the
                    // size is held at 0, which draws nothing.
                    glm::vec2 lo = glm::max(glm::vec2(r), glm::vec2(top)),
                              hi = glm::min(glm::vec2(r) + glm::vec2(r.z, r.w),
                                            glm::vec2(top) + glm::vec2(top.z, top.w));
                    clips.push_back({lo, glm::max(hi - lo, glm::vec2(0))});
                    scissor(clips.back());
                    break;
                }
                case Kind::PopClip:
                    if (clips.size() > 1) clips.pop_back();
                    scissor(clips.back());
                    break;
            }
        }
        glDisable(GL_STENCIL_TEST);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    }
};

}  // namespace

int Renderer2D::Draw(const DrawList2D& list, const glm::mat4& viewProjection, const glm::vec4& viewport) {
    if (list.Empty()) return 0;
    Prepare();
    const auto& vertices = list.Vertices();
    const auto& indices = list.Indices();
    bool masks = std::any_of(list.Commands().begin(), list.Commands().end(),
                             [](const auto& c) { return c.kind == DrawList2D::Command::Kind::BeginMask; });
    // The full-view quad for inverse masks rides at the end of the buffers, in clip coordinates.
    auto quadBase = static_cast<uint32_t>(vertices.size());
    std::vector<Vertex2D> quad = {
        {{-1, -1, 0}, {0, 0}, ~0u}, {{1, -1, 0}, {0, 0}, ~0u}, {{1, 1, 0}, {0, 0}, ~0u}, {{-1, 1, 0}, {0, 0}, ~0u}};
    // With 100 vertices in the list the quad takes vertices 100 to 103, and its indices are 100,
    // 101, 102, 100, 102, 103.
    uint32_t quadIndices[6] = {quadBase, quadBase + 1, quadBase + 2, quadBase, quadBase + 2, quadBase + 3};

    glBindVertexArray(device.vao);
    glBindBuffer(GL_ARRAY_BUFFER, device.vbo);
    GLsizeiptr vbytes = static_cast<GLsizeiptr>((vertices.size() + 4) * sizeof(Vertex2D));
    // Null data asks for new storage of the full size, so the driver need not wait for draws that
    // still read the old one.
    glBufferData(GL_ARRAY_BUFFER, vbytes, nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex2D)), vertices.data());
    glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(vertices.size() * sizeof(Vertex2D)), 4 * sizeof(Vertex2D),
                    quad.data());
    GLsizeiptr ibytes = static_cast<GLsizeiptr>((indices.size() + 6) * sizeof(uint32_t));
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, ibytes, nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                    indices.data());
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLintptr>(indices.size() * sizeof(uint32_t)),
                    sizeof quadIndices, quadIndices);

    glViewport(static_cast<GLint>(viewport.x), static_cast<GLint>(viewport.y), static_cast<GLsizei>(viewport.z),
               static_cast<GLsizei>(viewport.w));
    glEnable(GL_SCISSOR_TEST);
    glScissor(static_cast<GLint>(viewport.x), static_cast<GLint>(viewport.y), static_cast<GLsizei>(viewport.z),
              static_cast<GLsizei>(viewport.w));
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    if (masks) {
        // A clear obeys the stencil write mask and the scissor, so the mask is opened first and
        // the clear stays inside the viewport. Masks need 0 as their starting level.
        glStencilMask(0xFF);
        glClearStencil(0);
        glClear(GL_STENCIL_BUFFER_BIT);
    }
    Pass pass{list, viewProjection, viewport, static_cast<GLuint>(indices.size())};
    pass.Run();
    glBindVertexArray(0);
    // Depth test and face culling stay off on return; later 3D drawing has to switch them on for
    // itself.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    return pass.calls;
}

void Renderer2D::Shutdown() {
    if (!device.ready) return;
    for (auto& p : device.programs) gl::DeleteProgram(p.id);
    glDeleteBuffers(1, &device.vbo);
    glDeleteBuffers(1, &device.ibo);
    glDeleteVertexArrays(1, &device.vao);
    // Resetting the struct clears ready and the ids, so a later Draw builds everything again.
    device = Device2D{};
}

}  // namespace engine
