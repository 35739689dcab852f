/*
 * Holds the arithmetic and state changes of the two-track pass as free functions over a
 * VIPProgressData that the caller owns. `currentLevel` is both the number of levels reached and
 * the index of the next threshold, and `currentXP` counts from the last level reached. State
 * arrays should be matched to the season with Fits and Refit first, since indices outside a track
 * are silently skipped.
 */
#include "game/economy/VIPPass.h"

#include <algorithm>

namespace vippass {

namespace {

std::vector<int>& Track(VIPProgressData& progress, bool vip) { return vip ? progress.vipStates : progress.freeStates; }

bool InTrack(const std::vector<int>& track, int index) {
    return index >= 0 && static_cast<size_t>(index) < track.size();
}

}  // namespace

bool Fits(const VIPProgressData& progress, size_t freeCount, size_t vipCount) {
    return !progress.freeStates.empty() && !progress.vipStates.empty() && progress.freeStates.size() == freeCount &&
           progress.vipStates.size() == vipCount;
}

void Refit(VIPProgressData& progress, size_t freeCount, size_t vipCount) {
    progress.freeStates.assign(freeCount, static_cast<int>(State::Locked));
    progress.vipStates.assign(vipCount, static_cast<int>(State::Locked));
}

bool IsComplete(const VIPProgressData& progress, const std::vector<int>& xpForLevel) {
    return progress.currentLevel >= static_cast<int>(xpForLevel.size());
}

// With thresholds {10, 20}, level 0 and 7 XP, adding 8 makes 15: level 0 unlocks and 5 XP carry
// over. Adding 40 instead leaves 37, and the next call unlocks level 1 even with an amount of 0.
bool AddXP(VIPProgressData& progress, const std::vector<int>& xpForLevel, int amount) {
    // A negative level would index before the first threshold, and a complete season has none left
    // to read.
    if (progress.currentLevel < 0 || IsComplete(progress, xpForLevel)) return false;
    progress.currentXP += amount;
    const int level = progress.currentLevel;
    const int threshold = xpForLevel[static_cast<size_t>(level)];
    if (progress.currentXP < threshold) return false;
    for (std::vector<int>* track : {&progress.freeStates, &progress.vipStates}) {
        // A level already claimed (a record from another device, say) is not handed out again.
        if (InTrack(*track, level) && (*track)[static_cast<size_t>(level)] == static_cast<int>(State::Locked))
            (*track)[static_cast<size_t>(level)] = static_cast<int>(State::Unlocked);
    }
    progress.currentLevel = level + 1;
    progress.currentXP -= threshold;
    return true;
}

void GrantPass(VIPProgressData& progress) {
    progress.vip = true;
    // The level may exceed the paid track's length, so the loop stops at the shorter of the two.
    // At level 3, paid states {2, 0, 1, 0} become {2, 1, 1, 0}.
    const int reached = std::min(progress.currentLevel, static_cast<int>(progress.vipStates.size()));
    for (int i = 0; i < reached; ++i) {
        int& state = progress.vipStates[static_cast<size_t>(i)];
        if (state == static_cast<int>(State::Locked)) state = static_cast<int>(State::Unlocked);
    }
}

void Claim(VIPProgressData& progress, bool vip, int index) {
    std::vector<int>& track = Track(progress, vip);
    if (InTrack(track, index)) track[static_cast<size_t>(index)] = static_cast<int>(State::Claimed);
}

State StateOf(const VIPProgressData& progress, bool vip, int index) {
    const std::vector<int>& track = vip ? progress.vipStates : progress.freeStates;
    if (!InTrack(track, index)) return State::Locked;
    // Stored values outside the enum are pulled to its nearest end: 7 reads as Claimed, -1 as
    // Locked.
    return static_cast<State>(std::clamp(track[static_cast<size_t>(index)], 0, 2));
}

Bar BarOf(const VIPProgressData& progress, const std::vector<int>& xpForLevel) {
    // This has to come first: an empty list also counts as complete, and back() on it would be
    // undefined.
    if (xpForLevel.empty()) return {0, 0, 0};
    if (IsComplete(progress, xpForLevel)) {
        const int last = xpForLevel.back();
        return {last, last, 1};
    }
    const int level = std::max(progress.currentLevel, 0);
    const int needed = xpForLevel[static_cast<size_t>(level)];
    // 5 XP of 20 gives 0.25. A surplus above the threshold still gives 1, and a threshold of 0 or
    // less shows a full bar instead of dividing by it.
    const float fraction = needed > 0 ? std::clamp(static_cast<float>(progress.currentXP) / needed, 0.f, 1.f) : 1.f;
    return {progress.currentXP, needed, fraction};
}

}  // namespace vippass
