/*
 * Connects the UI module to the rest of the engine through four registrations: a callback that
 * gives world sprites their group alpha, the list of UI types, a loader for the "Font" resource
 * kind, and an installer that adds the UI systems to a runtime. Nothing is laid out or drawn here;
 * the callbacks and systems run later, when the engine asks for them.
 */
#include "engine/ui/UiTypes.h"

#include "engine/assets/Resources.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toast.h"
#include "engine/ui/Toggle.h"

namespace engine {

void RegisterUiTypes() {
    // Canvas groups fade the world's sprites below them too (a whole puzzle fades with its root's group). A canvas
    // applies the groups above it itself.
    Renderable2D::SetGroupAlpha([](const Entity& entity) {
        // An entity with its own Canvas reports 1, as multiplying in the groups above it here as
        // well would apply their fade twice.
        if (entity.GetComponent<Canvas>()) return 1.f;
        float alpha = 1;
        // The walk starts at the entity itself and goes up to the root, so nested groups multiply:
        // two enabled groups of 0.5 give 0.25. A disabled group is skipped and counts as 1.
        for (const Entity* e = &entity; e; e = e->Parent())
            if (auto* group = e->GetComponent<CanvasGroup>(); group && group->Enabled()) alpha *= group->alpha;
        return alpha;
    });
    // A new UI component needs an entry here to be registered by this function. Graphic stands
    // ahead of Text, and Selectable ahead of Toggle, the bases they derive from.
    for (const TypeInfo* type : {&RectTransform::StaticType(),
                                 &Canvas::StaticType(),
                                 &CanvasScaler::StaticType(),
                                 &CanvasGroup::StaticType(),
                                 &UiRaycaster::StaticType(),
                                 &EventSystem::StaticType(),
                                 &Graphic::StaticType(),
                                 &RaycastArea::StaticType(),
                                 &Image::StaticType(),
                                 &TextureImage::StaticType(),
                                 &Text::StaticType(),
                                 &Mask::StaticType(),
                                 &RectMask::StaticType(),
                                 &Shadow::StaticType(),
                                 &Selectable::StaticType(),
                                 &Button::StaticType(),
                                 &Toggle::StaticType(),
                                 &ToggleGroup::StaticType(),
                                 &Slider::StaticType(),
                                 &Dropdown::StaticType(),
                                 &InputField::StaticType(),
                                 &ScrollRect::StaticType(),
                                 &LayoutElement::StaticType(),
                                 &LayoutGroup::StaticType(),
                                 &LinearLayoutGroup::StaticType(),
                                 &HorizontalLayoutGroup::StaticType(),
                                 &VerticalLayoutGroup::StaticType(),
                                 &GridLayoutGroup::StaticType(),
                                 &ContentSizeFitter::StaticType(),
                                 &Toast::StaticType()}) {
        TypeRegistry::Add(*type);
    }
    // Packed fonts are owned by the font cache; the resources keep a handle that does not free them.
    Resources::RegisterKind("Font", [](const std::string&, const std::string& file) -> std::shared_ptr<void> {
        Font* font = Font::Load(file, {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"});
        // The empty deleter means that dropping the last handle leaves the Font alive in its
        // cache. A font that fails to load gives a null handle rather than a handle to nothing.
        return font ? std::shared_ptr<void>(font, [](void*) {}) : nullptr;
    });
    // The systems are added through an installer, since each Runtime has its own list of them; a
    // system added straight to one runtime would be absent from the next.
    Runtime::AddInstaller("ui", [](Runtime& runtime) {
        runtime.AddSystem(Phase::Input, &EventSystem::ProcessFrame);
        runtime.AddSystem(Phase::Layout, &LayoutGroup::LayOutAll);
    });
}

}  // namespace engine
