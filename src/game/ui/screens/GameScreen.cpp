#include "game/ui/screens/GameScreen.h"

#include "engine/core/TypeBuilder.h"
#include "engine/scene/SceneCodecs.h"
#include "game/framework/IDataService.h"
#include "game/player/IUserService.h"
#include "game/player/UserData.h"
#include "game/puzzle/level/GameManager.h"
#include "game/ui/screens/LevelWindow.h"
#include "game/ui/screens/TaskIcons.h"
#include "game/vans/IVanService.h"
#include "game/vans/VanController.h"
#include "game/vans/VansConfig.h"
#include "game/world/CameraFocus.h"

#include <fmt/format.h>

#include <algorithm>

TILVARO_DEFINE_TYPE(GameScreenView)
void GameScreenView::Describe(engine::TypeBuilder<GameScreenView>& t) {
    t.Field("playButton", &GameScreenView::playButton)
        .Field("playButtonText", &GameScreenView::playButtonText)
        .Field("coinsContainerView", &GameScreenView::coinsContainerView)
        .Field("crystalsContainerView", &GameScreenView::crystalsContainerView)
        .Field("viewAnimator", &GameScreenView::viewAnimator);
    t.Operation("OnHideUI", &GameScreenView::OnHideUI);
    DescribeVan(t);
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
    viewInstance->SetVanServices(uiService, userService, vanUIButtons, vanService);
    if (vanService) {
        vanService->VanChanged().Add(this, [this](VanController* van) {
            if (viewInstance) viewInstance->InitVan(van, nullptr);
        });
    }
}

void GameScreenMediator::ShowFirstVan() {
    // The first van not yet complete, or the last when all are.
    StaticData* data = dataService ? dataService->StaticData() : nullptr;
    if (!vanService || vanService->VanController() || !data || !data->VansConfig()) return;
    std::vector<VanContainer>& vans = data->VansConfig()->VansContainers();
    if (vans.empty()) return;
    auto open = std::find_if(vans.begin(), vans.end(), [](const VanContainer& van) { return !van.IsComplete(); });
    vanService->SetVan(open == vans.end() ? vans.back() : *open);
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
    ShowFirstVan();
}

void GameScreenMediator::Refresh() {
    UserData* user = userService ? userService->CurrentUser() : nullptr;
    if (user && viewInstance) viewInstance->ShowRecord(*user);
}

void GameScreenMediator::Inject(Injection& in) {
    UIMediatorBase::Inject(in);
    in(userService);
    in(vanService);
    in(vanUIButtons);
    in(dataService);
}
