#pragma once
// The delivery event's screen: the camera flies from the lobby to the delivery spot, the event's crates are set
// down on its crate spots, and a thin screen over the world shows the crystals with a close and a store button.
// The mediator places and wires the crates, opens them (the stamp, the save and the grant), takes crystals for the
// crystal crate, routes to the shop or the lost-connection popup, and flies back to the lobby; the crates go when the
// camera leaves the delivery view. The view's buttons lock when pressed and unlock when it shows again, or when the
// store could not open.
#include "game/player/AdsSettings.h"
#include "game/player/UserData.h"
#include "game/ui/framework/BaseView.h"
#include "game/ui/framework/CounterWidgets.h"
#include "game/ui/framework/UIMediatorBase.h"
#include "game/ui/framework/ViewRefs.h"

#include <vector>

namespace engine {
class CameraBrain;
class VirtualCamera;
}  // namespace engine

class CameraFocus;
class DeliveryCrate;
class DeliveryEventData;
class IFirebaseAnalyticsService;
class IUserNetHandler;
class IUserService;
class IInternetController;
class RewardsProvider;

class DeliveryEventScreenView : public BaseView {
    TILVARO_TYPE(DeliveryEventScreenView, BaseView)

public:
    // Bound to the view's animations and buttons.
    void OnUIShow();
    void OnUIClose();
    void CloseButtonPressed();
    void StoreButtonPressed();
    // Both buttons take presses, or neither.
    void SetButtonsInteractable(bool interactable);
    bool ButtonsInteractable() const;

    CrystalsContainerView* Crystals() const { return CrystalContainer.Get(); }

private:
    engine::Ref<CrystalsContainerView> CrystalContainer;
    engine::Ref<engine::Button> m_closeButton;
    engine::Ref<engine::Button> m_storeButton;
};

class DeliveryScreenMediator : public UIMediatorBase<DeliveryEventScreenView> {
public:
    void Inject(Injection& in);

    // Flies to the event and sets its crates down; the delivery medallion calls it right after showing the screen.
    void Setup(DeliveryEventData* data);
    void OpenCrate(int crateNumber, int rewardNumber);
    void PurchaseWithGems(int cost, int crateNumber, DeliveryCrate* crate);
    void ShowRewardedAd(GamePlaceAds adType);
    void SaveProgress();
    void OpenStore();
    // The screen shows, or is on its way in, and no close has been asked for.
    bool InFront() const;
    void ClearOldCrates();
    void CloseEvent();
    void MoveCamFromEvent();
    // Finds the world camera's controller, blend controller and a virtual camera, those not yet known.
    void SetupCamera();
    void MoveCamToEvent();

    DeliveryEventData* EventData() const { return eventData; }
    const std::vector<engine::Ref<engine::Entity>>& CrateObjects() const { return crateObjects; }

protected:
    engine::AssetReference GetAssetReference(ViewsConfig& config) override {
        return PopupRef(config, PopupType::DeliveryEvent);
    }
    void HandleLoadedAsset(engine::Template* pref) override;
    void ShowReady() override { UIMediatorBase::ShowReady(); }
    void OnCloseClicked() override;

private:
    void OnUpdateProfile(UserData* data);
    static engine::Routine UnlockButtons(engine::Ref<DeliveryEventScreenView> view);

    RewardsProvider* rewardsProvider = nullptr;
    IUserService* userService = nullptr;
    IUserNetHandler* userNetHandler = nullptr;
    IFirebaseAnalyticsService* analyticsService = nullptr;
    IInternetController* internetController = nullptr;
    engine::Ref<CameraFocus> cameraFocus;
    engine::Ref<engine::CameraBrain> rigBrain;
    engine::Ref<engine::VirtualCamera> rigVirtualCamera;
    DeliveryEventData* eventData = nullptr;
    std::vector<engine::Ref<engine::Entity>> crateObjects;
};
