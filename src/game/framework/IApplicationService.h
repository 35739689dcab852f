#pragma once
// The application's life for services that are not scene objects: pause, focus, quit and the end of the service's
// object as events, a runner for their frame-stepped routines, and links opened in the browser.
#include "engine/core/Event.h"
#include "engine/core/Routine.h"

#include <string>

class IApplicationService {
public:
    virtual ~IApplicationService() = default;
    // True when the application goes to the background, false when it comes back.
    virtual engine::Event<bool>& PauseTriggered() = 0;
    virtual engine::Event<bool>& OnFocusTriggered() = 0;
    virtual engine::Event<>& OnQuitTriggered() = 0;
    // The service's object is ending; the routines it runs still run during the handlers.
    virtual engine::Event<>& DestroyTriggered() = 0;
    virtual void OpenLinkInNewTab(const std::string& url) = 0;
    // Runs a routine on the service's object; it lives until it ends, is stopped, or the object ends.
    virtual engine::RoutineHandle StartSimpleCoroutine(engine::Routine routine) = 0;
    // An empty handle is ignored.
    virtual void StopSpecificCoroutine(const engine::RoutineHandle& handle) = 0;
    // Always true: connectivity is the connectivity monitor's business.
    virtual bool CheckInternetConnection() = 0;
};
