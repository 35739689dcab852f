#include "game/ui/screens/GameScreen.h"

#include "engine/core/TypeBuilder.h"
#include "engine/scene/SceneCodecs.h"
#include "game/player/IUserService.h"
#include "game/player/UserData.h"
#include "game/puzzle/level/GameManager.h"
#include "game/ui/screens/LevelWindow.h"
#include "game/world/CameraFocus.h"

#include <fmt/format.h>

TILVARO_DEFINE_TYPE(GameScreenView)
void GameScreenView::Describe(engine::TypeBuilder<GameScreenView>& t) {
    t.Field("playButton", &GameScreenView::playButton)
        .Field("playButtonText", &GameScreenView::playButtonText)
        .Field("coinsContainerView", &GameScreenView::coinsContainerView)
        .Field("crystalsContainerView", &GameScreenView::crystalsContainerView)
        .Field("viewAnimator", &GameScreenView::viewAnimator);
    t.Operation("OnHideUI", &GameScreenView::OnHideUI);
}

void GameScreenView::Start() {
    BaseView::Start();
    if (playButton) playButton->onClick.Add(this, [this] { PlayClicked.Raise(); });
}

void GameScreenView::OnDestroy() {
    if (instance.Get() == this) instance = nullptr;
}

void GameScreenView::OnHideUI() {
    if (viewAnimator) viewAnimator->SetTrigger("Close");
}

void GameScreenView::OnShowUI(bool withCamera) {
    if (viewAnimator) viewAnimator->SetTrigger("Open");
    CameraFocus::CanInteract = true;
}

void GameScreenView::ShowRecord(const UserData& user) {
    if (coinsContainerView) coinsContainerView->SetCoinData(user.Coins);
    if (crystalsContainerView) crystalsContainerView->SetCrystalsData(user.Crystals);
    if (playButtonText) playButtonText->SetText(fmt::format("Level {}", user.LastMatch2Level));
}

void GameScreenMediator::HandleLoadedAsset(engine::Template* pref) {
    CreateViewAsset(pref, false);
    viewInstance->SetActive(false);
    if (userService) userService->ProfileUpdated().Add(this, [this](UserData*) { Refresh(); });
    viewInstance->PlayClicked.Add(this, [this] { OnPlay(); });
}

void GameScreenMediator::OnPlay() {
    // The free continue by advertisement is offered again in the level about to start.
    GameManager::isAdRewardClaimed = false;
    if (GameManager* gm = GameManager::Instance.Get()) gm->StartGame();
    if (uiService) uiService->ShowPopup<Match2GamePopupMediator>();
}

void GameScreenMediator::ShowReady() {
    UIMediatorBase::ShowReady();
    CameraFocus::CanInteract = true;
    Refresh();
}

void GameScreenMediator::Refresh() {
    UserData* user = userService ? userService->CurrentUser() : nullptr;
    if (user && viewInstance) viewInstance->ShowRecord(*user);
}

void GameScreenMediator::Inject(Injection& in) {
    UIMediatorBase::Inject(in);
    in(userService);
}
