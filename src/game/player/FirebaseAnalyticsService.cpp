/*
 * Turns game moments into analytics events and carries a few values between runs in the device
 * preferences. Handlers build their parameters and pass them to Send, which drops the event when
 * the platform is not open. HandleGameLaunch sets the launch time that load time and lifetime are
 * measured from, and HandleLevelStart sets the one for level duration, so each has to come before
 * the handlers that measure. HandleGameClose writes the quit time and lifetime that a later run
 * reads back.
 */
#include "game/player/FirebaseAnalyticsService.h"

#include "engine/core/Log.h"
#include "platform/Platform.h"
#include "platform/analytics/Analytics.h"
#include "platform/preferences/Preferences.h"

#include <fmt/format.h>

#include <charconv>

namespace {

using engine::DateTime;
using platform::AnalyticsParameter;

DateTime DeviceNow() { return DateTime::Now(); }

// Keeps fractions: a span of 1.5 seconds gives 1500.0, and one of 0.0005 seconds gives 0.5.
double Milliseconds(engine::TimeSpan span) { return span.TotalSeconds() * 1000; }

// A number stored by an earlier run; nullopt unless the whole text reads as one.
std::optional<double> ReadNumber(const std::string& text) {
    double value = 0;
    // Parsing stops at the first character that does not fit, so "12.5x" yields 12.5 with the end
    // pointer on the x, and the test below rejects it. Leading spaces are not skipped, and a
    // number out of range sets the error.
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

// Looked up at each use rather than stored, so callers get null, not a stale pointer, once the
// platform is no longer open.
platform::Analytics* FirebaseAnalyticsService::Client() const {
    return platform && platform->IsOpen() ? &platform->AnalyticsClient() : nullptr;
}
platform::Preferences* FirebaseAnalyticsService::Prefs() const {
    return platform && platform->IsOpen() ? &platform->Prefs() : nullptr;
}

void FirebaseAnalyticsService::Initialize() {
    BaseService::Initialize();
    // A first launch time, so that durations have a base even before HandleGameLaunch sets it
    // again.
    launchTime = DeviceNow();
    if (auto* client = Client()) client->SetCollectionEnabled(true);
}

void FirebaseAnalyticsService::Send(const std::string& name, const std::vector<AnalyticsParameter>& parameters) {
    if (auto* client = Client()) client->LogEvent(name, parameters);
}

double FirebaseAnalyticsService::GetLifeTimeTillNow() const {
    double lifetime = Milliseconds(DeviceNow() - launchTime);
    platform::Preferences* prefs = Prefs();
    if (!prefs || !prefs->HasKey(PreferenceKeys::LifeTime)) return lifetime;
    std::string stored = prefs->GetString(PreferenceKeys::LifeTime);
    // A blank value counts as no earlier time, without the warning that unreadable text gets.
    if (stored.find_first_not_of(" \t") == std::string::npos) return lifetime;
    // With 600000 stored and 90 seconds since launch, the result is 90000 + 600000 = 690000
    // milliseconds.
    if (auto earlier = ReadNumber(stored)) return lifetime + *earlier;
    engine::Log::Warning("Analytics: the stored lifetime \"{}\" does not read as a number; it counts as none", stored);
    return lifetime;
}

void FirebaseAnalyticsService::HandlePurchaseWithGems(std::string purchaseType) {
    Send(EventNames::GoodsPurchaseWithGems, {{ParameterNames::Type, purchaseType}});
}

void FirebaseAnalyticsService::HandlePurchaseWithRealMoney(std::string definitionId) {
    platform::Preferences* prefs = Prefs();
    // Read before the flag is written below; reading it afterwards would make the first purchase
    // look like a repeat.
    bool purchasedBefore = prefs && prefs->GetInt(PreferenceKeys::PurchasedBefore, 0) != 0;
    Send(EventNames::InAppPurchase, {{ParameterNames::InAppName, definitionId}});
    if (purchasedBefore) return;
    if (prefs) prefs->SetInt(PreferenceKeys::PurchasedBefore, 1);
    Send(EventNames::FirstPurchase, {{ParameterNames::Milliseconds, GetLifeTimeTillNow()}});
}

void FirebaseAnalyticsService::HandleTutorialFinish(std::string tutorialType) {
    Send(platform::Analytics::kTutorialCompleteEvent, {{ParameterNames::Type, tutorialType}});
}

void FirebaseAnalyticsService::HandleGameLaunch() { launchTime = DeviceNow(); }

void FirebaseAnalyticsService::HandleGameLoad() {
    // Taken once, so that the load time and the interval since the last quit end at the same
    // moment.
    DateTime now = DeviceNow();
    Send(EventNames::LoadTime, {{ParameterNames::Milliseconds, Milliseconds(now - launchTime)}});
    platform::Preferences* prefs = Prefs();
    if (!prefs || !prefs->HasKey(PreferenceKeys::LastQuitDateTime)) return;
    std::string stored = prefs->GetString(PreferenceKeys::LastQuitDateTime);
    if (stored.find_first_not_of(" \t") == std::string::npos) return;
    auto lastQuit = DateTime::Parse(stored);
    if (!lastQuit) {
        engine::Log::Warning("Analytics: the stored quit time \"{}\" does not read as a date; it counts as none",
                             stored);
        return;
    }
    Send(EventNames::SessionInterval, {{ParameterNames::Milliseconds, Milliseconds(now - *lastQuit)}});
}

void FirebaseAnalyticsService::HandleGameClose() {
    platform::Preferences* prefs = Prefs();
    if (prefs) prefs->SetString(PreferenceKeys::LastQuitDateTime, DeviceNow().ToString());
    // Has to be computed before the stored lifetime is overwritten, because it adds the stored
    // value to this run. The total written back includes this run while launchTime stays as it is,
    // so the method expects one call per launch.
    double lifetime = GetLifeTimeTillNow();
    // The shortest text that reads back as the same number, whatever the locale.
    if (prefs) prefs->SetString(PreferenceKeys::LifeTime, fmt::format("{}", lifetime));
    Send(EventNames::LifeTime, {{ParameterNames::Milliseconds, lifetime}});
    // One started level is enough for "played_level", whether or not it was finished, because the
    // flag is not cleared during the run.
    Send(EventNames::SessionIntensity,
         {{ParameterNames::Type, std::string(isLevelPlayed ? "played_level" : "only_launch")}});
}

void FirebaseAnalyticsService::HandleGameComplete() { Send(EventNames::GameCompleted, {}); }
void FirebaseAnalyticsService::HandleAdsRemove() { Send(EventNames::AdsRemoved, {}); }

void FirebaseAnalyticsService::HandleDailyReward(int day) {
    Send(EventNames::DailyReward, {{ParameterNames::Day, int64_t{day}}});
}

void FirebaseAnalyticsService::HandleAdClick(std::string source) {
    Send(EventNames::AdClick, {{ParameterNames::Source, source}});
}

void FirebaseAnalyticsService::HandlePiggyPurchase(int piggyLevel) {
    Send(fmt::format("{} {}", EventNames::PiggyPurchased, piggyLevel), {});
}

void FirebaseAnalyticsService::HandleLevelStart() {
    isLevelPlayed = true;
    levelStartDateTime = DeviceNow();
}

void FirebaseAnalyticsService::HandleLevelEnd(int levelNumber, bool isWin, int turnCount,
                                              std::vector<std::pair<std::string, int>> usedBoosters) {
    // The duration counts from the latest HandleLevelStart. Each booster adds a parameter named
    // after it: the pair ("Saw", 2) becomes "used_booster_Saw_count" with the value 2.
    std::vector<AnalyticsParameter> parameters = {
        {ParameterNames::LevelNumber, int64_t{levelNumber}},
        {ParameterNames::Result, std::string(isWin ? "win" : "lose")},
        {ParameterNames::TurnCount, int64_t{turnCount}},
        {ParameterNames::Seconds, (DeviceNow() - levelStartDateTime).TotalSeconds()},
    };
    for (const auto& [name, count] : usedBoosters) {
        parameters.push_back({ParameterNames::CreateBoosterCountParameterName(name), int64_t{count}});
    }
    Send(platform::Analytics::kLevelEndEvent, parameters);
    // A second event carries the result and level in its name, without parameters: winning level
    // 12 sends "Level_Complete_12", losing it "Level_Failed_12".
    Send(fmt::format("{}{}", isWin ? "Level_Complete_" : "Level_Failed_", levelNumber), {});
}

void FirebaseAnalyticsService::HandleReturnLivesReady(std::string timestamp) {
    Send("user_returned_notification_lives", {{ParameterNames::Timestamp, timestamp}});
}
