#pragma once
// Whether the daily bonus is due and which days of the calendar its popup shows.
#include "game/economy/RewardTypes.h"

#include <vector>

class IDailyBonusService {
public:
    // The days of the calendar a streak walks through before it starts again.
    static constexpr int kDays = 7;

    virtual ~IDailyBonusService() = default;
    virtual bool IsRewardAvailable() = 0;
    // Days 1 to N of the calendar, N being the day a claim now would reach (the last day claimed when none is
    // due, none below the bonus's level). The last entry is the due day's reward. May write the record.
    virtual std::vector<RewardContainer> GetRewards() = 0;
    virtual void TestSetSecondsBetweenRewards(int seconds) = 0;
};
