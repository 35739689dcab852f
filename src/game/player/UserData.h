#pragma once
// The player's record as it lives in the player document "users"/device id, one document field per record field
// under the field's own name. The user service owns the record in memory and replaces it whole on every delivery
// of the document; the record writer is the only code that changes the document.
//
// Date-times: writers hand in local times; the document keeps instants; a record built from a document holds
// them as universal times of the same instants, so compare with the local clock after converting.
#include "engine/core/DateTime.h"
#include "engine/core/Json.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

// The season pass's progress, stored as a map with exactly these five keys.
class VIPProgressData {
public:
    int currentLevel = 0;
    int currentXP = 0;
    bool vip = false;
    std::vector<int> freeStates;
    std::vector<int> vipStates;

    engine::Json ToDocument() const;
    // Keys of the wrong kind keep their fresh values and are logged.
    static VIPProgressData FromDocument(const engine::Json& map);
    bool operator==(const VIPProgressData&) const = default;
};

class UserData {
public:
    // The record of a document's fields: nothing set (0, false, absent texts and progress, the minimum date-time).
    UserData() = default;
    // A new player's record; "now" is the local time of the database service at registration.
    UserData(std::string name, std::string userId, engine::DateTime now);

    std::optional<std::string> Name;
    int Coins = 0;
    int MaxHealth = 0;
    int LastMatch2Level = 0;
    int LastEocMatch2Level = 0;
    int EocMatch2LevelsCompleted = 0;
    bool SoundState = false;
    bool MusicState = false;
    bool NotificationState = false;
    int Crystals = 0;
    int DailyRewardDay = 0;
    engine::DateTime LastLifeGotten;
    engine::DateTime InfinityLivesEndTime;
    engine::DateTime DailyRewardLastTime;
    int PreLevelBooster1 = 0;  // rocket
    int PreLevelBooster2 = 0;  // dynamite
    int PreLevelBooster3 = 0;  // colour bomb
    int LevelBooster1 = 0;     // hammer
    int LevelBooster2 = 0;     // saw
    int LevelBooster3 = 0;     // paint roller
    int LevelBooster4 = 0;     // fan
    int SessionCounter = 0;
    // The time of the last exit or pause, in the engine's locale-free text form.
    std::optional<std::string> DateOfExit;
    float RestLifeTime = 0;  // seconds until the next regenerated life
    bool InfinityHealth = false;
    bool RemoveAdsState = false;
    bool EndlessLevelsState = false;
    bool TutorialComplete = false;
    int TutorialStagesCompleted = 0;
    int ShowRateUsAtLevel = 0;
    engine::DateTime LastFreeIapClaimed;
    int ShowFirstTimePurchaseAtLevel = 0;
    int LastFreeIapIndex = 0;
    bool FirstTimePurchaseState = false;
    int FirstTimePurchaseCount = 0;
    std::optional<std::string> UserId;
    bool IsSpender = false;
    // Store product ids bought, each behind a ">".
    std::optional<std::string> Receipts;
    int CurrentPiggyBankLevel = 0;
    int CurrentPiggyBankMatch2LevelsCompleted = 0;
    engine::DateTime LastTimePiggyPurchased;
    bool PiggyBankShown = false;
    bool InfinityRocket = false;
    bool InfinityDynamite = false;
    bool InfinityColorBomb = false;
    bool InfinityHammer = false;
    bool InfinitySaw = false;
    bool InfinityPaintRoller = false;
    bool InfinityWindmill = false;
    engine::DateTime InfinityRocketEndTime;
    engine::DateTime InfinityDynamiteEndTime;
    engine::DateTime InfinityColorBombEndTime;
    engine::DateTime InfinityHammerEndTime;
    engine::DateTime InfinitySawEndTime;
    engine::DateTime InfinityPaintRollerEndTime;
    engine::DateTime InfinityWindmillEndTime;
    // Shared by copies of one record, and compared by identity: two deliveries never hold the same progress.
    std::shared_ptr<VIPProgressData> VIPProgress;
    engine::DateTime CurrentVIPSeasonEndDate;

    static constexpr int kFieldCount = 58;

    // Every field, in the record's order, as the document stores it.
    engine::Json ToDocument() const;
    // A record from a document's fields. A missing or null field keeps the empty value; a field of the wrong kind
    // (or a text that is not a date) does too, and is logged; fields the record lacks are ignored.
    static UserData FromDocument(const engine::Json& fields);

    // Equal in every field except the seven booster counters, SessionCounter, DateOfExit and the seven infinity
    // boosters with their end times. Screens use it to skip a refresh; they compare with a copy they keep.
    bool Equals(const UserData& other) const;

    // The date-time a document gives back for `time`: the universal time of its instant (an unspecified time
    // counts as local); the minimum date-time stays itself.
    static engine::DateTime AsStored(engine::DateTime time);
};

// The names of the player document's fields, as the record writer uses them.
struct CollectionsTags {
    static constexpr const char* UserName = "Name";
    static constexpr const char* UserCoins = "Coins";
    static constexpr const char* UserCrystals = "Crystals";
    static constexpr const char* UserSessionsCounter = "SessionCounter";
    static constexpr const char* UserDateOfExit = "DateOfExit";
    static constexpr const char* UserLastMatch2Level = "LastMatch2Level";
    static constexpr const char* UserLastEocMatch2Level = "LastEocMatch2Level";
    static constexpr const char* UserEocMatch2LevelsCompleted = "EocMatch2LevelsCompleted";
    static constexpr const char* UserInfinityHealth = "InfinityHealth";
    static constexpr const char* UserInfinityLivesEndTime = "InfinityLivesEndTime";
    static constexpr const char* UserLastLifeGotten = "LastLifeGotten";
    static constexpr const char* NotificationState = "NotificationState";
    static constexpr const char* SoundState = "SoundState";
    static constexpr const char* MusicState = "MusicState";
    static constexpr const char* DailyRewardDay = "DailyRewardDay";
    static constexpr const char* DailyRewardLastTime = "DailyRewardLastTime";
    static constexpr const char* RemoveAdsState = "RemoveAdsState";
    static constexpr const char* EndlessLevelsState = "EndlessLevelsState";
    static constexpr const char* TutorialComplete = "TutorialComplete";
    static constexpr const char* TutorialStagesCompleted = "TutorialStagesCompleted";
    static constexpr const char* MaxHealth = "MaxHealth";
    static constexpr const char* RestLifeTime = "RestLifeTime";
    static constexpr const char* ShowRateUsAtLevel = "ShowRateUsAtLevel";
    static constexpr const char* LastFreeIapIndex = "LastFreeIapIndex";
    static constexpr const char* ShowFirstTimePurchaseAtLevel = "ShowFirstTimePurchaseAtLevel";
    static constexpr const char* LastFreeIapClaimed = "LastFreeIapClaimed";
    static constexpr const char* FirstTimePurchaseState = "FirstTimePurchaseState";
    static constexpr const char* FirstTimePurchaseCount = "FirstTimePurchaseCount";
    static constexpr const char* UserId = "UserId";
    static constexpr const char* IsSpender = "IsSpender";
    static constexpr const char* Receipts = "Receipts";
    static constexpr const char* CurrentPiggyBankLevel = "CurrentPiggyBankLevel";
    static constexpr const char* CurrentPiggyBankMatch2LevelsCompleted = "CurrentPiggyBankMatch2LevelsCompleted";
    static constexpr const char* LastTimePiggyPurchased = "LastTimePiggyPurchased";
    static constexpr const char* UserInfinityRocket = "InfinityRocket";
    static constexpr const char* UserInfinityRocketEndTime = "InfinityRocketEndTime";
    static constexpr const char* UserInfinityDynamite = "InfinityDynamite";
    static constexpr const char* UserInfinityDynamiteEndTime = "InfinityDynamiteEndTime";
    static constexpr const char* UserInfinityColorBomb = "InfinityColorBomb";
    static constexpr const char* UserInfinityColorBombEndTime = "InfinityColorBombEndTime";
    static constexpr const char* UserInfinityHammer = "InfinityHammer";
    static constexpr const char* UserInfinityHammerEndTime = "InfinityHammerEndTime";
    static constexpr const char* UserInfinitySaw = "InfinitySaw";
    static constexpr const char* UserInfinitySawEndTime = "InfinitySawEndTime";
    static constexpr const char* UserInfinityPaintRoller = "InfinityPaintRoller";
    static constexpr const char* UserInfinityPaintRollerEndTime = "InfinityPaintRollerEndTime";
    static constexpr const char* UserInfinityWindmill = "InfinityWindmill";
    static constexpr const char* UserInfinityWindmillEndTime = "InfinityWindmillEndTime";
    static constexpr const char* ShownPiggyBankPopup = "PiggyBankShown";
    static constexpr const char* UserVIPProgress = "VIPProgress";
    static constexpr const char* CurrentVIPSeasonEndDate = "CurrentVIPSeasonEndDate";
    // The booster counters by kind.
    static constexpr const char* Rocket = "PreLevelBooster1";
    static constexpr const char* Bomb = "PreLevelBooster2";
    static constexpr const char* Pinwheel = "PreLevelBooster3";
    static constexpr const char* Hammer = "LevelBooster1";
    static constexpr const char* Saw = "LevelBooster2";
    static constexpr const char* PaintRoller = "LevelBooster3";
    static constexpr const char* FanRandom = "LevelBooster4";
    // Names no field of the record.
    static constexpr const char* UserHealth = "Health";
};
