/*
 * Builds a notice as a small entity tree, a canvas root with a sliced panel and a stretched label,
 * and runs its life from one component on the root. Show destroys the notice that Current finds
 * before it builds the next. From then on Update adds up unscaled time, writes the fade to the
 * root's CanvasGroup and destroys the root at the end.
 */
#include "engine/ui/Toast.h"

#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr int kToastOrder = 32000;

// A white rounded rectangle to nine-slice: the pill behind the message.
const Sprite* RoundedSprite() {
    static Sprite sprite = [] {
        constexpr int n = 64;
        constexpr float radius = 30;
        std::vector<uint8_t> rgba(n * n * 4);
        for (int y = 0; y < n; ++y) {
            for (int x = 0; x < n; ++x) {
                // The nearest point of the inner square from 30 to 34 is the centre the edge
                // curves around. Pixel (0, 0) is 41.7 from (30, 30) and gets alpha 0; pixel (0,
                // 32) is 29.5 from its nearest point and gets 1.
                float cx = std::clamp(x + 0.5f, radius, n - radius), cy = std::clamp(y + 0.5f, radius, n - radius);
                float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
                float a = std::clamp(radius - d + 0.5f, 0.f, 1.f);
                uint8_t* p = &rgba[(y * n + x) * 4];
                p[0] = p[1] = p[2] = 255;
                p[3] = static_cast<uint8_t>(a * 255);
            }
        }
        Sprite s;
        s.name = "ui/rounded";
        s.texture = Texture::FromPixels(n, n, rgba.data());
        s.size = {n, n};
        // Borders of 31 take in the whole radius of 30 and leave a 2-pixel middle to stretch, so
        // the corners keep their shape.
        s.border = {31, 31, 31, 31};
        return s;
    }();
    return &sprite;
}
}  // namespace

TILVARO_DEFINE_TYPE(Toast)
void Toast::Describe(TypeBuilder<Toast>&) {}

Toast* Toast::Current() {
    if (!Runtime::Exists()) return nullptr;
    for (Toast* t : Runtime::Current().FindObjectsOfType<Toast>()) {
        if (!t->IsDestroying()) return t;
    }
    return nullptr;
}

Toast* Toast::Show(const std::string& message, float seconds) {
    Runtime& runtime = Runtime::Current();
    if (Toast* old = Current()) runtime.DestroyImmediate(&old->GetEntity());
    Entity* root = runtime.CreateEntity("Toast");
    auto* canvas = root->AddComponent<Canvas>();
    canvas->SetSortingOrder(kToastOrder);
    root->AddComponent<CanvasScaler>();
    auto* group = root->AddComponent<CanvasGroup>();
    group->alpha = 0;
    group->blocksRaycasts = false;

    Entity* panel = runtime.CreateEntity("Panel", root);
    auto* rect = panel->AddComponent<RectTransform>();
    rect->anchorMin = rect->anchorMax = {0.5f, 0.18f};
    rect->sizeDelta = {760, 120};
    auto* back = panel->AddComponent<Image>();
    back->sprite = RoundedSprite();
    back->type = Image::ImageType::Sliced;
    back->color = Color::Hex(0x33304A, 0.92f);
    back->raycastTarget = false;

    Entity* label = runtime.CreateEntity("Message", panel);
    auto* labelRect = label->AddComponent<RectTransform>();
    labelRect->Stretch();
    // On a stretched rectangle a negative delta is a margin: the label is 700 by 100 inside the
    // panel.
    labelRect->sizeDelta = {-60, -20};
    auto* text = label->AddComponent<Text>();
    text->text = message;
    text->fontSize = 44;
    text->bestFit = true;
    text->minSize = 24;
    text->maxSize = 44;
    text->raycastTarget = false;

    auto* toast = root->AddComponent<Toast>();
    toast->message_ = message;
    // At least 0.5 s, so the fade in reaches full before the fade out begins.
    toast->duration_ = std::max(seconds, 2 * kFade);
    return toast;
}

void Toast::Update() {
    age_ += Time::UnscaledDeltaTime();
    // The lower ramp wins: with a duration of 2, ages 0.1 and 1.9 both give 0.4. Past the duration
    // the value is negative, hence the clamp.
    float alpha = std::min({1.f, age_ / kFade, (duration_ - age_) / kFade});
    if (auto* group = GetComponent<CanvasGroup>()) group->alpha = std::clamp(alpha, 0.f, 1.f);
    if (age_ >= duration_) GetEntity().GetRuntime().Destroy(&GetEntity());
}

}  // namespace engine
