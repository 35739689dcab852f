/*
 * Registers the leaderboard components and the level result with the type system, and compares a
 * stored user id with the signed-in player's through the game manager's service.
 */
#include "game/puzzle/level/LeaderboardRecords.h"

#include "engine/core/TypeBuilder.h"
#include "engine/scene/SceneCodecs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/player/IFirestoreService.h"
#include "game/puzzle/level/GameManager.h"

TILVARO_DEFINE_TYPE(DreskelTestAPI)
void DreskelTestAPI::Describe(engine::TypeBuilder<DreskelTestAPI>&) {}

TILVARO_DEFINE_RECORD(DreskelLevel)
void DreskelLevel::Describe(engine::TypeBuilder<DreskelLevel>& t) {
    t.Field("level", &DreskelLevel::level).Field("stars", &DreskelLevel::stars).Field("score", &DreskelLevel::score);
}

TILVARO_DEFINE_TYPE(DreskelManager)
void DreskelManager::Describe(engine::TypeBuilder<DreskelManager>& t) {
    t.Field("userID", &DreskelManager::userID);
    // Both operations are bound by name to methods with empty bodies, so calling them has no
    // effect.
    t.Operation("LoginWithFB", &DreskelManager::LoginWithFB).Operation("UpdateName", &DreskelManager::UpdateName);
}

// Answers false without a game manager or its service. An empty userID is refused first, so it
// can't match an empty id from the service.
bool DreskelManager::IsYou() const {
    GameManager* game = GameManager::Instance;
    return game && game->firestoreService && !userID.empty() && game->firestoreService->UserID() == userID;
}

TILVARO_DEFINE_TYPE(LeadboardObject)
void LeadboardObject::Describe(engine::TypeBuilder<LeadboardObject>& t) {
    t.Field("icon", &LeadboardObject::icon)
        .Field("place", &LeadboardObject::place)
        .Field("playerName", &LeadboardObject::playerName)
        .Field("score", &LeadboardObject::score);
}
