// Draws a canvas of the UI toolkit offscreen at 540 x 960 and writes it as a PNG: nine-sliced slabs, buttons,
// toggles, a slider, fills, outlined text at several sizes, masks, a scroll list and a toast.
//   ui-sample [output.png]   (default: ui-sample.png)
#include "engine/render/Graphics.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toast.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiTypes.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Paints sprites in code by running a shading function at each pixel, then has main hang a tree of
// entities under one canvas through Builder, step the runtime, render once and save the picture.
// Images hold raw pointers to sprites owned by the file-level list, so that list has to outlive
// the runtime. main therefore opens graphics first, ends the runtime in an inner scope, and then
// drops sprites, fonts and graphics in that order. The exit status is 1 when graphics do not open
// or the screenshot cannot be saved, otherwise 0.
struct Rgb {
    float r, g, b;
};
// Takes 0xRRGGBB and ignores higher bits: 0x2FB5B0 gives 47, 181 and 176 over 255, about 0.18,
// 0.71 and 0.69.
Rgb Hex(uint32_t v) { return {((v >> 16) & 255) / 255.f, ((v >> 8) & 255) / 255.f, (v & 255) / 255.f}; }
// Linear blend: t = 0 gives a, t = 1 gives b. t is not clamped here, so the painters keep it
// within 0 to 1 themselves.
Rgb Mix(Rgb a, Rgb b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

// Owns each painted sprite. Holding them by unique_ptr keeps a Sprite at the same address while
// the vector grows, so the pointers Paint has returned stay valid until the list is cleared.
std::vector<std::unique_ptr<Sprite>> sprites;

// A sprite painted by a function of (x, y) in pixels from the top left, returning colour and coverage.
const Sprite* Paint(int w, int h, glm::vec4 border, const std::function<void(float, float, Rgb&, float&)>& shade) {
    // The cast comes first so that the product is worked out in size_t, not int.
    std::vector<uint8_t> pixels(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            Rgb c{1, 1, 1};
            float a = 0;
            // The painter is asked about the pixel's centre, so x runs from 0.5 to w - 0.5. One
            // that writes nothing leaves a transparent white pixel.
            shade(x + 0.5f, y + 0.5f, c, a);
            uint8_t* p = &pixels[(static_cast<size_t>(y) * w + x) * 4];
            // Clamping comes before the cast because converting an out-of-range float to uint8_t
            // is undefined. The cast truncates, so 0.5 becomes 127. Colour is stored as given, not
            // multiplied by coverage.
            p[0] = static_cast<uint8_t>(std::clamp(c.r, 0.f, 1.f) * 255);
            p[1] = static_cast<uint8_t>(std::clamp(c.g, 0.f, 1.f) * 255);
            p[2] = static_cast<uint8_t>(std::clamp(c.b, 0.f, 1.f) * 255);
            p[3] = static_cast<uint8_t>(std::clamp(a, 0.f, 1.f) * 255);
        }
    }
    auto s = std::make_unique<Sprite>();
    s->texture = Texture::FromPixels(w, h, pixels.data());
    s->size = {w, h};
    s->border = border;
    sprites.push_back(std::move(s));
    return sprites.back().get();
}

// Coverage of a rounded box (x0, y0)-(x1, y1) at a point.
float Rounded(float x, float y, float x0, float y0, float x1, float y1, float r) {
    // Finds the nearest point of the box shrunk by r, then turns the distance to it into a
    // one-pixel soft edge. For x0 = 2 and r = 34 the shrunk box starts at 36: halfway down the
    // side, x = 2.5 is 33.5 away and gets 1, while x = 1.5 is 34.5 away and gets 0. Each side of
    // the box must be at least 2r long, or std::clamp gets a lower bound above its upper one,
    // which is undefined.
    float cx = std::clamp(x, x0 + r, x1 - r), cy = std::clamp(y, y0 + r, y1 - r);
    return std::clamp(r - std::hypot(x - cx, y - cy) + 0.5f, 0.f, 1.f);
}

// A slab: light-to-base gradient, a darker lip below, a soft highlight on top and an ink-free rounded edge.
const Sprite* Slab(uint32_t light, uint32_t base, uint32_t shade) {
    const int w = 96, h = 112;
    // The rounded corners end 36 pixels in from the left and right, inside the 40-pixel borders,
    // so slicing stretches only straight edges there. Changing the radius or the insets means
    // checking the borders again.
    return Paint(w, h, {40, 48, 40, 40}, [=](float x, float y, Rgb& c, float& a) {
        float body = Rounded(x, y, 2, 2, w - 2, h - 14, 34);
        // The lip reaches y = 110 and the body stops at 98, so a 12-pixel strip of the shade
        // colour shows below the body.
        float lip = Rounded(x, y, 2, 12, w - 2, h - 2, 34);
        if (body > 0) {
            // t is 0 at the body's top (y = 2) and 1 at its bottom (y = 98). The 0.8 power moves
            // the gradient on sooner: halfway down, 0.5 becomes about 0.57.
            float t = std::clamp((y - 2) / (h - 16), 0.f, 1.f);
            c = Mix(Hex(light), Hex(base), std::pow(t, 0.8f));
            // This box is 22 high with a radius of 11, exactly the smallest height Rounded
            // accepts.
            float gloss = Rounded(x, y, 14, 8, w - 14, 30, 11);
            c = Mix(c, Rgb{1, 1, 1}, gloss * 0.35f);
            // Along the body's soft edge the colour fades into the shade, and the larger coverage
            // wins, so the seam between body and lip stays opaque instead of showing the
            // background.
            c = Mix(Hex(shade), c, body);
            a = std::max(body, lip);
        } else {
            c = Hex(shade);
            a = lip;
        }
    });
}

const Sprite* Panel() {
    const int n = 128;
    return Paint(n, n, {56, 56, 56, 56}, [=](float x, float y, Rgb& c, float& a) {
        float outer = Rounded(x, y, 1, 1, n - 1, n - 1, 48);
        // The inner box leaves a frame 12 pixels wide at the top and sides and 18 at the bottom.
        // The same box serves as the blend weight from teal to paper.
        float inner = Rounded(x, y, 13, 13, n - 13, n - 19, 38);
        float t = y / n;
        c = Mix(Hex(0x2FB5B0), Hex(0x1B7A80), t);
        c = Mix(c, Mix(Hex(0xFFFBF0), Hex(0xFFEBC8), t), inner);
        a = outer;
    });
}

// A disc of radius 30 about the centre, with a soft edge from 29.5 to 30.5. Each call paints and
// stores a new sprite, even for a colour already used.
const Sprite* Disc(uint32_t color) {
    const int n = 64;
    return Paint(n, n, {0, 0, 0, 0}, [=](float x, float y, Rgb& c, float& a) {
        c = Hex(color);
        a = std::clamp(30.5f - std::hypot(x - 32, y - 32), 0.f, 1.f);
    });
}

const Sprite* Star() {
    const int n = 128;
    return Paint(n, n, {0, 0, 0, 0}, [=](float x, float y, Rgb& c, float& a) {
        // The centre sits 4 pixels low because one point faces straight up while the bottom has a
        // notch between two points, so the shape reaches further above its centre than below.
        float dx = x - 64, dy = y - 68;
        float angle = std::atan2(dy, dx), r = std::hypot(dx, dy);
        // k is 1 at the five points and 0 midway between them. The quarter-turn offset puts a
        // point at the top, as y grows downwards.
        float k = std::cos(5 * (angle + 1.5708f)) * 0.5f + 0.5f;
        // The radius runs from 28 in the notches to 58 at the points. The power makes the points
        // slimmer: k = 0.5 gives about 34.5 rather than 43.
        float edge = 28 + 30 * std::pow(k, 2.2f);
        float inside = std::clamp(edge - r + 0.5f, 0.f, 1.f);
        // Coverage reaches 5 pixels beyond the yellow star, and that rim keeps the dark ink colour
        // because inside is 0 there.
        float ink = std::clamp(edge + 5 - r + 0.5f, 0.f, 1.f);
        c = Mix(Hex(0x33304A), Mix(Hex(0xFFE27A), Hex(0xFFC226), std::clamp(y / n, 0.f, 1.f)), inside);
        a = ink;
    });
}

// A picture for masking: sky, hills and a lake.
const Sprite* Landscape() {
    const int w = 256, h = 192;
    return Paint(w, h, {0, 0, 0, 0}, [=](float x, float y, Rgb& c, float& a) {
        a = 1;
        c = Mix(Hex(0x7CC4FF), Hex(0x6CC3F0), y / h);
        // Later lines paint over earlier ones, so the order matters: the hill line waves between y
        // = 92 and 128, the lake covers all below 150, and the sun comes last.
        if (y > 110 + 18 * std::sin(x * 0.03f)) c = Hex(0x8FCB6B);
        if (y > 150) c = Mix(Hex(0x2F8BEB), Hex(0x1B56A8), (y - 150) / 42);
        if (std::hypot(x - 200, y - 40) < 20) c = Hex(0xFFE27A);
    });
}

// Helpers that each create an entity with its components and return the part callers go on to
// adjust. MakeButton builds on Img and Label, which build on Rect; a null parent means the canvas
// root.
struct Builder {
    Runtime& runtime;
    Entity* root;

    RectTransform* Rect(const std::string& name, Entity* parent, glm::vec2 at, glm::vec2 size,
                        glm::vec2 anchor = {0.5f, 0.5f}) {
        Entity* e = runtime.CreateEntity(name, parent ? parent : root);
        auto* r = e->AddComponent<RectTransform>();
        // With both anchors on one point, sizeDelta is the size itself instead of a difference
        // from the parent's size.
        r->anchorMin = r->anchorMax = anchor;
        r->sizeDelta = size;
        r->SetAnchoredPosition(at);
        return r;
    }
    Image* Img(const std::string& name, Entity* parent, glm::vec2 at, glm::vec2 size, const Sprite* sprite,
               Image::ImageType type = Image::ImageType::Sliced) {
        auto* image = Rect(name, parent, at, size)->GetEntity().AddComponent<Image>();
        image->sprite = sprite;
        image->type = type;
        return image;
    }
    Text* Label(Entity* parent, const std::string& s, float size, Color color, float outline, Color outlineColor,
                glm::vec2 at = {0, 0}, glm::vec2 box = {0, 0}) {
        RectTransform* r = Rect("Label", parent, at, box);
        // A box of exactly zero in both directions means "fill the parent".
        if (box == glm::vec2(0)) r->Stretch();
        auto* t = r->GetEntity().AddComponent<Text>();
        t->text = s;
        t->fontSize = size;
        t->color = color;
        t->outlineWidth = outline;
        t->outlineColor = outlineColor;
        // Labels lie over buttons and rows, so they must not take the pointer from what is below
        // them.
        t->raycastTarget = false;
        return t;
    }
    Button* MakeButton(Entity* parent, const std::string& label, glm::vec2 at, glm::vec2 size, const Sprite* slab,
                       uint32_t outline, float fontSize = 60) {
        Image* image = Img(label + "Button", parent, at, size, slab);
        auto* b = image->GetEntity().AddComponent<Button>();
        // The text box is 30 by 20 smaller than the button, so a 200 x 130 button leaves 170 x
        // 110. The shift of 6 up centres the text nearer the slab's face than its lip.
        Text* t = Label(&image->GetEntity(), label, fontSize, Color::White(), 5, Color::Hex(outline), {0, 6},
                        size - glm::vec2(30, 20));
        // With best fit on, fontSize is the upper limit and long labels may shrink to 24, so pass
        // a fontSize of at least 24.
        t->bestFit = true;
        t->maxSize = fontSize;
        t->minSize = 24;
        return b;
    }
};

}  // namespace

int main(int argc, char** argv) {
    std::string out = argc > 1 ? argv[1] : "ui-sample.png";
    // Must come before Graphics::Open, since SDL reads the variable when video starts. The final 0
    // keeps a driver already set in the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    Graphics::Options options;
    options.hidden = true;
    options.vsync = false;
    if (!Graphics::Open(options)) return 1;
    Graphics::OnWindowResized(540, 960);
    RegisterUiTypes();
    int status = 0;
    {
        // Lives in its own block so that the entities, which point at sprites, are gone before
        // sprites.clear() below.
        Runtime runtime;
        Entity* root = runtime.CreateEntity("Canvas");
        root->AddComponent<Canvas>();
        // The layout is in canvas units, with a panel 960 wide on a 540-pixel target, so it relies
        // on this scaling to fit.
        root->AddComponent<CanvasScaler>();
        root->AddComponent<UiRaycaster>();
        runtime.CreateEntity("EventSystem")->AddComponent<EventSystem>();
        Builder b{runtime, root};

        // The third colour, the lip, is repeated as the text outline on the buttons, the ribbon
        // and the list rows; change them together.
        const Sprite* green = Slab(0x8FE07A, 0x4DB848, 0x2A7F36);
        const Sprite* blue = Slab(0x7CC4FF, 0x2F8BEB, 0x1B56A8);
        const Sprite* red = Slab(0xFF8672, 0xF2503F, 0xB32D2B);
        const Sprite* yellow = Slab(0xFFE27A, 0xFFC226, 0xC98508);
        const Sprite* grey = Slab(0xD8D4E0, 0xA9A3B8, 0x6F6985);
        const Sprite* panel = Panel();

        // Sky.
        Image* sky = b.Img("Sky", nullptr, {0, 0}, {0, 0}, nullptr, Image::ImageType::Simple);
        sky->GetComponent<RectTransform>()->Stretch();
        sky->color = Color::Hex(0x6CC3F0);

        // The popup: a paper panel in a teal frame, with a ribbon and a close button.
        Image* frame = b.Img("Panel", nullptr, {0, 80}, {960, 1500}, panel);
        // Parent of the popup's contents, whose positions count from the panel's centre. The
        // panel's top edge is at 750, so the ribbon at 730 straddles it.
        Entity* p = &frame->GetEntity();
        Image* ribbon = b.Img("Ribbon", p, {0, 730}, {620, 150}, red);
        b.Label(&ribbon->GetEntity(), "Settings", 84, Color::White(), 7, Color::Hex(0xB32D2B), {0, 8}, {560, 120});
        Button* close = b.MakeButton(p, "X", {430, 720}, {120, 130}, red, 0xB32D2B, 70);
        (void)close;

        // Texts at several sizes, outlined on colour, ink on paper, and a line of rich text.
        b.Label(p, "Well done!", 72, Color::Hex(0x1B7A80), 0, Color::Clear(), {0, 560}, {860, 100});
        // Accented Latin, Greek and Cyrillic in one line make a missing glyph visible in the
        // picture.
        b.Label(p, "Ink on paper at 36 units: Žluťoučký kůň, Ωμέγα, Жук", 36, Color::Hex(0x33304A), 0, Color::Clear(),
                {0, 485}, {880, 60});
        b.Label(p, "<color=#F2503F>Red</color>, <b>bold</b> and <size=60>big</size> in one line", 44,
                Color::Hex(0x33304A), 0, Color::Clear(), {0, 415}, {880, 80});

        // Toggles with labels, one on.
        auto toggleRow = [&](const std::string& name, float y, bool on) {
            b.Label(p, name, 52, Color::Hex(0x33304A), 0, Color::Clear(), {-200, y}, {360, 90})->alignment =
                TextAnchor::MiddleLeft;
            Image* track = b.Img(name + "Switch", p, {250, y}, {220, 100}, on ? green : grey);
            auto* toggle = track->GetEntity().AddComponent<Toggle>();
            // The knob is placed by hand from the same flag the toggle gets. At 55 its outer edge
            // is at 93 of the track's half width of 110.
            Image* knob = b.Img("Knob", &track->GetEntity(), {on ? 55.f : -55.f, 4}, {76, 76}, Disc(0xFFFBF0),
                                Image::ImageType::Simple);
            knob->raycastTarget = false;
            toggle->SetIsOnWithoutNotify(on);
        };
        toggleRow("Music", 290, true);
        toggleRow("Sound", 170, false);

        // A slider at 60 %.
        b.Label(p, "Volume", 52, Color::Hex(0x33304A), 0, Color::Clear(), {-200, 50}, {360, 90})->alignment =
            TextAnchor::MiddleLeft;
        Image* track = b.Img("Slider", p, {170, 50}, {400, 46}, grey);
        auto* slider = track->GetEntity().AddComponent<Slider>();
        RectTransform* fill = b.Rect("Fill", &track->GetEntity(), {0, 0}, {0, 0});
        // Anchored to the track's left edge over its full height with no width of its own; the
        // slider gives it width through fillRect.
        fill->anchorMin = {0, 0};
        fill->anchorMax = {0, 1};
        fill->sizeDelta = {0, 0};
        auto* fillImage = fill->GetEntity().AddComponent<Image>();
        fillImage->sprite = yellow;
        fillImage->type = Image::ImageType::Sliced;
        RectTransform* handle = b.Rect("Handle", &track->GetEntity(), {0, 0}, {80, 80});
        auto* handleImage = handle->GetEntity().AddComponent<Image>();
        handleImage->sprite = Disc(0xFFFBF0);
        slider->fillRect = fill;
        slider->handleRect = handle;
        // Set after fillRect and handleRect, so the slider already has both parts to place.
        slider->SetValue(0.6f);

        // Fills: a progress bar and a radial timer.
        Image* bar = b.Img("Progress", p, {-170, -70}, {420, 54}, grey);
        Image* barFill = b.Img("Fill", &bar->GetEntity(), {0, 0}, {420, 54}, green, Image::ImageType::Filled);
        // 0.7 matches the "7/10" label, which is separate text and has to be changed with it.
        barFill->fillAmount = 0.7f;
        b.Label(&bar->GetEntity(), "7/10", 40, Color::White(), 4, Color::Hex(0x2A7F36), {0, 2}, {400, 54});
        Image* timerBack = b.Img("Timer", p, {250, -70}, {130, 130}, Disc(0x3B4A73), Image::ImageType::Simple);
        Image* timer =
            b.Img("Sweep", &timerBack->GetEntity(), {0, 0}, {110, 110}, Disc(0xFFC226), Image::ImageType::Filled);
        timer->fillMethod = Image::FillMethod::Radial360;
        timer->fillOrigin = 2;
        timer->fillAmount = 0.62f;

        // A landscape through a round mask, and the star punching a hole with an inverse mask.
        Image* window = b.Img("Window", p, {-250, -270}, {230, 230}, Disc(0xFFFFFF), Image::ImageType::Simple);
        window->GetEntity().AddComponent<Mask>()->showMaskGraphic = false;
        // 340 x 255 keeps the picture's 4:3 shape and still covers the 230-unit window with the
        // shift of 30 to the right.
        b.Img("Scene", &window->GetEntity(), {30, 0}, {340, 255}, Landscape(), Image::ImageType::Simple);
        Image* holeFrame = b.Img("Hole", p, {0, -270}, {230, 230}, Star(), Image::ImageType::Simple);
        auto* inverse = holeFrame->GetEntity().AddComponent<Mask>();
        inverse->inverse = true;
        inverse->showMaskGraphic = false;
        b.Img("Behind", &holeFrame->GetEntity(), {0, 0}, {230, 230}, Landscape(), Image::ImageType::Simple);
        b.Img("Star", p, {250, -270}, {200, 200}, Star(), Image::ImageType::Simple);

        // A scroll list of rows in a clipped viewport, scrolled part way.
        Image* viewport = b.Img("List", p, {0, -560}, {860, 300}, panel);
        viewport->color = Color::Hex(0xEBD3A0);
        viewport->GetEntity().AddComponent<RectMask>();
        // Anchor and pivot are both at the top centre, so the list hangs from the viewport's top
        // and grows downwards as the fitter sets its height.
        RectTransform* content = b.Rect("Content", &viewport->GetEntity(), {0, 0}, {860, 0}, {0.5f, 1});
        content->pivot = {0.5f, 1};
        auto* column = content->GetEntity().AddComponent<VerticalLayoutGroup>();
        column->padding = {20, 20, 16, 16};
        column->spacing = 14;
        // Rows are created with width 0 and get theirs here: 860 less 20 of padding on each side
        // is 820.
        column->controlChildWidth = column->childForceExpandWidth = true;
        content->GetEntity().AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::Fit::PreferredSize;
        const char* names[] = {"Camp chair", "Lantern", "Kettle", "Hammock", "Cool box", "Fishing rod"};
        for (int i = 0; i < 6; ++i) {
            Image* row = b.Img(names[i], &content->GetEntity(), {0, 0}, {0, 110}, i % 2 ? blue : yellow);
            Text* t = b.Label(&row->GetEntity(), names[i], 48, Color::White(), 4,
                              Color::Hex(i % 2 ? 0x1B56A8 : 0xC98508), {0, 5}, {0, 0});
            // Overrides the stretched label's size so that the text is 60 narrower than its row,
            // whatever width the layout gives that row.
            t->GetComponent<RectTransform>()->sizeDelta = {-60, 0};
            t->alignment = TextAnchor::MiddleLeft;
        }
        auto* scroll = viewport->GetEntity().AddComponent<ScrollRect>();
        scroll->content = content;

        // The big buttons, one of them not interactable.
        b.MakeButton(root, "Play", {0, -860}, {560, 170}, green, 0x2A7F36, 90);
        Button* locked = b.MakeButton(root, "Locked", {-390, -860}, {200, 130}, blue, 0x1B56A8, 44);
        locked->interactable = false;
        b.MakeButton(root, "Shop", {390, -860}, {200, 130}, blue, 0x1B56A8, 50);

        runtime.Frame(1 / 30.0);  // the list gets its size before it is scrolled
        // Moving the list up by 70 takes the 16 of padding and 54 of the first row's 110 units
        // past the clipping edge, so a cut row shows that the mask works.
        content->SetAnchoredPosition({0, 70});
        Toast::Show("ID was copied");
        // Twelve steps of 1/30 s give the toast 0.4 s to appear before the picture is taken.
        for (int i = 0; i < 12; ++i) runtime.Frame(1 / 30.0);
        Graphics::Render();
        // A failed save sets the status to 1 without returning, so the teardown below still runs.
        status |= !Graphics::SaveScreenshot(out);
    }
    // Sprites and fonts go while graphics are still open, because their textures belong to it.
    sprites.clear();
    Font::UnloadAll();
    Graphics::Close();
    return status;
}
