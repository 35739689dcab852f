#pragma once
// The connectivity monitor, a plain service bound sixth at start-up and owned by the container. From its injection
// on it probes a fixed address for ever on the application service's routine runner: a request with a 2 s timeout,
// then 4 s of game time after each answer. The device counts as offline only when the probe fails and the platform
// also reports no network. A requester that asks for this class rather than the interface gets a monitor of its
// own, which reports its changes only to it.
#include "game/framework/DiContainer.h"
#include "game/framework/IApplicationService.h"
#include "game/framework/IInternetController.h"

namespace platform {
class HttpClient;
class Reachability;
struct PlatformConfig;
}  // namespace platform

class InternetController : public IInternetController {
public:
    static constexpr int DELAY_TIME = 4;
    static constexpr double kProbeTimeoutSeconds = 2;

    IApplicationService* applicationService = nullptr;
    platform::HttpClient* http = nullptr;
    platform::Reachability* network = nullptr;
    platform::PlatformConfig* config = nullptr;

    void Inject(Injection& in);
    ~InternetController();

    bool IsOnline() const override { return !wasAlreadyOffline_; }
    engine::Event<>& GoesOffline() override { return goesOffline_; }
    // Raised at every change of IsOnline; only holders of the class hear it.
    engine::Event<>& ChangeStatus() { return changeStatus_; }

    // Starts the probe loop; without a runner or a web client there is nothing to probe with, and it stays online.
    void PostConstructor();
    engine::Routine CheckInternet();

private:
    void OnProbe(bool offline);
    engine::Event<> goesOffline_;
    engine::Event<> changeStatus_;
    bool wasAlreadyOffline_ = false;
    engine::RoutineHandle checkInternetCoroutine_;
};
