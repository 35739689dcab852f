#pragma once
// The van's task icons and progress bar in the lobby. A price-tag icon (TaskIconButton) floats over each part not
// bought yet: its first tap opens a bubble with the part's name and price, the next opens the part's customization
// and flies the world camera to it. A complete icon (TaskIconCompleteButton) floats over each bought part and
// opens its restyling at once. The icons are pooled by the lobby view under the icon canvas
// (VanUIButtonsController), which stands just below the interface root so that windows and popups cover them.
// PresentController is the van's progress bar.
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "engine/scene/Runtime.h"
#include "game/framework/BaseMonoService.h"

#include <string>
#include <vector>

namespace engine {
class Button;
class Canvas;
class Image;
class RectTransform;
class Slider;
struct Sprite;
class Text;
}  // namespace engine

class CameraPoints;
class IUIService;
class IUserService;
class IVanService;
class InteriorPart;
class Injection;
class VanObject;

class DescriptionContainer : public engine::Component {
    TILVARO_TYPE(DescriptionContainer, engine::Component)

public:
    void SetDescriptionText(const std::string& text, int price);
    std::string GetDescriptionText() const;
    void SetActive(bool value);

    engine::Ref<engine::Text> descriptionText;
    engine::Ref<engine::Text> priceText;
};

class TaskIconButton : public engine::Component {
    TILVARO_TYPE(TaskIconButton, engine::Component)

public:
    // Times a price-tag icon asked to open a customization in this run.
    static inline engine::Static<int> count{0};

    engine::RectTransform* Rect() const;
    ::DescriptionContainer* DescriptionContainer() const;

    // The icon collapsed all price-tag bubbles and opened a customization (the lobby hides the icons).
    engine::Event<> ItemClicked;
    // The first tap: the lobby collapses every price-tag icon before this one opens its bubble.
    engine::Event<> DescriptionClicked;
    engine::Event<> NotEnoughCoinsTriggered;

    // Copies the part's looks, cutscene key, camera point and price, names the icon after the part and shows the
    // part's picture.
    void SetVanInfo(InteriorPart* part);
    void InitItem(IUIService* ui, IUserService* users, IVanService* vans);
    void SetActive(bool value);
    // Collapsed: the bubble hidden, the next tap opens it.
    void Reset();
    void EnableDescription();
    void ShowVanObjectsNotPurchased();
    // Opens the part's customization: with `skipPrice` for free, else for the part's price (nothing for a complete
    // van) once the player has the coins.
    void ShowVanObjects(bool skipPrice);
    // Puts the customisation view's camera and paths at the part's camera point and flies there.
    void MoveCameraToItemPosition();

    void Awake() override;
    void Start() override;

    engine::Ref<engine::RectTransform> rect;
    engine::Ref<::DescriptionContainer> descriptionContainer;
    engine::Ref<engine::Button> iconButton;
    engine::Ref<engine::Image> iconImage;

    std::vector<engine::Ref<VanObject>> vanObjects;
    std::string cutsceneKey;
    engine::Ref<CameraPoints> cameraPoint;
    int price = 0;

protected:
    // Makes the button run `action` alone.
    void BindButton(void (TaskIconButton::*action)());
    bool TutorialDone() const;

    IUIService* uiService = nullptr;
    IUserService* userService = nullptr;
    IVanService* vanService = nullptr;
};

class TaskIconCompleteButton : public TaskIconButton {
    TILVARO_TYPE(TaskIconCompleteButton, TaskIconButton)

public:
    void Awake() override;
    void ShowVanObjectsAlreadyPurchased();
};

class PresentController : public engine::Component {
    TILVARO_TYPE(PresentController, engine::Component)

public:
    void UpdateProgress(int maxValue, int currentCompleted);
    void SetActive(bool value);
    // The picture of the van the bar counts for; nothing without a picture or a place for it.
    void SetVanPicture(const engine::Sprite* picture);

    engine::Ref<engine::Slider> vanProgressBar;
    engine::Ref<engine::Text> progressCurrentValueText;
    engine::Ref<engine::Text> progressMaxValueText;
    engine::Ref<engine::Image> vanImage;
};

class IVanUIButtonsController {
public:
    virtual ~IVanUIButtonsController() = default;
    virtual engine::Canvas* Canvas() const = 0;
    virtual engine::RectTransform* ButtonsParent() const = 0;
};

// The icons' canvas, bound as a scene service: at its first frame it stands one below the interface root and
// takes the interface camera.
class VanUIButtonsController : public BaseMonoService, public IVanUIButtonsController {
    TILVARO_TYPE(VanUIButtonsController, BaseMonoService)

public:
    engine::Canvas* Canvas() const override;
    engine::RectTransform* ButtonsParent() const override;

    void Inject(Injection& in);
    void Initialize() override;

    engine::Ref<engine::Canvas> canvas;
    engine::Ref<engine::RectTransform> buttonsParent;

private:
    IUIService* uiService = nullptr;
};
