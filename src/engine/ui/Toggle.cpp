/*
 * Keeps a switch's state, its mark and its group in step. Clicks and both setters end in Set,
 * which returns at once when nothing changes; otherwise it stores the state, shows or hides the
 * mark, has the group turn the others off and raises the event last. Toggles join their group in
 * Awake and leave it in OnDestroy.
 */
#include "engine/ui/Toggle.h"

#include "engine/core/TypeBuilder.h"
#include "engine/scene/Entity.h"
#include "engine/scene/SceneCodecs.h"
#include "engine/ui/Graphic.h"

#include <algorithm>

namespace engine {

TILVARO_DEFINE_TYPE(Toggle)
void Toggle::Describe(TypeBuilder<Toggle>& t) {
    t.Field("graphic", &Toggle::graphic)
        .Field("group", &Toggle::group)
        .Custom("isOn", FieldKind::Bool, "",
                [](Toggle& x, const Json& v, LoadContext& c) { FieldCodec<bool>::Read(x.isOn_, v, c); })
        .Operation("SetIsOn", &Toggle::SetIsOn)
        .Operation("SetIsOnWithoutNotify", &Toggle::SetIsOnWithoutNotify);
}

void Toggle::Awake() {
    Selectable::Awake();
    if (ToggleGroup* g = group.Get()) g->Register(this);
    if (Entity* mark = graphic ? &graphic->GetEntity() : nullptr; mark && mark != &GetEntity()) mark->SetActive(isOn_);
}

void Toggle::OnDestroy() {
    if (ToggleGroup* g = group.Get()) g->Unregister(this);
}

void Toggle::Set(bool on, bool notify) {
    if (on == isOn_) return;
    isOn_ = on;
    if (Graphic* g = graphic.Get()) {
        // A graphic on the toggle's own entity is disabled as a component, since deactivating that
        // entity would take the toggle down with it.
        if (&g->GetEntity() != &GetEntity())
            g->GetEntity().SetActive(on);
        else
            g->SetEnabled(on);
    }
    // Listeners of the other toggles run inside NotifyOn and may destroy this one, so it is
    // checked again before its own event is raised.
    Ref<Toggle> self(this);
    if (on) {
        if (ToggleGroup* g = group.Get()) g->NotifyOn(this);
    }
    if (notify && self) onValueChanged.Raise(on);
}

void Toggle::SetIsOn(bool on) { Set(on, true); }
void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

void Toggle::OnPointerClick(PointerData&) {
    if (!IsInteractable()) return;
    // Clicking the toggle that is on does nothing here, so a click cannot leave such a group with
    // none on.
    if (isOn_ && group && !group->allowSwitchOff) return;
    SetIsOn(!isOn_);
}

TILVARO_DEFINE_TYPE(ToggleGroup)
void ToggleGroup::Describe(TypeBuilder<ToggleGroup>& t) { t.Field("allowSwitchOff", &ToggleGroup::allowSwitchOff); }

bool ToggleGroup::AnyOn() const {
    return std::any_of(toggles_.begin(), toggles_.end(), [](const Ref<Toggle>& t) { return t && t->IsOn(); });
}

void ToggleGroup::NotifyOn(Toggle* on) {
    // Iterates over a copy, because a listener may register or unregister toggles, which would
    // invalidate iterators into toggles_. Turning a toggle off does not call NotifyOn again, so
    // this does not recurse.
    auto snapshot = toggles_;
    for (const Ref<Toggle>& t : snapshot) {
        if (t && t.Get() != on) t->SetIsOn(false);
    }
}

void ToggleGroup::Register(Toggle* t) {
    if (std::find(toggles_.begin(), toggles_.end(), Ref<Toggle>(t)) == toggles_.end()) toggles_.push_back(t);
}
void ToggleGroup::Unregister(Toggle* t) {
    toggles_.erase(std::remove(toggles_.begin(), toggles_.end(), Ref<Toggle>(t)), toggles_.end());
}

}  // namespace engine
