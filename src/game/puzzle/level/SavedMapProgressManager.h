#pragma once
// The level progress store: the current level number the puzzle starts at, and per-level stars and scores kept in
// the device preferences. The game manager owns the one instance for the run and sets the current level from the
// player record; the stars keys matter only when no level was set.
#include <string>

class SavedMapProgressManager {
public:
    // The set level; unset (0), the first level without stars, which then stays set.
    int CurrentLevel();
    void SetCurrentLevel(int level) { currentLevel = level; }

    // The first level from the last search position on whose stars are 0 or missing; the position is kept.
    int GetLastLevel();
    int LoadLevelStarsCount(int level) const;
    void SaveLevelStarsCount(int level, int stars);
    void SaveLevelStarsCount(int level, int stars, int score);
    void ClearLevelProgress(int level);
    // Every level without stars gets one, so that the template's map shows them all open.
    void OpenAllLevels();
    // "Level.007.StarsCount" and "Level.007.Score": the number with at least three digits.
    static std::string GetLevelKey(int level);
    static std::string GetScoreKey(int level);

private:
    int currentLevel = 0;
    int tempsaveCounter = 0;
};
