#include "game/economy/DailyBonusService.h"

#include "game/economy/RewardsProvider.h"
#include "game/framework/IDataService.h"
#include "game/player/IFirebaseAnalyticsService.h"
#include "game/player/IFirestoreService.h"
#include "game/player/IUserNetHandler.h"
#include "game/player/IUserService.h"
#include "game/player/UserData.h"
#include "platform/preferences/Preferences.h"

double DailyBonusService::SecondsSinceLastClaim() {
    UserData* record = userService ? userService->CurrentUser() : nullptr;
    if (!record || !firestoreService) return 0;
    return (firestoreService->GetLocalTime() - record->DailyRewardLastTime.ToLocal()).TotalSeconds();
}

bool DailyBonusService::IsRewardAvailable() {
    UserData* record = userService ? userService->CurrentUser() : nullptr;
    if (!record || record->DailyRewardDay < 0 || record->LastMatch2Level < LEVEL_REQUIREMENT) return false;
    // Two days or more start the streak again, one day goes on to the next day: a reward is due either way.
    return SecondsSinceLastClaim() >= secondsBetweenRewards;
}

std::vector<RewardContainer> DailyBonusService::GetRewards() {
    UserData* record = userService ? userService->CurrentUser() : nullptr;
    if (!record) return {};
    int day = 0;
    const double elapsed = SecondsSinceLastClaim();
    const double interval = secondsBetweenRewards;
    if (record->LastMatch2Level < LEVEL_REQUIREMENT) {
        // Below the bonus's level every look moves the claim time on, so the first reward comes a day after the
        // last look before reaching it.
        if (userNetHandler) userNetHandler->SaveLastTimeRewardGotten(0, nullptr);
    } else if (record->DailyRewardDay < 0) {
        record->DailyRewardDay = 0;
        if (userNetHandler) userNetHandler->SaveLastTimeRewardGotten(0, nullptr);
    } else if (elapsed >= 2 * interval) {
        record->DailyRewardDay = 0;  // the streak is broken; the claim stores day 1
        day = 1;
    } else if (elapsed >= interval) {
        day = record->DailyRewardDay < kDays ? record->DailyRewardDay + 1 : 1;
    } else {
        day = record->DailyRewardDay;
    }
    // A stored day past the calendar (written by an older or damaged record) shows the whole week.
    if (day > kDays) day = kDays;
    return rewardsProvider ? rewardsProvider->GetRewardsByDay(day) : std::vector<RewardContainer>{};
}
