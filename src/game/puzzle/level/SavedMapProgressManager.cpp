/*
 * Reads and writes stars and scores through the platform's preferences, looked up anew on each
 * call. When they are not available, reads give 0 and writes do nothing, so the level search stops
 * where it stands, at 1 on a fresh object.
 */
#include "game/puzzle/level/SavedMapProgressManager.h"

#include "engine/assets/Resources.h"
#include "game/puzzle/level/Level.h"
#include "platform/Platform.h"
#include "platform/preferences/Preferences.h"

#include <cstdio>

namespace {
platform::Preferences* Prefs() {
    platform::Platform* p = platform::Platform::Current();
    return p && p->IsOpen() ? &p->Prefs() : nullptr;
}
// The width is a minimum: 7 gives "007" and 1000 stays "1000". Sixteen bytes hold any 32-bit int
// with its sign and terminator.
std::string Padded(int level) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%03d", level);
    return digits;
}
}  // namespace

int SavedMapProgressManager::CurrentLevel() {
    if (currentLevel == 0) currentLevel = GetLastLevel();
    return currentLevel;
}

int SavedMapProgressManager::GetLastLevel() {
    // The search only moves forward. With stars on levels 1 to 4 it stops at 5, and clearing level
    // 2 afterwards still gives 5.
    if (tempsaveCounter == 0) tempsaveCounter = 1;
    while (LoadLevelStarsCount(tempsaveCounter) > 0) ++tempsaveCounter;
    return tempsaveCounter;
}

int SavedMapProgressManager::LoadLevelStarsCount(int level) const {
    platform::Preferences* prefs = Prefs();
    return prefs ? prefs->GetInt(GetLevelKey(level), 0) : 0;
}

void SavedMapProgressManager::SaveLevelStarsCount(int level, int stars) {
    if (platform::Preferences* prefs = Prefs()) {
        prefs->SetInt(GetLevelKey(level), stars);
        prefs->Save();
    }
}

void SavedMapProgressManager::SaveLevelStarsCount(int level, int stars, int score) {
    if (platform::Preferences* prefs = Prefs()) {
        prefs->SetInt(GetLevelKey(level), stars);
        prefs->SetInt(GetScoreKey(level), score);
        // One Save after both keys are set covers stars and score together.
        prefs->Save();
    }
}

void SavedMapProgressManager::ClearLevelProgress(int level) {
    if (platform::Preferences* prefs = Prefs()) {
        prefs->DeleteKey(GetLevelKey(level));
        prefs->DeleteKey(GetScoreKey(level));
        prefs->Save();
    }
}

void SavedMapProgressManager::OpenAllLevels() {
    platform::Preferences* prefs = Prefs();
    if (!prefs) return;
    // Only the number of Level assets is used, so keys are written for 1 up to that count; a level
    // that already has 3 stars keeps them.
    const int count = static_cast<int>(engine::Resources::List<Level>("Levels").size());
    for (int level = 1; level <= count; ++level)
        if (prefs->GetInt(GetLevelKey(level), 0) <= 0) prefs->SetInt(GetLevelKey(level), 1);
    prefs->Save();
}

std::string SavedMapProgressManager::GetLevelKey(int level) { return "Level." + Padded(level) + ".StarsCount"; }

std::string SavedMapProgressManager::GetScoreKey(int level) { return "Level." + Padded(level) + ".Score"; }
