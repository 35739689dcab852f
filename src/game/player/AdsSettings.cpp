/*
 * Gives the engine named access to the advertising settings and looks up their entries in memory.
 * The enum tables pair names with numbers, and the Describe methods bind field names to members.
 * The records nest: AdsSettings holds AdItem entries, and an AdItem holds two AdsId lists of IDs.
 * RegisterAdsEnums hands the enum types those records use to the type registry.
 */
#include "game/player/AdsSettings.h"

#include "engine/assets/AssetCodecs.h"
#include "engine/core/TypeBuilder.h"
#include "game/player/AdsEnums.h"

// The numbers repeat the enumerators in the header by hand, so a value added or renumbered there
// has to change here too.
TILVARO_ENUM(AdType, "AdType", {"Banner", 0}, {"Interstitial", 1}, {"RewardedAd", 2});
TILVARO_ENUM(Platforms, "Platforms", {"Android", 0}, {"iOS", 1});
TILVARO_ENUM(AdNetworks, "AdNetworks", {"Other", 0}, {"Admob", 1});

std::string PlaceName(GamePlaceAds place) {
    const std::string* name = engine::EnumTraits<GamePlaceAds>::Info().NameOf(static_cast<int>(place));
    return name ? *name : std::string();
}

void RegisterAdsEnums() {
    engine::TypeRegistry::AddEnum(engine::EnumTraits<GamePlaceAds>::Info());
    engine::TypeRegistry::AddEnum(engine::EnumTraits<AdType>::Info());
    engine::TypeRegistry::AddEnum(engine::EnumTraits<Platforms>::Info());
    engine::TypeRegistry::AddEnum(engine::EnumTraits<AdNetworks>::Info());
}

TILVARO_DEFINE_RECORD(AdNetwork)
void AdNetwork::Describe(engine::TypeBuilder<AdNetwork>& t) { t.Field("network", &AdNetwork::network); }

TILVARO_DEFINE_RECORD(IDs)
void IDs::Describe(engine::TypeBuilder<IDs>& t) {
    t.Field("type", &IDs::type).Field("platform", &IDs::platform).Field("id", &IDs::id).Field("place", &IDs::place);
}

TILVARO_DEFINE_RECORD(AdsId)
void AdsId::Describe(engine::TypeBuilder<AdsId>& t) { t.Field("ids", &AdsId::ids); }

TILVARO_DEFINE_RECORD(AdItem)
void AdItem::Describe(engine::TypeBuilder<AdItem>& t) {
    // The text names stand apart from the members: renaming a member leaves its text name as it
    // was.
    t.Field("adNetwork", &AdItem::adNetwork)
        .Field("enable", &AdItem::enable)
        .Field("showRewardedAds", &AdItem::showRewardedAds)
        .Field("adsId", &AdItem::adsId)
        .Field("TestAdsId", &AdItem::TestAdsId);
}

TILVARO_DEFINE_RECORD(AdTrigger)
void AdTrigger::Describe(engine::TypeBuilder<AdTrigger>& t) {
    t.Field("type", &AdTrigger::type).Field("trigger", &AdTrigger::trigger).Field("frequency", &AdTrigger::frequency);
}

TILVARO_DEFINE_RECORD(AdEvents)
void AdEvents::Describe(engine::TypeBuilder<AdEvents>& t) {
    t.Field("gameEvent", &AdEvents::gameEvent)
        .Field("adType", &AdEvents::adType)
        .Field("everyLevel", &AdEvents::everyLevel)
        .Field("calls", &AdEvents::calls)
        .Field("adsHandler", &AdEvents::adsHandler);
}

TILVARO_DEFINE_TYPE(AdsSettings)
void AdsSettings::Describe(engine::TypeBuilder<AdsSettings>& t) {
    t.Field("ads", &AdsSettings::ads)
        .Field("AdTriggers", &AdsSettings::AdTriggers)
        .Field("adEvents", &AdsSettings::adEvents);
}

// Scans in stored order: with items for Other, Admob and Admob, a search for Admob returns the
// second item. It does not look at enable, so a disabled item is returned as well. The pointer
// leads into ads and must not outlive a change to that vector.
const AdItem* AdsSettings::Find(AdNetworks network) const {
    for (const AdItem& item : ads) {
        if (item.adNetwork.network == network) return &item;
    }
    return nullptr;
}
