#pragma once
// Keeps one rewarded advertisement ready for each placement that rewards watching (the out-of-moves popup's free
// moves, the design-complete popup's reward, the daily free shop item) and shows one when a screen asks. Screens
// ask CheckRewardedAd whether to offer the ad button and call ShowRewardedAd on its press; there is no reward
// callback: the screen grants its reward itself right after the call. Nothing is loaded or shown before the
// consent step has started the manager (StartUpManager), and nothing while the device is offline.
//
// A scene service made from its template at start-up and bound by its class; also reached through Instance, which
// is the first one that woke (a later one leaves it and stays).
#include "engine/core/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Runtime.h"
#include "game/framework/DiContainer.h"
#include "game/player/AdsSettings.h"

#include <array>
#include <memory>
#include <string>

namespace platform {
class AdsClient;
class RewardedAd;
}  // namespace platform

class IFirebaseAnalyticsService;
class InternetController;

class AdsManager : public engine::Component {
    TILVARO_TYPE(AdsManager, engine::Component)

public:
    static inline engine::Static<AdsManager*> Instance{nullptr};

    AdsSettings* adsSettings = nullptr;
    // A monitor of its own: its changes are told to this manager alone.
    InternetController* internetController = nullptr;
    IFirebaseAnalyticsService* firebaseAnalytics = nullptr;
    platform::AdsClient* client = nullptr;
    // Ads may be loaded and shown: set by the consent step, then following the connectivity.
    bool ActivateAds = false;

    void Inject(Injection& in);
    void Awake() override;
    void OnDestroy() override;

    // Called once by the consent step: chooses the ad unit ids, then follows the connectivity.
    void StartUpManager();
    // Follows the device's online state; online, the client is initialised (again) and the ads loaded.
    void CheckOnline();
    // Requests a new advertisement for every rewarded placement whose slot is empty or spent.
    void CreateAndLoadAd();
    // Whether to offer the placement's ad button now; an empty slot is loaded and gives false.
    bool CheckRewardedAd(GamePlaceAds place);
    // Shows the placement's advertisement when one is ready; returns at once.
    void ShowRewardedAd(GamePlaceAds place);

    bool TestAds() const { return testAds; }
    // Switches to the test ad unit ids and follows the connectivity again.
    void SetTestAds(bool value);

    bool Started() const { return started_; }
    // The ad unit id chosen for a placement; empty before the choice or for None.
    const std::string& AdUnitId(GamePlaceAds place) const;
    // The placement's slot; null for a placement without rewarded advertisements.
    const std::shared_ptr<platform::RewardedAd>* Slot(GamePlaceAds place) const;

    // Drops the placement's advertisement, then up to five times a second apart loads every slot that needs it,
    // and shows the placement's advertisement at the end when asked. A second retry replaces a running one.
    void RetryLoadRewardedAds(GamePlaceAds place, bool showAtEnd);

private:
    void SetAdUnitsId();
    void InitStatus(bool ready);
    void LoadRewardedAd(GamePlaceAds place);
    bool Online() const;
    std::shared_ptr<platform::RewardedAd>* SlotOf(GamePlaceAds place);
    engine::Routine RetryLoad(GamePlaceAds place, bool showAtEnd);

    bool testAds = false;
    bool started_ = false;
    std::shared_ptr<platform::RewardedAd> plusMovesRewardedAd, xRewardRewardedAd, dailyfreeIapAd;
    // By placement, OutMovesFree to FreeDailyIap.
    std::array<std::string, 7> adUnitIds;
    engine::RoutineHandle retry_;
};
