/*
 * Drives the start of the game from first show to lobby. The mediator hooks the sign-in event when
 * its view is made, then ShowReady starts the progress loop beside the login and the time request.
 * The bar follows elapsed time, not real loading, so a second loop holds until the data flags are
 * met. Only then does control pass to the lobby.
 */
#include "game/ui/screens/LoadingScreen.h"

#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/scene/SceneCodecs.h"
#include "game/player/IFirebaseAnalyticsService.h"
#include "game/player/IFirestoreService.h"
#include "game/player/IUserService.h"
#include "game/puzzle/level/ServerTime.h"
#include "game/ui/screens/GameScreen.h"
#include "game/ui/screens/StatusScreens.h"
#include "game/vans/IVanService.h"

#include <fmt/format.h>
#include <cmath>

TILVARO_DEFINE_TYPE(LoadingScreenView)
void LoadingScreenView::Describe(engine::TypeBuilder<LoadingScreenView>& t) {
    t.Field("percentText", &LoadingScreenView::percentText).Field("slider", &LoadingScreenView::slider);
    t.Operation("OnPercentValueChanged", &LoadingScreenView::OnPercentValueChanged);
}

void LoadingScreenView::Start() {
    BaseView::Start();
    if (slider) slider->onValueChanged.Add(this, [this](float value) { OnPercentValueChanged(value); });
}

void LoadingScreenView::OnPercentValueChanged(float value) {
    // std::nearbyint rounds halves to the even neighbour under the default rounding mode.
    if (percentText) percentText->SetText(fmt::format("{}%", static_cast<int>(std::nearbyint(value * 100))));
}

void LoadingScreenMediator::HandleLoadedAsset(engine::Template* pref) {
    CreateViewAsset(pref, false);
    viewInstance->SetActive(false);
    // Subscribed here, before ShowReady calls Login, so that a sign-in that succeeds at once is
    // not missed. The flag is not cleared again in this class.
    if (firestoreService) firestoreService->LoginSuccess().Add(this, [this] { completeDownload = true; });
}

void LoadingScreenMediator::ShowReady() {
    Progress();
    if (firestoreService) firestoreService->Login();
    if (serverTime) serverTime->GetServerTime();
    UIMediatorBase::ShowReady();
}

void LoadingScreenMediator::OnProgressUpdate(float value) {
    if (viewInstance && viewInstance->Slider()) viewInstance->Slider()->SetValue(value);
}

engine::Task<> LoadingScreenMediator::Progress() {
    float t = 0;
    // The step is the frame time in seconds, so the bar fills in a little under a second and stops
    // at 0.95 or below: with frames of 0.25 s it shows 0, 25, 50 and 75%.
    while (t <= 0.95f) {
        OnProgressUpdate(t);
        t += engine::Time::DeltaTime();
        co_await engine::NextFrame();
    }
    // The record must be there too: the lobby would otherwise stand on nothing. So must the vans' completion: a
    // van finished in an earlier run would otherwise be shown as unfinished and its reward paid again.
    float waited = 0;
    // Keeps the notice to one per wait, and lets the end of the wait close the popup only if this
    // loop opened it.
    bool told = false;
    while (!completeDownload || !userService || !userService->CurrentUser() ||
           (vanService && !vanService->SavesQueried())) {
        waited += engine::Time::DeltaTime();
        if (!told && waited >= kOfflineNoticeSeconds) {
            told = true;
            uiService->ShowPopup<LostConnectionMediator>();
        }
        co_await engine::NextFrame();
    }
    if (told) uiService->TryClosePopup<LostConnectionMediator>();
    co_await OnComplete();
}

engine::Task<> LoadingScreenMediator::OnComplete() {
    if (analyticsService) analyticsService->HandleGameLoad();
    // The lobby's showing is awaited before this window is closed.
    co_await uiService->ShowPopup<GameScreenMediator>();
    uiService->TryClosePopup<LoadingScreenMediator>();
}

void LoadingScreenMediator::Inject(Injection& in) {
    UIMediatorBase::Inject(in);
    in(firestoreService);
    in(analyticsService);
    in(serverTime);
    in(userService);
    in(vanService);
}
