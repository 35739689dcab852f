/*
 * Ties what a component does to the state of its object: enabling reaches the runtime, and
 * routines start, while the object is active in the hierarchy and the component is not destroyed.
 * Started routines are listed here so that they can be stopped together.
 */
#include "engine/scene/Component.h"

#include "engine/core/TypeBuilder.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"

namespace engine {

TILVARO_DEFINE_TYPE(Component)
void Component::Describe(TypeBuilder<Component>& t) { t.Field("enabled", &Component::enabled_); }

Component::~Component() { StopAllRoutines(); }

const std::string& Component::Name() const { return entity_->Name(); }

bool Component::IsActiveAndEnabled() const {
    return enabled_ && !destroyed_ && entity_ && entity_->ActiveInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (!entity_ || !entity_->ActiveInHierarchy() || destroyed_) return;
    if (enabled)
        entity_->GetRuntime().EnableComponent(this);
    else
        entity_->GetRuntime().DisableComponent(this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!entity_ || !entity_->ActiveInHierarchy() || destroyed_) return {};  // the frame dies with `routine`
    std::erase_if(routines_, [](const LifePtr& l) { return !l->alive; });
    // Finished routines leave the list lazily, at the next start.
    LifePtr life = routine.Release(nullptr);
    // Listed before it is resumed, so a StopAllRoutines made during its first run finds it.
    routines_.push_back(life);
    Scheduler::Resume(life);
    return RoutineHandle(life);
}

void Component::StopAllRoutines() {
    // The list is moved out first, so code run by a stop can change `routines_` without disturbing
    // this loop.
    auto routines = std::move(routines_);
    routines_.clear();
    for (auto& life : routines) Scheduler::Stop(life);
}

}  // namespace engine
