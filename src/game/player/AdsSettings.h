#pragma once
// The advertising configuration authored with the game: per ad network, whether it is on and its ad unit ids, the
// normal ones and the test ones, each for a kind of advertisement, a platform and a placement. Read-only, loaded
// once by the ads manager's template. The triggers and events are declared for the editor; nothing reads them.
#include "engine/assets/Asset.h"

#include <string>
#include <vector>

// Where in the game an advertisement is offered. The first two and the daily free item reward the player for
// watching; the others are places for full-screen advertisements, which the game never shows.
enum class GamePlaceAds {
    OutMovesFree = 0,
    WinReward = 1,
    IntWinLevel = 2,
    IntSuccCustom = 3,
    IntExitGameStore = 4,
    IntExitsLevelEarly = 5,
    FreeDailyIap = 6,
    None = 7,
};
enum class AdType { Banner = 0, Interstitial = 1, RewardedAd = 2 };
enum class Platforms { Android = 0, iOS = 1 };
enum class AdNetworks { Other = 0, Admob = 1 };

// The placement's name as the logs and analytics give it ("OutMovesFree"); empty for an unknown value.
std::string PlaceName(GamePlaceAds place);

struct AdNetwork {
    TILVARO_RECORD(AdNetwork)
public:
    AdNetworks network = AdNetworks::Admob;
};

struct IDs {
    TILVARO_RECORD(IDs)
public:
    AdType type = AdType::RewardedAd;
    Platforms platform = Platforms::Android;
    std::string id;
    GamePlaceAds place = GamePlaceAds::None;
};

struct AdsId {
    TILVARO_RECORD(AdsId)
public:
    std::vector<IDs> ids;
};

struct AdItem {
    TILVARO_RECORD(AdItem)
public:
    AdNetwork adNetwork;
    bool enable = true;
    bool showRewardedAds = true;
    AdsId adsId;
    AdsId TestAdsId;
};

struct AdTrigger {
    TILVARO_RECORD(AdTrigger)
public:
    AdType type = AdType::Interstitial;
    GamePlaceAds trigger = GamePlaceAds::None;
    int frequency = 1;
};

struct AdEvents {
    TILVARO_RECORD(AdEvents)
public:
    std::string gameEvent;
    AdType adType = AdType::Interstitial;
    bool everyLevel = false;
    int calls = 0;
    std::string adsHandler;
};

class AdsSettings : public engine::Asset {
    TILVARO_TYPE(AdsSettings, engine::Asset)

public:
    std::vector<AdItem> ads;
    std::vector<AdTrigger> AdTriggers;
    std::vector<AdEvents> adEvents;

    // The first item of that network; null when there is none.
    const AdItem* Find(AdNetworks network) const;
};
