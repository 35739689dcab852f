#pragma once
// The root of a van model: its parts, its wheels and its completion. The van service instantiates the model from
// "Van/" followed by the van's file path, applies the van's save to it (RestoreState) and destroys it when another
// van is shown; the lobby builds the part task icons when the model raises VanUIBuild.
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/scene/Component.h"
#include "game/vans/VanParts.h"

#include <string>
#include <vector>

namespace engine {
class Animator;
}

struct VanSaveState;

// Per-van settings authored on the model.
struct VanSettings {
    TILVARO_RECORD(VanSettings)
public:
    int MaxShowedButtons() const { return maxShowedButtons; }

    // The most part task icons the lobby shows at once for this van.
    int maxShowedButtons = 3;
};

class IVanController {
public:
    virtual ~IVanController() = default;
    virtual engine::Event<>& VanUIBuild() = 0;
    virtual const std::string& Name() const = 0;
    virtual int InteriorsCount() const = 0;
    virtual void SetActive(bool value) = 0;
    virtual InteriorPart* GetInteriorObjectsByType(VanPartType type) const = 0;
    virtual const std::vector<engine::Ref<InteriorPart>>& GetInteriors() const = 0;
    virtual int CompletedInteriorsCount() const = 0;
};

class VanController : public engine::Component, public IVanController {
    TILVARO_TYPE(VanController, engine::Component)

public:
    VanController();

    const ::VanSettings& VanSettings() const { return vanSettings; }
    engine::Event<>& VanUIBuild() override { return vanUIBuild; }
    const std::string& Name() const override { return vanName; }
    int InteriorsCount() const override { return interiorsCount; }
    void SetInteriorsCount(int count) { interiorsCount = count; }
    bool IsComplete() const { return isComplete; }
    void SetIsComplete(bool value) { isComplete = value; }

    void Awake() override;
    // Shows or hides the model's root object.
    void SetActive(bool value) override;
    InteriorPart* GetInteriorObjectsByType(VanPartType type) const override;
    const std::vector<engine::Ref<InteriorPart>>& GetInteriors() const override;
    // Bought variants over all interior parts (variants, not parts).
    int CompletedInteriorsCount() const override;
    // Raises VanUIBuild; the camera rig's timeline signal calls it.
    void CallCameraUIBuild();
    // After `delay` seconds, sets the drive trigger on every wheel animator.
    void AnimateWheels(float delay);
    // Applies a save, pairing parts and variants with it by position; entries the save lacks are left alone.
    void RestoreState(const VanSaveState& save);

    ::VanSettings vanSettings;
    engine::Ref<InteriorHolder> interiorHolder;
    // The van's identifier: the name of its save and the id of its save document.
    std::string vanName;
    std::vector<engine::Ref<engine::Animator>> wheelsAnimators;
    // The wheels' animator trigger that rolls them.
    std::string driveAnimatorTrigger;

private:
    engine::Routine DriveWheels(float delay);

    engine::Event<> vanUIBuild;
    int interiorsCount = 0;
    bool isComplete = false;
};
