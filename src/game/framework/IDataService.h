#pragma once
// The data records many screens share: the authored configuration and the run-time values.
#include "engine/assets/Asset.h"
#include "game/player/SettingsData.h"

#include <string>

class ViewsConfig;
class VansConfig;
class DailyRewardsConfig;
class FreeDailyStoreReward;
class RewardSpritesDatabase;
class ShopProductsConfig;

// The configuration authored as content.
class StaticData : public engine::Asset {
    TILVARO_TYPE(StaticData, engine::Asset)

public:
    ViewsConfig* ViewsConfig() const { return viewsConfig; }
    // The van list, in unlock order.
    VansConfig* VansConfig() const { return vansConfig; }
    // The daily bonus calendar, the daily free store item's candidates, every reward kind's picture and the store's
    // products.
    ::DailyRewardsConfig* DailyRewards() const { return dailyRewards; }
    ::FreeDailyStoreReward* FreeDailyStoreReward() const { return freeDailyStoreReward; }
    ::RewardSpritesDatabase* RewardSpritesDatabase() const { return rewardSpritesDatabase; }
    ::ShopProductsConfig* ShopProductsConfig() const { return shopProductsConfig; }
    const std::string& Version() const { return version; }
    void SetVersion(std::string v) { version = std::move(v); }
    // Builds the views configuration's maps; the data service does this itself at start-up.
    void Init();

    ::ViewsConfig* viewsConfig = nullptr;
    ::VansConfig* vansConfig = nullptr;
    ::DailyRewardsConfig* dailyRewards = nullptr;
    ::RewardSpritesDatabase* rewardSpritesDatabase = nullptr;
    ::ShopProductsConfig* shopProductsConfig = nullptr;
    std::string version;
    ::FreeDailyStoreReward* freeDailyStoreReward = nullptr;
};

// The run-time values; the initial ones come with the data service's template.
struct DynamicData {
    TILVARO_RECORD(DynamicData)
public:
    // The remote settings: a shipped record until the document is read, then replaced by every delivery.
    ::SettingsData SettingsData;
    // The van saves as JSON text, kept in the preferences under "VansSave" between runs.
    std::string VanSaveJson;
    bool IsCameraMode = false;
};

class IDataService {
public:
    virtual ~IDataService() = default;
    virtual ::StaticData* StaticData() = 0;
    virtual ::DynamicData* DynamicData() = 0;
};
