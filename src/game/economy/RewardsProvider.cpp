/*
 * Turns a reward kind and its count into calls on the player's services. The RewardType overload
 * passes the level gate first, then hands over to the narrower overloads or deals with kinds such
 * as no-ads and the life cap itself. Currencies, boosters and timed grants go out through
 * userNetHandler, while plain lives go straight to the lives counter. Services are tested for null
 * before use, so an unbound one only skips its own step. Timed grants extend an end that is still
 * ahead and otherwise count from now.
 */
#include "game/economy/RewardsProvider.h"

#include "game/economy/RewardsLevelDatabase.h"
#include "game/economy/VIPController.h"
#include "game/framework/IDataService.h"
#include "game/player/IFirebaseAnalyticsService.h"
#include "game/player/IFirestoreService.h"
#include "game/player/IUserNetHandler.h"
#include "game/player/IUserService.h"
#include "game/player/InfinityBoosters.h"
#include "game/player/UserData.h"
#include "game/puzzle/level/GUICounter.h"
#include "game/puzzle/level/GameManager.h"
#include "game/puzzle/level/GameSettings.h"
#include "platform/preferences/Preferences.h"

void RewardsProvider::ReceiveReward(RewardType rewardType, int receiveValue) {
    const UserData* user = userService ? userService->CurrentUser() : nullptr;
    // Without a user the level counts as 0, so a listed kind with a levelToUnlock above 0 becomes
    // the fallback. From here on only kind and n count, since the gate may have replaced both.
    const auto [kind, n] =
        RewardsLevelDatabase::TryGetReward(rewardType, receiveValue, user ? user->LastMatch2Level : 0);
    switch (kind) {
        case RewardType::Coins: ReceiveReward(CurrencyType::Coins, n); break;
        case RewardType::Crystals: ReceiveReward(CurrencyType::Crystals, n); break;
        case RewardType::Life: ReceiveReward(LifeType::Const, n); break;
        case RewardType::InfinityLive: ReceiveReward(LifeType::Infinity, n); break;
        case RewardType::Rocket:
        case RewardType::Dynamite:
        case RewardType::ColorBomb:
        case RewardType::Hammer:
        case RewardType::Saw:
        case RewardType::PaintRoller:
        case RewardType::FanRandom:
            // Relies on BoostType counting from 0 in the same order as Rocket to FanRandom: Rocket
            // is 4 - 4 = 0, Hammer 7 - 4 = 3, FanRandom 10 - 4 = 6. A kind inserted in only one of
            // the two enums would shift the boosters after it.
            ReceiveReward(static_cast<BoostType>(static_cast<int>(kind) - static_cast<int>(RewardType::Rocket)), n);
            break;
        case RewardType::NoAds:
            if (preferences) preferences->SetInt(kNoAdsKey, 1);
            if (analyticsService) analyticsService->HandleAdsRemove();
            if (userNetHandler) userNetHandler->SetRemoveAdsState(true);
            break;
        case RewardType::FirstTimePurchase:
        case RewardType::FirstTimePurchase2:
        case RewardType::FirstTimePurchase3:
        case RewardType::FirstTimePurchase4:
        case RewardType::FirstTimePurchase5:
            // The five kinds share one flag; the record's purchase count goes up by one per grant,
            // whichever of them it was.
            if (preferences) preferences->SetInt(kFirstTimePurchaseKey, 1);
            if (userNetHandler) {
                userNetHandler->SetFirstTimePurchaseState(true);
                userNetHandler->IncreaseFirstTimePurchaseCount();
            }
            break;
        case RewardType::InfinityColorBomb: ReceiveReward(InfinityBoosterType::ColorBomb, n); break;
        case RewardType::InfinityHammer: ReceiveReward(InfinityBoosterType::Hammer, n); break;
        case RewardType::InfinitySaw: ReceiveReward(InfinityBoosterType::Saw, n); break;
        case RewardType::InfinityPaintRoller: ReceiveReward(InfinityBoosterType::PaintRoller, n); break;
        case RewardType::InfinityWindmill: ReceiveReward(InfinityBoosterType::Windmill, n); break;
        case RewardType::InfinityRocket: ReceiveReward(InfinityBoosterType::Rocket, n); break;
        case RewardType::InfinityDynamite: ReceiveReward(InfinityBoosterType::Dynamite, n); break;
        case RewardType::VIPSeasonPass:
            // No test of Started is needed: the controller holds back a pass bought before its
            // start-up is done and grants it then.
            if (VIPController* pass = VIPController::instance.Get()) pass->VIPPurchased();
            break;
        case RewardType::IncreasedLifeCap:
            // In memory only: the season pass sets both again from its state whenever it applies it.
            if (GameManager* manager = GameManager::Instance.Get(); manager && manager->gameSettings) {
                manager->gameSettings->CapOfLife = kIncreasedLifeCap;
            }
            if (UserData* record = userService ? userService->CurrentUser() : nullptr)
                record->MaxHealth = kIncreasedLifeCap;
            // Must follow the raised MaxHealth, which AddLives caps at. With 3 lives, 3 + 8 = 11
            // is cut to 8; under an old cap of 5 it would stop at 5.
            AddLives(kIncreasedLifeCap);
            break;
        default: break;
    }
}

void RewardsProvider::ReceiveReward(CurrencyType currencyType, int receiveValue) {
    if (!userNetHandler) return;
    if (currencyType == CurrencyType::Coins) userNetHandler->AddCoins(receiveValue);
    if (currencyType == CurrencyType::Crystals) userNetHandler->AddCrystals(receiveValue);
}

void RewardsProvider::ReceiveReward(LifeType lifeType, int receiveValue) {
    if (lifeType == LifeType::Const) AddLives(receiveValue);
    if (lifeType == LifeType::Infinity) AddInfiniteLives(receiveValue);
}

void RewardsProvider::ReceiveReward(BoostType boosterType, int receiveValue) {
    if (userNetHandler) userNetHandler->AddBooster(boosterType, receiveValue);
}

void RewardsProvider::ReceiveReward(AdsRemove adsRemoveType) {
    if (!userNetHandler) return;
    // Changes the record's state alone; the NoAds kind also sets the device flag and tells the
    // analytics.
    if (adsRemoveType == AdsRemove::On) userNetHandler->SetRemoveAdsState(true);
    if (adsRemoveType == AdsRemove::Off) userNetHandler->SetRemoveAdsState(false);
}

void RewardsProvider::AddLives(int count) {
    // The lives counter is capped at the record's life cap here, not at the game settings' cap.
    GameManager* manager = GameManager::Instance.Get();
    const UserData* user = userService ? userService->CurrentUser() : nullptr;
    if (!manager || !manager->lives || !user) return;
    const int lives = manager->lives->GetValue();
    // With 4 lives, a count of 3 and a MaxHealth of 5, the sum 7 is cut to 5.
    manager->lives->SetValue(lives + count > user->MaxHealth ? user->MaxHealth : lives + count);
}

void RewardsProvider::AddInfiniteLives(int seconds) {
    const UserData* user = userService ? userService->CurrentUser() : nullptr;
    // Tested before oldEndTime moves, so a grant that cannot be written does not push the running
    // end forward.
    if (!user || !firestoreService || !userNetHandler) return;
    const engine::DateTime now = firestoreService->GetLocalTime();
    const engine::DateTime stored = user->InfinityLivesEndTime.ToLocal();
    // The later of the two ends wins. At 12:00 with a stored end of 12:30, a grant of 1800 seconds
    // writes 13:00; a second one, while the record still says 12:30, starts from 13:00 and writes
    // 13:30.
    if (oldEndTime < stored) oldEndTime = stored;
    const engine::DateTime start = now < oldEndTime ? oldEndTime : now;
    const engine::DateTime end = start.AddSeconds(seconds);
    // The next grant starts where this one ends, also when this one started from the clock.
    oldEndTime = end;
    userNetHandler->SetInfinityLives(true, end);
}

void RewardsProvider::ReceiveReward(InfinityBoosterType infinityBoosterType, int durationInMinutes) {
    const UserData* user = userService ? userService->CurrentUser() : nullptr;
    // The entry gives both the record's end-time member and the writer's method for this booster,
    // so one body serves all the kinds.
    const InfinityBoosterFields& field = InfinityBoosterOf(infinityBoosterType);
    if (!user || !firestoreService || !userNetHandler) return;
    const engine::DateTime stored = (user->*field.endTime).ToLocal();
    const engine::DateTime now = firestoreService->GetLocalTime();
    // A stored end 10 minutes ahead and a grant of 15 give an end 25 minutes from now; a stored
    // end in the past gives 15. The factor 60.0 makes the product a double, so large minute counts
    // do not overflow an int.
    const engine::DateTime start = stored > now ? stored : now;
    (userNetHandler->*field.write)(true, start.AddSeconds(durationInMinutes * 60.0));
}

std::vector<RewardContainer> RewardsProvider::GetRewardsByDay(int day) const {
    StaticData* data = dataService ? dataService->StaticData() : nullptr;
    return data && data->DailyRewards() ? data->DailyRewards()->GetRewardsByDay(day) : std::vector<RewardContainer>{};
}

std::vector<RewardContainer> RewardsProvider::GetFreeDailyStoreReward() const {
    StaticData* data = dataService ? dataService->StaticData() : nullptr;
    return data && data->FreeDailyStoreReward() ? data->FreeDailyStoreReward()->GetRandomRewardToday()
                                                : std::vector<RewardContainer>{};
}
