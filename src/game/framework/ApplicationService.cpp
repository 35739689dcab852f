/*
 * Sets the frame rate, runs and stops routines for other services, passes links to the device, and
 * announces the object's destruction a single time, whichever of OnDisable and OnDestroy comes
 * first.
 */
#include "game/framework/ApplicationService.h"

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"
#include "platform/device/Device.h"

TILVARO_DEFINE_TYPE(ApplicationService)
void ApplicationService::Describe(engine::TypeBuilder<ApplicationService>& t) {
    t.Operation("OpenLinkInNewTab", &ApplicationService::OpenLinkInNewTab);
}

void ApplicationService::Initialize() { engine::Application::SetTargetFrameRate(kTargetFrameRate); }

engine::RoutineHandle ApplicationService::StartSimpleCoroutine(engine::Routine routine) {
    return StartRoutine(std::move(routine));
}

void ApplicationService::StopSpecificCoroutine(const engine::RoutineHandle& handle) { handle.Stop(); }

void ApplicationService::OnDisable() {
    if (IsDestroying()) RaiseDestroyOnce();
}

void ApplicationService::OnDestroy() {
    // Comes before StopAllRoutines, so handlers run while the routines still exist; it does
    // nothing if OnDisable has already told them.
    RaiseDestroyOnce();
    StopAllRoutines();
}

void ApplicationService::RaiseDestroyOnce() {
    if (destroyRaised_) return;
    // Set before raising, so a handler that leads back here cannot raise the event twice.
    destroyRaised_ = true;
    destroyTriggered_.Raise();
}

void ApplicationService::Inject(Injection& in) { in(device); }

void ApplicationService::OpenLinkInNewTab(const std::string& url) {
    if (!device) {
        engine::Log::Warning("No device to open {}", url);
        return;
    }
    device->OpenUrl(url);
}
