/*
 * Keeps the lobby button's dot in step with the pass progress and opens the popup on a press.
 * Awake publishes the medallion through the static `instance`, and UpdateNotificationImage works
 * on that instance whichever medallion it is called on. Setup stores the lobby's view, Start
 * subscribes to that view's update event, and OnDestroy undoes both the subscription and the
 * published instance.
 */
#include "game/economy/VIPMedallion.h"

#include "engine/core/TypeBuilder.h"
#include "engine/scene/SceneCodecs.h"
#include "game/economy/VIPController.h"
#include "game/ui/framework/IUIService.h"
#include "game/ui/popups/VIPPopup.h"
#include "game/ui/screens/GameScreen.h"
#include "game/world/CameraFocus.h"

#include <algorithm>

TILVARO_DEFINE_TYPE(VIPMedallion)
void VIPMedallion::Describe(engine::TypeBuilder<VIPMedallion>& t) {
    t.Field("m_vipImage", &VIPMedallion::m_vipImage)
        .Field("notification", &VIPMedallion::notification)
        .Operation("ButtonPress", &VIPMedallion::ButtonPress);
}

std::shared_ptr<VIPProgressData> VIPMedallion::progress() const { return VIPController::Progress(); }

void VIPMedallion::Awake() { instance = this; }

void VIPMedallion::Start() {
    // The view must be known by now: if Setup has not run before Start, no subscription is made.
    // The callback captures `this`, so it has to be removed in OnDestroy.
    if (gameScreenView) gameScreenView->VIPUpdateRequested.Add(this, [this] { UpdateNotificationImage(); });
}

void VIPMedallion::OnEnable() { UpdateNotificationImage(); }

void VIPMedallion::OnDestroy() {
    if (gameScreenView) gameScreenView->VIPUpdateRequested.Remove(this);
    // A newer medallion may have taken over `instance` already; clearing it without this test
    // would leave that one without updates.
    if (instance.Get() == this) instance = nullptr;
}

void VIPMedallion::Setup(EventData* data, IUIService* ui, GameScreenMediator* lobby) {
    EventMedallion::Setup(data, ui, lobby);
    gameScreenView = lobby ? lobby->ViewInstance() : nullptr;
    UpdateNotificationImage();
}

bool VIPMedallion::RewardWaiting(const VIPProgressData& pass) {
    const auto waiting = [](const std::vector<int>& states) {
        return std::any_of(states.begin(), states.end(),
                           [](int state) { return state == static_cast<int>(vippass::State::Unlocked); });
    };
    // Paid levels reach Unlocked without the pass too, so they count only once it is owned. With
    // paid states {1} and free states {2} the dot shows with the pass and stays hidden without it.
    if (pass.vip && waiting(pass.vipStates)) return true;
    return waiting(pass.freeStates);
}

void VIPMedallion::UpdateNotificationImage() {
    VIPMedallion* shown = instance.Get();
    if (!shown || !shown->GetEntity().ActiveSelf() || !shown->notification) return;
    const std::shared_ptr<VIPProgressData> pass = shown->progress();
    shown->notification->SetActive(pass && RewardWaiting(*pass));
}

void VIPMedallion::ButtonPress() {
    if (!CameraFocus::CanInteract) return;
    VIPController* pass = VIPController::instance.Get();
    const bool ahead = eventData && eventData->GetEndDateFull() - engine::DateTime::UtcNow() > engine::TimeSpan();
    // A medallion set up without a lobby mediator counts as pressable.
    const bool pressable = !gameScreenMediator || gameScreenMediator->CanPress();
    // Without a running season, or with the lobby busy, nothing opens and the gate stays as it was.
    if (!ahead || !pressable || !pass || !pass->SeasonRunning()) return;
    CameraFocus::CanInteract = false;
    OpenEvent();
}

void VIPMedallion::OpenEvent() {
    if (UiService) UiService->ShowPopup<VIPPopupMediator>();
}
