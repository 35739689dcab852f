#pragma once
// The rules of a season's progress on its two tracks, apart from where the season comes from and where the
// progress is kept: XP unlocks the next level on both tracks at once, the pass opens the paid track for the levels
// reached, and a claim is final. `VIPController` applies them to the shared progress and stores the result; the
// season-pass popup reads the bar from them.
#include "game/player/UserData.h"

#include <cstddef>
#include <vector>

namespace vippass {

// The claim state of one level on one track, as stored in the progress's state arrays.
enum class State { Locked = 0, Unlocked = 1, Claimed = 2 };

// The arrays fit a season whose tracks have these lengths (and neither is empty).
bool Fits(const VIPProgressData& progress, size_t freeCount, size_t vipCount);
// New arrays of the tracks' lengths, every level locked; level, XP and pass stay.
void Refit(VIPProgressData& progress, size_t freeCount, size_t vipCount);

// Every level of the season is unlocked: no threshold is left to reach.
bool IsComplete(const VIPProgressData& progress, const std::vector<int>& xpForLevel);
// Adds XP and unlocks at most one level, on both tracks; a surplus waits for the next call. Past the last level
// nothing changes. True when a level was unlocked.
bool AddXP(VIPProgressData& progress, const std::vector<int>& xpForLevel, int amount);
// The pass: the paid levels already reached that are still locked become claimable. A claimed level stays claimed.
void GrantPass(VIPProgressData& progress);
// The level at `index` of one track becomes claimed, whatever it was; an index outside the track changes nothing.
void Claim(VIPProgressData& progress, bool vip, int index);
State StateOf(const VIPProgressData& progress, bool vip, int index);

// The bar towards the next level: XP gathered and needed, and the fraction. With every level reached the bar is
// full and shows the last threshold on both sides.
struct Bar {
    int xp = 0;
    int needed = 0;
    float fraction = 0;
};
Bar BarOf(const VIPProgressData& progress, const std::vector<int>& xpForLevel);

}  // namespace vippass
