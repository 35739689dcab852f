#pragma once
// The first service bound at start-up, a scene component: it republishes the application's pause, focus and quit
// messages and the end of its own object as events, runs routines for plain services on its object, and opens
// links. It lives with the one scene for the whole run.
#include "game/framework/BaseMonoService.h"
#include "game/framework/DiContainer.h"
#include "game/framework/IApplicationService.h"

namespace platform {
class Device;
}

class ApplicationService : public BaseMonoService, public IApplicationService {
    TILVARO_TYPE(ApplicationService, BaseMonoService)

public:
    // Opens links; without it a link is only logged.
    platform::Device* device = nullptr;
    void Inject(Injection& in);

    engine::Event<bool>& PauseTriggered() override { return pauseTriggered_; }
    engine::Event<bool>& OnFocusTriggered() override { return onFocusTriggered_; }
    engine::Event<>& OnQuitTriggered() override { return onQuitTriggered_; }
    engine::Event<>& DestroyTriggered() override { return destroyTriggered_; }
    void OpenLinkInNewTab(const std::string& url) override;
    engine::RoutineHandle StartSimpleCoroutine(engine::Routine routine) override;
    void StopSpecificCoroutine(const engine::RoutineHandle& handle) override;
    bool CheckInternetConnection() override { return true; }

    static constexpr int kTargetFrameRate = 30;

    void OnApplicationPause(bool paused) override { pauseTriggered_.Raise(paused); }
    void OnApplicationFocus(bool focused) override { onFocusTriggered_.Raise(focused); }
    void OnApplicationQuit() override { onQuitTriggered_.Raise(); }
    // A destruction is told here, before the object's routines stop; a plain deactivation tells nothing.
    void OnDisable() override;
    void OnDestroy() override;

protected:
    // The game runs at its target frame rate from the first frame on.
    void Initialize() override;

private:
    void RaiseDestroyOnce();
    engine::Event<bool> pauseTriggered_;
    engine::Event<bool> onFocusTriggered_;
    engine::Event<> onQuitTriggered_;
    engine::Event<> destroyTriggered_;
    bool destroyRaised_ = false;
};
