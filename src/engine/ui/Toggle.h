#pragma once
// A switch: a click flips it (inside a group, it turns the others off). It notifies only on a real change, and
// SetIsOnWithoutNotify sets it silently, as views do when they show stored settings. Owned by its object; a group
// is a component its toggles refer to.
#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

#include <vector>

namespace engine {

class Graphic;
class ToggleGroup;

class Toggle : public Selectable, public PointerClickHandler {
    TILVARO_TYPE(Toggle, Selectable)

public:
    Ref<Graphic> graphic;  // shown while on
    Ref<ToggleGroup> group;
    Event<bool> onValueChanged;

    bool IsOn() const { return isOn_; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    void OnPointerClick(PointerData& data) override;
    void Awake() override;
    void OnDestroy() override;

private:
    void Set(bool on, bool notify);
    bool isOn_ = false;
};

class ToggleGroup : public Component {
    TILVARO_TYPE(ToggleGroup, Component)

public:
    bool allowSwitchOff = false;

    bool AnyOn() const;
    // Turns every other toggle of the group off (with notification).
    void NotifyOn(Toggle* on);
    void Register(Toggle* t);
    void Unregister(Toggle* t);

private:
    std::vector<Ref<Toggle>> toggles_;
};

}  // namespace engine
