/*
 * Keeps a chosen index into a list of options and builds the open list anew each time it is shown.
 * Show creates two objects, a blocker over the canvas and a list with one row per option; a click
 * on either reaches DropdownItem, which calls Choose or Hide on its owner. Hide destroys both, and
 * the ref to the list doubles as the open state. SetValue and its silent twin go through Set,
 * which clamps, ignores an unchanged value and refreshes the caption, while loading and SetOptions
 * write the index directly.
 */
#include "engine/ui/Dropdown.h"

#include "engine/core/TypeBuilder.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneCodecs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <algorithm>

namespace engine {

namespace {
// The topmost sorting order: an open list draws and takes presses above every other canvas.
constexpr int kListOrder = 30000;

// An option of an open list, or the area around it that closes it.
class DropdownItem : public Component, public PointerClickHandler {
    TILVARO_TYPE(DropdownItem, Component)

public:
    Ref<Dropdown> owner;
    int index = -1;  // -1: the blocker beside the list
    // Choose and Hide destroy the list or blocker this item sits on, so nothing here may touch the
    // item after the call.
    void OnPointerClick(PointerData&) override {
        Dropdown* d = owner.Get();
        if (!d) return;
        if (index >= 0)
            d->Choose(index);
        else
            d->Hide();
    }
};
}  // namespace

TILVARO_DEFINE_TYPE(DropdownItem)
void DropdownItem::Describe(TypeBuilder<DropdownItem>&) {}

TILVARO_DEFINE_TYPE(Dropdown)
void Dropdown::Describe(TypeBuilder<Dropdown>& t) {
    // A loaded value goes straight into value_, with no clamping and no event. The range check in
    // RefreshCaption covers an index outside the options.
    t.Field("options", &Dropdown::options)
        .Field("captionText", &Dropdown::captionText)
        .Field("itemHeight", &Dropdown::itemHeight)
        .Field("fontSize", &Dropdown::fontSize)
        .Custom("value", FieldKind::Int, "",
                [](Dropdown& d, const Json& v, LoadContext& c) { FieldCodec<int>::Read(d.value_, v, c); })
        .Operation("SetValue", &Dropdown::SetValue)
        .Operation("SetValueWithoutNotify", &Dropdown::SetValueWithoutNotify)
        .Operation("Show", &Dropdown::Show)
        .Operation("Hide", &Dropdown::Hide);
}

void Dropdown::Awake() {
    Selectable::Awake();
    RefreshCaption();
}

void Dropdown::OnDisable() {
    Selectable::OnDisable();
    Hide();
}

void Dropdown::SetOptions(std::vector<std::string> list) {
    options = std::move(list);
    // Three options with value 2, cut to one option, give clamp(2, 0, 0) = 0. An empty list also
    // ends at 0. No event is raised.
    value_ = std::clamp(value_, 0, std::max(0, static_cast<int>(options.size()) - 1));
    RefreshCaption();
}

void Dropdown::Set(int value, bool notify) {
    value = std::clamp(value, 0, std::max(0, static_cast<int>(options.size()) - 1));
    if (value == value_) return;
    value_ = value;
    RefreshCaption();
    if (notify) onValueChanged.Raise(value_);
}
void Dropdown::SetValue(int value) { Set(value, true); }
void Dropdown::SetValueWithoutNotify(int value) { Set(value, false); }

void Dropdown::RefreshCaption() {
    if (Text* caption = captionText.Get()) {
        caption->text = value_ >= 0 && value_ < static_cast<int>(options.size()) ? options[value_] : std::string();
    }
}

void Dropdown::OnPointerClick(PointerData&) {
    if (!IsInteractable()) return;
    if (IsShown())
        Hide();
    else
        Show();
}

void Dropdown::Choose(int index) {
    // The dropdown itself may be gone once Hide returns; the ref is then null and the choice is
    // dropped.
    Ref<Dropdown> self(this);
    Hide();
    if (self) SetValue(index);
}

void Dropdown::Show() {
    if (IsShown() || options.empty() || !IsActiveAndEnabled()) return;
    Runtime& runtime = GetEntity().GetRuntime();
    auto overCanvas = [&](Entity* e, int order) {
        auto* canvas = e->AddComponent<Canvas>();
        canvas->overrideSorting = true;
        canvas->SetSortingOrder(order);
        e->AddComponent<UiRaycaster>();
    };
    // A press anywhere beside the list closes it: a clear area over the whole canvas, just below the list.
    Canvas* root = GetEntity().GetComponentInParent<Canvas>();
    // Under the root canvas, stretching covers the whole canvas instead of the dropdown's
    // rectangle. The blocker is then no child of the dropdown, so Hide has to destroy it
    // separately from the list.
    Entity* blocker = runtime.CreateEntity("Dropdown Blocker", root ? &root->RootCanvas()->GetEntity() : &GetEntity());
    blocker->AddComponent<RectTransform>()->Stretch();
    overCanvas(blocker, kListOrder - 1);
    blocker->AddComponent<RaycastArea>();
    auto* closer = blocker->AddComponent<DropdownItem>();
    closer->owner = this;
    blocker_ = blocker;

    Entity* list = runtime.CreateEntity("Dropdown List", &GetEntity());
    auto* rect = list->AddComponent<RectTransform>();
    rect->anchorMin = {0, 0};
    rect->anchorMax = {1, 0};
    rect->pivot = {0.5f, 1};
    // Leaves 8 units above and below the rows: three options of 90 give 3 * 90 + 16 = 286. The
    // rows start at -8, -98 and -188, and the last ends at -278.
    rect->sizeDelta = {0, itemHeight * static_cast<float>(options.size()) + 16};
    rect->anchoredPosition = {0, -8};
    overCanvas(list, kListOrder);
    list->AddComponent<Image>()->color = listColor;
    for (size_t i = 0; i < options.size(); ++i) {
        Entity* item = runtime.CreateEntity("Item " + std::to_string(i), list);
        auto* r = item->AddComponent<RectTransform>();
        r->anchorMin = {0, 1};
        r->anchorMax = {1, 1};
        r->pivot = {0.5f, 1};
        r->sizeDelta = {-16, itemHeight};
        r->anchoredPosition = {0, -8 - itemHeight * static_cast<float>(i)};
        auto* back = item->AddComponent<Image>();
        back->color = static_cast<int>(i) == value_ ? selectedItemColor : listColor;
        auto* pick = item->AddComponent<DropdownItem>();
        pick->owner = this;
        pick->index = static_cast<int>(i);
        Entity* label = runtime.CreateEntity("Label", item);
        label->AddComponent<RectTransform>()->Stretch();
        auto* text = label->AddComponent<Text>();
        text->text = options[i];
        text->fontSize = fontSize;
        text->color = itemTextColor;
        // Leaves the press to the row's image behind the label.
        text->raycastTarget = false;
        text->bestFit = true;
        text->maxSize = fontSize;
        text->minSize = fontSize * 0.5f;
    }
    list_ = list;
}

void Dropdown::Hide() {
    // OnDisable also leads here, so the call has to cope with there being no runtime.
    if (!Runtime::Exists()) return;
    Runtime& runtime = Runtime::Current();
    if (Entity* list = list_.Get()) runtime.DestroyImmediate(list);
    if (Entity* blocker = blocker_.Get()) runtime.DestroyImmediate(blocker);
    list_ = nullptr;
    blocker_ = nullptr;
}

}  // namespace engine
