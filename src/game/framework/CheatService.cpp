/*
 * Forces game states and player values on request: it ends the running level as won or lost, sets
 * resource counts, resets progress and switches ads. Most calls are handed on to the injected
 * services, and a missing service turns its part of the call into a no-op. Crystals and coins are
 * changed through the net handler as differences, while lives are set directly on the running
 * game's counter.
 */
#include "game/framework/CheatService.h"

#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"
#include "game/cutscenes/CutscenesService.h"
#include "game/player/AdsManager.h"
#include "game/player/IUserNetHandler.h"
#include "game/player/IUserService.h"
#include "game/player/UserData.h"
#include "game/puzzle/level/GUICounter.h"
#include "game/puzzle/level/GameManager.h"
#include "game/puzzle/level/LevelManager.h"
#include "platform/preferences/Preferences.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>
#include <stdexcept>

TILVARO_DEFINE_TYPE(CheatService)
void CheatService::Describe(engine::TypeBuilder<CheatService>& t) {
    t.Operation("WinMatch2Level", &CheatService::WinMatch2Level)
        .Operation("LooseMatch2Level", &CheatService::LooseMatch2Level);
}

void CheatService::Inject(Injection& in) {
    in(userNetHandler);
    in(userService);
    in(cutsceneService);
    in(adsManager);
    in(preferences);
}

void CheatService::Initialize() {
    if (userService) userService->ProfileUpdated().Add(this, [](UserData*) {});
}

bool CheatService::AreCutscenesDisabled() { return cutsceneService && cutsceneService->AreCutscenesDisabled(); }

void CheatService::SetAreCutscenesDisabled(bool disabled) {
    if (cutsceneService) cutsceneService->SetAreCutscenesDisabled(disabled);
}

bool CheatService::AreRemoveAds() {
    UserData* record = userService ? userService->CurrentUser() : nullptr;
    return record && record->RemoveAdsState;
}

void CheatService::WinMatch2Level() {
    // Without a running level there is no instance, and the call does nothing.
    if (LevelManager* level = LevelManager::Instance) level->SetGameState(GameState::PreWinAnimation);
}

void CheatService::LooseMatch2Level() {
    if (LevelManager* level = LevelManager::Instance) level->SetGameState(GameState::Prefailed);
}

void CheatService::SetResourceAmount(ResourceType resourceType, int amount) {
    UserData* record = userService ? userService->CurrentUser() : nullptr;
    if (!record) return;
    // A difference beyond the 32-bit range would wrap round to a count nobody asked for.
    auto difference = [amount](int current) -> std::optional<int> {
        // Subtracted in 64 bits, since the result may not fit an int: a wanted 2147483647 with a
        // current -1 gives 2147483648, which is refused.
        const int64_t wide = static_cast<int64_t>(amount) - current;
        if (wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max()) {
            engine::Log::Warning("Cheat: {} is too far from the count {} and is ignored", amount, current);
            return std::nullopt;
        }
        return static_cast<int>(wide);
    };
    switch (resourceType) {
        case ResourceType::Lives:
            // Lives take the wanted amount itself, held between 0 and MaxHealth. The inner max
            // keeps the upper bound from falling below 0, as std::clamp is undefined when its
            // bounds are reversed.
            if (GameManager* gm = GameManager::Instance.Get(); gm && gm->lives)
                gm->lives->SetValue(std::clamp(amount, 0, std::max(0, record->MaxHealth)));
            return;
        case ResourceType::Crystals:
            // The handler adds rather than sets: asking for 500 with 120 in hand sends 380, and
            // asking for 100 sends -20.
            if (auto add = difference(record->Crystals); add && userNetHandler) userNetHandler->AddCrystals(*add);
            return;
        case ResourceType::Coins:
            if (auto add = difference(record->Coins); add && userNetHandler) userNetHandler->AddCoins(*add);
            return;
    }
    throw std::out_of_range("resourceType");
}

engine::Task<> CheatService::ResetProgress() {
    // The user is reset first; if that throws, the local preferences are left as they were.
    if (userNetHandler) co_await userNetHandler->ResetUser();
    if (preferences) preferences->DeleteAll();
}

void CheatService::RemoveAds(bool state) {
    if (userNetHandler) userNetHandler->SetRemoveAdsState(state);
}

void CheatService::TestAds(bool state) {
    if (adsManager) adsManager->SetTestAds(state);
}

// Accepts one whole decimal number with spaces around it: " -25 " gives -25. Empty text, "12a",
// "+5" and numbers beyond the int range give no value.
std::optional<int> CheatService::ParseAmount(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    const char* first = text.data();
    const char* last = text.data() + text.size();
    int value = 0;
    auto [end, error] = std::from_chars(first, last, value);
    // Parsing stops at the first character that is not a digit without reporting an error, so the
    // end position has to be checked as well.
    if (first == last || error != std::errc() || end != last) return std::nullopt;
    return value;
}
