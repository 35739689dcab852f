// Draws the render module's sample scenes offscreen: 2D sprites, a particle burst, masks, the text shader, lines and
// a trail; a lit 3D camp with a van; both together. Writes each as a PNG and prints what frames cost.
//   render-sample [output prefix [msaa]]   (default: render- and 4; writes <prefix>2d.png, sprites, 3d and combined)
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer3D.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/Runtime.h"
#include "samples/CampMeshes.h"

#include <GLES3/gl3.h>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

using namespace engine;

namespace {

struct Rgb {
    float r, g, b;
};
// Splits 0xRRGGBB into parts of 0..1. For 0xF2503F the red byte is 242, which gives about 0.949.
Rgb Hex(uint32_t v) { return {((v >> 16) & 255) / 255.f, ((v >> 8) & 255) / 255.f, (v & 255) / 255.f}; }
// Does not clamp t: a value outside 0..1 runs past the two colours. The painters here clamp it or
// pass one already in range.
Rgb Mix(Rgb a, Rgb b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

// A picture drawn by a function of (x, y) in 0..1 from the top left, returning colour and coverage.
std::shared_ptr<Texture> Paint(int size, const std::function<void(float, float, Rgb&, float&)>& shade) {
    std::vector<uint8_t> pixels(static_cast<size_t>(size) * size * 4);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // A painter that sets only the coverage gets white, as the disc below does. One that
            // sets no coverage leaves the pixel transparent.
            Rgb c{1, 1, 1};
            float a = 0;
            // Samples at pixel centres, so a shape centred on 0.5 comes out symmetric. In a 64
            // pixel picture the first sample is at 0.5 / 64, about 0.008.
            shade((x + 0.5f) / size, (y + 0.5f) / size, c, a);
            uint8_t* p = &pixels[(static_cast<size_t>(y) * size + x) * 4];
            // The clamp must come before the cast, because converting a float that does not fit a
            // byte is undefined. The cast cuts off the fraction, so 0.5 is stored as 127.
            p[0] = static_cast<uint8_t>(std::clamp(c.r, 0.f, 1.f) * 255);
            p[1] = static_cast<uint8_t>(std::clamp(c.g, 0.f, 1.f) * 255);
            p[2] = static_cast<uint8_t>(std::clamp(c.b, 0.f, 1.f) * 255);
            p[3] = static_cast<uint8_t>(std::clamp(a, 0.f, 1.f) * 255);
        }
    }
    return Texture::FromPixels(size, size, pixels.data());
}

// Signed distance from a point to a rounded square centred on (0.5, 0.5), in parts of the
// picture's width. Half is the half width with the rounding included. With half 0.46 and radius
// 0.16 the centre gives -0.46, the middle of the right side at x = 0.96 gives 0, and the point
// (0.96, 0.96) gives about 0.07, outside, because the corner is rounded away.
float RoundedBox(float x, float y, float half, float radius) {
    float qx = std::abs(x - 0.5f) - half + radius, qy = std::abs(y - 0.5f) - half + radius;
    float outside = std::hypot(std::max(qx, 0.f), std::max(qy, 0.f));
    return outside + std::min(std::max(qx, qy), 0.f) - radius;  // < 0 inside
}

// A slab in the style of the game: light-to-base gradient, a darker lip below, a soft highlight, an ink outline.
std::shared_ptr<Texture> Slab(uint32_t light, uint32_t base, uint32_t shade) {
    return Paint(64, [=](float x, float y, Rgb& c, float& a) {
        float d = RoundedBox(x, y, 0.46f, 0.16f);
        // Times 64 turns the distance into pixels of this picture, so the edge fades over one
        // pixel: half a pixel inside gives 1, on the edge 0.5, half a pixel outside 0. The factor
        // must follow the size given to Paint.
        a = std::clamp(0.5f - d * 64, 0.f, 1.f);
        float lip = RoundedBox(x, y - 0.05f, 0.42f, 0.14f);
        c = lip < 0 ? Mix(Hex(light), Hex(base), std::clamp(y * 1.3f, 0.f, 1.f)) : Hex(shade);
        // The highlight is strongest at the top, a 35 percent mix of white at y = 0, and has faded
        // to nothing at y = 0.3, so it ends without a visible edge.
        if (lip < 0 && y < 0.3f && std::abs(x - 0.5f) < 0.3f) c = Mix(c, Hex(0xFFFFFF), 0.35f * (1 - y / 0.3f));
        // Comes after the fill and the highlight so that it covers both. The band is 0.035 of 64,
        // a little over two pixels.
        if (d > -0.035f) c = Hex(0x33304A);
        // The colour's emblem: a simple white disc keeps the sample readable without colour.
        if (std::hypot(x - 0.5f, y - 0.47f) < 0.13f) c = Mix(c, Hex(0xFFFFFF), 0.85f);
    });
}

// A distance field of a star for the text shader, alpha = 0.5 + distance / (2 * spread).
std::shared_ptr<Texture> StarField() {
    return Paint(128, [](float x, float y, Rgb& c, float& a) {
        // Works in pixels from the centre, so that the distances below are in pixels of the 128
        // pixel texture.
        float px = (x - 0.5f) * 128, py = (y - 0.5f) * 128;
        float angle = std::atan2(py, px), r = std::hypot(px, py);
        // The outline's radius swings between 24 and 56 pixels, five times round the circle, which
        // makes the five points.
        float edge = 40 + 16 * std::cos(5 * angle);
        c = {1, 1, 1};
        // The gap is measured along the ray from the centre, which is at least as long as the
        // shortest way to a slanted outline; the 0.8 scales it down to allow for that. On the
        // outline itself alpha is exactly 0.5, and Paint clamps what lies beyond the spread.
        a = 0.5f + (edge - r) * 0.8f / (2 * kDistanceFieldSpread);
    });
}

// The sprite covers the whole texture. At 64 pixels per unit a slab is one unit wide and the 128
// pixel star two. A sprite that shows part of a texture must have its size and uv set afterwards,
// as the atlas sprites in main do.
Sprite MakeSprite(const std::shared_ptr<Texture>& texture, float ppu = 64) {
    Sprite s;
    s.texture = texture;
    s.size = {static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
    s.pixelsPerUnit = ppu;
    return s;
}

double Millis(std::chrono::steady_clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Renders `frames` frames, waiting for the device each time; the mean in milliseconds.
double TimeFrames(Runtime& runtime, int frames, const std::function<void()>& perFrame = {}) {
    double total = 0;
    for (int i = 0; i < frames; ++i) {
        // Both the caller's changes and the runtime's own frame run before the clock starts, so
        // the result holds the cost of drawing and not of moving things.
        if (perFrame) perFrame();
        runtime.Frame(1 / 30.0);
        auto start = std::chrono::steady_clock::now();
        Graphics::Render();
        // Blocks until the device has finished. Without it the time would cover little more than
        // handing over the commands.
        glFinish();
        total += Millis(std::chrono::steady_clock::now() - start);
    }
    // Frames must be above zero, since it is the divisor.
    return total / frames;
}

Entity* Camera2D(Runtime& runtime, float size, int depth, Camera::ClearFlags clear) {
    Entity* e = runtime.CreateEntity("Camera2D");
    e->SetLocalPosition({0, 0, -10});
    auto* camera = e->AddComponent<Camera>();
    camera->orthographicSize = size;
    camera->depth = depth;
    camera->clearFlags = clear;
    camera->background = Color::Hex(0x6CC3F0);
    // Sees layer 0 alone. The camp's meshes are put on layer 1, so in the combined picture each
    // camera draws its own scene.
    camera->cullingMask = 1u << 0;
    return e;
}

// Each row is one colour of slab, in the order Slab takes them: light, base, shade.
const uint32_t kColors[6][3] = {{0xFF8672, 0xF2503F, 0xB32D2B}, {0xFFE27A, 0xFFC226, 0xC98508},
                                {0x8FE07A, 0x4DB848, 0x2A7F36}, {0x7CC4FF, 0x2F8BEB, 0x1B56A8},
                                {0xCF9CFF, 0x9A5BE0, 0x6234A3}, {0xFFB870, 0xFF8A24, 0xBD5510}};

// Owns the sprites that the renderers point to by raw address. It must stay in place while its
// scene is being drawn, and the sprites vector must not grow after Build2D has handed out
// addresses into it.
struct Scene2D {
    std::vector<std::shared_ptr<Texture>> slabs;
    std::vector<Sprite> sprites;
    Sprite panel, stripes, star, disc;
    ParticleSystem* burst = nullptr;
    Entity* rocket = nullptr;
};

void Build2D(Runtime& runtime, Scene2D& s, bool withBackground) {
    for (auto& c : kColors) s.slabs.push_back(Slab(c[0], c[1], c[2]));
    // All six are added before any tile takes an address; a later push_back could move them and
    // leave the tiles pointing at freed memory.
    for (auto& t : s.slabs) s.sprites.push_back(MakeSprite(t));
    auto paper = Paint(64, [](float x, float y, Rgb& c, float& a) {
        float d = RoundedBox(x, y, 0.48f, 0.25f);
        a = std::clamp(0.5f - d * 64, 0.f, 1.f);
        // Colours are laid from the inside out: the gradient, a band about four pixels wide, then
        // the next line paints the outermost pixel or so of that band darker.
        c = d > -0.06f ? Hex(0x2FB5B0) : Mix(Hex(0xFFFBF0), Hex(0xFFEBC8), y);
        if (d > -0.02f) c = Hex(0x1B7A80);
    });
    s.panel = MakeSprite(paper);
    // The rounded corners end about 17 pixels in (1.3 of margin and 16 of radius), so a 20 pixel
    // border holds them whole and they keep their shape when the panel is stretched.
    s.panel.border = {20, 20, 20, 20};
    s.stripes = MakeSprite(Paint(64, [](float x, float y, Rgb& c, float& a) {
        a = 1;
        // x + y is constant along a diagonal, so this gives 16 slanting bands. At x + y = 0.3 the
        // product 2.4 is cut to 2, which is even and takes the second colour.
        c = static_cast<int>((x + y) * 8) % 2 ? Hex(0xFFC226) : Hex(0x9A5BE0);
    }));
    s.disc = MakeSprite(Paint(64, [](float x, float y, Rgb& c, float& a) {
        a = std::clamp((0.48f - std::hypot(x - 0.5f, y - 0.5f)) * 64, 0.f, 1.f);
    }));
    s.star = MakeSprite(StarField(), 64);

    // Without a background this camera clears nothing, which lets the camp show behind the 2D
    // scene in the combined picture.
    Camera2D(runtime, 8, 1, withBackground ? Camera::ClearFlags::Color : Camera::ClearFlags::None);
    // A board panel, sliced, with a grid of slabs.
    if (withBackground) {
        auto* board = runtime.CreateEntity("board")->AddComponent<SpriteRenderer>();
        board->sprite = &s.panel;
        board->drawMode = SpriteRenderer::DrawMode::Sliced;
        board->size = {8.4f, 6.6f};
        board->SetSortingLayer("Board");
        board->GetEntity().SetLocalPosition({0, 2.2f, 0});
    }
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 7; ++x) {
            auto* tile = runtime.CreateEntity("tile")->AddComponent<SpriteRenderer>();
            // A fixed mix of column and row, so the board is the same in each run. Column 2, row 1
            // gives 14 + 3 + 2 = 19, and 19 % 6 picks sprite 1. Neither number is negative, so the
            // index stays within the six.
            tile->sprite = &s.sprites[(x * 7 + y * 3 + x * y) % 6];
            tile->SetSortingLayer("Items");
            tile->SetSortingOrder(20 - y);
            // Slabs are one unit wide and stand 1.05 apart, which leaves a thin gap. The seven
            // columns are centred on x = 0, running from -3.15 to 3.15.
            tile->GetEntity().SetLocalPosition({(x - 3) * 1.05f, 4.3f - y * 1.05f, 0});
        }
    }
    // A masked sprite (stripes inside a disc) and an inverse mask (stripes around a disc), with text-shader stars.
    for (int i = 0; i < 2; ++i) {
        Entity* m = runtime.CreateEntity("mask");
        m->SetLocalPosition({i ? 2 : -2, -2.7f, 0});
        auto* mask = m->AddComponent<SpriteMask>();
        mask->sprite = &s.disc;
        // The first pass, on the left, shows the stripes inside the disc; the second, on the
        // right, shows them around it.
        mask->inverse = i == 1;
        mask->SetSortingLayerName("Items");
        m->SetLocalScale(glm::vec3(2.2f));
        Entity* content = runtime.CreateEntity("striped", m);
        auto* striped = content->AddComponent<SpriteRenderer>();
        striped->sprite = &s.stripes;
        // The stripes are a child of the mask, so the scales multiply: 2.2 * 1.4 is about 3.1
        // units, against a disc about 2.1 across. The surplus is what the inverse mask has to
        // show.
        content->SetLocalScale(glm::vec3(1.4f));
    }
    for (int i = 0; i < 3; ++i) {
        auto* star = runtime.CreateEntity("star")->AddComponent<SpriteRenderer>();
        star->sprite = &s.star;
        star->color = Color::Hex(i == 1 ? 0xFFFFFF : 0xFFE27A);
        star->material.shader = Material2D::Shader::Text;
        star->material.outlineColor = Color::Hex(0xC98508);
        star->material.outlineWidth = i == 1 ? 2 : 6;
        star->SetSortingLayer("UI");
        star->GetEntity().SetLocalPosition({(i - 1) * 2.6f, -5.3f, 0});
        star->GetEntity().SetLocalScale(glm::vec3(i == 1 ? 1.2f : 0.8f));
    }
    // A particle burst in the colour of a piece, additive.
    Entity* fx = runtime.CreateEntity("burst");
    fx->SetLocalPosition({1.6f, 2.1f, 0});
    s.burst = fx->AddComponent<ParticleSystem>();
    s.burst->bursts = {{0, 60}};
    // No steady stream: every particle comes from the burst.
    s.burst->rate = 0;
    s.burst->startSpeed = {2, 5};
    s.burst->startSize = {0.2f, 0.45f};
    s.burst->startLifetime = {0.6f, 1.0f};
    s.burst->startColor = Color::Hex(0xFFE27A);
    s.burst->startColorAlt = Color::Hex(0xFF8A24);
    s.burst->gravity = 6;
    s.burst->sizeOverLifetime = Curve::Linear(0, 1, 1, 0.3f);
    s.burst->material.blend = Blend::Additive;
    s.burst->SetSortingLayer("Effects");
    s.burst->Play();
    // Lightning between two tiles and a rocket's trail.
    auto* line = runtime.CreateEntity("lightning")->AddComponent<LineRenderer>();
    Random& random = Random::Visual();
    for (int i = 0; i <= 10; ++i) {
        float t = i / 10.f;
        // The ends get no jitter, because i % 10 is 0 at both 0 and 10. The bolt therefore runs
        // exactly from (-3.2, 0.1) to (1, 4.1), and the nine points between are shifted up or down
        // by up to a quarter unit.
        line->positions.push_back({-3.2f + 4.2f * t, 0.1f + 4 * t + (i % 10 ? random.Range(-0.25f, 0.25f) : 0), 0});
    }
    line->width = 0.14f;
    line->colorGradient = Gradient::Fade(Color::Hex(0xFFFFFF), Color::Hex(0x7CC4FF));
    line->material.blend = Blend::Additive;
    line->SetSortingLayer("Effects");
    // Kept in the scene because main moves it frame by frame; a trail needs that movement to have
    // any length.
    s.rocket = runtime.CreateEntity("rocket");
    auto* trail = s.rocket->AddComponent<TrailRenderer>();
    trail->time = 0.6f;
    trail->width = 0.35f;
    trail->colorGradient = Gradient::Fade(Color::Hex(0xFFFBF0), Color::Hex(0xFFB870, 0));
    trail->SetSortingLayer("Effects");
    auto* rocketSprite = s.rocket->AddComponent<SpriteRenderer>();
    rocketSprite->sprite = &s.sprites[3];
    rocketSprite->SetSortingLayer("Effects");
    s.rocket->SetLocalScale(glm::vec3(0.7f));
}

// The camp: ground, sand, trees, a van of bevelled boxes with wheels, a table, a pot from a lathe.
void Build3D(Runtime& runtime, int treeCount) {
    // Gives each mesh an entity on layer 1, the one layer the camp's camera sees. A mesh added
    // without it would be missing from the picture.
    auto add = [&](std::shared_ptr<Mesh> mesh, glm::vec3 at = {0, 0, 0}, bool cast = true) {
        Entity* e = runtime.CreateEntity("mesh");
        e->SetLocalPosition(at);
        auto* r = e->AddComponent<MeshRenderer>();
        r->mesh = std::move(mesh);
        r->castShadows = cast;
        e->SetLayer(1);
        return e;
    };
    MeshBuilder b;
    b.SetColor(Color::Hex(0x8FCB6B)).Plane({120, 120}, 8);
    // The sand is lifted a little so that its top does not lie in the ground's plane, where the
    // two would flicker through each other.
    b.SetColor(Color::Hex(0xEBD3A0))
        .PushTransform(glm::translate(glm::mat4(1), {0, 0.01f, 0}))
        .Cylinder(7, 0.02f, 48)
        .PopTransform();
    add(b.Build(), {0, 0, 0}, false);

    // Trees: lathed cones on a trunk, merged into one mesh.
    Random random(3);
    for (int i = 0; i < treeCount; ++i) {
        // Behind the camp and to its sides, never between it and the camera.
        glm::vec3 at(random.Range(-40.f, 40.f), 0, random.Range(9.f, 60.f));
        // Trees far to the side may come forward, as they stand clear of the view. One at x = 20,
        // z = 12 may move up to 16 nearer, to z = -4; one at x = 5 stays at 9 or beyond.
        if (std::abs(at.x) > 14) at.z -= random.Range(0.f, 16.f);
        float scale = random.Range(0.8f, 1.6f);
        samples::AppendPine(b, at, scale, i);
    }
    add(b.Build());

    // The van: a bevelled body, a cab, windows, four wheels (tyre torus, hub cylinder), bumpers.
    samples::AppendVan(b);
    add(b.Build(), {-1, 0, 2});

    // A table, a pot (lathe) and a cool box.
    samples::AppendTable(b);
    add(b.Build(), {-2.5f, 0, -2.5f});
    // Pairs of radius and height, from the bottom up. The profile starts and ends at radius 0,
    // which closes the pot at both ends.
    const glm::vec2 pot[] = {{0, 0},         {0.35f, 0},    {0.45f, 0.35f}, {0.38f, 0.6f},
                             {0.42f, 0.66f}, {0.3f, 0.66f}, {0, 0.6f}};
    b.SetColor(Color::Hex(0xBD5510)).Lathe(pot, 24);
    // The ball's centre is at 0.85 with a radius of 0.35, so its underside reaches down to 0.5,
    // below the rim at 0.66, and it sits in the pot without a gap.
    b.SetColor(Color::Hex(0x4DB848))
        .PushTransform(glm::translate(glm::mat4(1), {0, 0.85f, 0}))
        .Sphere(0.35f, 16, 10)
        .PopTransform();
    add(b.Build(), {2.5f, 0, -2.2f});
    samples::AppendCoolBox(b);
    add(b.Build(), {-4.8f, 0, -1});
    // A star extruded from an outline, standing on a post.
    std::vector<glm::vec2> star;
    for (int i = 0; i < 10; ++i) {
        // Ten corners, alternating between radius 0.6 and 0.28. Starting at a quarter turn puts
        // the first at (0, 0.6), so a point of the star faces up; the next is an inner corner at
        // about (-0.16, 0.23).
        float a = glm::half_pi<float>() + glm::two_pi<float>() * i / 10, r = i % 2 ? 0.28f : 0.6f;
        star.push_back({r * std::cos(a), r * std::sin(a)});
    }
    b.SetColor(Color::Hex(0xFFC226))
        .PushTransform(glm::translate(glm::mat4(1), {0, 2.2f, 0}))
        .Extrude(star, 0.2f, 0.05f)
        .PopTransform();
    b.SetColor(Color::Hex(0x8A5A3B))
        .PushTransform(glm::translate(glm::mat4(1), {0, 0.8f, 0}))
        .Cylinder(0.06f, 1.6f, 8)
        .PopTransform();
    b.SetColor(Color::Hex(0xF2503F))
        .PushTransform(glm::translate(glm::mat4(1), {0.9f, 0.3f, 0.4f}))
        .Capsule(0.3f, 1.0f, 16, 6)
        .PopTransform();
    add(b.Build(), {4.2f, 0, -0.5f});

    Entity* sun = runtime.CreateEntity("sun");
    sun->SetLocalEulerAngles({50, -35, 0});
    sun->AddComponent<Light>();

    Entity* eye = runtime.CreateEntity("Camera3D");
    eye->SetTag("MainCamera");
    eye->SetLocalPosition({9, 10, -15});
    eye->SetLocalEulerAngles({30, -30, 0});
    auto* camera = eye->AddComponent<Camera>();
    camera->projection = Camera::Projection::Perspective;
    camera->fieldOfView = 40;
    camera->nearClip = 0.5f;
    camera->farClip = 200;
    camera->background = Color::Hex(0x9ED6F2);
    camera->cullingMask = 1u << 1;
    // Set on the renderer as a whole, not on an entity of this runtime.
    Renderer3D::SetShadowDistance(45);
}

// Adds up the meshes in the scene, whether or not the camera sees them. Every renderer must have a
// mesh, which the add helper in Build3D sees to.
int CountTriangles(Runtime& runtime) {
    int n = 0;
    for (auto* r : runtime.FindObjectsOfType<MeshRenderer>()) n += r->mesh->TriangleCount();
    return n;
}

}  // namespace

// Runs four samples, each in a block of its own, so that one runtime and its entities are gone
// before the next begins and all are gone before the graphics close. A picture that cannot be
// saved sets the exit code to 1 but does not stop the rest.
int main(int argc, char** argv) {
    std::string prefix = argc > 1 ? argv[1] : "render-";
    // The last argument 0 keeps a driver already set in the environment. This has to come before
    // Graphics::Open for the choice to count.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    Graphics::Options options;
    options.hidden = true;
    options.vsync = false;
    // Text that is not a number reads as 0 here.
    if (argc > 2) options.msaa = std::atoi(argv[2]);
    if (!Graphics::Open(options)) return 1;
    // Seeded before any scene is built, so that the lightning's jitter and other random visuals
    // can repeat from run to run.
    Random::SeedAll(11);
    int status = 0;
    {
        Runtime runtime;
        Scene2D scene;
        Build2D(runtime, scene, true);
        // Twelve frames make 0.4 seconds. That is long enough to spread the burst and draw out the
        // trail, and short of the 0.6 seconds at which the first particles may die. The rocket is
        // moved before each frame so that the frame sees its new place.
        for (int i = 0; i < 12; ++i) {
            scene.rocket->SetLocalPosition({-4.5f + i * 0.5f, -0.6f + std::sin(i * 0.5f) * 0.3f, 0});
            runtime.Frame(1 / 30.0);
        }
        Graphics::Render();
        status |= !Graphics::SaveScreenshot(prefix + "2d.png");
        const auto& stats = Graphics::LastFrameStats();
        std::printf("2D sample: %d renderables, %d draw calls\n", stats.renderables2D, stats.drawCalls);
    }
    {
        Runtime runtime;
        Scene2D scene;
        Camera2D(runtime, 8, 0, Camera::ClearFlags::Color);
        for (auto& c : kColors) scene.slabs.push_back(Slab(c[0], c[1], c[2]));
        // One atlas page as the content build makes them: six slabs side by side.
        std::vector<uint8_t> atlas(64 * 6 * 64 * 4);
        for (int k = 0; k < 6; ++k) {
            const auto& px = scene.slabs[k]->Pixels();
            // Copies row by row, because an atlas row is six slabs long while a slab's row is 64
            // pixels. For slab 2, row 1, the target starts at pixel 384 + 128 = 512, byte 2048.
            for (int y = 0; y < 64; ++y) std::copy_n(&px[y * 64 * 4], 64 * 4, &atlas[(y * 64 * 6 + k * 64) * 4]);
        }
        auto page = Texture::FromPixels(64 * 6, 64, atlas.data());
        // Sized at once, since the renderers below keep addresses into it.
        std::vector<Sprite> sprites(6);
        for (int k = 0; k < 6; ++k) {
            sprites[k] = MakeSprite(page, 64);
            // MakeSprite took the size of the whole page, 384 by 64, so it is cut back to one slab
            // here and the uv narrowed to match: slab 2 spans 2/6 to 3/6 of the width.
            sprites[k].size = {64, 64};
            sprites[k].uv = {k / 6.f, 0, (k + 1) / 6.f, 1};
        }
        std::vector<Entity*> moving;
        Random random(5);
        for (int i = 0; i < 3000; ++i) {
            auto* r = runtime.CreateEntity("sprite")->AddComponent<SpriteRenderer>();
            r->sprite = &sprites[i % 6];
            r->SetSortingLayer("Items");
            // Scattered orders mix the six looks in the drawing order. Since they share one
            // texture, neighbours of different looks can still go into one draw call.
            r->SetSortingOrder(random.Range(0, 20));
            r->GetEntity().SetLocalPosition({random.Range(-4.5f, 4.5f), random.Range(-8.f, 8.f), 0});
            r->GetEntity().SetLocalScale(glm::vec3(0.6f));
            moving.push_back(&r->GetEntity());
        }
        // Three frames whose time is thrown away, so that first-use work such as uploads does not
        // weigh on the mean.
        TimeFrames(runtime, 3);
        double ms = TimeFrames(runtime, 30, [&] {
            // Moves every sprite in every frame, so no position can be reused from the frame
            // before.
            for (Entity* e : moving) e->SetLocalPosition(e->LocalPosition() + glm::vec3(0, 0.01f, 0));
        });
        std::printf("3,000 moving sprites: %d draw calls, %.2f ms per frame (Render + glFinish)\n",
                    Graphics::LastFrameStats().drawCalls, ms);
        status |= !Graphics::SaveScreenshot(prefix + "sprites.png");
    }
    {
        Runtime runtime;
        Build3D(runtime, 200);
        int triangles = CountTriangles(runtime);
        TimeFrames(runtime, 3);
        status |= !Graphics::SaveScreenshot(prefix + "3d.png");
        // Nothing moves in these frames, so the shadow map can be kept; this is the figure to
        // compare with the next one.
        double kept = TimeFrames(runtime, 20);
        int calls = Graphics::LastFrameStats().drawCalls;
        Entity* sun = runtime.FindObjectOfType<Light>()->GetEntity().Children().empty()
                          ? &runtime.FindObjectOfType<Light>()->GetEntity()
                          : nullptr;
        float angle = 50;
        // A turn of 0.01 degrees a frame is too small to see, 0.2 in all, but it changes the
        // light's direction, so the shadow map has to be drawn anew each time.
        double redrawn = TimeFrames(runtime, 20, [&] { sun->SetLocalEulerAngles({angle += 0.01f, -35, 0}); });
        int callsRedrawn = Graphics::LastFrameStats().drawCalls;
        std::printf(
            "3D camp: %d triangles; %d draw calls and %.2f ms per frame with the shadow map kept, "
            "%d draw calls and %.2f ms when it is drawn anew\n",
            triangles, calls, kept, callsRedrawn, redrawn);
    }
    {
        Runtime runtime;
        // The camp and the 2D scene share one runtime here, and the layers keep them apart.
        // Passing false to Build2D leaves out the board panel and the clearing, either of which
        // would hide the camp.
        Build3D(runtime, 40);
        Scene2D scene;
        Build2D(runtime, scene, false);
        for (int i = 0; i < 8; ++i) {
            scene.rocket->SetLocalPosition({-4.5f + i * 0.5f, -0.6f, 0});
            runtime.Frame(1 / 30.0);
        }
        Graphics::Render();
        status |= !Graphics::SaveScreenshot(prefix + "combined.png");
    }
    // Comes after the last block, when every runtime, sprite and texture made above has been
    // destroyed.
    Graphics::Close();
    return status;
}
