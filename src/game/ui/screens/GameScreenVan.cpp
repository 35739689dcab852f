// The lobby view's van: its task icons over the model and its progress bar. The icons come from two pools that
// only grow (price tags, complete icons) under the icon canvas, and are placed from the main camera's view of each
// part's icon point. Nothing here acts without a live van: a van destroyed in between reads as none.
#include "engine/assets/AssetCodecs.h"
#include "engine/core/TypeBuilder.h"
#include "engine/scene/Entity.h"
#include "engine/scene/SceneCodecs.h"
#include "engine/scene/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/framework/IDataService.h"
#include "game/player/IUserService.h"
#include "game/player/UserData.h"
#include "game/puzzle/level/GameManager.h"
#include "game/ui/framework/CanvasPositioningExtensions.h"
#include "game/ui/framework/IUIService.h"
#include "game/ui/framework/ViewsConfig.h"
#include "game/ui/screens/GameScreen.h"
#include "game/ui/screens/InformationScreen.h"
#include "game/ui/screens/TaskIcons.h"
#include "game/vans/IVanService.h"
#include "game/vans/VanController.h"
#include "game/vans/VanParts.h"
#include "game/vans/VansConfig.h"

namespace {

// One bought look is enough for the part to count as bought. Empty look references are skipped,
// and a part with no looks reads as unbought, so it is offered with a price tag.
bool Bought(const InteriorPart& part) {
    for (const engine::Ref<VanObject>& look : part.VanObjects()) {
        if (look && look->WasBought()) return true;
    }
    return false;
}

}  // namespace

void GameScreenView::DescribeVan(engine::TypeBuilder<GameScreenView>& t) {
    t.Field("iconButton", &GameScreenView::iconButton)
        .Field("iconCompleteButton", &GameScreenView::iconCompleteButton)
        .Field("presentController", &GameScreenView::presentController);
}

// Binds the view to a van and then waits: no icon is built here, only when the van raises
// VanUIBuild, which hands the callback on to OnVanUIBuild.
void GameScreenView::InitVan(VanController* van, std::function<void()> callback) {
    if (!van) return;
    // The previous van must let go of this view, or a late signal from it would rebuild the icons
    // for the new one.
    if (VanController* old = vanController.Get(); old && old != van) old->VanUIBuild().Remove(this);
    vanController = van;
    // Removing before adding keeps a single handler when the same van is passed twice, a case the
    // line for the old van skips.
    van->VanUIBuild().Remove(this);
    van->VanUIBuild().Add(this, [this, callback] { OnVanUIBuild(callback); });
    van->AnimateWheels(0.1f);
    if (presentController && dataService && dataService->StaticData() && dataService->StaticData()->VansConfig()) {
        for (const VanContainer& container : dataService->StaticData()->VansConfig()->VansContainers())
            if (container.VanController.Get() == van) presentController->SetVanPicture(container.VanSprite());
    }
    // Drops a pending Agreed left from the van before, so the first icons of this one appear
    // without the "new_quest" sound.
    vanScreenState = VanScreenState::Main;
    for (const engine::Ref<TaskIconButton>& icon : iconButtons) {
        if (!icon) continue;
        icon->Reset();
        icon->SetActive(false);
    }
}

void GameScreenView::OnVanUIBuild(std::function<void()> callback) {
    const UserData* user = userService ? userService->CurrentUser() : nullptr;
    // With the flag unset, 3 completed stages still count as the tutorial and 4 count as done. A
    // missing user counts as not done.
    bool tutorialDone = user && (user->TutorialComplete || user->TutorialStagesCompleted > 3);
    if (tutorialDone) {
        OnShowUI(false);
        UpdateCompleteVanUIButtons(GetCompletedInteriors());
    }
    std::vector<InteriorPart*> billable = FindBillableInteriors();
    // The list just found is passed on, so the parts are not searched a second time.
    UpdateVanUIButtons(&billable);
    // Passing false lets a van whose parts are all bought complete right here, if it is not marked
    // complete yet.
    UpdateProgress(false);
    if (!tutorialDone) {
        if (GameManager* game = GameManager::Instance) game->OnVanUiReady();
    }
    // Runs last, when the icons and the bar have been updated.
    if (callback) callback();
}

// Grows `pool` to `size` icons from `source` under the icon canvas, and gives every icon the services.
static void GrowPool(std::vector<engine::Ref<TaskIconButton>>& pool, size_t size, engine::Template* source,
                     IVanUIButtonsController* canvas, IUIService* ui, IUserService* users, IVanService* vans) {
    engine::RectTransform* parent = canvas ? canvas->ButtonsParent() : nullptr;
    // Destroyed icons go first, so the size counts live ones and the placing loops may dereference
    // every entry unchecked. With 3 entries, one of them destroyed, and a size of 5, the pool
    // drops to 2 and then gains 3.
    std::erase_if(pool, [](const engine::Ref<TaskIconButton>& icon) { return !icon; });
    while (source && parent && pool.size() < size) {
        engine::Entity* made = engine::Runtime::Current().Instantiate(*source, &parent->GetEntity());
        auto* icon = made ? made->GetComponent<TaskIconButton>() : nullptr;
        // Without this exit a template that lacks the component would loop forever, since the pool
        // would never reach its size.
        if (!icon) break;
        icon->SetActive(false);
        pool.push_back(icon);
    }
    // Runs for old icons too, even when nothing was added.
    for (const engine::Ref<TaskIconButton>& icon : pool) icon->InitItem(ui, users, vans);
}

std::vector<InteriorPart*> GameScreenView::FindBillableInteriors() {
    std::vector<InteriorPart*> parts;
    VanController* van = vanController.Get();
    if (!van) return parts;
    for (const engine::Ref<InteriorPart>& part : van->GetInteriors()) {
        if (part && !Bought(*part)) parts.push_back(part.Get());
    }
    GrowPool(iconButtons, parts.size(), iconButton, vanUIButtonsController, uiService, userService, vanService);
    return parts;
}

std::vector<InteriorPart*> GameScreenView::GetCompletedInteriors() {
    std::vector<InteriorPart*> parts;
    VanController* van = vanController.Get();
    if (!van) return parts;
    for (const engine::Ref<InteriorPart>& part : van->GetInteriors()) {
        if (part) parts.push_back(part.Get());
    }
    // Sized for all parts, bought or not, so that icon i belongs to part i;
    // UpdateCompleteVanUIButtons picks the bought ones when it shows them.
    GrowPool(iconCompleteButtons, parts.size(), iconCompleteButton, vanUIButtonsController, uiService, userService,
             vanService);
    return parts;
}

// Puts an icon over the part's icon point as the main camera sees it, and names the part in its bubble.
static void Place(TaskIconButton& icon, InteriorPart& part, IVanUIButtonsController* canvas, int price) {
    engine::Entity* spot = part.UIButtonSpawnPoint();
    engine::Canvas* iconCanvas = canvas ? canvas->Canvas() : nullptr;
    // If the rect, the icon point or the canvas is missing, the icon keeps its old position but
    // still receives its part and text below.
    if (engine::RectTransform* rect = icon.Rect(); rect && spot && iconCanvas) {
        glm::vec3 at = CanvasPositioningExtensions::WorldToCanvasPosition(*iconCanvas, spot->Position());
        rect->anchoredPosition = {at.x, at.y};
    }
    icon.SetVanInfo(&part);
    if (DescriptionContainer* bubble = icon.DescriptionContainer())
        bubble->SetDescriptionText(StringExtensions::SplitString(VanPartTypeName(part.PartType())), price);
}

void GameScreenView::UpdateVanUIButtons(const std::vector<InteriorPart*>* parts) {
    // While the game holds the van's icons back, nothing changes here, not even the camera toggle.
    if (GameManager* game = GameManager::Instance; game && game->CantShowVanUi) return;
    VanController* van = vanController.Get();
    if (!van) return;
    std::vector<InteriorPart*> billable;
    if (parts) {
        billable = *parts;
        // The pool must hold an icon for every part placed.
        GrowPool(iconButtons, billable.size(), iconButton, vanUIButtonsController, uiService, userService, vanService);
    } else {
        billable = FindBillableInteriors();
    }
    // The two sizes can differ: the pool stays larger after a purchase shortens the list, and
    // stays smaller when the template or the canvas is missing.
    size_t placed = std::min(billable.size(), iconButtons.size());
    for (size_t i = 0; i < placed; ++i) {
        TaskIconButton& icon = *iconButtons[i];
        Place(icon, *billable[i], vanUIButtonsController, billable[i]->Price());
        // Handlers are replaced at each placement, never added to.
        icon.ItemClicked.Clear();
        icon.DescriptionClicked.Clear();
        icon.NotEnoughCoinsTriggered.Clear();
        icon.ItemClicked.Add(this, &GameScreenView::HideVanButtons);
        icon.DescriptionClicked.Add(this, &GameScreenView::OnDescriptionClicked);
        icon.NotEnoughCoinsTriggered.Add(this, &GameScreenView::OnNotEnoughCoinsTriggered);
        // Every placed icon is hidden first, which clears those shown by an earlier pass; the loop
        // below then shows only the leading ones.
        icon.SetActive(false);
    }
    CameraToggleActivate(true);
    // The clamp comes before the cast because a negative setting would turn into a huge unsigned
    // number. With 5 icons placed, a setting of 2 shows 2, and a setting of -1 shows none.
    size_t shown = std::min(static_cast<size_t>(std::max(0, van->VanSettings().MaxShowedButtons())), placed);
    for (size_t i = 0; i < shown; ++i) iconButtons[i]->SetActive(true);
    // With no tag shown, a pending Agreed is kept for a later refresh.
    if (shown == 0) return;
    if (vanScreenState == VanScreenState::Agreed) {
        SoundPlay.Raise("new_quest");
        // Back to Main, so one purchase plays the sound once, whichever of the two icon updates
        // comes first.
        vanScreenState = VanScreenState::Main;
    }
}

void GameScreenView::UpdateCompleteVanUIButtons(const std::vector<InteriorPart*>& parts) {
    if (!vanController) return;
    size_t placed = std::min(parts.size(), iconCompleteButtons.size());
    for (size_t i = 0; i < placed; ++i) {
        TaskIconButton& icon = *iconCompleteButtons[i];
        Place(icon, *parts[i], vanUIButtonsController, 0);
        icon.ItemClicked.Clear();
        // A click on a complete icon closes the bubbles of the price tags, as OnDescriptionClicked
        // walks that pool alone.
        icon.ItemClicked.Add(this, &GameScreenView::OnDescriptionClicked);
        icon.SetActive(false);
    }
    CameraToggleActivate(true);
    for (size_t i = 0; i < placed; ++i) {
        // If parts 0 and 2 of 4 are bought, icons 0 and 2 show and the others stay hidden.
        if (Bought(*parts[i])) iconCompleteButtons[i]->SetActive(true);
    }
    if (vanScreenState == VanScreenState::Agreed) {
        SoundPlay.Raise("new_quest");
        vanScreenState = VanScreenState::Main;
    }
}

void GameScreenView::HideVanButtons() {
    // Asks the service for the van, not this view's own reference; without one the icons stay as
    // they are.
    if (!vanService || !vanService->VanController()) return;
    for (auto* pool : {&iconButtons, &iconCompleteButtons}) {
        for (const engine::Ref<TaskIconButton>& icon : *pool) {
            if (icon) icon->SetActive(false);
        }
    }
}

void GameScreenView::OnDescriptionClicked() {
    for (const engine::Ref<TaskIconButton>& icon : iconButtons) {
        if (!icon) continue;
        if (DescriptionContainer* bubble = icon->DescriptionContainer()) bubble->SetActive(false);
        icon->Reset();
    }
}

void GameScreenView::OnNotEnoughCoinsTriggered() {
    if (uiService) {
        InfoPopupArgs args{[] {
            // The lobby is looked up again when the popup closes, because this view may be gone by
            // then.
            if (GameScreenView* lobby = GameScreenView::instance) lobby->ShowVanButtons(false);
        }};
        uiService->ShowPopup<InformationScreenMediator>(args);
    }
    HideVanButtons();
}

void GameScreenView::UpdateProgress(bool isCameraMode) {
    // The service's van comes first; the view's own is used only when there is no service.
    VanController* van = vanService ? vanService->VanController() : vanController.Get();
    if (!van) return;
    int all = van->InteriorsCount();
    int done = van->CompletedInteriorsCount();
    if (presentController) presentController->UpdateProgress(all, done);
    // In camera mode completion waits for a later call outside it. A van with no parts passes the
    // count test at once, as 0 >= 0.
    if (done >= all && !van->IsComplete() && !isCameraMode) {
        // Marked before the event is raised, so a handler that comes back into this method does
        // not complete the van twice.
        van->SetIsComplete(true);
        VanComplete.Raise();
    }
}
