#pragma once
// The game's one reporter to analytics: one call per kind of report; callers never build events themselves.
#include <string>
#include <utility>
#include <vector>

class IFirebaseAnalyticsService {
public:
    virtual ~IFirebaseAnalyticsService() = default;

    // Crystals were spent on "moves", "lives", "fishingtickets" or "deliverycrate".
    virtual void HandlePurchaseWithGems(std::string purchaseType) = 0;
    // A completed store purchase; the first one on this device is also reported as such.
    virtual void HandlePurchaseWithRealMoney(std::string definitionId) = 0;
    virtual void HandleTutorialFinish(std::string tutorialType) = 0;
    // At scene start: the launch time that load time and this run's lifetime count from.
    virtual void HandleGameLaunch() = 0;
    // The loading window is done: the load time, and the time since the last quit when one is known.
    virtual void HandleGameLoad() = 0;
    // The application quits: stores the quit time and the lifetime, and reports both.
    virtual void HandleGameClose() = 0;
    virtual void HandleGameComplete() = 0;
    virtual void HandleAdsRemove() = 0;
    // Reports nothing.
    virtual void HandleTutorialComplete() = 0;
    virtual void HandleDailyReward(int day) = 0;
    virtual void HandleAdClick(std::string source) = 0;
    virtual void HandlePiggyPurchase(int piggyLevel) = 0;
    // The level window shows: marks the run as played and starts the level's clock.
    virtual void HandleLevelStart() = 0;
    // A level was won, lost or given up; boosters are (name, count) pairs.
    virtual void HandleLevelEnd(int levelNumber, bool isWin, int turnCount,
                                std::vector<std::pair<std::string, int>> usedBoosters = {}) = 0;
    virtual void HandleReturnLivesReady(std::string timestamp) = 0;
};
