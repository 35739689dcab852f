/*
 * Turns a camera's mesh renderers into one lit pass, with an optional shadow pass before it.
 * Render gathers the meshes on the camera's layers, fits a light matrix around the area needing
 * shadow, redraws the depth map if its inputs changed, then draws what the frustum keeps. GL
 * objects, the cached shadow and the settings live in one global device, built on first use and
 * emptied by Shutdown. Both passes rebind framebuffers and change GL state, so Render notes the
 * caller's target first and binds it again last.
 */
#include "engine/render/Renderer3D.h"

#include "engine/render/GlProgram.h"
#include "engine/render/Graphics.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Screen.h"
#include "engine/scene/Runtime.h"

#include <GLES3/gl3.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

namespace engine {
namespace {

// The divide by w can happen per vertex because the light's projection is orthographic, so w stays
// 1 and the result interpolates linearly. Vertex colours are squared before interpolation, so the
// blend across a triangle happens in the squared space the lighting uses.
const char* kLitVertex = R"(#version 300 es
uniform mat4 u_viewProjection;
uniform mat4 u_model;
uniform mat3 u_normalMatrix;
uniform mat4 u_light;
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 a_color;
out vec3 v_world;
out vec3 v_normal;
out vec3 v_color;
out vec3 v_shadow;
void main() {
    vec4 world = u_model * vec4(a_position, 1.0);
    v_world = world.xyz;
    v_normal = u_normalMatrix * a_normal;
    v_color = a_color.rgb * a_color.rgb;
    vec4 s = u_light * world;
    v_shadow = s.xyz / s.w * 0.5 + 0.5;
    gl_Position = u_viewProjection * world;
})";

// Lambert sun with a soft specular, hemisphere ambient, a 4-tap filtered shadow and linear fog. Colours are squared
// on the way in and rooted on the way out: a cheap linear-light approximation that keeps the palette's look.
const char* kLitFragment = R"(#version 300 es
precision highp float;
precision highp sampler2DShadow;
uniform vec3 u_tint;
uniform vec3 u_toSun;
uniform vec3 u_sun;
uniform vec3 u_sky;
uniform vec3 u_ground;
uniform vec3 u_fog;
uniform vec2 u_fogRange;
uniform vec3 u_eye;
uniform float u_receive;
uniform float u_shadowStrength;
uniform vec2 u_texel;
uniform sampler2DShadow u_shadowMap;
in vec3 v_world;
in vec3 v_normal;
in vec3 v_color;
in vec3 v_shadow;
out vec4 o_color;
void main() {
    vec3 n = normalize(v_normal);
    vec3 albedo = v_color * u_tint;
    float ndl = max(dot(n, u_toSun), 0.0);
    float lit = 1.0;
    if (u_receive > 0.5 && ndl > 0.0) {
        vec3 p = v_shadow;
        p.z -= 0.0015;
        float s = texture(u_shadowMap, p + vec3(-0.5 * u_texel.x, -0.5 * u_texel.y, 0.0))
                + texture(u_shadowMap, p + vec3( 0.5 * u_texel.x, -0.5 * u_texel.y, 0.0))
                + texture(u_shadowMap, p + vec3(-0.5 * u_texel.x,  0.5 * u_texel.y, 0.0))
                + texture(u_shadowMap, p + vec3( 0.5 * u_texel.x,  0.5 * u_texel.y, 0.0));
        lit = mix(1.0, s * 0.25, u_shadowStrength);
    }
    vec3 view = normalize(u_eye - v_world);
    vec3 h = normalize(u_toSun + view);
    // x^24 by squaring: the software renderer's pow is far dearer than five multiplications.
    float s1 = max(dot(n, h), 0.0), s2 = s1 * s1, s4 = s2 * s2, s8 = s4 * s4;
    float specular = s8 * s8 * s8 * 0.12 * lit * step(0.0, ndl);
    vec3 ambient = mix(u_ground, u_sky, n.y * 0.5 + 0.5);
    vec3 color = albedo * (ambient + u_sun * ndl * lit) + u_sun * specular;
    float fog = u_fogRange.y > u_fogRange.x ? clamp((distance(u_eye, v_world) - u_fogRange.x) / (u_fogRange.y - u_fogRange.x), 0.0, 1.0) : 0.0;
    color = mix(color, u_fog, fog);
    o_color = vec4(sqrt(color), 1.0);
})";

// Reads the position from location 0 like the lit program, so the same mesh binding serves both
// passes.
const char* kDepthVertex = R"(#version 300 es
uniform mat4 u_mvp;
layout(location = 0) in vec3 a_position;
void main() { gl_Position = u_mvp * vec4(a_position, 1.0); })";

// Empty on purpose: depth is written without any shader output, and the shadow framebuffer has no
// colour attachment.
const char* kDepthFragment = R"(#version 300 es
precision mediump float;
void main() {})";

// Side of the square shadow map in texels. The texture, the shadow viewport, the texel snapping
// and the shader's tap offsets all derive from it, so they change together.
constexpr int kShadowSize = 2048;

// Uniform locations are looked up once in Prepare. GL gives -1 for a uniform the linker dropped
// and ignores writes to that location, so Render can set them all without checks.
struct LitProgram {
    GLuint id = 0;
    GLint viewProjection, model, normalMatrix, light, tint, toSun, sun, sky, ground, fog, fogRange, eye, receive,
        shadowStrength, texel, shadowMap;
};

// A zero or false member means not created yet: `ready` covers the programs and the shadow map,
// `msaaFbo` covers the multisample buffers, which are made separately and only when needed.
struct Device3D {
    bool ready = false;
    LitProgram lit;
    GLuint depthProgram = 0;
    GLint depthMvp = -1;
    GLuint shadowFbo = 0, shadowTexture = 0;
    GLuint msaaFbo = 0, msaaColor = 0, msaaDepth = 0;
    int msaaWidth = 0, msaaHeight = 0, msaaSamples = 0;
    // What the shadow map holds, to keep it while nothing moves.
    glm::mat4 shadowMatrix{0};
    uint64_t shadowHash = 0;
    // Kept apart from the hash because any hash value could be a real one. It starts false, so the
    // first shadow pass after start or Shutdown draws.
    bool shadowValid = false;
    // World box that replaces the camera fit while set; empty means the map follows the camera.
    std::optional<std::pair<glm::vec3, glm::vec3>> shadowBounds;
    // World units; the setter keeps it at 1 or more.
    float shadowDistance = 40;
    Renderer3D::Stats stats;
};
Device3D device;

// Creates the programs and the shadow map on the first Render and returns at once after that. It
// leaves the shadow framebuffer bound, so the caller's binding must be read before this call.
void Prepare() {
    if (device.ready) return;
    LitProgram& p = device.lit;
    p.id = gl::CompileProgram("lit", kLitVertex, kLitFragment);
    auto at = [&](const char* name) { return glGetUniformLocation(p.id, name); };
    p.viewProjection = at("u_viewProjection");
    p.model = at("u_model");
    p.normalMatrix = at("u_normalMatrix");
    p.light = at("u_light");
    p.tint = at("u_tint");
    p.toSun = at("u_toSun");
    p.sun = at("u_sun");
    p.sky = at("u_sky");
    p.ground = at("u_ground");
    p.fog = at("u_fog");
    p.fogRange = at("u_fogRange");
    p.eye = at("u_eye");
    p.receive = at("u_receive");
    p.shadowStrength = at("u_shadowStrength");
    p.texel = at("u_texel");
    p.shadowMap = at("u_shadowMap");
    device.depthProgram = gl::CompileProgram("depth", kDepthVertex, kDepthFragment);
    device.depthMvp = glGetUniformLocation(device.depthProgram, "u_mvp");

    glGenTextures(1, &device.shadowTexture);
    glBindTexture(GL_TEXTURE_2D, device.shadowTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowSize, kShadowSize, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    // Linear filtering of this depth format is allowed only together with the compare mode set
    // below; without that the texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Makes a lookup through sampler2DShadow return the comparison rather than the depth: 1 where
    // the fragment's depth is less than or equal to the stored one, so lit, and 0 where something
    // nearer to the sun covers it.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &device.shadowFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, device.shadowFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, device.shadowTexture, 0);
    GLenum none = GL_NONE;
    // Draw and read buffer choices are stored in the framebuffer object, so turning colour off
    // once here holds for every later shadow pass.
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    device.ready = true;
}

// Reallocates the storage only when the size or sample count differs from the last request, and
// reuses the same GL names. The early return binds nothing, so the caller has to bind the
// framebuffer itself in either case.
void EnsureMsaa(int width, int height, int samples) {
    if (device.msaaFbo && device.msaaWidth == width && device.msaaHeight == height && device.msaaSamples == samples)
        return;
    if (!device.msaaFbo) {
        glGenFramebuffers(1, &device.msaaFbo);
        glGenRenderbuffers(1, &device.msaaColor);
        glGenRenderbuffers(1, &device.msaaDepth);
    }
    device.msaaWidth = width;
    device.msaaHeight = height;
    device.msaaSamples = samples;
    glBindRenderbuffer(GL_RENDERBUFFER, device.msaaColor);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, device.msaaDepth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, device.msaaFbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, device.msaaColor);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, device.msaaDepth);
}

// Squares each channel to match the shader's squared colours, then scales, so the intensity acts
// on light and not on the stored colour: 0.5 with k = 2 gives 0.25 * 2 = 0.5. Alpha is dropped.
glm::vec3 Linear(const Color& c, float k = 1) { return glm::vec3(c.r * c.r, c.g * c.g, c.b * c.b) * k; }

// One mesh to draw, gathered afresh for each Render. The renderer pointer is borrowed, so an item
// must not outlive that call.
struct Item {
    MeshRenderer* renderer;
    glm::mat4 model;
    glm::vec3 min, max;  // world bounds
};

// Transforms all eight corners, since after a rotation the extremes may come from any of them: a
// box from -1 to 1 turned 45 degrees about y spans about -1.41 to 1.41 in x. The result encloses
// the mesh but can be larger than it.
void WorldBounds(const Mesh& mesh, const glm::mat4& m, glm::vec3& lo, glm::vec3& hi) {
    glm::vec3 a = mesh.BoundsMin(), b = mesh.BoundsMax();
    lo = glm::vec3(1e30f);
    hi = glm::vec3(-1e30f);
    for (int i = 0; i < 8; ++i) {
        // The bits of i pick the low or high side per axis: i = 5 (binary 101) takes b.x, a.y,
        // b.z. The other corner loops here use the same scheme.
        glm::vec3 p(i & 1 ? b.x : a.x, i & 2 ? b.y : a.y, i & 4 ? b.z : a.z);
        glm::vec3 w(m * glm::vec4(p, 1));
        lo = glm::min(lo, w);
        hi = glm::max(hi, w);
    }
}

// Errs towards drawing: a large box whose corners are outside different planes is kept even if it
// misses the view. Comparing with w instead of dividing by it keeps the test right for corners
// behind the eye, where w is negative in a perspective view.
bool Outside(const glm::mat4& clip, const glm::vec3& lo, const glm::vec3& hi) {
    // Outside when all eight corners lie beyond one of the frustum's planes.
    int out[6] = {};
    for (int i = 0; i < 8; ++i) {
        glm::vec4 c = clip * glm::vec4(i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z, 1);
        out[0] += c.x < -c.w;
        out[1] += c.x > c.w;
        out[2] += c.y < -c.w;
        out[3] += c.y > c.w;
        out[4] += c.z < -c.w;
        out[5] += c.z > c.w;
    }
    return std::any_of(std::begin(out), std::end(out), [](int n) { return n == 8; });
}

// Selects by state and layer only, without the frustum, because the shadow pass needs meshes the
// camera cannot see. With no runtime the list is empty and Render still clears the viewport.
std::vector<Item> Gather(const CameraView& camera) {
    std::vector<Item> items;
    if (!Runtime::Exists()) return items;
    for (MeshRenderer* r : Runtime::Current().FindObjectsOfType<MeshRenderer>()) {
        if (!r->IsActiveAndEnabled() || !r->mesh || r->mesh->indices.empty()) continue;
        int layer = r->GetEntity().Layer();
        // The range test comes before the shift, because shifting a 32-bit mask by a negative
        // amount or by 32 and more is undefined. With a mask of binary 101, layer 2 passes and
        // layer 1 is skipped.
        if (layer < 0 || layer >= 32 || !((camera.cullingMask >> layer) & 1u)) continue;
        Item item{r, r->GetEntity().WorldMatrix(), {}, {}};
        WorldBounds(*r->mesh, item.model, item.min, item.max);
        items.push_back(item);
    }
    return items;
}

// The light's view and projection over the region that needs shadow, snapped to whole texels so that the edges
// do not crawl as the camera moves.
glm::mat4 ShadowMatrix(const CameraView& camera, const glm::vec3& toLight, const std::vector<Item>& casters) {
    std::vector<glm::vec3> region;
    if (device.shadowBounds) {
        auto [lo, hi] = *device.shadowBounds;
        for (int i = 0; i < 8; ++i) region.push_back({i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z});
    } else {
        // Shortening the far plane spends the map's texels on nearby ground. Only the perspective
        // branch uses this value; an orthographic camera keeps the depth range of its own
        // projection.
        float far = std::min(camera.farClip, device.shadowDistance);
        glm::mat4 projection = camera.projection;
        if (!camera.orthographic) {
            // Recovers the lens from the matrix: [1][1] is 1 / tan(half the vertical angle), so
            // 1.732 gives atan(0.577) = 30 degrees and a full angle of 60. Dividing by [0][0]
            // cancels that factor and leaves the aspect.
            float f = camera.projection[1][1], aspect = camera.projection[1][1] / camera.projection[0][0];
            projection = glm::perspective(2 * std::atan(1 / f), aspect, camera.nearClip, far);
        }
        glm::mat4 inverse = glm::inverse(projection * camera.view);
        for (int i = 0; i < 8; ++i) {
            // Takes the corners of the clip cube back to world space. Under perspective w is not 1
            // after the inverse, so the division is what puts them at their true positions.
            glm::vec4 p = inverse * glm::vec4(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1, 1);
            region.push_back(glm::vec3(p) / p.w);
        }
    }
    glm::vec3 center(0);
    for (auto& p : region) center += p;
    center /= static_cast<float>(region.size());
    glm::vec3 up = std::abs(toLight.y) > 0.95f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    glm::mat4 view = glm::lookAt(center + toLight, center, up);
    glm::vec3 lo(1e30f), hi(-1e30f);
    for (auto& p : region) {
        glm::vec3 l(view * glm::vec4(p, 1));
        lo = glm::min(lo, l);
        hi = glm::max(hi, l);
    }
    // Casters between the region and the sun throw shadow into it: reach towards the light to include them.
    for (const Item& item : casters) {
        for (int i = 0; i < 8; ++i) {
            glm::vec3 p(i & 1 ? item.max.x : item.min.x, i & 2 ? item.max.y : item.min.y,
                        i & 4 ? item.max.z : item.min.z);
            // Only the near side grows. Casters do not widen x or y, which would spread the same
            // texels over a larger area.
            hi.z = std::max(hi.z, glm::vec3(view * glm::vec4(p, 1)).z);
        }
    }
    // World size of one texel on the longer side: a region 80 units wide gives 80 / 2048, about
    // 0.039. If the region has no extent this is 0, and the snapping is skipped to avoid dividing
    // by it.
    float texel = std::max(hi.x - lo.x, hi.y - lo.y) / kShadowSize;
    if (texel > 0) {
        // Low edges round down and high edges round up, so the box can only grow and no part of
        // the region is cut off.
        lo.x = std::floor(lo.x / texel) * texel;
        lo.y = std::floor(lo.y / texel) * texel;
        hi.x = std::ceil(hi.x / texel) * texel;
        hi.y = std::ceil(hi.y / texel) * texel;
    }
    // The light looks down negative z, so the largest z is nearest to it and the signs swap: z
    // from -130 to -70 gives near 69 and far 131, including one unit of margin at each end. A
    // caster behind the eye makes near negative, which an orthographic projection accepts.
    return glm::ortho(lo.x, hi.x, lo.y, hi.y, -hi.z - 1, -lo.z + 1) * view;
}

// One FNV-1a step that takes a whole 64-bit value instead of a byte. Order counts, so the same
// casters listed in another order give another hash.
uint64_t Hash(uint64_t h, uint64_t v) { return (h ^ v) * 1099511628211ull; }

// Redraws the map only when the light matrix, the list of casters, one of their meshes or one of
// their transforms has changed. Cameras with different fitted regions share the one map, so each
// redraws it just before its own lit pass.
void RenderShadow(const glm::mat4& shadowMatrix, const std::vector<Item>& casters) {
    uint64_t hash = 14695981039346656037ull;
    for (int i = 0; i < 16; ++i) {
        float f = glm::value_ptr(shadowMatrix)[i];
        uint32_t bits;
        // Hashes the exact bits of the float; copying them avoids reading a float through an
        // integer pointer.
        std::memcpy(&bits, &f, 4);
        hash = Hash(hash, bits);
    }
    for (const Item& item : casters) {
        hash = Hash(hash, reinterpret_cast<uintptr_t>(item.renderer));
        hash = Hash(hash, reinterpret_cast<uintptr_t>(item.renderer->mesh.get()));
        hash = Hash(hash, item.renderer->GetEntity().TransformVersion());
    }
    if (device.shadowValid && hash == device.shadowHash) return;
    device.shadowHash = hash;
    device.shadowValid = true;
    device.shadowMatrix = shadowMatrix;
    device.stats.shadowRendered = true;
    glBindFramebuffer(GL_FRAMEBUFFER, device.shadowFbo);
    glViewport(0, 0, kShadowSize, kShadowSize);
    // A scissor left on by an earlier pass would limit both the clear and the drawing to its
    // rectangle.
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    // 1 is the far end, so texels no caster covers compare as lit.
    glClearDepthf(1);
    glClear(GL_DEPTH_BUFFER_BIT);
    // Back faces into the map: thin self-shadowing acne stays on the unlit side.
    glEnable(GL_CULL_FACE);
    // The light's lookAt view does not mirror the world as the camera's view does, so this relies
    // on the counter-clockwise front face that Render restores at its end.
    glCullFace(GL_FRONT);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes stored depths away from the light, more on surfaces steep to it, so that a surface
    // does not shadow itself through rounding.
    glPolygonOffset(1.5f, 2.f);
    glUseProgram(device.depthProgram);
    for (const Item& item : casters) {
        glm::mat4 mvp = shadowMatrix * item.model;
        glUniformMatrix4fv(device.depthMvp, 1, GL_FALSE, glm::value_ptr(mvp));
        item.renderer->mesh->Bind();
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(item.renderer->mesh->indices.size()), GL_UNSIGNED_INT,
                       nullptr);
        ++device.stats.drawCalls;
        device.stats.triangles += item.renderer->mesh->TriangleCount();
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glCullFace(GL_BACK);
}

}  // namespace

// Stops at the first match and builds no items, so it is cheaper than Gather as a test of whether
// the pass is needed.
bool Renderer3D::HasWork(const CameraView& camera) {
    if (!Runtime::Exists()) return false;
    for (MeshRenderer* r : Runtime::Current().FindObjectsOfType<MeshRenderer>()) {
        int layer = r->GetEntity().Layer();
        if (r->IsActiveAndEnabled() && r->mesh && layer >= 0 && layer < 32 && ((camera.cullingMask >> layer) & 1u)) {
            return true;
        }
    }
    return false;
}

void Renderer3D::Render(const CameraView& camera) {
    if (!Graphics::IsOpen()) return;
    GLint target = 0;
    // Must come before Prepare, the shadow pass and EnsureMsaa, which all change the framebuffer
    // binding.
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
    Prepare();
    std::vector<Item> items = Gather(camera);
    Light* light = Light::Sun();
    // Points from the surface towards the sun, hence the negated light direction. Without a light
    // a fixed slanted direction is used, along with the plain white sun and grey ambient set
    // below.
    glm::vec3 toSun = light ? -light->Direction() : glm::normalize(glm::vec3(0.4f, 1, -0.3f));

    bool shadows = light && light->shadows;
    glm::mat4 shadowMatrix(1);
    if (shadows) {
        std::vector<Item> casters;
        for (const Item& item : items) {
            if (item.renderer->castShadows) casters.push_back(item);
        }
        // Casters outside the camera's view still shade what it sees, so they come from every renderer.
        shadowMatrix = ShadowMatrix(camera, toSun * 100.f, casters);
        RenderShadow(shadowMatrix, casters);
        // The matrix the map was drawn with, so lookups match its contents also when the redraw
        // was skipped.
        shadowMatrix = device.shadowMatrix;
    }

    glm::mat4 viewProjection = camera.projection * camera.view;
    // Multisample into a buffer the size of the frame target, so that the resolve copies the same rectangle.
    int samples = Graphics::Msaa();
    // A camera that does not clear draws over what the target already holds. The multisample
    // buffer lacks that picture and the resolve would overwrite it, so such a camera draws
    // straight into the target.
    bool msaa = samples > 1 && camera.clear;
    GLint vx = static_cast<GLint>(camera.viewport.x), vy = static_cast<GLint>(camera.viewport.y);
    GLsizei vw = static_cast<GLsizei>(camera.viewport.z), vh = static_cast<GLsizei>(camera.viewport.w);
    if (msaa) {
        EnsureMsaa(Screen::WindowWidth(), Screen::WindowHeight(), samples);
        glBindFramebuffer(GL_FRAMEBUFFER, device.msaaFbo);
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
    }
    glViewport(vx, vy, vw, vh);
    // glClear ignores the viewport but obeys the scissor, so this confines the clear to the
    // camera's rectangle.
    glEnable(GL_SCISSOR_TEST);
    glScissor(vx, vy, vw, vh);
    // The write masks apply to clears too, so they must be opened before glClear.
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(camera.background.x, camera.background.y, camera.background.z, 1);
    glClear((camera.clear ? GL_COLOR_BUFFER_BIT : 0u) | (camera.clearDepth ? GL_DEPTH_BUFFER_BIT : 0u));
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // The view flips z (the world is left-handed), so faces that wind counter-clockwise in the world wind
    // clockwise on screen.
    glFrontFace(GL_CW);

    const LitProgram& p = device.lit;
    glUseProgram(p.id);
    glUniformMatrix4fv(p.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    // Shadow coordinates are taken in the light's clip space and mapped to 0..1 in the shader.
    glUniformMatrix4fv(p.light, 1, GL_FALSE, glm::value_ptr(shadowMatrix));
    glUniform3fv(p.toSun, 1, glm::value_ptr(toSun));
    glm::vec3 sun = light ? Linear(light->color, light->intensity) : glm::vec3(1);
    float ambient = light ? light->ambientIntensity : 0.6f;
    glm::vec3 sky = light ? Linear(light->skyColor, ambient) : glm::vec3(0.5f);
    glm::vec3 ground = light ? Linear(light->groundColor, ambient) : glm::vec3(0.3f);
    glm::vec3 fog = light ? Linear(light->fogColor) : glm::vec3(1);
    glUniform3fv(p.sun, 1, glm::value_ptr(sun));
    glUniform3fv(p.sky, 1, glm::value_ptr(sky));
    glUniform3fv(p.ground, 1, glm::value_ptr(ground));
    glUniform3fv(p.fog, 1, glm::value_ptr(fog));
    // Without a light both ends are 0, and the shader treats a range whose end is not beyond its
    // start as no fog.
    glUniform2f(p.fogRange, light ? light->fogStart : 0.f, light ? light->fogEnd : 0.f);
    glUniform3fv(p.eye, 1, glm::value_ptr(camera.position));
    glUniform1f(p.shadowStrength, light ? light->shadowStrength : 0.f);
    // Size of a texel in texture coordinates; the shader offsets its four taps by half of it each
    // way.
    glUniform2f(p.texel, 1.f / kShadowSize, 1.f / kShadowSize);
    glActiveTexture(GL_TEXTURE1);
    // Bound even when shadows are off; u_receive is then 0 and the shader skips the lookups.
    glBindTexture(GL_TEXTURE_2D, device.shadowTexture);
    glUniform1i(p.shadowMap, 1);
    // Nearest first, so that the depth test turns away the hidden fragments of what lies behind before they are
    // shaded. Ordered by the far side of their bounds: a wide ground or lake under everything goes after what
    // stands on it.
    auto farthest = [&](const Item& item) {
        // Per axis the farther side of the box, giving the squared distance to its farthest
        // corner. From the origin, a crate from (2, 0, 5) to (3, 1, 6) scores 9 + 1 + 36 = 46,
        // while a ground reaching 50 in x and z scores over 5000 and is drawn later.
        glm::vec3 d = glm::max(glm::abs(item.min - camera.position), glm::abs(item.max - camera.position));
        return glm::dot(d, d);
    };
    // Stable, so items at equal distance keep their gathered order.
    std::stable_sort(items.begin(), items.end(),
                     [&](const Item& a, const Item& b) { return farthest(a) < farthest(b); });
    for (const Item& item : items) {
        // Culling waits until here so that meshes out of view have already been drawn into the
        // shadow map.
        if (Outside(viewProjection, item.min, item.max)) continue;
        glUniformMatrix4fv(p.model, 1, GL_FALSE, glm::value_ptr(item.model));
        // Keeps normals perpendicular under uneven scale: with scale (2, 1, 1) the normal (1, 1,
        // 0) becomes (0.5, 1, 0), still at right angles to the stretched surface direction (2, -1,
        // 0). The shader restores the length.
        glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(item.model)));
        glUniformMatrix3fv(p.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
        const Color& tint = item.renderer->color;
        glUniform3f(p.tint, tint.r * tint.r, tint.g * tint.g, tint.b * tint.b);
        glUniform1f(p.receive, shadows && item.renderer->receiveShadows ? 1.f : 0.f);
        item.renderer->mesh->Bind();
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(item.renderer->mesh->indices.size()), GL_UNSIGNED_INT,
                       nullptr);
        ++device.stats.drawCalls;
        device.stats.triangles += item.renderer->mesh->TriangleCount();
    }
    // From here the state this pass switched on is put back, so that later drawing starts without
    // culling or depth test and on texture unit 0.
    glBindVertexArray(0);
    glActiveTexture(GL_TEXTURE0);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glFrontFace(GL_CCW);

    if (msaa) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, device.msaaFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(target));
        // Resolves colour only; the multisampled depth stays behind. The scissor is still on and
        // limits the copy, but it is the same rectangle.
        glBlitFramebuffer(vx, vy, vx + vw, vy + vh, vx, vy, vx + vw, vy + vh, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
    glDisable(GL_SCISSOR_TEST);
}

// Stays in force for every camera until ClearShadowBounds. No explicit refresh is needed, since a
// changed box changes the light matrix and with it the hash.
void Renderer3D::SetShadowBounds(const glm::vec3& min, const glm::vec3& max) { device.shadowBounds = {{min, max}}; }
void Renderer3D::ClearShadowBounds() { device.shadowBounds.reset(); }
void Renderer3D::SetShadowDistance(float distance) { device.shadowDistance = std::max(distance, 1.f); }
// Refers to the live counters, so copy the values to keep them past ResetStats. Shadow draws are
// counted along with the lit ones.
const Renderer3D::Stats& Renderer3D::FrameStats() { return device.stats; }
void Renderer3D::ResetStats() { device.stats = Stats{}; }

// Deletes GL objects, so it needs the context still current. A second call finds both guards false
// and deletes nothing.
void Renderer3D::Shutdown() {
    if (device.ready) {
        gl::DeleteProgram(device.lit.id);
        gl::DeleteProgram(device.depthProgram);
        glDeleteTextures(1, &device.shadowTexture);
        glDeleteFramebuffers(1, &device.shadowFbo);
    }
    if (device.msaaFbo) {
        glDeleteFramebuffers(1, &device.msaaFbo);
        glDeleteRenderbuffers(1, &device.msaaColor);
        glDeleteRenderbuffers(1, &device.msaaDepth);
    }
    // The bounds and the distance are the caller's settings, not GL state, so they survive the
    // reset. Everything else returns to its defaults, which makes the next Render build its
    // objects again and redraw the shadow map.
    auto bounds = device.shadowBounds;
    float distance = device.shadowDistance;
    device = Device3D{};
    device.shadowBounds = bounds;
    device.shadowDistance = distance;
}

}  // namespace engine
