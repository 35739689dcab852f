#pragma once
// The game-wide host of the puzzle: one scene object for the whole run, made from its template by the boot
// context. The first instance is kept in Instance; a later one destroys its own object. Because it outlives every
// screen, plain services run their frame-stepped routines on it (the user service's one-second wait among them).
// It owns the lives counter, the seconds until the next life and the life regeneration, reads and writes the
// player's boosters, crystals and switches through the record writer, and keeps the current level number.
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Runtime.h"
#include "game/player/BoostType.h"
#include "game/puzzle/level/Level.h"
#include "game/puzzle/level/SavedMapProgressManager.h"

#include <map>

#include <string>
#include <vector>

namespace engine {
class Template;
}

class BoostButton;
class BoosterParameter;
class GameSettings;
class SoundBase;
class TutorialManager;
class GUICounter;
class IApplicationService;
class IFirestoreService;
class Injection;
class IUserNetHandler;
class IUserService;
class LifeTimer;
class UserData;

class GameManager : public engine::Component {
    TILVARO_TYPE(GameManager, engine::Component)

public:
    static inline engine::Static<GameManager*> Instance;
    // The preference key and first value of the lives counter when the template gives none.
    static constexpr const char* kLivesKey = "Lives";
    static constexpr int kStartLives = 5;

    engine::Ref<LifeTimer> lifeTimer;
    engine::Ref<GUICounter> coins;
    engine::Ref<GUICounter> lives;
    // Pre-level boosters chosen before a level, placed on the board when play begins.
    std::vector<BoostType> boostTypes;
    // The armed in-level booster buttons; a tapped piece goes to the first.
    std::vector<engine::Ref<BoostButton>> boostTypesGame;
    // The out-of-moves popup's free continue was taken in this level.
    static inline engine::Static<bool> isAdRewardClaimed;
    bool openNextLevel = false;
    bool VanUiSpawned = false;
    bool CantShowVanUi = false;
    bool TutorialAppearedInSesseion = false;
    // The puzzle object's template ("Puzzle/Match2Game" unless the template names another).
    const engine::Template* puzzleTemplate = nullptr;
    engine::Ref<engine::Entity> environment;
    // One reward row template per level reward kind, for the level-complete and design-complete popups.
    std::vector<RewardPrefabs> RewardsList;
    bool WasFirstMove = false;
    // Seconds until the next life.
    float restLifeTimer = 0;
    int totalLevels = 0;
    bool isUserInitialize = false;
    SavedMapProgressManager _mapProgressManager;
    // The shared "Settings/GameSettings" record; the season pass changes the cap in it at run time.
    GameSettings* gameSettings = nullptr;
    int levelCount = 0;

    IUserService* userService = nullptr;
    IFirestoreService* firestoreService = nullptr;
    IUserNetHandler* userNetHandler = nullptr;
    IApplicationService* applicationService = nullptr;

    SoundBase* soundBase = nullptr;
    TutorialManager* tutorialManager = nullptr;

    // Events between the level, the lobby and level screens, the tutorials and the cutscenes.
    engine::Event<const std::map<LevelHandle::RewardType, int>&> onGameReward;
    engine::Event<> onGameEnd;
    engine::Event<> onPrefailed;
    engine::Event<> onFailed;
    engine::Event<> onShowGame;
    engine::Event<> onHideGame;
    engine::Event<BoosterParameter*> onShowBuyBoosters;
    engine::Event<> onCloseGamePopups;
    engine::Event<> onGameStart;
    engine::Event<> onPreLevelPopupOpened;
    engine::Event<> onMatch2LevelDestroyed;
    engine::Event<int> sendTutorialId;
    engine::Event<> VanUiReady;
    engine::Event<int> onSetTutorialIndex;
    engine::Event<> onTutorialCompleted;
    engine::Event<> onTutorialStepForceSkip;
    engine::Event<> onNameChanged;
    // A life is needed and none is left.
    engine::Event<> LivesOut;

    void Inject(Injection& in);
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    UserData* userData() const;
    static engine::Entity* Environment();

    // The puzzle object: created for a level window, hidden (opacity 0, still running) on prefail and fail, shown
    // on every entry into Playing, destroyed when the window goes.
    void CreateGame();
    void ShowMatch2Game();
    void HideMatch2Game();
    void DestroyGame();
    bool IsGameCreate() const { return static_cast<bool>(puzzle_); }
    engine::Entity* Puzzle() const { return puzzle_.Get(); }

    void GetRewardComplete();
    void GameEnd();
    void ShowPrefailed();
    void ShowFailed();
    void ShowGame();
    void ReloadGame();
    void HideGame();
    void ShowBuyBoosters(BoosterParameter* parameter);
    void HideGamePopups();
    void StartGame();
    void OnPreLevelPopupOpened();
    void OnMatch2LevelDestroyed();
    void OnShowTutorialInCutscene(int id);
    void OnVanUiReady();
    void OnSetTutorialIndex(int id);
    void OnTutorialCompleted();
    void OnTutorialStepForceSkip();
    void OnNameChanged();
    void MarkTutorialAsComplete();

    // Grants a won level's (or a finished design's) rewards.
    void AddReward(const std::map<LevelHandle::RewardType, int>& rewards);
    const std::vector<RewardPrefabs>& GetRewardsList() const { return RewardsList; }
    // The row template of the first entry of that kind, or null.
    const engine::Template* GetRewardPrefab(LevelHandle::RewardType reward) const;
    void AddMovesContinue();
    void Continue();
    void UpdateLevelBoosters();

    // The template level map's hooks: a level chosen on the map, or the map's marker having reached the current
    // level, opens the first play popup.
    void OnLevelClicked(int number);
    void OnLevelReached(int number);
    void OpenMenuPlay(int number);

    // Lives; the cap is the game settings' CapOfLife.
    bool SpendLife(int lifeCost, bool checkLife);
    bool GainLife(int amount);
    bool IsLifeFull() const;
    int GetLife() const;
    bool CheckLife();
    int Cap() const;

    int GetBoosterCount(BoostType boostType) const;
    void SetBooster(BoostType boostType, int count);
    void AddBooster(BoostType boostType, int count);
    // Takes the crystals when the record holds as many; false and no change otherwise.
    bool Purchasing(int cost);

    int GetCurrentLevel() { return _mapProgressManager.CurrentLevel(); }
    void SetCurrentLevel(int level) { _mapProgressManager.SetCurrentLevel(level); }
    // True while the player is past the last level and plays stages, replaying levels under other numbers: every
    // booster has been unlocked on the way.
    bool PlaysStages() const { return playsStages_; }
    // On every profile update: the current level from the record.
    void InitializeUser(UserData* user);

    void MusicToggleChanged(bool value);
    void SoundToggleChanged(bool value);
    bool GetMusicToggleState() const;
    bool GetSoundToggleState() const;

    void UpdateRestLifeTimer();
    void SaveRestLifeTimer();
    std::string GetDateOfExit() const;
    // Writes the date of exit (the locale-free date-time text form) and assigns it to the record in memory; fills
    // an empty user id with the device's.
    void SetDateOfExit(const std::string& value);

private:
    bool playsStages_ = false;
    engine::Routine FirstFrame();
    void HandleFirstMove();
    // A new player's first boosters, from the booster settings; never over a player's own counts.
    void FirstTimePlay(UserData* user);
    void ShowEnvironment() {
        if (environment) environment->SetActive(true);
    }
    void HideEnvironment() {
        if (environment) environment->SetActive(false);
    }
    engine::Ref<engine::Entity> puzzle_;
    void HandleLoginSuccess();
    void NotePause(bool paused);

    bool first = true;
};
