#pragma once
// The customization popup: where the player previews the looks of one van part on the van and buys one. A lobby
// task icon opens it with the part's looks, cutscene key, camera point and price, and flies the world camera to the
// part; the popup shows once the camera is there. Agreeing buys the previewed look (for a complete van, restyles
// the part for free), saves the van and flies the camera back; the lobby comes back when it has arrived. Its
// mediator and view live for the run once made.
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/framework/BaseView.h"
#include "game/ui/framework/UIMediatorBase.h"
#include "game/ui/framework/ViewRefs.h"
#include "game/vans/VanParts.h"
#include "game/world/CameraPoints.h"

#include <string>
#include <vector>

class CutsceneInfo;
class ICutscenesHolder;
class IUserNetHandler;
class IUserService;
class IVanService;

// One look's button in the popup: the look's picture and the selection mark.
class BuildingIcon : public engine::Component {
    TILVARO_TYPE(BuildingIcon, engine::Component)

public:
    engine::Button* IconButton() const { return iconButton.Get(); }
    engine::Image* SelectedImage() const { return selectedImage.Get(); }
    VanObject* GetVanObject() const { return vanObject.Get(); }

    // Raised with the look when the player picks it, before the look shows on the van.
    engine::Event<VanObject*> IconClicked;

    // Keeps the look; the button's only reaction becomes ActivateVanObject.
    void SetVanObject(VanObject* object);
    // The player's pick: the view hears it first (and hides the other looks), then this look shows, marked.
    void ActivateVanObject();
    // Unmarked, and nobody hears the picks any more.
    void Reset();
    void SetSelected(bool selected);

private:
    engine::Ref<engine::Button> iconButton;
    engine::Ref<engine::Image> iconImage;
    engine::Ref<engine::Image> selectedImage;
    engine::Ref<VanObject> vanObject;
};

class CustomizationScreenView : public BaseView {
    TILVARO_TYPE(CustomizationScreenView, BaseView)

public:
    // The preference the tutorial-completing step sets to 1.
    static constexpr const char* TutorialCompletePlayerPref = "TutorialComplete";

    engine::Event<> AgreeClicked;
    engine::Event<const std::string&> SoundPlay;
    // Raised on every pick.
    engine::Event<> OnVanIconClicked;

    const std::vector<engine::Ref<BuildingIcon>>& BuildingIcons() const { return buildingIcons; }
    VanObject* CurrentSelectedVanObject() const { return currentSelectedVanObject.Get(); }
    bool IsCurrentVanWasCompleted() const { return isCurrentVanWasCompleted; }

    void Awake() override;
    // Each showing hides the close button while the first-run story keeps the tray open; hiding brings it back.
    void OnEnable() override;
    void OnDisable() override;

    // One icon per look of the part, the rest hidden; needs at least as many icons as looks.
    void SetVanObjects(const std::vector<engine::Ref<VanObject>>& objects);
    // Hides every look of the part and every mark, and remembers the pick.
    void OnIconClicked(VanObject* object);
    // Without a pick nothing happens; otherwise AgreeClicked, and the pick is forgotten either way.
    virtual void OnAgreeClicked();
    void BuyVanObject();
    // A restyle: the part's looks are all cleared and hidden, then the pick is bought as a restyle.
    void BuyVanObjectCompleteVan();
    // Back to the part as it was: every look hidden (unbought ones bring the old look back).
    void ResetVanObjects();
    // Back to the complete van's part: only its bought look shows.
    void ResetVanObjectsCompleteVan();
    void SetVanCompleteState(bool complete) { isCurrentVanWasCompleted = complete; }
    // The agree button's label: the part's price, or a free restyle.
    void SetPrice(int price);
    // Switched off from the agree or close press until the next showing, so that presses during the closing
    // animation do nothing; the popup still takes them, so nothing below it does either.
    void SetPressable(bool pressable);

private:
    engine::Ref<engine::Button> agreeButton;
    engine::Ref<engine::Text> priceText;
    engine::Ref<engine::Image> priceIcon;
    engine::Ref<engine::CanvasGroup> pressGroup;
    std::vector<engine::Ref<BuildingIcon>> buildingIcons;
    std::vector<engine::Ref<VanObject>> vanObjects;
    engine::Ref<VanObject> currentSelectedVanObject;
    bool isCurrentVanWasCompleted = false;
};

class CustomizationScreenMediator : public UIMediatorBase<CustomizationScreenView> {
public:
    // The popup's argument, made by the task icon. A price of 0 is a restyle.
    struct Args {
        std::vector<engine::Ref<VanObject>> VanObjects;
        std::string CutsceneKey;
        engine::Ref<CameraPoints> CameraPoint;
        int Price = 0;
    };

    // Set by the lobby's tutorial chain when a run starts inside the tutorial; read when the view first wakes.
    static inline engine::Static<bool> disableCloseButton{false};

    void Inject(Injection& in);
    engine::Task<> Show(std::any args) override;

    void OnAgreeClicked();
    // The camera is at the part: the popup shows with its opening animation.
    void OnCameraFocusActivated();
    // On arrival back at the overview after a purchase.
    void AfterAgreeClicked();
    void PostCutsceneAction();
    // The lobby window again, its progress (where a finished van is noticed) and its buttons.
    void ShowCustomizationButtons();

protected:
    engine::AssetReference GetAssetReference(ViewsConfig& config) override {
        return PopupRef(config, PopupType::Customization);
    }
    void Init() override;
    void HandleLoadedAsset(engine::Template* pref) override;
    void HandleArgs(std::any args) override;
    void ShowReady() override;
    void OnCloseClicked() override;

private:
    bool TutorialDone() const;
    // The bought part's own scene, played after a purchase the first-run story did not lead; none on a restyle, a
    // finished van or during the story, whose own scenes tell of its purchases.
    const CutsceneInfo* PartCutscene() const;
    // A window of the first-run story shows, asking for what the player does here.
    static bool StoryWindowShown();
    // The lobby's return becomes the only step on the next arrival at the overview.
    void OnlyOnMainArrival();

    IVanService* vanService = nullptr;
    IUserNetHandler* userNetHandler = nullptr;
    IUserService* userService = nullptr;
    ICutscenesHolder* cutscenesHolder = nullptr;
    std::vector<engine::Ref<VanObject>> vanObjects;
    std::string cutsceneKey;
    engine::Ref<CameraPoints> cameraPoint;
    int price = 0;
    // A showing waits for the camera to be at the part before the view shows; the camera may get there first.
    bool waitingForCamera = false;
    bool cameraArrived = false;
    // The purchase under way was the one a window of the story asked for: its next step brings the lobby back.
    bool storyLeadsOn = false;
};
