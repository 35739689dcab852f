/*
 * Carries changes of the player's record to the player document. The setters first ask Record for
 * the current record and do nothing without one, then send the named fields through Write. Some
 * also change the record in memory before writing, so that a later call counts from the new value;
 * the others, among them all that use WriteField, leave memory alone, and the value appears there
 * when the document is next delivered. ResetUser stands apart: it needs the document service and a
 * user id, but no record.
 */
#include "game/player/UserNetHandler.h"

#include "game/player/IFirestoreService.h"
#include "game/player/IUserService.h"
#include "game/player/InfinityBoosters.h"
#include "game/player/UserData.h"
#include "platform/documents/DocumentValues.h"

#include <nlohmann/json.hpp>

#include <array>

namespace {

using engine::DateTime;
using engine::Json;

// Ties a booster kind to its counter in memory and to the document field of that same counter.
struct BoosterCounter {
    BoostType type;
    // Names the counter without naming a record; SetBooster and AddBooster apply it to whichever
    // record is current.
    int UserData::*member;
    const char* field;
};
// The member and the tag of a row must mean the same field, though their words differ: ColorBomb
// pairs PreLevelBooster3 with the tag Pinwheel, whose text is "PreLevelBooster3". Keep the 7 equal
// to the number of rows, since a missing row would leave a zeroed entry with a null member
// pointer.
const std::array<BoosterCounter, 7> kBoosterCounters = {{
    {BoostType::Rocket, &UserData::PreLevelBooster1, CollectionsTags::Rocket},
    {BoostType::Dynamite, &UserData::PreLevelBooster2, CollectionsTags::Bomb},
    {BoostType::ColorBomb, &UserData::PreLevelBooster3, CollectionsTags::Pinwheel},
    {BoostType::Hammer, &UserData::LevelBooster1, CollectionsTags::Hammer},
    {BoostType::Saw, &UserData::LevelBooster2, CollectionsTags::Saw},
    {BoostType::PaintRoller, &UserData::LevelBooster3, CollectionsTags::PaintRoller},
    {BoostType::FanRandom, &UserData::LevelBooster4, CollectionsTags::FanRandom},
}};

// Gives null for a kind without a counter, which both callers test before they use the result.
const BoosterCounter* CounterOf(BoostType type) {
    for (const auto& counter : kBoosterCounters) {
        if (counter.type == type) return &counter;
    }
    return nullptr;
}

}  // namespace

// Both services are tested before UserID is called on one of them, so the order of the conditions
// matters. The user service replaces the record on every delivery, so ask again in each call and
// do not keep the pointer.
UserData* UserNetHandler::Record() const {
    if (!userService || !firestoreService || firestoreService->UserID().empty()) return nullptr;
    return userService->CurrentUser();
}

// Uses firestoreService unchecked, so call it only after Record has returned a record.
void UserNetHandler::Write(const Json& fields) { firestoreService->GetUserDocReference().Update(fields); }

// For fields whose new value does not depend on the old one. The record in memory is not touched:
// after ChangeName, Name still reads as before until the document is delivered again.
template <typename V>
void UserNetHandler::WriteField(const char* name, const V& value) {
    if (Record()) Write(Json{{name, value}});
}

void UserNetHandler::ChangeName(std::string newName) { WriteField(CollectionsTags::UserName, newName); }

// False means either no record or too few coins, and in both cases nothing changes. With 80 coins,
// removing 80 succeeds and leaves 0, while removing 81 fails.
bool UserNetHandler::RemoveCoins(int amount) {
    UserData* user = Record();
    if (!user || user->Coins < amount) return false;
    // Lowered in memory before the write, so a second purchase made before the next delivery is
    // checked against the new balance.
    user->Coins -= amount;
    Write({{CollectionsTags::UserCoins, user->Coins}});
    return true;
}

// Sends the resulting total and not the difference: 50 coins plus 20 writes 70.
void UserNetHandler::AddCoins(int amount) {
    if (UserData* user = Record()) {
        user->Coins += amount;
        Write({{CollectionsTags::UserCoins, user->Coins}});
    }
}

// Works as RemoveCoins does, on the crystals' own balance.
bool UserNetHandler::RemoveCrystals(int amount) {
    UserData* user = Record();
    if (!user || user->Crystals < amount) return false;
    user->Crystals -= amount;
    Write({{CollectionsTags::UserCrystals, user->Crystals}});
    return true;
}

void UserNetHandler::AddCrystals(int amount) {
    if (UserData* user = Record()) {
        user->Crystals += amount;
        Write({{CollectionsTags::UserCrystals, user->Crystals}});
    }
}

// Takes the time from the database service, like the other times stamped here; LastLifeGotten in
// memory waits for the delivery.
void UserNetHandler::SaveLastTimeGotten() {
    if (Record())
        Write({{CollectionsTags::UserLastLifeGotten, platform::TimestampValue(firestoreService->GetLocalTime())}});
}

// Memory gets the universal form that a document read would give, while the document gets the
// instant of the same end time. Flag and end go out in one update, so the document does not hold
// one without the other.
void UserNetHandler::SetInfinityLives(bool state, DateTime endTime) {
    if (UserData* user = Record()) {
        user->InfinityHealth = state;
        user->InfinityLivesEndTime = UserData::AsStored(endTime);
        Write({{CollectionsTags::UserInfinityHealth, state},
               {CollectionsTags::UserInfinityLivesEndTime, platform::TimestampValue(endTime)}});
    }
}

// Replaces the counter, where AddBooster below changes it by an amount. A kind without a counter
// is ignored.
void UserNetHandler::SetBooster(BoostType type, int amount) {
    UserData* user = Record();
    const BoosterCounter* counter = CounterOf(type);
    if (!user || !counter) return;
    user->*counter->member = amount;
    Write({{counter->field, amount}});
}

// Adds in memory first and writes the sum: 2 boosters plus 3 writes 5, and another 1 before the
// next delivery writes 6. A negative amount lowers the counter.
void UserNetHandler::AddBooster(BoostType type, int amount) {
    UserData* user = Record();
    const BoosterCounter* counter = CounterOf(type);
    if (!user || !counter) return;
    user->*counter->member += amount;
    Write({{counter->field, user->*counter->member}});
}

// The sum is made from the counter in memory, which is itself left as it was: a counter of 4 and a
// value of 1 send 5.
void UserNetHandler::AddSessionCounter(int value) {
    if (UserData* user = Record()) Write({{CollectionsTags::UserSessionsCounter, user->SessionCounter + value}});
}

void UserNetHandler::SetDateOfExit(std::string value) { WriteField(CollectionsTags::UserDateOfExit, value); }
void UserNetHandler::SetLastMatch2Level(int value) { WriteField(CollectionsTags::UserLastMatch2Level, value); }
void UserNetHandler::SetEndOfContentMatch2Level(int value) {
    WriteField(CollectionsTags::UserLastEocMatch2Level, value);
}
void UserNetHandler::SetEndOfContentProgress(int value) {
    WriteField(CollectionsTags::UserEocMatch2LevelsCompleted, value);
}

void UserNetHandler::SaveLastTimeRewardGotten(int current, std::function<void()> callback) {
    UserData* user = Record();
    if (!user) return;
    // Read once, so that memory and the document hold the same instant.
    DateTime now = firestoreService->GetLocalTime();
    user->DailyRewardDay = current;
    user->DailyRewardLastTime = UserData::AsStored(now);
    Write({{CollectionsTags::DailyRewardLastTime, platform::TimestampValue(now)}});
    Write({{CollectionsTags::DailyRewardDay, current}});
}

void UserNetHandler::SetRemoveAdsState(bool state) { WriteField(CollectionsTags::RemoveAdsState, state); }
void UserNetHandler::SetFirstTimePurchaseState(bool state) {
    WriteField(CollectionsTags::FirstTimePurchaseState, state);
}

// Checks the service and the id by itself instead of calling Record, so a reset also works when no
// record has been loaded. Without them it returns a finished task, and a caller that awaits it
// simply goes on.
engine::Task<> UserNetHandler::ResetUser() {
    if (!firestoreService || firestoreService->UserID().empty()) return engine::Task<>::Completed();
    return firestoreService->ResetUser();
}

// Needs no balance check, unlike RemoveCoins, and writes 0 even if the balance was 0 already.
void UserNetHandler::RemoveAllCoins() {
    if (UserData* user = Record()) {
        user->Coins = 0;
        Write({{CollectionsTags::UserCoins, 0}});
    }
}

void UserNetHandler::RemoveAllCrystals() {
    if (UserData* user = Record()) {
        user->Crystals = 0;
        Write({{CollectionsTags::UserCrystals, 0}});
    }
}

void UserNetHandler::SetTutorialState(bool state) { WriteField(CollectionsTags::TutorialComplete, state); }
void UserNetHandler::SetTutorialStage(int stage) { WriteField(CollectionsTags::TutorialStagesCompleted, stage); }
void UserNetHandler::SetRestLifeTime(float seconds) { WriteField(CollectionsTags::RestLifeTime, seconds); }
void UserNetHandler::SetShowRateUsAtLevel(int level) { WriteField(CollectionsTags::ShowRateUsAtLevel, level); }

// Index and claim time travel in one update so that they stay a pair; memory keeps the old pair
// until the delivery.
void UserNetHandler::SetDailyFreeIap(int index, DateTime lastClaimed) {
    if (Record()) {
        Write({{CollectionsTags::LastFreeIapIndex, index},
               {CollectionsTags::LastFreeIapClaimed, platform::TimestampValue(lastClaimed)}});
    }
}

void UserNetHandler::SetShowFirstTimePurchaseAtLevel(int level) {
    if (UserData* user = Record()) {
        user->ShowFirstTimePurchaseAtLevel = level;
        Write({{CollectionsTags::ShowFirstTimePurchaseAtLevel, level}});
    }
}

// Changes the UserId field of the record only. Record decides by the id the document service
// reports, so setting this neither opens nor closes the way for writes.
void UserNetHandler::SetUserId(std::string value) {
    if (UserData* user = Record()) {
        user->UserId = value;
        Write({{CollectionsTags::UserId, value}});
    }
}

void UserNetHandler::SetIsUserSpender(bool state) {
    if (UserData* user = Record()) {
        user->IsSpender = state;
        Write({{CollectionsTags::IsSpender, state}});
    }
}

// Appends, whatever the name suggests: an absent or empty text becomes ">a" and then ">a>b". The
// whole text is written each time, and an id bought twice appears twice.
void UserNetHandler::SetReceipts(std::string value) {
    if (UserData* user = Record()) {
        user->Receipts = user->Receipts.value_or("") + ">" + value;
        Write({{CollectionsTags::Receipts, *user->Receipts}});
    }
}

// Raised in memory as well, so two purchases before the next delivery count as two.
void UserNetHandler::IncreaseFirstTimePurchaseCount() {
    if (UserData* user = Record()) {
        ++user->FirstTimePurchaseCount;
        Write({{CollectionsTags::FirstTimePurchaseCount, user->FirstTimePurchaseCount}});
    }
}

// Moves to the next level and starts its progress over: level 2 with 7 levels completed becomes
// level 3 with 0. The three fields go out in one update, so the document does not show the new
// level with the old progress.
void UserNetHandler::IncreasePiggyBankPurchase() {
    UserData* user = Record();
    if (!user) return;
    DateTime now = firestoreService->GetLocalTime();
    ++user->CurrentPiggyBankLevel;
    user->CurrentPiggyBankMatch2LevelsCompleted = 0;
    user->LastTimePiggyPurchased = UserData::AsStored(now);
    Write({{CollectionsTags::CurrentPiggyBankLevel, user->CurrentPiggyBankLevel},
           {CollectionsTags::CurrentPiggyBankMatch2LevelsCompleted, 0},
           {CollectionsTags::LastTimePiggyPurchased, platform::TimestampValue(now)}});
}

void UserNetHandler::SetPiggyBankLevelCompleted(int value) {
    WriteField(CollectionsTags::CurrentPiggyBankMatch2LevelsCompleted, value);
}
void UserNetHandler::SetShownPiggyBankPopup(bool value) { WriteField(CollectionsTags::ShownPiggyBankPopup, value); }
void UserNetHandler::SetMaxHealth(int count) { WriteField(CollectionsTags::MaxHealth, count); }

// Shared by the seven setters below. InfinityBoosterOf supplies the member pointers and the field
// names for the kind, so memory and document are changed by the same entry.
void UserNetHandler::SetInfinityBooster(InfinityBoosterType kind, bool state, DateTime endTime) {
    UserData* user = Record();
    if (!user) return;
    const InfinityBoosterFields& booster = InfinityBoosterOf(kind);
    user->*booster.flag = state;
    user->*booster.endTime = UserData::AsStored(endTime);
    Write({{booster.flagField, state}, {booster.endField, platform::TimestampValue(endTime)}});
}

void UserNetHandler::SetInfinityRocket(bool state, DateTime endTime) {
    SetInfinityBooster(InfinityBoosterType::Rocket, state, endTime);
}
void UserNetHandler::SetInfinityDynamite(bool state, DateTime endTime) {
    SetInfinityBooster(InfinityBoosterType::Dynamite, state, endTime);
}
void UserNetHandler::SetInfinityColorBomb(bool state, DateTime endTime) {
    SetInfinityBooster(InfinityBoosterType::ColorBomb, state, endTime);
}
void UserNetHandler::SetInfinityHammer(bool state, DateTime endTime) {
    SetInfinityBooster(InfinityBoosterType::Hammer, state, endTime);
}
void UserNetHandler::SetInfinitySaw(bool state, DateTime endTime) {
    SetInfinityBooster(InfinityBoosterType::Saw, state, endTime);
}
void UserNetHandler::SetInfinityPaintRoller(bool state, DateTime endTime) {
    SetInfinityBooster(InfinityBoosterType::PaintRoller, state, endTime);
}
void UserNetHandler::SetInfinityWindmill(bool state, DateTime endTime) {
    SetInfinityBooster(InfinityBoosterType::Windmill, state, endTime);
}

// Null stands for fresh progress, level 0 and XP 0 with empty lists, and is not written as a null
// field. The map is built before the call returns, so the caller keeps ownership of the value;
// memory is left unchanged.
void UserNetHandler::SetVIPProgress(const VIPProgressData* value) {
    if (Record()) Write({{CollectionsTags::UserVIPProgress, (value ? *value : VIPProgressData()).ToDocument()}});
}

void UserNetHandler::SetVIPSeasonEndDate(DateTime endTime) {
    if (Record()) Write({{CollectionsTags::CurrentVIPSeasonEndDate, platform::TimestampValue(endTime)}});
}

void UserNetHandler::ChangeNotificationState(bool state) { WriteField(CollectionsTags::NotificationState, state); }
void UserNetHandler::ChangeSoundState(bool state) { WriteField(CollectionsTags::SoundState, state); }
void UserNetHandler::ChangeMusicState(bool state) { WriteField(CollectionsTags::MusicState, state); }
void UserNetHandler::SetEndlessLevelsState(bool state) { WriteField(CollectionsTags::EndlessLevelsState, state); }
