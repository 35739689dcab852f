/*
 * Chooses an ad unit id per placement, loads rewarded ads into one slot per rewarded placement,
 * and shows them on request. StartUpManager opens the way: it picks the ids and calls CheckOnline,
 * which initialises the client; the client's answer leads through InitStatus to CreateAndLoadAd on
 * the main thread. Loaded ads arrive later in callbacks that fill the slots, which CheckRewardedAd
 * and ShowRewardedAd then read. ActivateAds is refreshed at each connectivity change and gates
 * both loading and showing.
 */
#include "game/player/AdsManager.h"

#include "engine/assets/AssetCodecs.h"
#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"
#include "game/framework/InternetController.h"
#include "game/player/IFirebaseAnalyticsService.h"
#include "platform/ads/Ads.h"

namespace {
// Each placement listed here must have a slot in SlotOf, since the loops over this list
// dereference its result unchecked. IsRewarded names the same three.
constexpr GamePlaceAds kRewardedPlaces[] = {GamePlaceAds::OutMovesFree, GamePlaceAds::WinReward,
                                            GamePlaceAds::FreeDailyIap};
// All placements but None, whose number 7 lies just past the seven entries of adUnitIds.
constexpr GamePlaceAds kIdPlaces[] = {GamePlaceAds::OutMovesFree,      GamePlaceAds::WinReward,
                                      GamePlaceAds::FreeDailyIap,      GamePlaceAds::IntWinLevel,
                                      GamePlaceAds::IntSuccCustom,     GamePlaceAds::IntExitGameStore,
                                      GamePlaceAds::IntExitsLevelEarly};
constexpr int kRetries = 5;

bool IsRewarded(GamePlaceAds place) {
    return place == GamePlaceAds::OutMovesFree || place == GamePlaceAds::WinReward ||
           place == GamePlaceAds::FreeDailyIap;
}

// The first match in list order wins. The pointer leads into the list itself, so it is valid while
// the settings stay unchanged.
const IDs* FirstOf(const AdsId& list, Platforms platform, auto&& matches) {
    for (const IDs& entry : list.ids) {
        if (entry.platform == platform && matches(entry)) return &entry;
    }
    return nullptr;
}
}  // namespace

TILVARO_DEFINE_TYPE(AdsManager)
void AdsManager::Describe(engine::TypeBuilder<AdsManager>& t) {
    t.Field("adsSettings", &AdsManager::adsSettings).Field("testAds", &AdsManager::testAds);
}

void AdsManager::Inject(Injection& in) {
    in(internetController);
    in(firebaseAnalytics);
    in(client);
}

void AdsManager::Awake() {
    if (!Instance.Get()) Instance = this;
}

void AdsManager::OnDestroy() {
    if (Instance.Get() == this) Instance = nullptr;
}

// Without a controller the device counts as online.
bool AdsManager::Online() const { return !internetController || internetController->IsOnline(); }

void AdsManager::StartUpManager() {
    // A second call must not subscribe to the status changes again.
    if (started_) return;
    started_ = true;
    SetAdUnitsId();
    CheckOnline();
    if (internetController) internetController->ChangeStatus().Add(this, [this] { CheckOnline(); });
}

void AdsManager::CheckOnline() {
    ActivateAds = Online();
    // Going offline just lowers the flag; ads already in their slots stay there for when the
    // connection returns.
    if (!ActivateAds || !client) return;
    client->SetAppPausedWhileShowing(true);
    // The answer may come after the manager is destroyed; the Ref then tests false and the
    // callback does nothing.
    engine::Ref<AdsManager> alive(this);
    client->Initialize([alive](bool ready) {
        if (alive) alive->InitStatus(ready);
    });
}

void AdsManager::InitStatus(bool ready) {
    SetAdUnitsId();
    ActivateAds = Online();
    engine::Ref<AdsManager> alive(this);
    client->RunOnMainThread([alive] {
        if (!alive) return;
        // Read again because the connection may have changed before the queued call runs.
        alive->ActivateAds = alive->Online();
        alive->CreateAndLoadAd();
    });
}

void AdsManager::SetAdUnitsId() {
    const AdItem* item = adsSettings ? adsSettings->Find(AdNetworks::Admob) : nullptr;
    // Leaving here keeps whatever ids were chosen before.
    if (!item) {
        engine::Log::Error("Ads: the ads settings hold no item of the ad network");
        return;
    }
    if (!testAds) {
        for (GamePlaceAds place : kIdPlaces) {
            const IDs* entry =
                FirstOf(item->adsId, Platforms::Android, [place](const IDs& e) { return e.place == place; });
            if (!entry) engine::Log::Error("Ads: no ad unit id for {}", PlaceName(place));
            // A placement without an entry gets an empty id, replacing any earlier one, such as a
            // test id.
            adUnitIds[static_cast<size_t>(place)] = entry ? entry->id : std::string();
        }
        return;
    }
    // Test ids are found by ad type, not by placement: the three rewarded placements share one id
    // and the four others share the interstitial one.
    auto ofType = [item](AdType type) {
        return FirstOf(item->TestAdsId, Platforms::Android, [type](const IDs& e) { return e.type == type; });
    };
    const IDs* rewarded = ofType(AdType::RewardedAd);
    const IDs* interstitial = ofType(AdType::Interstitial);
    if (!rewarded || !interstitial) engine::Log::Error("Ads: the test ad unit ids are incomplete");
    for (GamePlaceAds place : kIdPlaces) {
        const IDs* entry = IsRewarded(place) ? rewarded : interstitial;
        adUnitIds[static_cast<size_t>(place)] = entry ? entry->id : std::string();
    }
}

// A load that fails keeps what the slot held and is not tried again; the latest answer wins the slot.
void AdsManager::LoadRewardedAd(GamePlaceAds place) {
    if (!client) return;
    engine::Ref<AdsManager> alive(this);
    client->LoadRewardedAd(AdUnitId(place),
                           [alive, place](std::shared_ptr<platform::RewardedAd> ad, const std::string& error) {
                               // An answer carrying an error text counts as failed even if an ad
                               // came with it.
                               if (!ad || !error.empty()) {
                                   engine::Log::Error("Rewarded ad failed to load an ad with error : {}", error);
                                   return;
                               }
                               if (alive) *alive->SlotOf(place) = std::move(ad);
                           });
}

void AdsManager::CreateAndLoadAd() {
    // Before the consent step has started the manager nothing is requested, whatever ActivateAds says.
    if (!started_ || !ActivateAds) return;
    // Chosen again so that the requests below use the current test setting.
    SetAdUnitsId();
    for (GamePlaceAds place : kRewardedPlaces) {
        const std::shared_ptr<platform::RewardedAd>& slot = *SlotOf(place);
        if (!slot || !slot->CanShowAd()) LoadRewardedAd(place);
    }
}

bool AdsManager::CheckRewardedAd(GamePlaceAds place) {
    bool ready = false;
    if (const std::shared_ptr<platform::RewardedAd>* slot = SlotOf(place)) {
        // Loading answers later through a callback, so an empty slot gives false now even though a
        // load may have begun; the screen has to ask again.
        if (*slot)
            ready = (*slot)->CanShowAd();
        else
            CreateAndLoadAd();
    }
    engine::Log::Info("Ads: Check Rewarded Ad {} {}", PlaceName(place), ready ? "True" : "False");
    return ready;
}

void AdsManager::ShowRewardedAd(GamePlaceAds place) {
    if (!started_ || !ActivateAds) return;
    // The click is reported before the slot is looked at, so a press with no ad ready is counted
    // too.
    if (firebaseAnalytics) firebaseAnalytics->HandleAdClick(PlaceName(place));
    const std::shared_ptr<platform::RewardedAd>* slot = SlotOf(place);
    if (!slot || !*slot) {
        engine::Log::Warning("Ads: Wrong place");
        return;
    }
    if ((*slot)->CanShowAd()) (*slot)->Show();
}

void AdsManager::SetTestAds(bool value) {
    testAds = value;
    // Before the start the flag is just stored; StartUpManager reads it when it picks the ids.
    if (started_) CheckOnline();
}

const std::string& AdsManager::AdUnitId(GamePlaceAds place) const {
    static const std::string none;
    // None is 7 and the array ends at index 6, so it gets the shared empty string, which is static
    // so the returned reference stays valid.
    const auto index = static_cast<size_t>(place);
    return index < adUnitIds.size() ? adUnitIds[index] : none;
}

std::shared_ptr<platform::RewardedAd>* AdsManager::SlotOf(GamePlaceAds place) {
    switch (place) {
        case GamePlaceAds::OutMovesFree: return &plusMovesRewardedAd;
        case GamePlaceAds::WinReward: return &xRewardRewardedAd;
        case GamePlaceAds::FreeDailyIap: return &dailyfreeIapAd;
        default: return nullptr;
    }
}

const std::shared_ptr<platform::RewardedAd>* AdsManager::Slot(GamePlaceAds place) const {
    // Casting const away is harmless here: SlotOf changes nothing and the result is const again.
    return const_cast<AdsManager*>(this)->SlotOf(place);
}

void AdsManager::RetryLoadRewardedAds(GamePlaceAds place, bool showAtEnd) {
    // Stopping the earlier retry also drops its pending show.
    retry_.Stop();
    retry_ = StartRoutine(RetryLoad(place, showAtEnd));
}

engine::Routine AdsManager::RetryLoad(GamePlaceAds place, bool showAtEnd) {
    // Emptying the slot makes the first readiness check fail, so a rewarded placement always gets
    // at least one load request.
    if (std::shared_ptr<platform::RewardedAd>* slot = SlotOf(place)) slot->reset();
    for (int attempt = 0; attempt < kRetries; ++attempt) {
        bool allReady = true;
        for (GamePlaceAds each : kRewardedPlaces) {
            const std::shared_ptr<platform::RewardedAd>& slot = *SlotOf(each);
            // All three slots must be ready to end early, so another placement's missing ad also
            // prolongs the wait, up to five one-second pauses.
            allReady = allReady && slot && slot->CanShowAd();
        }
        if (allReady) break;
        CreateAndLoadAd();
        co_await engine::RealSeconds(1);
    }
    // Reached with or without a ready ad; ShowRewardedAd makes its own checks.
    if (showAtEnd) ShowRewardedAd(place);
}
