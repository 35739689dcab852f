/*
 * Runs the tray in which a look for one part of the van is picked and bought, from the camera's
 * flight to the part until the lobby is back. The tray appears once the mediator is ready and the
 * camera has arrived, in either order. An icon press previews a look; agreeing pays, marks the
 * look bought, saves the van and sends the camera to the main view, where its arrival leads on to
 * a cutscene, the lobby or the tutorial's next step. Closing drops the preview and flies back too.
 * A price of 0 selects the separate calls for a complete van.
 */
#include "game/ui/screens/CustomizationScreen.h"

#include "engine/core/TypeBuilder.h"
#include "engine/scene/Entity.h"
#include "engine/scene/SceneCodecs.h"
#include "game/cutscenes/CutscenesAsset.h"
#include "game/player/IUserNetHandler.h"
#include "game/player/IUserService.h"
#include "game/player/UserData.h"
#include "game/puzzle/level/GameManager.h"
#include "game/puzzle/tutorial/TutorialGamePopup.h"
#include "game/puzzle/tutorial/TutorialManager.h"
#include "game/ui/screens/CutsceneView.h"
#include "game/ui/screens/GameScreen.h"
#include "game/vans/IVanService.h"
#include "game/vans/VanController.h"
#include "game/vans/VanParts.h"
#include "game/world/CameraFocus.h"

#include <fmt/format.h>

TILVARO_DEFINE_TYPE(BuildingIcon)
void BuildingIcon::Describe(engine::TypeBuilder<BuildingIcon>& t) {
    t.Field("iconButton", &BuildingIcon::iconButton)
        .Field("iconImage", &BuildingIcon::iconImage)
        .Field("selectedImage", &BuildingIcon::selectedImage);
}

// Icons are filled again at later showings, so old click handlers are cleared first; otherwise one
// press would run ActivateVanObject several times. Clear also drops handlers added by others.
void BuildingIcon::SetVanObject(VanObject* object) {
    vanObject = object;
    if (iconButton) {
        iconButton->onClick.Clear();
        iconButton->onClick.Add(this, &BuildingIcon::ActivateVanObject);
    }
    if (object && object->VanObjectSprite() && iconImage) iconImage->SetSprite(object->VanObjectSprite());
}

void BuildingIcon::ActivateVanObject() {
    VanObject* object = vanObject.Get();
    if (!object) return;
    // Raised before the look is switched on: the view's handler turns off the part's looks and
    // unmarks the icons, so the reverse order would leave nothing shown or selected.
    IconClicked.Raise(object);
    object->SetActive(true);
    SetSelected(true);
    TutorialManager* tutorial = TutorialManager::instance.Get();
    if (tutorial && tutorial->IsVanCheckChange() && GameManager::Instance.Get()) {
        GameManager::Instance->OnTutorialStepForceSkip();
    }
}

// The counterpart of SetVanObjects, which adds a handler to IconClicked and removes none. Without
// this call before each filling, handlers would pile up and one press would reach the view several
// times.
void BuildingIcon::Reset() {
    SetSelected(false);
    IconClicked.Clear();
}

void BuildingIcon::SetSelected(bool selected) {
    if (selectedImage) selectedImage->GetEntity().SetActive(selected);
}

TILVARO_DEFINE_TYPE(CustomizationScreenView)
void CustomizationScreenView::Describe(engine::TypeBuilder<CustomizationScreenView>& t) {
    t.Field("agreeButton", &CustomizationScreenView::agreeButton)
        .Field("priceText", &CustomizationScreenView::priceText)
        .Field("priceIcon", &CustomizationScreenView::priceIcon)
        .Field("pressGroup", &CustomizationScreenView::pressGroup)
        .Field("buildingIcons", &CustomizationScreenView::buildingIcons);
}

void CustomizationScreenView::Awake() {
    if (agreeButton) agreeButton->onClick.Add(this, [this] { OnAgreeClicked(); });
}

void CustomizationScreenView::OnEnable() {
    // The tray is made once and shown again: the story's stages after the first find it made already.
    if (closeButton) closeButton->GetEntity().SetActive(!CustomizationScreenMediator::disableCloseButton);
}

void CustomizationScreenView::OnDisable() {
    if (closeButton) closeButton->GetEntity().SetActive(true);
}

// Hides the icons, then turns on one per look by index: with 3 looks and 5 icons the last two stay
// hidden, and looks past the last icon get none. With no icons at all, the earlier looks are kept.
void CustomizationScreenView::SetVanObjects(const std::vector<engine::Ref<VanObject>>& objects) {
    if (buildingIcons.empty()) return;
    vanObjects = objects;
    for (const engine::Ref<BuildingIcon>& icon : buildingIcons) {
        if (icon) icon->GetEntity().SetActive(false);
    }
    for (size_t i = 0; i < objects.size() && i < buildingIcons.size(); ++i) {
        BuildingIcon* icon = buildingIcons[i].Get();
        if (!icon) continue;
        icon->IconClicked.Add(this, [this](VanObject* object) { OnIconClicked(object); });
        icon->SetVanObject(objects[i].Get());
        icon->GetEntity().SetActive(true);
    }
}

// Runs inside the icon's press, before the picked look is activated. The part's looks all go off,
// the picked one included, so no record of the last preview is needed.
void CustomizationScreenView::OnIconClicked(VanObject* object) {
    OnVanIconClicked.Raise();
    for (const engine::Ref<VanObject>& look : vanObjects) {
        if (!look) continue;
        if (isCurrentVanWasCompleted) {
            look->SetActiveCompleteVan(false, false);
        } else {
            look->SetActive(false);
        }
    }
    for (const engine::Ref<BuildingIcon>& icon : buildingIcons) {
        if (icon) icon->SetSelected(false);
    }
    currentSelectedVanObject = object;
    SoundPlay.Raise("cust_click");
}

// The mediator's handler runs inside Raise and buys through currentSelectedVanObject, so the pick
// is cleared afterwards. A press with nothing picked is ignored.
void CustomizationScreenView::OnAgreeClicked() {
    if (!currentSelectedVanObject) return;
    AgreeClicked.Raise();
    currentSelectedVanObject = nullptr;
}

void CustomizationScreenView::BuyVanObject() {
    if (VanObject* picked = currentSelectedVanObject.Get()) picked->BuyVanObject();
}

// Takes the marks off the part's looks before buying the picked one, so the earlier choice does
// not stay bought beside it. The pick is tested first, or a call without one would clear the marks
// and buy nothing.
void CustomizationScreenView::BuyVanObjectCompleteVan() {
    VanObject* picked = currentSelectedVanObject.Get();
    if (!picked) return;
    for (const engine::Ref<VanObject>& look : vanObjects) {
        if (!look) continue;
        look->SetWasBought(false);
        look->SetWasRecustomized(false);
        look->SetActiveCompleteVan(false, false);
    }
    picked->BuyVanObjectCompleteVan();
}

void CustomizationScreenView::ResetVanObjects() {
    for (const engine::Ref<VanObject>& look : vanObjects) {
        if (look) look->SetActive(false);
    }
    currentSelectedVanObject = nullptr;
}

// Passes true as the second argument where OnIconClicked and BuyVanObjectCompleteVan pass false,
// so the calls are not interchangeable.
void CustomizationScreenView::ResetVanObjectsCompleteVan() {
    for (const engine::Ref<VanObject>& look : vanObjects) {
        if (look) look->SetActiveCompleteVan(false, true);
    }
    currentSelectedVanObject = nullptr;
}

// A price of 250 shows "250" with its icon; 0 shows "Free" and hides the icon.
void CustomizationScreenView::SetPrice(int price) {
    if (priceText) priceText->SetText(price > 0 ? fmt::format("{}", price) : std::string("Free"));
    if (priceIcon) priceIcon->GetEntity().SetActive(price > 0);
}

void CustomizationScreenView::SetPressable(bool pressable) {
    if (pressGroup) pressGroup->interactable = pressable;
}

void CustomizationScreenMediator::Inject(Injection& in) {
    UIMediatorBase::Inject(in);
    in(vanService);
    in(userNetHandler);
    in(userService);
    in(cutscenesHolder);
}

void CustomizationScreenMediator::Init() {
    UIMediatorBase::Init();
    // Heard from the mediator's making, before its view has loaded: a short flight may reach the part first.
    if (CameraViewState* part = CameraViewState::Find(CameraViewState::State::Customisation))
        part->OnReachedViewTarget.Add(this, &CustomizationScreenMediator::OnCameraFocusActivated);
}

engine::Task<> CustomizationScreenMediator::Show(std::any args) {
    // The task icon starts the flight right after this call; its arrival belongs to this showing.
    cameraArrived = false;
    return UIMediatorBase::Show(std::move(args));
}

void CustomizationScreenMediator::HandleLoadedAsset(engine::Template* pref) {
    CreateViewAsset(pref, false);
    viewInstance->SetActive(false);
    viewInstance->CloseClicked.Add(this, [this] { OnCloseClicked(); });
    viewInstance->AgreeClicked.Add(this, [this] { OnAgreeClicked(); });
    viewInstance->SoundPlay.Add(this, [this](const std::string& name) {
        if (soundBase) soundBase->PlayOneShot(name);
    });
}

void CustomizationScreenMediator::HandleArgs(std::any args) {
    // Arguments of another type leave the values of the last showing in place.
    if (auto* given = std::any_cast<Args>(&args)) {
        vanObjects = given->VanObjects;
        cutsceneKey = given->CutsceneKey;
        cameraPoint = given->CameraPoint;
        price = given->Price;
    }
}

void CustomizationScreenMediator::ShowReady() {
    // The view stays hidden until the camera is at the part.
    VanController* van = vanService ? vanService->VanController() : nullptr;
    // Set before an icon can be pressed, since it decides how OnIconClicked turns the looks off.
    viewInstance->SetVanCompleteState(van && van->IsComplete());
    for (const engine::Ref<BuildingIcon>& icon : viewInstance->BuildingIcons()) {
        if (icon) icon->Reset();
    }
    viewInstance->SetVanObjects(vanObjects);
    viewInstance->SetPrice(price);
    viewInstance->SetPressable(true);
    if (GameScreenView* lobby = GameScreenView::instance.Get()) lobby->OnHideUI();
    if (soundBase) soundBase->PlayMainSceneMusic();
    // From here an arrival may show the tray. If the camera came first, cameraArrived is already
    // set and the check below shows it; otherwise OnCameraFocusActivated does so later.
    waitingForCamera = true;
    // Without the part's view nothing flies, and the tray shows at once.
    if (cameraArrived || !CameraViewState::Find(CameraViewState::State::Customisation)) OnCameraFocusActivated();
}

// Heard on arrivals at the part whether or not the tray is ready: one before ShowReady is just
// recorded, and one after the tray is up shows nothing again. Clearing waitingForCamera keeps the
// base ShowReady to one run per showing.
void CustomizationScreenMediator::OnCameraFocusActivated() {
    cameraArrived = true;
    if (!waitingForCamera || !viewInstance) return;
    waitingForCamera = false;
    UIMediatorBase::ShowReady();
}

void CustomizationScreenMediator::OnAgreeClicked() {
    if (!CanPress() || waitingForCamera) return;
    // Nothing is bought on a van whose save has not been read: saving it would overwrite what the player owns.
    if ((vanService && !vanService->VanSaveRead()) || !userNetHandler || !userNetHandler->RemoveCoins(price)) {
        if (soundBase) soundBase->PlayOneShot("clickUI");
        return;
    }
    // Reached once the coins are paid. RemoveCoins stands last in the condition above, so a failed
    // earlier check costs nothing, and a refused press leaves the tray usable.
    viewInstance->SetPressable(false);
    Hide({});
    if (price != 0) {
        viewInstance->BuyVanObject();
    } else {
        viewInstance->BuyVanObjectCompleteVan();
    }
    if (soundBase) soundBase->PlayOneShot("select_Custom");
    // Saved after the purchase has changed the marks, or the save would lack the new look.
    if (vanService) vanService->SaveJson();
    // The first-run story's window on the agree button waits for the purchase, not for a press that may be refused.
    storyLeadsOn = !TutorialDone() && StoryWindowShown();
    // storyLeadsOn is settled before this call, because the call moves the tutorial forward and
    // the same questions could then get another answer.
    if (!TutorialDone())
        if (GameManager* game = GameManager::Instance.Get()) game->OnTutorialStepForceSkip();
    if (CameraViewState* main = CameraViewState::Find(CameraViewState::State::Main)) {
        // Heard once: a purchase during the tutorial leaves no handler behind for a later arrival.
        main->OnReachedViewTarget.Remove(this, &CustomizationScreenMediator::AfterAgreeClicked);
        main->OnReachedViewTarget.Add(this, &CustomizationScreenMediator::AfterAgreeClicked);
    }
    // The arrival handler is in place before the flight starts, so even a very short flight is
    // heard.
    CameraFocus::ChangeState(CameraViewState::State::Main, false, nullptr);
}

// Without a user the tutorial counts as unfinished. Three completed stages are not enough; four
// are.
bool CustomizationScreenMediator::TutorialDone() const {
    UserData* user = userService ? userService->CurrentUser() : nullptr;
    return user && (user->TutorialComplete || user->TutorialStagesCompleted > 3);
}

void CustomizationScreenMediator::AfterAgreeClicked() {
    if (CameraViewState* main = CameraViewState::Find(CameraViewState::State::Main))
        main->OnReachedViewTarget.Remove(this, &CustomizationScreenMediator::AfterAgreeClicked);
    if (GameScreenView* lobby = GameScreenView::instance.Get())
        lobby->ChangeVanScreenState(GameScreenView::VanScreenState::Agreed);
    // The part's own scene plays first when there is one, and the lobby comes back at its end. During the
    // tutorial its own steps lead on from here, when one of its windows asked for this purchase; a purchase it did
    // not ask for (the story waiting on a level meanwhile) brings the lobby back as after it.
    const CutsceneInfo* scene = PartCutscene();
    // Copied and cleared after PartCutscene, which reads the flag too; clearing it earlier could
    // let a part scene play after the story's last purchase.
    bool storyLed = storyLeadsOn;
    storyLeadsOn = false;
    if (scene && uiService) {
        uiService->ShowPopup<CutsceneViewMediator>(
            CutsceneViewMediator::Args{*scene, [this] { PostCutsceneAction(); }});
    } else if (TutorialDone() || !storyLed) {
        PostCutsceneAction();
    }
}

const CutsceneInfo* CustomizationScreenMediator::PartCutscene() const {
    // The story's last purchase completes the tutorial before the camera is back: it is still the story's.
    if (!cutscenesHolder || price <= 0 || storyLeadsOn || !TutorialDone()) return nullptr;
    // Asked after the purchase, so a van that counts as complete by now gets no part scene.
    VanController* van = vanService ? vanService->VanController() : nullptr;
    if (!van || van->IsComplete()) return nullptr;
    const CutsceneInfo* scene = nullptr;
    return cutscenesHolder->TryGetCutsceneInfo(cutsceneKey, scene) ? scene : nullptr;
}

// One active window is enough. A window under a switched-off parent does not count, since
// ActiveInHierarchy takes the ancestors into account.
bool CustomizationScreenMediator::StoryWindowShown() {
    TutorialManager* tutorials = TutorialManager::instance.Get();
    if (!tutorials) return false;
    for (const engine::Ref<TutorialGamePopup>& window : tutorials->gamePopups)
        if (window && window->GetEntity().ActiveInHierarchy()) return true;
    return false;
}

void CustomizationScreenMediator::PostCutsceneAction() {
    ShowCustomizationButtons();
    OnlyOnMainArrival();
}

// Leaves ShowCustomizationButtons as the sole handler of the main view's arrival. Clear removes
// other owners' handlers too, and keeps repeated calls from stacking. The handler is not removed
// after it runs, so later arrivals bring up the lobby as well, until something clears it.
void CustomizationScreenMediator::OnlyOnMainArrival() {
    CameraViewState* main = CameraViewState::Find(CameraViewState::State::Main);
    if (!main) return;
    main->OnReachedViewTarget.Clear();
    main->OnReachedViewTarget.Add(this, &CustomizationScreenMediator::ShowCustomizationButtons);
}

void CustomizationScreenMediator::ShowCustomizationButtons() {
    if (!uiService) return;
    uiService->ShowPopup<GameScreenMediator>();
    // The progress update is where a finished van is noticed and its design-complete popup opens.
    if (GameScreenMediator* lobby = uiService->TryToGetWindow<GameScreenMediator>()) {
        lobby->UpdateProgress();
        lobby->ShowVanButtons();
    }
}

void CustomizationScreenMediator::OnCloseClicked() {
    if (!CanPress() || waitingForCamera) return;
    viewInstance->SetPressable(false);
    if (price != 0) {
        viewInstance->ResetVanObjects();
    } else {
        viewInstance->ResetVanObjectsCompleteVan();
    }
    // Set before the camera leaves, since its arrival is what shows the lobby. This also drops any
    // waiting AfterAgreeClicked, so closing runs no purchase steps.
    OnlyOnMainArrival();
    CameraFocus::ChangeState(CameraViewState::State::Main, false, nullptr);
    UIMediatorBase::OnCloseClicked();
}
