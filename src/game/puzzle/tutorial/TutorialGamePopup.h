#pragma once
// One tutorial window: a puzzle popup that the tutorial manager makes from a window template under the popup
// manager's tutorial parent and fills from one window description. On the board it cuts a hole into the shared
// fader around the pieces it picks out, lifts them above the fader and points at one with the finger; it can also
// lift one control of the interface (a booster button) above the fader. It then waits for what its setting names
// (a tap on a piece, the end of the next move, any press, or nothing), puts the board and the interface back,
// hides and lets the manager show the next window. The window owns itself: it is destroyed 1.4 s after it hides.
//
// Also here, for the window templates: the finger's animation starters and the picture of the lifted booster.
#include "engine/core/Color.h"
#include "engine/core/Routine.h"
#include "game/puzzle/level/Popup.h"
#include "game/puzzle/tutorial/TutorialSettings.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <string>
#include <vector>

namespace engine {
class Animator;
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace engine

class Item;
struct Matches;
class PopupsCameraSettings;

class TutorialGamePopup : public Popup {
    TILVARO_TYPE(TutorialGamePopup, Popup)

public:
    // Template fields.
    bool preLevel = false;
    bool IntroVanScreen = false;
    bool enableEndButton = false;
    engine::Ref<engine::Button> TutorialEndButton;
    bool SetPositionToHighlightedObj = false;
    engine::Ref<engine::Entity> Bubble;
    glm::vec3 BubbleOffset{0, 0, 0};
    engine::Ref<engine::Text> textGUI;
    engine::Ref<engine::Entity> button;
    engine::Ref<engine::RectTransform> finger;
    glm::vec3 fingerOffset{0, 0, 0};
    engine::Ref<engine::RectTransform> mask;
    bool shouldCompleteTutorial = false;

    // How long past its preparation a window over the lobby holds presses back.
    static constexpr float kPrepareMargin = 0.1f;

    // Filled from the window's description.
    bool introTutorial = false;
    // The window belongs to the running level's in-level tutorial: only then does it set the level's state.
    bool inLevelTutorial = false;
    SelectionTypes selection = SelectionTypes::DontSelectBlocks;
    int selectMatch = 0;
    Conditions condition = Conditions::Equals;
    BonusItemTypes selectBonusItemType = BonusItemTypes::None;
    bool selectAllItems = false;
    glm::ivec2 selectBlock{0, 0};
    std::vector<glm::ivec2> selectBlocks;
    std::vector<glm::ivec2> maskBlocks;
    bool isUseAnotherMask = false;
    glm::ivec3 selectItems{0, 0, 0};
    int selectRowColumn = 0;
    ShowNextTutorial showNextWindowOn = ShowNextTutorial::OnTouch;
    std::string uiHighlightObject;
    bool moveFingerAnim = true;
    bool fingerOnAllBlocks = false;
    bool hideFaderOnEnd = true;

    // Working state.
    bool hideByTouchItem = false;
    glm::vec2 itemRect{1, 1};
    engine::Ref<engine::Entity> hightLightedUIObject;
    engine::Ref<engine::Image> hightLightImage;
    engine::Color backupColor;
    PopupsCameraSettings* popupsCameraSettings = nullptr;

    void Fill(const TutorialLevelDescription& window, bool isIntroTutorial, bool inLevel);

    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

    void ShowBeforeAnimation() override;
    void AfterShowAnimation() override { PrepareTutorial(); }
    void PrepareTutorial();
    void ItemTouched(Item* item);
    void HighlightedControlPressed();
    void TutorialCompleted();
    void NextTutorial();
    void EndTutorial();
    void Hide() override;
    void SetText(const std::string& txt, bool showButton);
    bool MatchCondition(const Matches& group) const;
    void UnmaskItems(std::vector<Item*> list, bool chLayer);
    void EnableFInger(const std::vector<Item*>& list);
    std::vector<Item*> GetAllItems(BonusItemTypes kind) const;
    std::vector<Item*> GetAllOverlapItems(BonusItemTypes kind) const;
    std::vector<Item*> GetAllBlocks(const std::vector<glm::ivec2>& cells) const;
    void EnableBubble();
    void EndTutorialButton() { TutorialCompleted(); }

    bool Prepared() const { return prepared_; }
    // Whether the finger shows, and the piece it points at.
    bool FingerShown() const;
    Item* FingerTarget() const { return fingerTarget_; }

private:
    void ShowFinger(Item* piece);
    void ShowFingerAtCanvas(glm::vec2 canvasPoint);
    void HideFinger();
    void LiftItems(const std::vector<Item*>& list);
    void Subscribe(int touchCount);
    void UnsubscribeAll();
    void SetHighlightedObjectBoostButton();
    void SetHighlightedObjectCanvas();
    void RestoreHighlightedObject();
    void PointAtHighlightedObject();
    engine::Routine SearchObject(bool prepareMode);
    engine::Routine ShowEndButton();
    engine::Routine SkipWindow();
    std::vector<Item*> SelectedSpan() const;

    bool prepared_ = false;
    bool completed_ = false;
    bool advanced_ = false;
    bool ended_ = false;
    bool anyPressFading_ = false;
    int touchSubscriptions_ = 0;
    bool afterMoveSubscribed_ = false;
    bool forceSkipSubscribed_ = false;
    bool bubbleSubscribed_ = false;
    bool highlightAddedCanvas_ = false;
    bool fingerOnControl_ = false;
    Item* fingerTarget_ = nullptr;
};

// Sets its animation trigger on its own animator when it starts.
class FingerAnimation : public engine::Component {
    TILVARO_TYPE(FingerAnimation, engine::Component)

public:
    std::string trigger;
    void Start() override;
};

// Enables its animator when it starts.
class FingerTutorial : public engine::Component {
    TILVARO_TYPE(FingerTutorial, engine::Component)

public:
    engine::Ref<engine::Animator> animator;
    void Start() override;
};

// A picture of the lifted booster inside its window: once the window has found the highlighted control, a copy of
// that control's picture (its third child's first child) goes under `image`.
class BoostTutorialIcon : public engine::Component {
    TILVARO_TYPE(BoostTutorialIcon, engine::Component)

public:
    engine::Ref<TutorialGamePopup> popup;
    engine::Ref<engine::Entity> image;
    void Start() override;

private:
    engine::Routine WaitForObject();
};
