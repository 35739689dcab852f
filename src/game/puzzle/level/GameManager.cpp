/*
 * Holds the player's lives, boosters and level number for the puzzle. Awake sets up the lives
 * counter and its timer, and FirstFrame subscribes to the profile, first-move and sign-in events.
 * Profile updates then reach InitializeUser, while a sign-in gives the timer its services. Player
 * data is read from the user service's current record and mostly written through userNetHandler.
 * Pause and quit meet in NotePause, which stores what the next run needs to measure the time away.
 */
#include "game/puzzle/level/GameManager.h"
#include "game/puzzle/tutorial/TutorialManager.h"

#include "engine/assets/AssetCodecs.h"
#include "engine/assets/Resources.h"
#include "engine/core/DateTime.h"
#include "engine/core/TypeBuilder.h"
#include "engine/scene/Entity.h"
#include "engine/scene/SceneCodecs.h"
#include "game/framework/DiContainer.h"
#include "game/framework/IApplicationService.h"
#include "game/player/IFirestoreService.h"
#include "game/player/IUserNetHandler.h"
#include "game/player/IUserService.h"
#include "game/player/UserData.h"
#include "game/puzzle/level/GUICounter.h"
#include "game/puzzle/level/GameSettings.h"
#include "game/puzzle/level/Level.h"
#include "game/puzzle/level/LevelManager.h"
#include "game/puzzle/level/LifeTimer.h"
#include "game/puzzle/level/ServerTime.h"
#include "platform/Platform.h"
#include "platform/device/Device.h"
#include "platform/preferences/Preferences.h"

namespace {
constexpr const char* kSettingsPath = "Settings/GameSettings";
}

TILVARO_DEFINE_TYPE(GameManager)
void GameManager::Describe(engine::TypeBuilder<GameManager>& t) {
    t.Field("lifeTimer", &GameManager::lifeTimer)
        .Field("coins", &GameManager::coins)
        .Field("lives", &GameManager::lives)
        .Field("puzzleTemplate", &GameManager::puzzleTemplate)
        .Field("RewardsList", &GameManager::RewardsList);
}

void GameManager::Inject(Injection& in) {
    in(userService);
    in(firestoreService);
    in(userNetHandler);
    in(applicationService);
    // The tutorials are a scene service bound before the game manager; without one a level plays at once.
    if (in.Container().IsBound<TutorialManager>()) in(tutorialManager);
}

void GameManager::Awake() {
    if (!Instance.Get())
        Instance = this;
    else if (Instance.Get() != this)
        engine::Runtime::Current().Destroy(&GetEntity());
    // The settings may be absent; Cap then falls back on kStartLives.
    if (engine::Resources::Exists<GameSettings>(kSettingsPath))
        gameSettings = engine::Resources::Load<GameSettings>(kSettingsPath);
    if (!lives) lives = GetEntity().GetComponent<LifeCounter>();
    if (!lives) {
        lives = GetEntity().AddComponent<LifeCounter>();
        lives->saveName = kLivesKey;
        lives->defaultValue = gameSettings ? gameSettings->CapOfLife : kStartLives;
        // The save name was set after the counter was created, so the stored value has to be read
        // again under that key.
        lives->Restore();
    }
    if (!lifeTimer) lifeTimer = GetEntity().GetComponent<LifeTimer>();
    if (!lifeTimer) lifeTimer = GetEntity().AddComponent<LifeTimer>();
    // Set for a timer from the template as well as for one added here.
    lifeTimer->gameManager = this;
}

void GameManager::Start() { StartRoutine(FirstFrame()); }

engine::Routine GameManager::FirstFrame() {
    // The profile and first-move handlers are added before the wait below, so that events raised
    // during it are not missed.
    if (userService) userService->ProfileUpdated().Add(this, &GameManager::InitializeUser);
    LevelManager::FirstMoveEnded.Add(this, &GameManager::HandleFirstMove);
    while (!firestoreService) co_await engine::NextFrame();
    firestoreService->LoginSuccess().Add(this, &GameManager::HandleLoginSuccess);
    environment = engine::Runtime::Current().Find("Environment WIP");
    // Hiding or ending the game shows the environment and starting it hides it. The handlers do
    // nothing when no such object was found.
    onHideGame.Add(this, &GameManager::ShowEnvironment);
    onGameStart.Add(this, &GameManager::HideEnvironment);
    onGameEnd.Add(this, &GameManager::ShowEnvironment);
    // A sign-in that finished before this first frame has raised its one notice already.
    if (!firestoreService->UserID().empty()) HandleLoginSuccess();
}

void GameManager::HandleLoginSuccess() {
    // The regeneration needs both: the clock of the record's times and the pause and quit notices.
    if (lifeTimer && firestoreService && applicationService)
        lifeTimer->SetupServices(firestoreService, applicationService);
}

void GameManager::OnDestroy() {
    // Only the registered instance clears the pointer; destroying a duplicate leaves the first one
    // in place.
    if (Instance.Get() == this) Instance = nullptr;
}

UserData* GameManager::userData() const { return userService ? userService->CurrentUser() : nullptr; }

int GameManager::Cap() const { return gameSettings ? gameSettings->CapOfLife : kStartLives; }

int GameManager::GetLife() const { return lives ? lives->GetValue() : 0; }

// With 2 lives and a cost of 1, one life is taken and the result is true. With too few lives
// nothing is taken: checkLife then decides between raising LivesOut with false and simply
// returning true.
bool GameManager::SpendLife(int lifeCost, bool checkLife) {
    if (!lives) return false;
    if (lives->GetValue() == Cap()) {
        // The first life taken from full lives starts the countdown to the next one at a full period.
        restLifeTimer = lifeTimer ? lifeTimer->TotalTimeForRestLife : 0;
        // Written at once, so the record holds the new countdown as well as this object.
        if (userNetHandler) userNetHandler->SetRestLifeTime(restLifeTimer);
    }
    if (lives->GetValue() >= lifeCost) {
        lives->DecrementValue(lifeCost);
        return true;
    }
    if (checkLife) {
        LivesOut.Raise();
        return false;
    }
    return true;
}

bool GameManager::GainLife(int amount) {
    if (!lives || lives->GetValue() == Cap()) return false;
    lives->IncrementValue(amount);
    return true;
}

// The cap can change at run time, so a count above a lowered cap still counts as full.
bool GameManager::IsLifeFull() const { return GetLife() >= Cap(); }

// More than a query: with no life left it also raises LivesOut.
bool GameManager::CheckLife() {
    if (GetLife() > 0) return true;
    LivesOut.Raise();
    return false;
}

// Each kind has its own field in the record. None, or a player whose record has not arrived,
// counts as 0.
int GameManager::GetBoosterCount(BoostType boostType) const {
    const UserData* user = userData();
    if (!user) return 0;
    switch (boostType) {
        case BoostType::Rocket: return user->PreLevelBooster1;
        case BoostType::Dynamite: return user->PreLevelBooster2;
        case BoostType::ColorBomb: return user->PreLevelBooster3;
        case BoostType::Hammer: return user->LevelBooster1;
        case BoostType::Saw: return user->LevelBooster2;
        case BoostType::PaintRoller: return user->LevelBooster3;
        case BoostType::FanRandom: return user->LevelBooster4;
        case BoostType::None: break;
    }
    return 0;
}

void GameManager::SetBooster(BoostType boostType, int count) {
    if (userNetHandler) userNetHandler->SetBooster(boostType, count);
}

void GameManager::AddBooster(BoostType boostType, int count) {
    if (userNetHandler) userNetHandler->AddBooster(boostType, count);
}

// Without a record writer a purchase fails and nothing is taken.
bool GameManager::Purchasing(int cost) { return userNetHandler && userNetHandler->RemoveCrystals(cost); }

void GameManager::InitializeUser(UserData* user) {
    if (!user) return;
    // The levels are listed only while the count is still 0, not on every profile update.
    if (levelCount == 0) levelCount = static_cast<int>(engine::Resources::List<Level>("Levels").size());
    // With 200 levels, a record at 199 plays level 199; at 200 the player is on stages and the
    // number comes from LastEocMatch2Level instead.
    playsStages_ = user->LastMatch2Level >= levelCount;
    int current = playsStages_ ? user->LastEocMatch2Level : user->LastMatch2Level;
    // A stage names a level of the content it was chosen from; one this content lacks plays its last level.
    auto exists = [](int number) { return engine::Resources::Exists<Level>(Level::PathOf(number)); };
    // The fallback needs the last level to exist too; otherwise the number stays as it was.
    if (playsStages_ && !exists(current) && exists(levelCount)) current = levelCount;
    _mapProgressManager.SetCurrentLevel(current);
    if (!isUserInitialize) {
        if (totalLevels == 0) totalLevels = levelCount;
        // Set before the call, so a profile update arriving during FirstTimePlay would not run it
        // a second time. Later updates refresh only the level.
        isUserInitialize = true;
        FirstTimePlay(user);
    }
}

void GameManager::MusicToggleChanged(bool value) {
    if (userNetHandler) userNetHandler->ChangeMusicState(value);
}

void GameManager::SoundToggleChanged(bool value) {
    if (userNetHandler) userNetHandler->ChangeSoundState(value);
}

// Reads as off until there is a user record; the sound state below does the same.
bool GameManager::GetMusicToggleState() const { return userData() && userData()->MusicState; }

bool GameManager::GetSoundToggleState() const { return userData() && userData()->SoundState; }

void GameManager::UpdateRestLifeTimer() {
    // Without a record the seconds already held are kept.
    if (const UserData* user = userData()) restLifeTimer = user->RestLifeTime;
}

void GameManager::SaveRestLifeTimer() {
    if (userNetHandler) userNetHandler->SetRestLifeTime(restLifeTimer);
}

std::string GameManager::GetDateOfExit() const {
    const UserData* user = userData();
    // A missing record and a record without a date both give an empty string.
    return user && user->DateOfExit ? *user->DateOfExit : std::string();
}

void GameManager::SetDateOfExit(const std::string& value) {
    if (userNetHandler) userNetHandler->SetDateOfExit(value);
    UserData* user = userData();
    if (!user) return;
    // The record in memory is assigned too, so GetDateOfExit returns the new date at once.
    user->DateOfExit = value;
    if ((!user->UserId || user->UserId->empty()) && userNetHandler) {
        // The device's id is available only from an open platform; otherwise the user id stays
        // empty.
        if (platform::Platform* p = platform::Platform::Current(); p && p->IsOpen())
            userNetHandler->SetUserId(p->ThisDevice().UniqueId());
    }
}

void GameManager::OnApplicationPause(bool paused) { NotePause(paused); }

// Quitting stores the same state as going into the background.
void GameManager::OnApplicationQuit() { NotePause(true); }

void GameManager::NotePause(bool paused) {
    // The first notice of a run is dropped, whichever kind it is.
    if (first) {
        first = false;
        return;
    }
    // Until the record has arrived and the first catch-up has measured the time away, the stored rest time and
    // date of exit are the last run's: writing now would lose that absence.
    UserData* user = userData();
    if (!user || !lifeTimer || !lifeTimer->HasCaughtUp()) return;
    platform::Platform* p = platform::Platform::Current();
    platform::Preferences* prefs = p && p->IsOpen() ? &p->Prefs() : nullptr;
    if (paused) {
        SaveRestLifeTimer();
        // Mirrored into the record in memory, so that UpdateRestLifeTimer reads back the seconds
        // just saved.
        user->RestLifeTime = restLifeTimer;
        ServerTime* clock = ServerTime::THIS.Get();
        // The server's time is preferred once received, then the sign-in service's clock, and the
        // device's own clock last.
        engine::DateTime now = clock && clock->dateReceived ? clock->serverTime
                               : firestoreService           ? firestoreService->GetLocalTime()
                                                            : engine::DateTime::Now();
        SetDateOfExit(now.ToString());
        // Set on leaving after the first move and cleared on return, so a 1 remains only if the
        // game did not come back from that pause.
        if (prefs) prefs->SetInt("exitedDuringGameplay", WasFirstMove ? 1 : 0);
    } else if (prefs) {
        prefs->SetInt("exitedDuringGameplay", 0);
    }
    // One save covers either branch, so the flag is stored before the process can end.
    if (prefs) prefs->Save();
}
