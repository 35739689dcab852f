/*
 * Turns a van part into a tappable icon and carries the tap through to the customization popup and
 * the camera flight. The icon's button holds one handler at a time, and swapping it is what moves
 * the icon between states: Reset binds the bubble opener, EnableDescription binds the purchase
 * path. Price-tag and complete icons both end in ShowVanObjects, which opens the popup and then
 * starts the flight, with CameraFocus::CanInteract false until arrival. InitItem and SetVanInfo
 * have to come before a useful tap, since the services start null and the part data empty.
 */
#include "game/ui/screens/TaskIcons.h"

#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"
#include "engine/render/Camera.h"
#include "engine/rig/SmoothPath.h"
#include "engine/rig/VirtualCamera.h"
#include "engine/scene/Entity.h"
#include "engine/scene/SceneCodecs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/framework/DiContainer.h"
#include "game/player/IUserService.h"
#include "game/player/UserData.h"
#include "game/puzzle/level/GameManager.h"
#include "game/puzzle/level/SoundBase.h"
#include "game/ui/framework/IUIService.h"
#include "game/ui/screens/CustomizationScreen.h"
#include "game/vans/IVanService.h"
#include "game/vans/VanController.h"
#include "game/vans/VanParts.h"
#include "game/world/CameraFocus.h"
#include "game/world/CameraPoints.h"

#include <fmt/format.h>

TILVARO_DEFINE_TYPE(DescriptionContainer)
void DescriptionContainer::Describe(engine::TypeBuilder<DescriptionContainer>& t) {
    t.Field("descriptionText", &DescriptionContainer::descriptionText)
        .Field("priceText", &DescriptionContainer::priceText);
}

void DescriptionContainer::SetDescriptionText(const std::string& text, int price) {
    if (descriptionText) descriptionText->SetText(text);
    if (priceText) priceText->SetText(std::to_string(price));
}

std::string DescriptionContainer::GetDescriptionText() const {
    return descriptionText ? descriptionText->text : std::string();
}

void DescriptionContainer::SetActive(bool value) { GetEntity().SetActive(value); }

TILVARO_DEFINE_TYPE(TaskIconButton)
void TaskIconButton::Describe(engine::TypeBuilder<TaskIconButton>& t) {
    t.Field("rect", &TaskIconButton::rect)
        .Field("descriptionContainer", &TaskIconButton::descriptionContainer)
        .Field("iconButton", &TaskIconButton::iconButton)
        .Field("iconImage", &TaskIconButton::iconImage);
}

engine::RectTransform* TaskIconButton::Rect() const { return rect.Get(); }
DescriptionContainer* TaskIconButton::DescriptionContainer() const { return descriptionContainer.Get(); }

void TaskIconButton::Awake() {
    if (!rect) rect = GetComponent<engine::RectTransform>();
    BindButton(&TaskIconButton::EnableDescription);
}

// Overwrites the entity name, so a part name given by an earlier SetVanInfo gives way to the
// bubble's text.
void TaskIconButton::Start() {
    if (descriptionContainer) GetEntity().SetName(descriptionContainer->GetDescriptionText());
}

// Clearing first keeps one tap from running both the old and the new action. EnableDescription
// calls this from inside the click being raised, so the event has to tolerate its list changing
// during a raise.
void TaskIconButton::BindButton(void (TaskIconButton::*action)()) {
    if (!iconButton) return;
    iconButton->onClick.Clear();
    iconButton->onClick.Add(this, action);
}

// Counts as done from the fourth completed stage, even before TutorialComplete is set: 3 stages
// give false, 4 give true. Without a service or a user it is false, and Reset then keeps the
// icon's canvas.
bool TaskIconButton::TutorialDone() const {
    const UserData* user = userService ? userService->CurrentUser() : nullptr;
    return user && (user->TutorialComplete || user->TutorialStagesCompleted > 3);
}

// Copies the values instead of keeping the part, so a later change to the part's price or list
// reaches the icon only through another call. A null part leaves the icon as it was.
void TaskIconButton::SetVanInfo(InteriorPart* part) {
    if (!part) return;
    vanObjects = part->VanObjects();
    cutsceneKey = part->CutsceneKey();
    cameraPoint = part->CameraPoint();
    price = part->Price();
    GetEntity().SetName(part->GetEntity().Name());
    if (iconImage && part->GroupIcon()) iconImage->SetSprite(part->GroupIcon());
}

// The icon does not own these services, so they must outlive it.
void TaskIconButton::InitItem(IUIService* ui, IUserService* users, IVanService* vans) {
    uiService = ui;
    userService = users;
    vanService = vans;
}

void TaskIconButton::SetActive(bool value) { GetEntity().SetActive(value); }

void TaskIconButton::Reset() {
    if (descriptionContainer) descriptionContainer->SetActive(false);
    BindButton(&TaskIconButton::EnableDescription);
    // A tutorial lifts the icon it points at onto a canvas of its own; once the tutorial is over that goes.
    if (TutorialDone() && GetComponent<engine::Canvas>()) {
        // Goes before the canvas, so the raycaster is at no moment left on an entity without one.
        if (auto* raycaster = GetComponent<engine::UiRaycaster>())
            engine::Runtime::Current().DestroyImmediate(raycaster);
        engine::Runtime::Current().DestroyImmediate(GetComponent<engine::Canvas>());
    }
}

void TaskIconButton::EnableDescription() {
    // Raised first because the lobby answers by collapsing the icons, this one included. Raised
    // after the steps below, it would close the bubble just opened and undo the new binding.
    DescriptionClicked.Raise();
    BindButton(&TaskIconButton::ShowVanObjectsNotPurchased);
    if (descriptionContainer) descriptionContainer->SetActive(true);
    GetEntity().SetAsLastSibling();
    if (SoundBase* sound = SoundBase::Instance) sound->PlayOneShot("customize_zoom_panel");
}

// The counter is static and so shared by all icons. The first opening finds 0 and skips nothing; a
// second one, on whichever icon, finds 1 and forces the skip while the tutorial is incomplete.
void TaskIconButton::ShowVanObjectsNotPurchased() {
    const UserData* user = userService ? userService->CurrentUser() : nullptr;
    // The tutorial's own step opens the first customization; a second opening means the player went another way.
    if (user && !user->TutorialComplete && count > 0) {
        if (GameManager* game = GameManager::Instance) game->OnTutorialStepForceSkip();
    }
    // Counted before the coin check, so a tap refused for too few coins counts as well.
    count = count + 1;
    ShowVanObjects(false);
}

void TaskIconButton::ShowVanObjects(bool skipPrice) {
    int cost = 0;
    if (!skipPrice) {
        VanController* van = vanService ? vanService->VanController() : nullptr;
        // With a price of 300 and 250 coins, an incomplete van costs 300 and the tap is refused,
        // while a complete van costs 0 and the popup opens. No van at all is priced like an
        // incomplete one.
        cost = van && van->IsComplete() ? 0 : price;
        const UserData* user = userService ? userService->CurrentUser() : nullptr;
        // A missing user is refused even when the cost is 0. Coins equal to the cost are enough.
        if (!user || user->Coins < cost) {
            NotEnoughCoinsTriggered.Raise();
            return;
        }
    }
    if (uiService) {
        // No coins are taken here; the cost travels to the popup with the part's data.
        CustomizationScreenMediator::Args args{vanObjects, cutsceneKey, cameraPoint.Get(), cost};
        uiService->ShowPopup<CustomizationScreenMediator>(args);
    }
    // Set before the flight starts, because the arrival handler turns it back on; set afterwards,
    // it could undo an arrival already reported.
    CameraFocus::CanInteract = false;
    MoveCameraToItemPosition();
    ItemClicked.Raise();
}

void TaskIconButton::MoveCameraToItemPosition() {
    CameraViewState* view = CameraViewState::Find(CameraViewState::State::Customisation);
    CameraPoints* point = cameraPoint.Get();
    if (!view) return;
    if (!point) {
        // A part without its spot is still shown, from where the view's camera last stood.
        engine::Log::Error("The part {} has no camera point", GetEntity().Name());
        CameraFocus::ChangeState(CameraViewState::State::Customisation, false, nullptr);
        return;
    }
    const engine::Entity& spot = point->GetEntity();
    glm::vec3 at = spot.Position();
    // The way in gets the spot as its second waypoint and the way back as its first, so both paths
    // meet at the part. The count checks keep each index in range.
    if (engine::SmoothPath* to = view->toPath.Get(); to && to->WaypointCount() > 1) to->SetWaypointWorld(1, at);
    if (engine::SmoothPath* from = view->fromPath.Get(); from && from->WaypointCount() > 0)
        from->SetWaypointWorld(0, at);
    engine::VirtualCamera* camera = view->camera.Get();
    if (camera) camera->GetEntity().SetPosition(at);

    engine::Entity* target = engine::Runtime::Current().CreateEntity("CustomisationLookTarget");
    target->SetRotation(spot.Rotation());
    // One forward vector ahead of the spot: a spot at (2, 1, 0) facing (0, 0, 1) puts the target
    // at (2, 1, 1).
    target->SetPosition(at + spot.Forward());
    // The Exit handler may run much later, so it captures a handle and checks that the target
    // still exists before destroying it.
    engine::Ref<engine::Entity> targetRef = target;
    // One of each per icon, replaced at every flight: the look target they hold is this flight's.
    view->OnReachedViewTarget.Remove(this);
    view->Exit.Remove(this);
    view->OnReachedViewTarget.Add(this, [] { CameraFocus::CanInteract = true; });
    view->Exit.Add(this, [targetRef] {
        if (engine::Entity* left = targetRef.Get()) engine::Runtime::Current().Destroy(left);
    });
    if (camera) {
        camera->SetLookAt(target);
        // Follows both the position and the look target, so the snap works from this part's pose
        // and not the previous one.
        camera->Snap();
    }
    // Unlike the removals above, this drops all arrival listeners of the main view, not just this
    // icon's.
    if (CameraViewState* main = CameraViewState::Find(CameraViewState::State::Main)) main->OnReachedViewTarget.Clear();
    // Comes last because it starts the flight: paths, camera and handlers must already be set for
    // this part.
    CameraFocus::ChangeState(CameraViewState::State::Customisation, false, nullptr);
}

TILVARO_DEFINE_TYPE(TaskIconCompleteButton)
void TaskIconCompleteButton::Describe(engine::TypeBuilder<TaskIconCompleteButton>&) {}

// Replaces the base Awake without calling it, so the rect lookup is repeated and no bubble step is
// bound. The inherited Reset binds the bubble opener and would replace this handler.
void TaskIconCompleteButton::Awake() {
    if (!rect) rect = GetComponent<engine::RectTransform>();
    if (!iconButton) return;
    iconButton->onClick.Clear();
    iconButton->onClick.Add(this, &TaskIconCompleteButton::ShowVanObjectsAlreadyPurchased);
}

// Skipping the price needs neither a van nor a user, and the popup receives a cost of 0.
void TaskIconCompleteButton::ShowVanObjectsAlreadyPurchased() { ShowVanObjects(true); }

TILVARO_DEFINE_TYPE(PresentController)
void PresentController::Describe(engine::TypeBuilder<PresentController>& t) {
    t.Field("vanProgressBar", &PresentController::vanProgressBar)
        .Field("progressCurrentValueText", &PresentController::progressCurrentValueText)
        .Field("progressMaxValueText", &PresentController::progressMaxValueText)
        .Field("vanImage", &PresentController::vanImage);
}

void PresentController::SetVanPicture(const engine::Sprite* picture) {
    if (picture && vanImage) vanImage->SetSprite(picture);
}

void PresentController::UpdateProgress(int maxValue, int currentCompleted) {
    if (engine::Slider* bar = vanProgressBar.Get()) {
        // The range changes before the value, so the value meets the new maximum: going from 5 to
        // 12 with 8 done, the 8 would otherwise meet a limit of 5.
        bar->maxValue = static_cast<float>(maxValue);
        bar->SetValueWithoutNotify(static_cast<float>(currentCompleted));
    }
    // The slash belongs to the maximum's label, so 7 of 12 is split into "7" and "/12".
    if (progressMaxValueText) progressMaxValueText->SetText(fmt::format("/{}", maxValue));
    if (progressCurrentValueText) progressCurrentValueText->SetText(std::to_string(currentCompleted));
}

void PresentController::SetActive(bool value) { GetEntity().SetActive(value); }

TILVARO_DEFINE_TYPE(VanUIButtonsController)
void VanUIButtonsController::Describe(engine::TypeBuilder<VanUIButtonsController>& t) {
    t.Field("canvas", &VanUIButtonsController::canvas).Field("buttonsParent", &VanUIButtonsController::buttonsParent);
}

engine::Canvas* VanUIButtonsController::Canvas() const { return canvas.Get(); }
engine::RectTransform* VanUIButtonsController::ButtonsParent() const { return buttonsParent.Get(); }

// Has to run before Initialize, which does nothing while the service is null.
void VanUIButtonsController::Inject(Injection& in) { in(uiService); }

void VanUIButtonsController::Initialize() {
    if (!uiService) return;
    // An interface root at index 4 puts the canvas at 3; a root at 0 would give -1, which the
    // maximum raises to 0.
    GetEntity().SetSiblingIndex(std::max(0, uiService->SiblingIndex() - 1));
    if (canvas) canvas->worldCamera = uiService->CurrentCamera();
}
