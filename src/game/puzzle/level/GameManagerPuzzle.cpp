// The game manager's side of the puzzle: the puzzle object's life, the events between the level and the screens,
// and the rewards of a won level.
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Template.h"
#include "engine/ui/CanvasGroup.h"
#include "game/economy/VIPController.h"
#include "game/player/IUserNetHandler.h"
#include "game/player/UserData.h"
#include "game/puzzle/boosters/BoostSettings.h"
#include "game/puzzle/level/CanvasExtensions.h"
#include "game/puzzle/level/GUICounter.h"
#include "game/puzzle/level/GameManager.h"
#include "game/puzzle/level/GameSettings.h"
#include "game/puzzle/level/LevelManager.h"
#include "game/puzzle/level/LevelMap.h"
#include "game/puzzle/level/Popup.h"
#include "game/puzzle/level/PopupManager.h"
#include "game/puzzle/level/SoundBase.h"
#include "platform/Platform.h"
#include "platform/preferences/Preferences.h"

namespace {
// The template's resource path, which CreateGame uses for both its existence check and its load.
constexpr const char* kPuzzleTemplate = "Puzzle/Match2Game";
// The preference key that FirstTimePlay sets to 1. Any stored value other than 0 stops the start
// boosters from being given again.
constexpr const char* kFirstBoostersKey = "FirstBoostersGiven";

// A sound is optional here: with no SoundBase instance the call does nothing, so callers such as
// AddReward need no check of their own.
void Play(const std::string& name) {
    if (SoundBase* sound = SoundBase::Instance.Get()) sound->PlayOneShot(name);
}

// The object must not be null, so callers test it first. An object without a CanvasGroup keeps its
// look.
void SetOpacity(engine::Entity* object, float alpha) {
    if (auto* group = object->GetComponent<engine::CanvasGroup>()) group->alpha = alpha;
}
}  // namespace

// Gives null both when there is no manager and when the manager has no environment, so callers
// have one case to test.
engine::Entity* GameManager::Environment() {
    GameManager* gm = Instance.Get();
    return gm ? gm->environment.Get() : nullptr;
}

// The loaded template stays in puzzleTemplate, so a later level creates its puzzle without loading
// again. A missing template leaves puzzle_ as it was and shows nothing.
void GameManager::CreateGame() {
    if (!puzzleTemplate && engine::Resources::Exists<engine::Template>(kPuzzleTemplate))
        puzzleTemplate = engine::Resources::Load<engine::Template>(kPuzzleTemplate);
    if (!puzzleTemplate) return;
    puzzle_ = engine::Runtime::Current().Instantiate(*puzzleTemplate, nullptr, true);
    ShowMatch2Game();
}

// Undoes HideMatch2Game: the alpha goes back to 1. Activation comes first, so a puzzle that was
// switched off is shown as well.
void GameManager::ShowMatch2Game() {
    if (!puzzle_) return;
    puzzle_->SetActive(true);
    SetOpacity(puzzle_.Get(), 1);
}

// Only the opacity changes. The object stays active and puzzle_ stays set, so ShowMatch2Game can
// bring the same board back after a continue.
void GameManager::HideMatch2Game() {
    if (puzzle_) SetOpacity(puzzle_.Get(), 0);
}

void GameManager::DestroyGame() {
    if (!puzzle_) return;
    HideMatch2Game();
    // The object goes at once rather than at a later point, and the reference is cleared right
    // after, so later calls to show, hide or destroy find no puzzle and return.
    engine::Runtime::Current().DestroyImmediate(puzzle_.Get());
    puzzle_ = nullptr;
    WasFirstMove = false;
}

// Announces what the level pays without paying it; the counts are added by AddReward. The event is
// raised even without a loaded level, with an empty map, so listeners must accept one.
void GameManager::GetRewardComplete() {
    WasFirstMove = false;
    LevelManager* lm = LevelManager::Instance.Get();
    std::map<LevelHandle::RewardType, int> rewards;
    if (lm && lm->level) rewards = lm->level->GetRewards();
    onGameReward.Raise(rewards);
}

void GameManager::GameEnd() {
    WasFirstMove = false;
    onGameEnd.Raise();
}

// The board is hidden before the event, so listeners that open a screen do so with the puzzle
// already transparent. ShowFailed keeps the same order.
void GameManager::ShowPrefailed() {
    HideMatch2Game();
    onPrefailed.Raise();
}

void GameManager::ShowFailed() {
    HideMatch2Game();
    onFailed.Raise();
}

void GameManager::ShowGame() {
    WasFirstMove = false;
    onShowGame.Raise();
}

void GameManager::ReloadGame() {
    WasFirstMove = false;
    onShowGame.Raise();
}

void GameManager::HideGame() { onHideGame.Raise(); }
void GameManager::ShowBuyBoosters(BoosterParameter* parameter) { onShowBuyBoosters.Raise(parameter); }

void GameManager::UpdateLevelBoosters() {
    if (LevelManager* lm = LevelManager::Instance.Get()) lm->UpdateLevelBoosters();
}
void GameManager::HideGamePopups() { onCloseGamePopups.Raise(); }
void GameManager::StartGame() { onGameStart.Raise(); }
void GameManager::OnPreLevelPopupOpened() { onPreLevelPopupOpened.Raise(); }
void GameManager::OnMatch2LevelDestroyed() { onMatch2LevelDestroyed.Raise(); }
void GameManager::OnShowTutorialInCutscene(int id) { sendTutorialId.Raise(id); }
void GameManager::OnVanUiReady() {
    // The flag is set before the event, so a listener that reads it sees true, and code that
    // arrives after the event can still learn that it happened.
    VanUiSpawned = true;
    VanUiReady.Raise();
}
void GameManager::OnSetTutorialIndex(int id) { onSetTutorialIndex.Raise(id); }
void GameManager::OnTutorialCompleted() { onTutorialCompleted.Raise(); }
void GameManager::OnTutorialStepForceSkip() { onTutorialStepForceSkip.Raise(); }
void GameManager::OnNameChanged() { onNameChanged.Raise(); }

void GameManager::MarkTutorialAsComplete() {
    if (userNetHandler) userNetHandler->SetTutorialState(true);
}

// The life is charged on the first move and not when the level opens. A player with InfinityHealth
// pays nothing, and without a user record only the flag is set. The other methods here that set
// WasFirstMove clear it for the next attempt.
void GameManager::HandleFirstMove() {
    WasFirstMove = true;
    UserData* user = userData();
    if (user && !user->InfinityHealth) SpendLife(1, false);
}

// Pays each entry of the map to the service that owns that kind. A missing service skips its
// payment without stopping the rest. For example, Coins 400 and Booster1 2 add 400 coins and then
// 2 rockets.
void GameManager::AddReward(const std::map<LevelHandle::RewardType, int>& rewards) {
    using RT = LevelHandle::RewardType;
    for (const auto& [kind, count] : rewards) {
        switch (kind) {
            case RT::Coins:
                if (userNetHandler) userNetHandler->AddCoins(count);
                Play("added_Coins");
                break;
            case RT::Crystals:
                if (userNetHandler) userNetHandler->AddCrystals(count);
                Play("added_crystals");
                break;
            case RT::Life:
                if (lives) lives->IncrementValue(count);  // a reward may go beyond the cap
                Play("HP_lives");
                break;
            // The numbered booster rewards stand for fixed kinds, so a change in this mapping
            // changes what existing level records pay.
            case RT::Booster1: AddBooster(BoostType::Rocket, count); break;
            case RT::Booster2: AddBooster(BoostType::Dynamite, count); break;
            case RT::Booster3: AddBooster(BoostType::ColorBomb, count); break;
            case RT::LevelXP:
                if (VIPController* pass = VIPController::instance.Get()) pass->AddXP(count);
                break;
        }
    }
}

// The first row of the kind wins, so a second row for it has no effect. Callers must handle null
// for a kind without a row.
const engine::Template* GameManager::GetRewardPrefab(LevelHandle::RewardType reward) const {
    for (const RewardPrefabs& row : RewardsList)
        if (row.RewardType == reward) return row.prefab;
    return nullptr;
}

void GameManager::FirstTimePlay(UserData* user) {
    // Only a record that has never played and holds no booster gets the start counts, and only once on a device.
    if (!user || !userNetHandler || user->LastMatch2Level > 1) return;
    platform::Platform* p = platform::Platform::Current();
    // The preferences are used only while the platform is open. Otherwise the pointer stays null
    // and the method returns before it writes the flag, so a later call can still give the
    // boosters.
    platform::Preferences* prefs = p && p->IsOpen() ? &p->Prefs() : nullptr;
    if (!prefs || prefs->GetInt(kFirstBoostersKey, 0) != 0) return;
    // The flag is written before the booster counts are looked at, so a player who already holds
    // boosters also uses up the one grant of this device.
    prefs->SetInt(kFirstBoostersKey, 1);
    const BoostType kinds[] = {BoostType::Rocket, BoostType::Dynamite,    BoostType::ColorBomb, BoostType::Hammer,
                               BoostType::Saw,    BoostType::PaintRoller, BoostType::FanRandom};
    // One booster of any listed kind is enough to stop the grant, which keeps SetBooster below
    // from replacing a count the player already has.
    for (BoostType kind : kinds)
        if (GetBoosterCount(kind) != 0) return;
    auto* settings = engine::Resources::Load<BoostSettings>("Settings/BoostSettings");
    if (!settings) return;
    // Rows of kind None and rows with a start count of 0 or less are passed over.
    for (const BoostParameters& boost : settings->boosts)
        if (boost.boostType != BoostType::None && boost.startCount > 0) SetBooster(boost.boostType, boost.startCount);
}

void GameManager::AddMovesContinue() {
    LevelManager* lm = LevelManager::Instance.Get();
    engine::Log::Info("Addmovescontinue start");
    // The moves are added before the state changes, because setting Playing runs that state's
    // entry actions and these should find the new count. With 0 moves left and movesContinue at 5,
    // play resumes with 5.
    if (lm && lm->moves && gameSettings) lm->moves->IncrementValue(gameSettings->movesContinue);
    engine::Log::Info("Addmovescontinue middle");
    if (lm) lm->SetGameState(GameState::Playing);
    engine::Log::Info("Addmovescontinue end");
}

// Both events are static and outlive this object, so each Add here needs its matching Remove in
// OnDisable. Otherwise an event could call a manager that is gone.
void GameManager::OnEnable() {
    Levels::LevelSelected.Add(this, &GameManager::OnLevelClicked);
    LevelsMap::OnLevelReached.Add(this, &GameManager::OnLevelReached);
}

void GameManager::OnDisable() {
    Levels::LevelSelected.Remove(this, &GameManager::OnLevelClicked);
    LevelsMap::OnLevelReached.Remove(this, &GameManager::OnLevelReached);
}

// The level number is ignored: a press on any level opens the same play popup, unless another
// popup is already open.
void GameManager::OnLevelClicked(int) {
    // The game has one scene, so a press over the interface is never the map's own.
    if (CanvasExtensions::IsPointerOverUIObject()) return;
    PopupManager* popups = PopupManager::Instance.Get();
    if (popups && popups->IsAnyPopupOpen()) return;
    OpenMenuPlay(0);
}

void GameManager::OnLevelReached(int) {
    if (!openNextLevel || !gameSettings || !gameSettings->openMenuPlay) return;
    // Stops after the last level. With 50 levels in total, a last level of 50 still opens the
    // popup and 51 does not.
    if (totalLevels < _mapProgressManager.GetLastLevel()) return;
    OpenMenuPlay(0);
}

void GameManager::OpenMenuPlay(int) {
    // Cleared on each opening, by a press as well as by OnLevelReached, so the popup opens by
    // itself once for each time the flag is set.
    openNextLevel = false;
    PopupManager* popups = PopupManager::Instance.Get();
    if (popups && popups->play1) Popup::Show(popups->play1, false, nullptr);
}

// Resumes play without granting moves, unlike AddMovesContinue.
void GameManager::Continue() {
    if (LevelManager* lm = LevelManager::Instance.Get()) lm->SetGameState(GameState::Playing);
}
