// Pictures decoded when wanted; drawing order, batching, masks, clipping, the text shader, letterboxing and camera
// conversions.
#include "RenderFixture.h"
#include "engine/EngineTypes.h"
#include "engine/core/TypeBuilder.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/CanvasGroup.h"

#include <unistd.h>
#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace engine;
using engine::testing::GraphicsFixture;

namespace {

// Checks rendering at two levels. The sorting, batching and fading tests collect a queue from a
// camera and look at the names or the draw list, with no graphics device. The pixel tests draw a
// frame on the hidden device and read colours back. Screen and camera tests set a window size and
// convert points between window, view and world. Window size and layer order are static, so tests
// that change them set them again at their end for those that follow.
Camera* MakeCamera(Runtime& runtime, glm::vec3 position = {0, 0, -10}) {
    Entity* e = runtime.CreateEntity("Camera");
    e->SetLocalPosition(position);
    auto* camera = e->AddComponent<Camera>();
    camera->background = Color::Black();
    return camera;
}

// No picture is set here, so a caller that counts draws or needs a shape must set one. Those that
// only read names can leave it out, and a plain coloured block needs just a size and a colour.
SpriteRenderer* MakeSprite(Runtime& runtime, const std::string& name, const std::string& layer, int order,
                           Entity* parent = nullptr, float z = 0) {
    Entity* e = runtime.CreateEntity(name, parent);
    e->SetLocalPosition({0, 0, z});
    auto* sprite = e->AddComponent<SpriteRenderer>();
    sprite->SetSortingLayer(layer);
    sprite->SetSortingOrder(order);
    return sprite;
}

// Gives the names in drawing order, the first being the one drawn first and so lying lowest.
std::vector<std::string> Order(const Camera* camera) {
    RenderQueue queue;
    queue.Collect(camera);
    std::vector<std::string> names;
    for (auto* r : queue.Items()) names.push_back(r->GetEntity().Name());
    return names;
}

// Every texel is the same and opaque, so a test can tell textures apart by identity without caring
// which part is sampled. Each call makes a new texture, even for the same colour.
std::shared_ptr<Texture> SolidTexture(uint8_t r, uint8_t g, uint8_t b) {
    std::vector<uint8_t> pixels(4 * 4 * 4);
    for (size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = r;
        pixels[i + 1] = g;
        pixels[i + 2] = b;
        pixels[i + 3] = 255;
    }
    return Texture::FromPixels(4, 4, pixels.data());
}

}  // namespace

// Sprites are created in an order that differs from the expected one wherever a rule other than
// creation decides, so a rule that is not applied shows up as a changed list.
TEST(RenderSortTest, LayerThenOrderThenDistanceThenCreationAndGroupsSortAsOne) {
    Runtime runtime;
    Camera* camera = MakeCamera(runtime);
    // Order -100 on Items still draws after order 100 on Board, because the layer is compared
    // before the order.
    MakeSprite(runtime, "itemsLow", "Items", -100);
    MakeSprite(runtime, "boardHigh", "Board", 100);
    MakeSprite(runtime, "near", "Board", 0, nullptr, 0);
    // Same layer and order as "near" but 15 units from the camera at z = -10 instead of 10, so it
    // draws first although it was created later.
    MakeSprite(runtime, "far", "Board", 0, nullptr, 5);
    MakeSprite(runtime, "tieFirst", "Board", 1);
    MakeSprite(runtime, "tieSecond", "Board", 1);
    // A group at order 10: its members, whatever their own orders, draw between order 5 and order 20.
    Entity* group = runtime.CreateEntity("group");
    auto* sortingGroup = group->AddComponent<SortingGroup>();
    sortingGroup->SetSortingLayerName("Board");
    sortingGroup->sortingOrder = 10;
    // The members name layers on both sides of Board and orders far outside 5 to 20. Those values
    // only sort them against each other: Default -500 comes before Popups 500.
    MakeSprite(runtime, "groupTop", "Popups", 500, group);
    MakeSprite(runtime, "groupBottom", "Default", -500, group);
    MakeSprite(runtime, "board20", "Board", 20);
    MakeSprite(runtime, "board5", "Board", 5);
    MakeSprite(runtime, "background", "Background", 0);
    // Hidden from this camera by its layer.
    MakeSprite(runtime, "culled", "Board", 0)->GetEntity().SetLayer(5);
    // Clears bit 5 and leaves the other bits set, so layer numbers are bit positions in the mask.
    camera->cullingMask = ~(1u << 5);

    std::vector<std::string> expected = {"background",  "far",      "near",    "tieFirst",  "tieSecond", "board5",
                                         "groupBottom", "groupTop", "board20", "boardHigh", "itemsLow"};
    EXPECT_EQ(Order(camera), expected);
}

TEST(RenderSortTest, TheConfiguredOrderOfLayersDecides) {
    // Items now stands before Background, the reverse of the order the test above relies on, so a
    // fixed order in the code would be noticed.
    SortingLayers::Set({"Default", "Items", "Background", "Board", "Effects", "UI", "Popups"});
    {
        Runtime runtime;
        Camera* camera = MakeCamera(runtime);
        MakeSprite(runtime, "background", "Background", 0);
        MakeSprite(runtime, "items", "Items", 0);
        MakeSprite(runtime, "default", "Default", 0);
        // A layer name that is not in the list sorts with the first layer, Default. Its order of 1
        // then puts it after "default" and before "items".
        MakeSprite(runtime, "unknown", "NoSuchLayer", 1);
        EXPECT_EQ(Order(camera), (std::vector<std::string>{"default", "unknown", "items", "background"}));
    }
    // Puts back the order the other sorting tests expect, since the list is shared by the whole
    // process.
    SortingLayers::Set({"Default", "Background", "Board", "Items", "Effects", "UI", "Popups"});
}

TEST(RenderSortTest, DrawCallsFollowTextureAndMaterialChangesInDrawingOrder) {
    auto atlas = SolidTexture(255, 0, 0);
    auto other = SolidTexture(0, 255, 0);
    struct Case {
        const char* name;
        int count;
        // Texture and material of the i-th sprite in order.
        bool (*useOther)(int);
        // Blending is part of the material, so changing it ends a batch even where the texture
        // stays the same.
        bool (*additive)(int);
        int expectedDraws;
    };
    // Draws are counted per run of equal texture and material. In the last case sprite 10 splits
    // 3000 sprites into runs of 10, 1 and 2989, which makes 3 draws. Alternating pages give a run
    // per sprite, because merging them would change the drawing order.
    const Case cases[] = {
        {"one atlas", 3000, [](int) { return false; }, [](int) { return false; }, 1},
        {"two pages in two runs", 3000, [](int i) { return i >= 1500; }, [](int) { return false; }, 2},
        {"pages alternating", 40, [](int i) { return i % 2 == 1; }, [](int) { return false; }, 40},
        {"one additive sprite inside a run", 3000, [](int) { return false; }, [](int i) { return i == 10; }, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Runtime runtime;
        Camera* camera = MakeCamera(runtime);
        std::vector<std::unique_ptr<Sprite>> sprites;
        // Created last first, so that only the sorting order puts sprite i in place i.
        for (int i = c.count - 1; i >= 0; --i) {
            // The renderer is handed a raw pointer, so the vector has to keep the sprite alive
            // until the list has been filled.
            auto sprite = std::make_unique<Sprite>();
            sprite->texture = c.useOther(i) ? other : atlas;
            sprite->size = {10, 10};
            auto* r = MakeSprite(runtime, "s", "Items", i);
            r->sprite = sprite.get();
            if (c.additive(i)) r->material.blend = Blend::Additive;
            sprites.push_back(std::move(sprite));
        }
        RenderQueue queue;
        queue.Collect(camera);
        DrawList2D list;
        queue.Fill(list);
        int expected = c.expectedDraws;
        EXPECT_EQ(list.DrawCount(), expected);
        // Six indices a sprite, two triangles for its quad, however the sprites are split into
        // draws: 3000 sprites give 18000.
        EXPECT_EQ(list.Indices().size(), static_cast<size_t>(c.count) * 6);
    }
}

TEST(RenderSortTest, ACanvasGroupFadesTheWorldSpritesBelowIt) {
    RegisterEngineTypes();
    Runtime runtime;
    Camera* camera = MakeCamera(runtime);
    auto texture = SolidTexture(255, 255, 255);
    Sprite sprite;
    sprite.texture = texture;
    sprite.size = {10, 10};
    auto* faded = MakeSprite(runtime, "faded", "Items", 0);
    faded->sprite = &sprite;
    Entity* root = runtime.CreateEntity("Puzzle");
    faded->GetEntity().SetParent(root);
    auto* group = root->AddComponent<CanvasGroup>();
    // Collects and fills afresh at each call, so a group alpha set between two calls is seen.
    // Alpha is the top byte of the packed vertex colour.
    auto alphas = [&] {
        RenderQueue queue;
        queue.Collect(camera);
        DrawList2D list;
        queue.Fill(list);
        std::vector<uint32_t> out;
        for (const Vertex2D& v : list.Vertices()) out.push_back(v.color >> 24);
        return out;
    };
    group->alpha = 0.5f;
    // Half of 255 is 127.5, which rounds up to 128.
    for (uint32_t a : alphas()) EXPECT_EQ(a, 128u);
    group->alpha = 0;
    // Both vertices with zero alpha and no vertices at all satisfy this loop.
    for (uint32_t a : alphas()) EXPECT_EQ(a, 0u);
}

TEST(ScreenTest, LetterboxesOutsideThePhoneShapesAndConvertsTapsBothWays) {
    struct Case {
        int width, height;
        glm::vec4 view;
    };
    // The view is kept between 9:21 and 3:4. At 1000 x 960 the widest view is 960 * 3 / 4 = 720,
    // leaving 280 pixels, 140 on each side. At 300 x 300 it is 225 wide and the spare 75 gives a
    // bar of 37, the half pixel being dropped.
    const Case cases[] = {
        {540, 960, {0, 0, 540, 960}},     // 9:16 fits
        {1000, 960, {140, 0, 720, 960}},  // too wide: bars left and right at 3:4
        {540, 1400, {0, 70, 540, 1260}},  // too tall: bars above and below at 9:21
        {300, 300, {37, 0, 225, 300}},
    };
    Runtime runtime;
    Camera* ortho = MakeCamera(runtime);
    Camera* perspective = MakeCamera(runtime, {1, 2, -8});
    perspective->projection = Camera::Projection::Perspective;
    // A turned and shifted camera makes the round trip below depend on the full view transform,
    // not just on scale.
    perspective->GetEntity().SetLocalEulerAngles({10, -5, 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        Screen::SetWindowSize(c.width, c.height);
        EXPECT_EQ(Screen::ViewRect(), c.view);
        // The window's centre is the view's centre, which an orthographic camera shows at its own position.
        glm::vec2 centre = Screen::WindowToView({c.width / 2.f, c.height / 2.f});
        glm::vec3 atCentre = ortho->ScreenToWorldPoint({centre, 10});
        // The tolerance is wide because a bar rounded to whole pixels, as at 300 x 300, leaves the
        // two centres half a pixel apart.
        EXPECT_NEAR(atCentre.x, 0, 0.05f);
        EXPECT_NEAR(atCentre.y, 0, 0.05f);
        // The top edge of the view is orthographicSize above the camera.
        glm::vec3 top = ortho->ScreenToWorldPoint({Screen::WindowToView({c.width / 2.f, c.view.y}), 10});
        EXPECT_NEAR(top.y, ortho->orthographicSize, 1e-3f);
        for (Camera* camera : {ortho, perspective}) {
            glm::vec3 world(1.5f, -2.f, 3.f);
            glm::vec3 screen = camera->WorldToScreenPoint(world);
            glm::vec2 window = Screen::ViewToWindow(glm::vec2(screen));
            // The z of a screen point is its depth, and it has to be carried through the window
            // conversion by hand. Without it a perspective camera could not tell which point along
            // the ray was meant.
            glm::vec3 back = camera->ScreenToWorldPoint({Screen::WindowToView(window), screen.z});
            EXPECT_NEAR(back.x, world.x, 1e-3f);
            EXPECT_NEAR(back.y, world.y, 1e-3f);
            EXPECT_NEAR(back.z, world.z, 1e-3f);
        }
    }
    Screen::SetWindowSize(540, 960);
}

// A world camera keeps the width it sees on a view taller than its narrowest shape: a point on the view's left
// edge at 9:16 stays on it at 9:19.5, while wider shapes keep the vertical field of view as set.
TEST(CameraTest, NarrowestAspectKeepsTheWidthSeenOnTallViews) {
    Runtime runtime;
    Camera* camera = MakeCamera(runtime);
    camera->projection = Camera::Projection::Perspective;
    camera->fieldOfView = 42;
    camera->narrowestAspect = 9.f / 16.f;
    Screen::SetWindowSize(540, 960);
    // Takes the world point 20 units deep on the left edge at mid height, for use as a fixed mark
    // once the view changes shape.
    const glm::vec3 edge = camera->ScreenToWorldPoint({0, 480, 20});
    EXPECT_FLOAT_EQ(camera->DrawnFieldOfView(), 42);

    Screen::SetWindowSize(540, 1170);
    // To keep the same width, the tangent of half the angle grows by 1170 / 960, which turns 42
    // degrees into about 50.1.
    EXPECT_GT(camera->DrawnFieldOfView(), 42);
    const glm::vec3 screen = camera->WorldToScreenPoint(edge);
    EXPECT_NEAR(screen.x, 0, 0.5f);
    EXPECT_NEAR(screen.y, 1170 / 2.f, 0.5f);
    const glm::vec3 back = camera->ScreenToWorldPoint(screen);
    EXPECT_NEAR(glm::distance(back, edge), 0, 1e-3f);

    // 3:4 is wider than 9:16, so the angle stays as set and more is seen at the sides.
    Screen::SetWindowSize(720, 960);
    EXPECT_FLOAT_EQ(camera->DrawnFieldOfView(), 42);
    // Zero switches the rule off: the same tall view that widened the angle above now leaves it at
    // 42.
    camera->narrowestAspect = 0;
    Screen::SetWindowSize(540, 1170);
    EXPECT_FLOAT_EQ(camera->DrawnFieldOfView(), 42);
    Screen::SetWindowSize(540, 960);
}

TEST(CameraTest, MainIsTheTaggedCameraElseTheFirst) {
    Runtime runtime;
    Camera* first = MakeCamera(runtime);
    Camera* second = MakeCamera(runtime);
    // A lower depth draws earlier, so the camera created second comes first here and creation
    // order alone would give the wrong answer.
    second->depth = -1;
    EXPECT_EQ(Camera::Main(), second);  // the first to draw
    first->GetEntity().SetTag("MainCamera");
    EXPECT_EQ(Camera::Main(), first);
    // An inactive camera does not count even when it carries the tag, so the choice falls back to
    // the remaining one.
    first->GetEntity().SetActive(false);
    EXPECT_EQ(Camera::Main(), second);
}

namespace {
// A renderable that fills a world rectangle inside a clip rectangle.
class ClipProbe : public Renderable2D {
    TILVARO_TYPE(ClipProbe, Renderable2D)
public:
    glm::vec4 clip{0};
    void Draw(DrawList2D& out) override {
        // A quad 20 units wide is larger than the view of 9 x 16 units, so an edge seen in the
        // picture can only come from the clip rectangle.
        glm::vec3 corners[4] = {{-10, -10, 0}, {10, -10, 0}, {10, 10, 0}, {-10, 10, 0}};
        out.PushClip(clip);
        out.AddQuad(nullptr, corners, {0, 0, 1, 1}, ToRgba8(Color::Hex(0x00FF00)));
        // Each push needs its pop, or what is drawn after the probe would be cut as well.
        out.PopClip();
    }
};
}  // namespace
TILVARO_DEFINE_TYPE(ClipProbe)
void ClipProbe::Describe(TypeBuilder<ClipProbe>&) {}

class RenderPixelTest : public GraphicsFixture {};

TEST_F(RenderPixelTest, MasksShowTheirSubtreeInsideOrOutsideTheShapeAndNest) {
    // The view is 90 x 160 pixels; an orthographic size of 8 makes 10 pixels a world unit.
    struct Case {
        const char* name;
        std::vector<std::pair<float, bool>> masks;  // square size in world units, inverse; outermost first
        bool centre, ring, corner;                  // red at x = 0, at x = 2 units, at x = 4 units
    };
    // Squares are centred on x = 0, so size 2 reaches 1 unit each way and size 6 reaches 3. In the
    // nested case the outer mask lets x = 2 through and stops x = 4, while the inverse one stops x
    // = 0, so only the ring is red.
    const Case cases[] = {
        {"mask", {{2, false}}, true, false, false},
        {"inverse mask", {{2, true}}, false, true, true},
        {"inverse inside a mask", {{6, false}, {2, true}}, false, true, false},
        {"no mask", {}, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Camera, masks and sprites all hang below this one entity, so destroying it clears the
        // case.
        auto scene = runtime->CreateEntity("scene");
        Camera* camera = MakeCamera(*runtime);
        camera->GetEntity().SetParent(scene);
        camera->orthographicSize = 8;
        Entity* parent = scene;
        // Each mask becomes the parent of the next, so the red sprite ends up below the innermost
        // and is subject to all of them.
        for (auto [size, inverse] : c.masks) {
            Entity* e = runtime->CreateEntity("mask", parent);
            auto* mask = e->AddComponent<SpriteMask>();
            mask->size = {size, size};
            mask->inverse = inverse;
            parent = e;
        }
        auto* red = MakeSprite(*runtime, "red", "Items", 0, parent);
        red->size = {40, 40};
        red->color = Color::Hex(0xFF0000);
        // An unmasked sprite below everything shows where the masks do not let red through.
        auto* floor = MakeSprite(*runtime, "floor", "Default", -1, scene);
        floor->size = {40, 40};
        floor->color = Color::Hex(0x0000FF);
        RenderFrame();
        auto isRed = [&](int x) {
            // Row 80 is the middle of the 160 pixel view, and column 45 in the calls below is
            // world x = 0.
            Pixel p = At(x, 80);
            return p.r > 200 && p.b < 50;
        };
        EXPECT_EQ(isRed(45), c.centre);
        EXPECT_EQ(isRed(45 + 20), c.ring);
        EXPECT_EQ(isRed(45 + 40), c.corner);
        EXPECT_GT(At(45 + 40, 80).b + At(45 + 40, 80).r, 200);  // every pixel is drawn by one of the two
        // Removed at once and not on a later frame, because the cases share a runtime and a
        // leftover camera or floor would draw into the next picture.
        runtime->DestroyImmediate(scene);
    }
}

TEST_F(RenderPixelTest, ClipRectanglesCutDrawingToTheirArea) {
    Camera* camera = MakeCamera(*runtime);
    camera->orthographicSize = 8;
    auto* probe = runtime->CreateEntity("probe")->AddComponent<ClipProbe>();
    // The last two numbers are a width and a height, not the far corner. Read as a corner, 3 would
    // put the pixel at column 70, world x = 2.5, inside the rectangle.
    probe->clip = {-1, -1, 3, 2};  // x -1..2, y -1..1 in world units: pixels 35..65 across, 70..90 down
    RenderFrame();
    EXPECT_GT(At(45, 80).g, 200);
    EXPECT_GT(At(60, 75).g, 200);
    EXPECT_LT(At(30, 80).g, 50);
    EXPECT_LT(At(70, 80).g, 50);
    EXPECT_LT(At(45, 60).g, 50);
}

TEST_F(RenderPixelTest, TextShaderDrawsTheDistanceFieldWithItsOutline) {
    // A disc of radius 16 texels in a 64-texel field.
    constexpr int n = 64;
    std::vector<uint8_t> field(n * n * 4);
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            // Distance to the disc's edge in texels, positive inside. The added half measures from
            // texel centres, so the disc is centred between texels 31 and 32.
            float d = 16 - std::hypot(x + 0.5f - n / 2.f, y + 0.5f - n / 2.f);
            // The edge is stored as 0.5 and the spread maps to 0 and 1 on either side, with
            // anything further off clamped. The scale must match what the text shader assumes.
            float a = std::clamp(0.5f + d / (2 * kDistanceFieldSpread), 0.f, 1.f);
            uint8_t* p = &field[(y * n + x) * 4];
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<uint8_t>(std::lround(a * 255));
        }
    }
    auto atlas = Texture::FromPixels(n, n, field.data());
    Sprite glyph;
    glyph.texture = atlas;
    glyph.size = {n, n};
    glyph.pixelsPerUnit = 10;  // 6.4 world units: one texel is one view pixel at orthographic size 8
    Camera* camera = MakeCamera(*runtime);
    camera->orthographicSize = 8;
    auto* text = MakeSprite(*runtime, "text", "UI", 0);
    text->sprite = &glyph;
    text->color = Color::White();
    text->material.shader = Material2D::Shader::Text;
    text->material.outlineColor = Color::Hex(0x00FF00);
    text->material.outlineWidth = 4;
    RenderFrame();
    // With an edge at radius 16 and an outline of 4, the probes at 0, 18 and 24 pixels fall in the
    // fill, the outline and beyond it. The glyph's quad covers columns 13 to 77, so column 69 is
    // still inside it and is dark because of the shader.
    Pixel fill = At(45, 80), outline = At(45 + 18, 80), outside = At(45 + 24, 80);
    EXPECT_GT(fill.r, 240);
    EXPECT_GT(fill.g, 240);
    EXPECT_LT(outline.r, 40);
    EXPECT_GT(outline.g, 200);
    EXPECT_LT(outside.g, 40);  // the black background
}

// A loaded picture knows its size at once and decodes its pixels when they are first wanted; a file gone by then
// gives clear pixels of that size, and a file that is no picture loads as nothing.
TEST(TextureTest, APictureIsDecodedWhenFirstWanted) {
    namespace fs = std::filesystem;
    // The process id keeps test processes running at the same time out of each other's folders.
    const fs::path folder = fs::temp_directory_path() / ("texture-test-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    std::vector<uint8_t> rgba(3 * 2 * 4);
    // 24 different bytes, the highest 23 * 9 = 207, so nothing wraps. No texel is opaque, so
    // colours multiplied by alpha, or channels swapped on the way, would not compare equal.
    for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<uint8_t>(i * 9);
    const std::string picture = (folder / "picture.png").string();
    const std::string gone = (folder / "gone.png").string();
    ASSERT_TRUE(SavePng(picture, 3, 2, rgba.data()));
    ASSERT_TRUE(SavePng(gone, 3, 2, rgba.data()));

    auto texture = Texture::Load(picture);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->Width(), 3);
    EXPECT_EQ(texture->Height(), 2);
    EXPECT_EQ(texture->Pixels(), rgba);

    auto lost = Texture::Load(gone);
    ASSERT_NE(lost, nullptr);
    // Has to come after the load and before the pixels are first asked for. That gap is what is
    // being tested.
    fs::remove(gone);
    // The size read at load time still holds, so the result is 3 * 2 * 4 = 24 zero bytes, not an
    // empty vector.
    EXPECT_EQ(lost->Pixels(), std::vector<uint8_t>(rgba.size(), 0));

    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // load reads it.
    std::ofstream(folder / "text.png") << "not a picture";
    EXPECT_EQ(Texture::Load((folder / "text.png").string()), nullptr);
    fs::remove_all(folder);
}
