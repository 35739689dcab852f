/*
 * Maps slot names to popup templates and keeps what popups share: the fader, the unmask area, the
 * tutorial parent, the canvas cameras and the loading screens. A request by name goes through
 * GetAttribute to Popup::Show, and a hiding popup comes back to FadeOut, which runs its callback.
 * Awake publishes Instance; Start loads the optional settings and then waits for the game manager
 * before subscribing to its events, which pick a loading screen, switch the camera and close
 * popups. LoadingScreen animates its own bar and switches itself off when loading ends.
 */
#include "game/puzzle/level/PopupManager.h"
#include "game/puzzle/level/PopupWidgets.h"

#include "engine/assets/AssetCodecs.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/TypeBuilder.h"
#include "engine/render/Camera.h"
#include "engine/scene/Entity.h"
#include "engine/scene/SceneCodecs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/puzzle/level/GameManager.h"
#include "game/puzzle/level/GameSettings.h"
#include "game/puzzle/level/LevelManager.h"
#include "game/puzzle/level/Popup.h"

#include <cmath>
#include <stdexcept>
#include <utility>

namespace {
using Slot = const engine::Template* PopupManager::*;
// The one table behind both the stored fields and the lookup by name: a slot added here is
// registered by Describe and can be opened through Show without further code.
constexpr std::pair<const char*, Slot> kSlots[] = {
    {"win", &PopupManager::win},
    {"lose", &PopupManager::lose},
    {"coins_shop", &PopupManager::coins_shop},
    {"exit", &PopupManager::exit},
    {"info", &PopupManager::info},
    {"leadboard_menu", &PopupManager::leadboard_menu},
    {"life_shop", &PopupManager::life_shop},
    {"outOfMoves", &PopupManager::outOfMoves},
    {"play1", &PopupManager::play1},
    {"play2", &PopupManager::play2},
    {"boostShop", &PopupManager::boostShop},
    {"rewardPopup", &PopupManager::rewardPopup},
    {"mainMenu", &PopupManager::mainMenu},
    {"preComplete", &PopupManager::preComplete},
    {"bonusSpin", &PopupManager::bonusSpin},
    {"dailyReward", &PopupManager::dailyReward},
};

// Hides the popups among the children of parent, leaving their hide callbacks out.
void HidePopupsUnder(engine::Entity* parent) {
    if (!parent) return;
    // The popups are collected before the first one is hidden, because Hide raises an event whose
    // listeners may change the children while they are being walked.
    std::vector<engine::Ref<Popup>> popups;
    for (engine::Entity* child : parent->Children()) {
        if (auto* popup = child->GetComponent<Popup>(); popup && child->ActiveSelf() && !popup->IsHiding())
            popups.emplace_back(popup);
    }
    for (auto& popup : popups) {
        // A reference can have become empty since it was collected, if hiding an earlier popup
        // removed this one.
        if (!popup) continue;
        // Cleared before Hide, which would otherwise pass the callback to the fade-out and open a
        // follow-up menu or scene.
        popup->OnHide = nullptr;
        popup->Hide();
    }
}
}  // namespace

TILVARO_DEFINE_TYPE(PopupManager)
void PopupManager::Describe(engine::TypeBuilder<PopupManager>& t) {
    for (const auto& [name, slot] : kSlots) t.Field(name, slot);
    // "tutorial" is a stored field but has no entry in kSlots, so GetAttribute refuses it.
    t.Field("tutorial", &PopupManager::tutorial)
        .Field("noFade", &PopupManager::noFade)
        .Field("fader", &PopupManager::fader)
        .Field("unmask", &PopupManager::unmask)
        .Field("tutorialParent", &PopupManager::tutorialParent)
        .Field("loadScreenList", &PopupManager::loadScreenList);
    t.Operation("Show", &PopupManager::Show)
        .Operation("FadeIn", &PopupManager::FadeIn)
        .Operation("HideMask", &PopupManager::HideMask)
        .Operation("SetRandomLoadingScreen", &PopupManager::SetRandomLoadingScreen)
        .Operation("FinishLoadingOnLoadingScreen", &PopupManager::FinishLoadingOnLoadingScreen);
}

void PopupManager::Awake() {
    // Set in Awake so that popups find the manager by the time of Start.
    Instance = this;
    canvas = GetComponent<engine::Canvas>();
}

void PopupManager::Start() {
    // Both settings are optional. Without the camera settings, SetInGameCamera and
    // SetPreGameCamera return at once and the canvases stay as they are.
    if (engine::Resources::Exists<DebugSettings>("Settings/DebugSettings"))
        debugSettings = engine::Resources::Load<DebugSettings>("Settings/DebugSettings");
    if (engine::Resources::Exists<PopupsCameraSettings>("Settings/PopupsCameraSettings"))
        popupsCameraSettings = engine::Resources::Load<PopupsCameraSettings>("Settings/PopupsCameraSettings");
    LevelManager::OnGamestateChanged.Add(this, &PopupManager::OnLevelStateChanged);
    StartRoutine(SubscribeToGame());
}

// The game manager is a service the boot context makes while the scene starts; it may come after this first frame.
engine::Routine PopupManager::SubscribeToGame() {
    co_await engine::Until([] { return GameManager::Instance.Get() != nullptr; });
    GameManager* gameManager = GameManager::Instance;
    gameManager_ = gameManager;
    gameManager->onGameStart.Add(this, &PopupManager::SetRandomLoadingScreen);
    gameManager->onPreLevelPopupOpened.Add(this, &PopupManager::SetPreGameCamera);
    gameManager->onMatch2LevelDestroyed.Add(this, &PopupManager::OnLevelDestroyed);
}

// Paired with the removal in OnDisable, so lastPopup is not updated while the manager is disabled.
void PopupManager::OnEnable() { Popup::OnShowPopup.Add(this, &PopupManager::OnShowPopup); }

void PopupManager::OnDisable() { Popup::OnShowPopup.Remove(this, &PopupManager::OnShowPopup); }

void PopupManager::OnDestroy() {
    // Clears the instance only if it is still this one, so a manager that has already taken over
    // stays reachable.
    if (Instance.Get() == this) Instance = nullptr;
}

void PopupManager::FadeIn(float fadeTo) {
    if (noFade || !fader) return;
    fader->GetEntity().SetActive(true);
    engine::Tween::Fade(fader.Get(), fadeTo, kFadeSeconds);
}

// The name is not used. The callback runs when the fade completes; with noFade set or no fader
// there is no fade and it does not run. The fader's object stays active at opacity 0.
void PopupManager::FadeOut(const std::string&, std::function<void()> callback) {
    if (noFade || !fader) return;
    auto fade = engine::Tween::Fade(fader.Get(), 0, kFadeSeconds);
    if (callback) fade.OnComplete(std::move(callback));
}

void PopupManager::SetUnMask(float x, float y, float width, float height) {
    StartRoutine(ShowUnmask(x, y, width, height));
}

engine::Routine PopupManager::ShowUnmask(float x, float y, float width, float height) {
    co_await engine::Seconds(kUnmaskDelay);
    // Tested after the wait, since the unmask area may have gone in the meantime.
    if (!unmask) co_return;
    unmask->GetEntity().SetActive(true);
    unmask->SetAnchoredPosition({x, y});
    unmask->SetSize({width, height});
}

void PopupManager::HideMask() {
    if (unmask) unmask->GetEntity().SetActive(false);
}

// Counts direct children of whatever kind: two give false, three give true. An object added under
// the manager in the scene therefore shifts the answer, and a hiding popup counts until it is
// destroyed.
bool PopupManager::IsAnyPopupOpen() const { return GetEntity().ChildCount() > 2; }

// A copy that is already showing is reused. An empty slot shows nothing, while an unknown name
// throws from GetAttribute.
void PopupManager::Show(const std::string& menuName) { Popup::Show(GetAttribute(menuName), false, nullptr); }

const engine::Template* PopupManager::GetAttribute(std::string_view name) const {
    for (const auto& [slotName, slot] : kSlots) {
        if (name == slotName) return this->*slot;
    }
    // The two errors tell a wrong kind of field from a misspelt one: "fader" exists but holds no
    // popup, while a name that was never registered is reported as no field.
    if (StaticType().FindField(name))
        throw std::invalid_argument("PopupManager: the field \"" + std::string(name) + "\" holds no popup");
    throw std::invalid_argument("PopupManager: no field \"" + std::string(name) + "\"");
}

// Splits at the first slash: "UI/Panel/Camera" finds the scene object "UI" and then looks for
// "Panel/Camera" below it. An empty path gives null, but a missing first object throws.
engine::Entity* PopupManager::FindByPath(const std::string& path) const {
    if (path.empty()) return nullptr;
    size_t slash = path.find('/');
    std::string first = path.substr(0, slash);
    engine::Entity* root = engine::Runtime::Current().Find(first);
    if (!root) throw std::invalid_argument("PopupManager: no scene object \"" + first + "\" for the path " + path);
    return slash == std::string::npos ? root : root->Find(path.substr(slash + 1));
}

// Both canvases get the same camera and plane distance, but each has its own sorting layer and
// order, so tutorial windows can be sorted apart from the popups. A canvas that is missing is
// skipped.
void PopupManager::BindCanvases(engine::Camera* camera, const std::string& layer, int order,
                                const std::string& tutorialLayer, int tutorialOrder, int planeDistance) {
    auto bind = [&](engine::Canvas* target, const std::string& layerName, int sortingOrder) {
        if (!target) return;
        target->worldCamera = camera;
        target->SetSortingLayer(layerName);
        target->SetSortingOrder(sortingOrder);
        target->planeDistance = static_cast<float>(planeDistance);
    };
    bind(canvas.Get(), layer, order);
    if (tutorialParent) bind(tutorialParent->GetComponent<engine::Canvas>(), tutorialLayer, tutorialOrder);
}

void PopupManager::SetInGameCamera() {
    if (!popupsCameraSettings) return;
    const PopupsCameraSettings& s = *popupsCameraSettings;
    // Looked up by path only while the reference is empty; later calls reuse the camera and just
    // apply the layers and orders again.
    if (!inGameCamera) inGameCamera = SetCameraSettings<engine::Camera>(s.InGameCameraPath);
    BindCanvases(inGameCamera.Get(), s.InGameSortingLayer, s.InGameSortingOrder, s.InGameSortingLayerTutorial,
                 s.InGameSortingOrderTutorial, s.InGamePlaneDistance);
}

void PopupManager::SetPreGameCamera() {
    if (!popupsCameraSettings) return;
    const PopupsCameraSettings& s = *popupsCameraSettings;
    if (!preGameGamera) preGameGamera = SetCameraSettings<engine::Camera>(s.PreGameCameraPath);
    BindCanvases(preGameGamera.Get(), s.PreGameSortingLayer, s.PreGameSortingOrder, s.PreGameSortingLayerTutorial,
                 s.PreGameSortingOrderTutorial, s.PreGamePlaneDistance);
}

// Switches on one screen of the list and the others off: with three screens and a pick of 1,
// screens 0 and 2 go off. The pick is an index, so it must stay below the list's size.
void PopupManager::SetRandomLoadingScreen() {
    if (loadScreenList.empty()) return;
    int pick = engine::Random::Visual().Range(0, static_cast<int>(loadScreenList.size()));
    for (int i = 0; i < static_cast<int>(loadScreenList.size()); ++i) {
        if (loadScreenList[i]) loadScreenList[i]->GetEntity().SetActive(i == pick);
    }
    // May be an empty entry of the list, which FinishLoadingOnLoadingScreen then ignores.
    loadScreenListCurrent = loadScreenList[pick];
}

void PopupManager::FinishLoadingOnLoadingScreen() {
    if (loadScreenListCurrent) loadScreenListCurrent->EndLoading();
}

void PopupManager::OnShowPopup(const std::string& name) { lastPopup = name; }

void PopupManager::SetFaderTakesTaps(bool takes) {
    if (!fader) return;
    if (auto* hit = fader->GetEntity().GetComponent<AlphaHit>()) hit->SetEnabled(takes);
    // Worked out from the opacity at the moment of the call: a fully transparent fader is not made
    // a target even when takes is true, so call this again once the opacity has changed.
    fader->raycastTarget = takes && fader->color.a != 0;
}

void PopupManager::CloseTutorialWindows() { HidePopupsUnder(tutorialParent ? &tutorialParent->GetEntity() : nullptr); }

// Two passes are needed because HidePopupsUnder looks at direct children only, and tutorial
// windows sit under their own parent.
void PopupManager::CloseAllPopups() {
    HidePopupsUnder(&GetEntity());
    CloseTutorialWindows();
}

// Tutorial windows are closed when a level enters Prepare; other popups stay open until the level
// is destroyed.
void PopupManager::OnLevelStateChanged(GameState state) {
    if (state == GameState::Prepare) CloseTutorialWindows();
}

void PopupManager::OnLevelDestroyed() { CloseAllPopups(); }

// A progress bar in two phases: a waiting fill that starts when the screen is enabled and stops
// short at kWaitingFill, and a closing fill to 1 started by EndLoading. Both run in fill_, and
// value_ holds the progress, so the second phase goes on from where the first has got to.
TILVARO_DEFINE_TYPE(LoadingScreen)
void LoadingScreen::Describe(engine::TypeBuilder<LoadingScreen>& t) {
    t.Field("percentText", &LoadingScreen::percentText).Field("slider", &LoadingScreen::slider);
    t.Operation("EndLoading", &LoadingScreen::EndLoading).Operation("Close", &LoadingScreen::Close);
}

void LoadingScreen::Awake() { SetValue(0); }

void LoadingScreen::OnEnable() {
    // The old tween is stopped first; two running at once would both write the value and make the
    // bar jump.
    fill_.Kill();
    fill_ = engine::Tween::Value(
        value_, kWaitingFill, kWaitingSeconds, [this](float v) { SetValue(v); }, this);
}

// Works at any point of the waiting fill: from 0.4 the bar runs on from 0.4 to 1, and only then
// does the screen close.
void LoadingScreen::EndLoading() {
    fill_.Kill();
    fill_ = engine::Tween::Value(
                value_, 1, kEndSeconds, [this](float v) { SetValue(v); }, this)
                .OnComplete([this] { Close(); });
}

void LoadingScreen::Close() {
    fill_.Kill();
    // Reset before the object is switched off, so the next enable starts its fill from 0.
    SetValue(0);
    GetEntity().SetActive(false);
}

// Every change of progress passes through here, which keeps value_, the slider and the percentage
// in step. Halves round to even: 0.125 gives 12.5 and shows 12%, while 0.375 gives 37.5 and shows
// 38%.
void LoadingScreen::SetValue(float value) {
    value_ = value;
    if (slider) slider->SetValueWithoutNotify(value);
    // The default rounding mode takes halves to the even neighbour.
    if (percentText) percentText->SetText(std::to_string(static_cast<int>(std::nearbyint(value * 100))) + "%");
}
