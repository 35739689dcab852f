/*
 * Runs the window that holds a match-2 level: showing it hides the lobby and creates the game, and
 * hiding it destroys the game. GameManager's events drive the rest. The game's end reaches the
 * mediator through the view, while a win, running out of moves and a loss each open their own
 * popup. A win also saves the progress, and once the levels run out it picks an old one to replay.
 * The argument given on hiding decides whether the lobby returns.
 */
#include "game/ui/screens/LevelWindow.h"

#include "engine/assets/Resources.h"
#include "engine/core/Random.h"
#include "engine/core/TypeBuilder.h"
#include "game/framework/DiContainer.h"
#include "game/player/AdsManager.h"
#include "game/player/IFirebaseAnalyticsService.h"
#include "game/player/IUserNetHandler.h"
#include "game/player/IUserService.h"
#include "game/player/UserData.h"
#include "game/puzzle/level/GameManager.h"
#include "game/puzzle/level/LevelManager.h"
#include "game/puzzle/level/SoundBase.h"
#include "game/puzzle/tutorial/TutorialManager.h"
#include "game/ui/screens/GameScreen.h"
#include "game/ui/screens/LevelResults.h"

#include <algorithm>

TILVARO_DEFINE_TYPE(Match2GamePopupView)
void Match2GamePopupView::Describe(engine::TypeBuilder<Match2GamePopupView>&) {}

// GameManager has to exist by now, or the window will not hear the game's end.
void Match2GamePopupView::Awake() {
    BaseView::Awake();
    if (GameManager* gm = GameManager::Instance.Get()) gm->onGameEnd.Add(this, &Match2GamePopupView::HidePopup);
}

// Without this GameManager would keep calling a destroyed view. The manager may itself be gone
// first, hence the check.
void Match2GamePopupView::OnDestroy() {
    if (GameManager* gm = GameManager::Instance.Get()) gm->onGameEnd.Remove(this, &Match2GamePopupView::HidePopup);
}

void Match2GamePopupView::Start() {
    BaseView::Start();
    GameManager* gm = GameManager::Instance.Get();
    if (gm && gm->GetCurrentLevel() == 1)
        if (LevelManager* lm = LevelManager::Instance.Get()) lm->DisableSettings();
}

// Passes the game's end on as the view's own event; the mediator does the actual hiding.
void Match2GamePopupView::HidePopup() { Hide.Raise(); }

void Match2GamePopupMediator::Inject(Injection& in) {
    UIMediatorBase::Inject(in);
    in(userService);
    in(userNetHandler);
    in(gameManager);
    in(adsManager);
    in(analyticsService);
    in(tutorialManager);
}

void Match2GamePopupMediator::HandleLoadedAsset(engine::Template* pref) {
    CreateViewAsset(pref, false);
    viewInstance->SetActive(false);
    viewInstance->CloseClicked.Add(this, [this] { OnCloseClicked(); });
    viewInstance->Hide.Add(this, [this] { HidePopup(); });
    if (GameManager* gm = GameManager::Instance.Get()) {
        gm->onGameReward.Add(this, [this](const std::map<LevelHandle::RewardType, int>& r) { OnGameReward(r); });
        gm->onPrefailed.Add(this, [this] { OnPrefailed(); });
        gm->onFailed.Add(this, [this] { OnFailed(); });
    }
    if (userService) userService->ProfileUpdated().Add(this, [this](UserData* user) { OnUpdateProfile(user); });
}

void Match2GamePopupMediator::OnUpdateProfile(UserData*) {
    // The record changed (a purchase, a reward): the level's booster buttons show the new counts.
    GameManager* gm = GameManager::Instance.Get();
    // Profile updates also arrive in the lobby, where there are no booster buttons to refresh.
    if (gm && gm->IsGameCreate())
        if (LevelManager* lm = LevelManager::Instance.Get()) lm->UpdateLevelBoosters();
}

void Match2GamePopupMediator::ShowReady() {
    if (analyticsService) analyticsService->HandleLevelStart();
    UIMediatorBase::ShowReady();
    if (GameScreenView* lobby = GameScreenView::instance.Get()) lobby->OnHideUI();
    if (GameManager* gm = GameManager::Instance.Get()) gm->CreateGame();
    if (soundBase) {
        soundBase->StopAllShots();
        soundBase->StopMainSceneMusic();
    }
    // Requested as the level starts, ahead of the out-of-moves popup's check for an advertisement.
    if (adsManager) adsManager->CreateAndLoadAd();
}

// Has to run before HideReady, which reads the flag. No argument means the lobby returns, a bool
// decides it, and any other type leaves the previous choice in place.
void Match2GamePopupMediator::HandleArgsOnHide(std::any args) {
    if (!args.has_value())
        isNeedToViewHided = true;
    else if (auto* show = std::any_cast<bool>(&args))
        isNeedToViewHided = *show;
}

void Match2GamePopupMediator::HideReady() {
    if (isNeedToViewHided)
        if (GameScreenView* lobby = GameScreenView::instance.Get()) lobby->OnShowUI(true);
    // Destroyed whichever way the flag stands, so level data needed later must be read before the
    // window closes.
    if (GameManager* gm = GameManager::Instance.Get()) gm->DestroyGame();
    UIMediatorBase::HideReady();
}

void Match2GamePopupMediator::HidePopup() {
    // The empty argument brings the lobby back. A close with false does not pass through here, so
    // it does not start the lobby's music.
    Hide(std::any{});
    if (soundBase) soundBase->PlayMainSceneMusic();
}

void Match2GamePopupMediator::OnGameReward(const std::map<LevelHandle::RewardType, int>& rewards) {
    GameManager* gm = GameManager::Instance.Get();
    LevelManager* lm = LevelManager::Instance.Get();
    // Makes up for the life that playing a level takes.
    if (gm) gm->GainLife(1);
    if (analyticsService && lm) analyticsService->HandleLevelEnd(lm->levelNum, true, lm->moveCounter);
    if (gm) gm->AddReward(rewards);
    const std::vector<std::string> levels = engine::Resources::List<Level>("Levels/");
    const int count = static_cast<int>(levels.size());
    UserData* user = userService ? userService->CurrentUser() : nullptr;
    if (user && userNetHandler) {
        userNetHandler->SetPiggyBankLevelCompleted(user->CurrentPiggyBankMatch2LevelsCompleted + 1);
        const int last = user->LastMatch2Level;
        // With 50 levels, a last level of 48 moves on to 49. At 49 the test is 50 > 49, so the
        // record is set to 50 and stays there on later wins, each of which picks a level to
        // replay.
        if (last + 1 > count - 1) {
            userNetHandler->SetLastMatch2Level(count);
            std::vector<int> numbers;
            for (const std::string& path : levels)
                if (const Level* level = engine::Resources::Load<Level>(path)) numbers.push_back(level->num);
            const std::vector<int> candidates = EndOfContentCandidates(
                numbers, tutorialManager ? tutorialManager->GetTutorialLevels() : std::vector<int>{},
                user->LastEocMatch2Level);
            if (!candidates.empty()) {
                // The pick serves as an index, so it relies on Range leaving out its upper bound.
                const int pick = engine::Random::Rules().Range(0, static_cast<int>(candidates.size()));
                userNetHandler->SetEndOfContentMatch2Level(candidates[static_cast<size_t>(pick)]);
            }
            userNetHandler->SetEndOfContentProgress(user->EocMatch2LevelsCompleted + 1);
        } else {
            userNetHandler->SetLastMatch2Level(last + 1);
        }
    }
    // Comes last because the popup reads the record for the season pass as it shows.
    if (uiService) uiService->ShowPopup<LevelCompleteMediator>();
}

// No level end is reported yet, as the player may still get more moves; giving up in the popup
// reports it.
void Match2GamePopupMediator::OnPrefailed() {
    if (uiService) uiService->ShowPopup<OutOfMovesMediator>();
}

void Match2GamePopupMediator::OnFailed() {
    if (analyticsService)
        if (LevelManager* lm = LevelManager::Instance.Get())
            analyticsService->HandleLevelEnd(lm->levelNum, false, lm->moveCounter);
    // None tells the quit popup that there is no level to return to, so closing it leaves.
    if (uiService) uiService->ShowPopup<QuitMatch2Mediator>(PlayPressState::None);
}

// Prefers levels that are neither tutorials nor the current one: levels 1 to 4 with tutorials 1
// and 2 and current 3 give only 4.
std::vector<int> Match2GamePopupMediator::EndOfContentCandidates(const std::vector<int>& levels,
                                                                 const std::vector<int>& tutorials, int current) {
    auto isTutorial = [&tutorials](int number) {
        return std::find(tutorials.begin(), tutorials.end(), number) != tutorials.end();
    };
    std::vector<int> candidates;
    for (int number : levels)
        if (!isTutorial(number) && number != current) candidates.push_back(number);
    // Repeating the current level beats offering none: levels 1 to 3 with tutorials 1 and 2 and
    // current 3 give 3.
    if (candidates.empty())
        for (int number : levels)
            if (!isTutorial(number)) candidates.push_back(number);
    // With nothing but tutorials every level qualifies, so the result is empty only when the input
    // is.
    if (candidates.empty()) candidates = levels;
    return candidates;
}
