/*
 * Turns an endless series of probes into events that are raised only when the state changes. The
 * injection hook starts CheckInternet, which hands OnProbe one verdict a round: verdicts of
 * online, offline, offline, online raise nothing, then both events, nothing, and ChangeStatus
 * alone.
 */
#include "game/framework/InternetController.h"

#include "platform/PlatformConfig.h"
#include "platform/http/HttpClient.h"
#include "platform/http/Reachability.h"

void InternetController::Inject(Injection& in) {
    in(applicationService);
    in(http);
    in(network);
    in(config);
    in.Then([this] { PostConstructor(); });
}

// The routine runs on another object's runner and uses this one's members, so it has to stop
// first.
InternetController::~InternetController() { checkInternetCoroutine_.Stop(); }

void InternetController::PostConstructor() {
    if (!applicationService || !http || !network || !config) return;
    checkInternetCoroutine_ = applicationService->StartSimpleCoroutine(CheckInternet());
}

engine::Routine InternetController::CheckInternet() {
    for (;;) {
        platform::HttpResponse answer = co_await http->Get(config->probeUrl, kProbeTimeoutSeconds);
        OnProbe(!answer.Succeeded() && !network->Reachable());
        co_await engine::Seconds(DELAY_TIME);
    }
}

void InternetController::OnProbe(bool offline) {
    if (!offline) {
        if (!wasAlreadyOffline_) return;
        wasAlreadyOffline_ = false;
        changeStatus_.Raise();
        return;
    }
    if (wasAlreadyOffline_) return;
    // Raised before the flag is set, so a handler that asks IsOnline here still gets true.
    goesOffline_.Raise();
    // A GoesOffline handler may have come back online in the meantime; the flag is tested again.
    if (!wasAlreadyOffline_) {
        wasAlreadyOffline_ = true;
        changeStatus_.Raise();
    }
}
