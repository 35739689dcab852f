#pragma once
// The puzzle's popup manager: a scene object of its own (tutorial windows show over the pregame popup before any
// puzzle exists), made from "Puzzle/PopupManager". It holds the popup templates in named slots, the shared darkening
// fader with the hole cut into it for tutorials, the tutorial parent with its own canvas, the cameras its canvases
// draw with before and during a level, and the loading screens that cover the start of a level. Its object has two
// children of its own (the fader and the tutorial parent); every popup shown is a further child. Instance is the
// manager woken last.
//
// Popups and tutorial windows left over when a level goes, or when a new one reaches Prepare, are closed here
// without their callbacks: a window still showing would keep the next start-of-level popup from calling back.
#include "engine/anim/Tween.h"
#include "engine/scene/Component.h"
#include "engine/scene/Runtime.h"
#include "game/puzzle/level/GameState.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Camera;
class Canvas;
class Image;
class RectTransform;
class Slider;
class Template;
class Text;
}  // namespace engine

class DebugSettings;
class GameManager;
class LoadingScreen;
class Popup;
class PopupsCameraSettings;

class PopupManager : public engine::Component {
    TILVARO_TYPE(PopupManager, engine::Component)

public:
    static inline engine::Static<PopupManager*> Instance;
    static constexpr float kFadeSeconds = 0.5f;
    static constexpr float kUnmaskDelay = 1.0f;

    // Popup slots, stored templates. Only play2, the start-of-level popup, is shown by the game's code; the others
    // belong to the template screens.
    const engine::Template* win = nullptr;
    const engine::Template* lose = nullptr;
    const engine::Template* coins_shop = nullptr;
    const engine::Template* exit = nullptr;
    const engine::Template* info = nullptr;
    const engine::Template* leadboard_menu = nullptr;
    const engine::Template* life_shop = nullptr;
    const engine::Template* outOfMoves = nullptr;
    const engine::Template* play1 = nullptr;
    const engine::Template* play2 = nullptr;
    const engine::Template* boostShop = nullptr;
    const engine::Template* rewardPopup = nullptr;
    const engine::Template* mainMenu = nullptr;
    const engine::Template* preComplete = nullptr;
    const engine::Template* bonusSpin = nullptr;
    const engine::Template* dailyReward = nullptr;
    std::vector<const engine::Template*> tutorial;

    // The manager never fades.
    bool noFade = false;
    engine::Ref<engine::Image> fader;
    // The hole laid over the fader around what a tutorial window points at.
    engine::Ref<engine::RectTransform> unmask;
    // Parent of the tutorial windows; it has its own canvas.
    engine::Ref<engine::RectTransform> tutorialParent;
    std::string lastPopup;
    DebugSettings* debugSettings = nullptr;
    PopupsCameraSettings* popupsCameraSettings = nullptr;
    engine::Ref<engine::Camera> preGameGamera;
    engine::Ref<engine::Camera> inGameCamera;
    engine::Ref<engine::Canvas> canvas;
    std::vector<engine::Ref<LoadingScreen>> loadScreenList;
    engine::Ref<LoadingScreen> loadScreenListCurrent;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Shows the fader and fades it to fadeTo in 0.5 s; nothing with noFade.
    void FadeIn(float fadeTo);
    // Fades the fader out in 0.5 s and then calls callback. With noFade nothing happens and callback never runs.
    void FadeOut(const std::string& popupName, std::function<void()> callback);
    // After 1 s of game time shows the hole at that anchored position (canvas units from the fader's centre) and size.
    void SetUnMask(float x, float y, float width, float height);
    void HideMask();
    // Whether the fader takes the taps it covers. A tutorial window turns this off while it shows: its own rules
    // decide what a tap does, on the board and on the interface.
    void SetFaderTakesTaps(bool takes);
    // More than two children: a popup is there besides the fader and the tutorial parent.
    bool IsAnyPopupOpen() const;
    // Shows the slot of that name.
    void Show(const std::string& menuName);
    // The popup slot of that name; null when it is empty. std::invalid_argument for a field of another type or a
    // name that is no field of the manager.
    const engine::Template* GetAttribute(std::string_view name) const;
    // The component of the object at path: the first part names a scene object, the rest a path under it. An empty
    // path gives null (the canvases then draw over the whole screen); std::invalid_argument when the first part
    // names no scene object.
    template <typename T>
    T* SetCameraSettings(const std::string& path) const {
        engine::Entity* found = FindByPath(path);
        return found ? found->GetComponent<T>() : nullptr;
    }
    // Binds the popup canvas and the tutorial canvas to the level's camera (the level controller calls it when it
    // starts) or to the pregame camera (when the pregame popup opens).
    void SetInGameCamera();
    void SetPreGameCamera();
    // Shows one loading screen, picked at random, and hides the others; when play is pressed in the pregame popup.
    void SetRandomLoadingScreen();
    // Ends the shown loading screen; the puzzle camera calls it once it has fitted the board.
    void FinishLoadingOnLoadingScreen();
    void OnShowPopup(const std::string& name);
    void OnHidePopup(const std::string& name) {}

    // Hides every tutorial window, or every popup and tutorial window, without running their hide callbacks.
    void CloseTutorialWindows();
    void CloseAllPopups();

private:
    engine::Entity* FindByPath(const std::string& path) const;
    void BindCanvases(engine::Camera* camera, const std::string& layer, int order, const std::string& tutorialLayer,
                      int tutorialOrder, int planeDistance);
    engine::Routine SubscribeToGame();
    engine::Routine ShowUnmask(float x, float y, float width, float height);
    void OnLevelStateChanged(GameState state);
    void OnLevelDestroyed();

    engine::Ref<GameManager> gameManager_;
};

// One loading screen of the puzzle: a bar that fills to 80 % over 3 s while the level is being set up, and runs
// to 100 % in 0.5 s once it is ready, then closes. Owned by the popup manager's template.
class LoadingScreen : public engine::Component {
    TILVARO_TYPE(LoadingScreen, engine::Component)

public:
    static constexpr float kWaitingFill = 0.8f;
    static constexpr float kWaitingSeconds = 3.0f;
    static constexpr float kEndSeconds = 0.5f;

    engine::Ref<engine::Text> percentText;
    engine::Ref<engine::Slider> slider;

    void Awake() override;
    void OnEnable() override;

    void EndLoading();
    // Back to 0 and hidden.
    void Close();
    float Value() const { return value_; }
    // Sets the bar and the text: the value in percent, rounded half to even, followed by "%".
    void SetValue(float value);

private:
    float value_ = 0;
    engine::Tween fill_;
};
