#pragma once
// The analytics reporter: a plain service, bound fourth. Beside the events it keeps three device preferences: the
// lifetime in the game over all runs that ended with a quit ("LifeTime", milliseconds), the time of the last quit
// ("LastQuitDateTime") and whether this device ever bought with real money ("PurchasedBefore"). Numbers and times
// are stored in locale-free text; a stored text that does not read back counts as absent. Its clock is the
// device's local clock.
#include "engine/core/DateTime.h"
#include "game/framework/BaseService.h"
#include "game/player/IFirebaseAnalyticsService.h"

#include <optional>

namespace platform {
class Analytics;
class Platform;
class Preferences;
struct AnalyticsParameter;
}  // namespace platform

class FirebaseAnalyticsService : public IFirebaseAnalyticsService, public BaseService {
public:
    struct EventNames {
        static constexpr const char* GoodsPurchaseWithGems = "goods_purchase_with_gems";
        static constexpr const char* LoadTime = "load_time";
        static constexpr const char* LifeTime = "life_time";
        static constexpr const char* GameCompleted = "game_completed";
        static constexpr const char* AdsRemoved = "ads_remove";
        static constexpr const char* SessionInterval = "session_interval";
        static constexpr const char* SessionIntensity = "session_intensity";
        static constexpr const char* FirstPurchase = "first_purchase";
        static constexpr const char* InAppPurchase = "iap_purchase";
        static constexpr const char* DailyReward = "daily_reward";
        static constexpr const char* AdClick = "ad_click";
        static constexpr const char* PiggyPurchased = "piggy_purchased";
    };
    struct ParameterNames {
        static constexpr const char* Type = "type";
        static constexpr const char* Milliseconds = "milliseconds";
        static constexpr const char* Result = "result";
        static constexpr const char* TurnCount = "turn_count";
        static constexpr const char* Seconds = "seconds";
        static constexpr const char* LevelNumber = "level_number";
        static constexpr const char* InAppName = "iap_name";
        static constexpr const char* Day = "day";
        static constexpr const char* Source = "source";
        static constexpr const char* Timestamp = "timestamp";
        static std::string CreateBoosterCountParameterName(const std::string& name) {
            return "used_booster_" + name + "_count";
        }
    };
    struct PreferenceKeys {
        static constexpr const char* LifeTime = "LifeTime";
        static constexpr const char* LastQuitDateTime = "LastQuitDateTime";
        static constexpr const char* PurchasedBefore = "PurchasedBefore";
    };

    void Inject(Injection& in) {
        BaseService::Inject(in);
        in(platform);
    }

    void HandlePurchaseWithGems(std::string purchaseType) override;
    void HandlePurchaseWithRealMoney(std::string definitionId) override;
    void HandleTutorialFinish(std::string tutorialType) override;
    void HandleGameLaunch() override;
    void HandleGameLoad() override;
    void HandleGameClose() override;
    void HandleGameComplete() override;
    void HandleAdsRemove() override;
    void HandleTutorialComplete() override {}
    void HandleDailyReward(int day) override;
    void HandleAdClick(std::string source) override;
    void HandlePiggyPurchase(int piggyLevel) override;
    void HandleLevelStart() override;
    void HandleLevelEnd(int levelNumber, bool isWin, int turnCount,
                        std::vector<std::pair<std::string, int>> usedBoosters = {}) override;
    void HandleReturnLivesReady(std::string timestamp) override;

    // An event as given, for reports that have no operation of their own.
    void LogEvent(const std::string& name, const std::vector<platform::AnalyticsParameter>& parameters) {
        Send(name, parameters);
    }
    void SendEvent(const std::string& name, const std::vector<platform::AnalyticsParameter>& parameters) {
        Send(name, parameters);
    }

protected:
    void Initialize() override;

private:
    void Send(const std::string& name, const std::vector<platform::AnalyticsParameter>& parameters);
    // This run's milliseconds since launch plus those stored by earlier runs.
    double GetLifeTimeTillNow() const;
    platform::Analytics* Client() const;
    platform::Preferences* Prefs() const;

    platform::Platform* platform = nullptr;
    engine::DateTime launchTime;
    bool isLevelPlayed = false;
    engine::DateTime levelStartDateTime;
};
