/*
 * Fills labels, runs configured calls and adjusts layout, camera, animation and pictures for
 * template objects. The components work alone, mostly once in Start or Awake, and share the small
 * helpers at the top for writing the label, running call lists and finding the level number. The
 * label values come from the preferences, the game settings, another component's described fields,
 * a counter or the life timer. One pair is linked: OrientationListener raises a static event when
 * the screen's shape changes, and every enabled OrientationCameraHandle resizes its camera from
 * it. Most lookups that find nothing end quietly, but a bad property path throws.
 */
#include "game/puzzle/level/TemplateWidgets.h"

#include "engine/anim/Animator.h"
#include "engine/anim/Timeline.h"
#include "engine/assets/AssetCodecs.h"
#include "engine/assets/BindingCodecs.h"
#include "engine/assets/Resources.h"
#include "engine/core/Json.h"
#include "engine/core/TypeBuilder.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/scene/Entity.h"
#include "engine/scene/SceneCodecs.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/puzzle/level/GUICounter.h"
#include "game/puzzle/level/GameManager.h"
#include "game/puzzle/level/GameSettings.h"
#include "game/puzzle/level/LevelManager.h"
#include "game/puzzle/level/LifeTimer.h"
#include "game/puzzle/level/Popup.h"
#include "platform/Platform.h"
#include "platform/device/Device.h"
#include "platform/preferences/Preferences.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <sstream>
#include <stdexcept>

namespace {
// Looks for the Text on the owner's own object at each call and does nothing when there is none,
// so callers need no check.
void ShowOn(const engine::Component& owner, const std::string& text) {
    if (auto* label = owner.GetComponent<engine::Text>()) label->SetText(text);
}

// Runs the calls in list order; an empty list does nothing.
void InvokeAll(const std::vector<engine::OperationCall>& calls) {
    for (const auto& call : calls) call.Invoke();
}

// The running level wins over the game manager's current level, and 0 stands for neither being
// there.
int CurrentLevelNumber() {
    if (LevelManager* level = LevelManager::Instance) return level->levelNum;
    if (GameManager* game = GameManager::Instance) return game->GetCurrentLevel();
    return 0;
}
}  // namespace

TILVARO_DEFINE_TYPE(ValueFromPrefs)
void ValueFromPrefs::Describe(engine::TypeBuilder<ValueFromPrefs>& t) {
    t.Field("extraText", &ValueFromPrefs::extraText).Field("playerPrefKey", &ValueFromPrefs::playerPrefKey);
}

void ValueFromPrefs::Start() {
    platform::Platform* p = platform::Platform::Current();
    // The preferences are read only while the platform is open; otherwise the label shows 1, the
    // same default as for a key that is not stored.
    int value = p && p->IsOpen() ? p->Prefs().GetInt(playerPrefKey, 1) : 1;
    ShowOn(*this, extraText + std::to_string(value));
}

TILVARO_DEFINE_TYPE(ValueFromSettings)
void ValueFromSettings::Describe(engine::TypeBuilder<ValueFromSettings>& t) {
    t.Field("extraText", &ValueFromSettings::extraText).Field("settingsField", &ValueFromSettings::settingsField);
}

void ValueFromSettings::Start() {
    auto* settings = engine::Resources::Load<GameSettings>("Settings/GameSettings");
    if (!settings) return;
    ShowOn(*this, extraText + " " + std::to_string(settings->GetAttribute<int>(settingsField)));
}

TILVARO_DEFINE_TYPE(ValueFromProperty)
void ValueFromProperty::Describe(engine::TypeBuilder<ValueFromProperty>& t) {
    t.Field("extraText", &ValueFromProperty::extraText)
        .Field("instanceObject", &ValueFromProperty::instanceObject)
        .Field("propertyPath", &ValueFromProperty::propertyPath)
        .Field("update", &ValueFromProperty::update);
}

void ValueFromProperty::Start() { Refresh(); }

void ValueFromProperty::Update() {
    if (update) Refresh();
}

// With extraText "Moves" and a value of 12 the label reads "Moves-12-".
void ValueFromProperty::Refresh() { ShowOn(*this, extraText + "-" + ReadValue() + "-"); }

// The fields are read through the type's description, as a template would write them.
std::string ValueFromProperty::ReadValue() const {
    // An unset instanceObject is reported with the same error as a wrong step, so Start, or Update
    // with update set, can throw for either.
    if (!instanceObject) throw std::invalid_argument("Properties path is not correct");
    engine::Json value;
    // The whole component is written to JSON first, so a path can reach only what its type writes
    // there, under the names it writes.
    instanceObject->Type().Write(instanceObject.Get(), value);
    std::stringstream steps(propertyPath);
    std::string step;
    // For "a.b" the first pass replaces the object by its field "a" and the second by that one's
    // "b". An empty path makes no pass and leaves the whole object. Array elements cannot be
    // reached, because each step needs an object.
    while (std::getline(steps, step, '.')) {
        if (!value.is_object() || !value.contains(step)) throw std::invalid_argument("Properties path is not correct");
        // The child lives inside value, so it is copied out before value is overwritten; assigning
        // it directly would read from what is being replaced.
        engine::Json next = value[step];
        value = std::move(next);
    }
    // A string is returned bare, since dump would put quotes round it; 5 becomes "5" and true
    // becomes "true".
    return value.is_string() ? value.get<std::string>() : value.dump();
}

TILVARO_DEFINE_TYPE(GUICounterReceiver)
void GUICounterReceiver::Describe(engine::TypeBuilder<GUICounterReceiver>& t) {
    t.Field("nameGUICounter", &GUICounterReceiver::nameGUICounter);
}

void GUICounterReceiver::OnEnable() {
    const engine::TypeInfo* type = engine::TypeRegistry::Find(nameGUICounter);
    // The name comes from template data and may belong to any class, so this check must stay ahead
    // of the static_cast below.
    if (!type || !type->IsA(GUICounter::StaticType())) return;
    auto* counter = static_cast<GUICounter*>(engine::Runtime::Current().FindObjectOfType(*type));
    if (!counter) return;
    // The counter is pointed at this object's label, then its present value is written at once, so
    // the label does not wait for the next change.
    counter->guiObject = GetComponent<engine::Text>();
    ShowOn(*this, std::to_string(counter->GetValue()));
}

TILVARO_DEFINE_TYPE(Timer)
void Timer::Describe(engine::TypeBuilder<Timer>&) {}

void Timer::Update() {
    // Searched anew every frame, so a life timer that appears or goes later is noticed; without
    // one the label is emptied.
    auto* regeneration = engine::Runtime::Current().FindObjectOfType<LifeTimer>();
    ShowOn(*this, regeneration ? regeneration->value : std::string());
}

TILVARO_DEFINE_TYPE(LifePanelActivator)
void LifePanelActivator::Describe(engine::TypeBuilder<LifePanelActivator>& t) {
    t.Field("IsLifeFull", &LifePanelActivator::IsLifeFull).Field("IsLifeNonFull", &LifePanelActivator::IsLifeNonFull);
}

void LifePanelActivator::Start() {
    GameManager* game = GameManager::Instance;
    // Without a game manager the lives count as not full.
    InvokeAll(game && game->IsLifeFull() ? IsLifeFull : IsLifeNonFull);
}

TILVARO_DEFINE_TYPE(SwitchButton)
void SwitchButton::Describe(engine::TypeBuilder<SwitchButton>& t) {
    t.Field("sw", &SwitchButton::sw)
        .Field("switchOn", &SwitchButton::switchOn)
        .Field("switchOff", &SwitchButton::switchOff);
}

void SwitchButton::Awake() {
    toggle_ = GetComponent<engine::Toggle>();
    // Only changes are followed: neither list is called here, and sw keeps its template value
    // until the toggle first changes. OnDestroy removes this handler again.
    if (toggle_) toggle_->onValueChanged.Add(this, &SwitchButton::Changed);
}

void SwitchButton::OnDestroy() {
    if (toggle_) toggle_->onValueChanged.Remove(this, &SwitchButton::Changed);
}

void SwitchButton::Changed(bool on) {
    // Stored before the calls run, so an operation that reads sw sees the new state.
    sw = on;
    InvokeAll(on ? switchOn : switchOff);
}

TILVARO_DEFINE_TYPE(URLOpen)
void URLOpen::Describe(engine::TypeBuilder<URLOpen>& t) { t.Operation("Click", &URLOpen::Click); }

void URLOpen::Click(const std::string& url) {
    if (platform::Platform* p = platform::Platform::Current(); p && p->IsOpen()) p->ThisDevice().OpenUrl(url);
}

TILVARO_DEFINE_TYPE(SceneOpener)
void SceneOpener::Describe(engine::TypeBuilder<SceneOpener>& t) { t.Operation("OpenScene", &SceneOpener::OpenScene); }

void SceneOpener::OpenScene(const std::string& sceneName) { OpenSceneByName(sceneName); }

TILVARO_DEFINE_TYPE(SafeArea)
void SafeArea::Describe(engine::TypeBuilder<SafeArea>&) {}

void SafeArea::Awake() {
    auto* rect = GetComponent<engine::RectTransform>();
    float width = static_cast<float>(engine::Screen::Width()), height = static_cast<float>(engine::Screen::Height());
    // Both sizes are divisors below, so an empty screen leaves the anchors alone.
    if (!rect || width <= 0 || height <= 0) return;
    glm::vec2 position(0, 0), size(width, height);
    // With the area covering the whole screen this gives the anchors (0, 0) and (1, 1).
    rect->SetAnchors(position / glm::vec2(width, height), (position + size) / glm::vec2(width, height));
}

TILVARO_DEFINE_TYPE(OrientationListener)
void OrientationListener::Describe(engine::TypeBuilder<OrientationListener>&) {}

// Records the starting shape without raising the event, so handlers hear only of later changes.
void OrientationListener::Start() {
    float w = static_cast<float>(engine::Screen::Width()), h = static_cast<float>(engine::Screen::Height());
    aspect_ = h > 0 ? w / h : 0;
    upright_ = h >= w;
}

void OrientationListener::Update() {
    float w = static_cast<float>(engine::Screen::Width()), h = static_cast<float>(engine::Screen::Height());
    float aspect = h > 0 ? w / h : 0;
    // A square screen counts as upright, here and in Start.
    bool upright = h >= w;
    // Only the shape matters: going from 1080x1920 to 540x960 keeps 0.5625 and raises nothing.
    if (aspect == aspect_ && upright == upright_) return;
    aspect_ = aspect;
    upright_ = upright;
    OnOrientationChanged.Raise(upright, aspect);
}

TILVARO_DEFINE_TYPE(OrientationCameraHandle)
void OrientationCameraHandle::Describe(engine::TypeBuilder<OrientationCameraHandle>& t) {
    t.Field("camera", &OrientationCameraHandle::camera)
        .Field("halfWidth", &OrientationCameraHandle::halfWidth)
        .Field("minSize", &OrientationCameraHandle::minSize);
}

void OrientationCameraHandle::Awake() {
    if (!camera) camera = GetComponent<engine::Camera>();
}

// The event is static and outlives any one component, so each Add here needs the matching Remove
// in OnDisable.
void OrientationCameraHandle::OnEnable() {
    OrientationListener::OnOrientationChanged.Add(this, &OrientationCameraHandle::OnOrientationChanged);
}

void OrientationCameraHandle::OnDisable() {
    OrientationListener::OnOrientationChanged.Remove(this, &OrientationCameraHandle::OnOrientationChanged);
}

void OrientationCameraHandle::OnOrientationChanged(bool, float aspect) {
    // The orthographic size is half the visible height, so half the width is size times aspect. At
    // 0.5625 the default 5.4 needs 5.4 / 0.5625 = 9.6; at 16:9 it needs only about 3.04, so
    // minSize 5 applies. An aspect of 0, sent for a screen without height, is skipped.
    if (camera && aspect > 0) camera->orthographicSize = std::max(minSize, halfWidth / aspect);
}

TILVARO_DEFINE_TYPE(CharacterDefaultAnimation)
void CharacterDefaultAnimation::Describe(engine::TypeBuilder<CharacterDefaultAnimation>& t) {
    t.Field("delay", &CharacterDefaultAnimation::delay).Field("triggerName", &CharacterDefaultAnimation::triggerName);
}

void CharacterDefaultAnimation::Start() { StartRoutine(SetLater()); }

engine::Routine CharacterDefaultAnimation::SetLater() {
    co_await engine::Seconds(delay);
    // The name and the animator are read after the wait, so what they are at that moment counts.
    if (triggerName.empty()) co_return;
    if (auto* animator = GetComponent<engine::Animator>()) animator->SetTrigger(triggerName);
}

TILVARO_DEFINE_TYPE(TimelineSpeedMultiplyer)
void TimelineSpeedMultiplyer::Describe(engine::TypeBuilder<TimelineSpeedMultiplyer>& t) {
    t.Field("timeline", &TimelineSpeedMultiplyer::timeline)
        .Field("speedMultiplyer", &TimelineSpeedMultiplyer::speedMultiplyer);
}

void TimelineSpeedMultiplyer::Start() {
    // A timeline set in the template goes first; the one on this object is the fallback.
    if (!timeline) timeline = GetComponent<engine::TimelinePlayer>();
    if (timeline) timeline->SetSpeed(speedMultiplyer);
}

TILVARO_DEFINE_TYPE(AutoDestroySignal)
void AutoDestroySignal::Describe(engine::TypeBuilder<AutoDestroySignal>& t) {
    t.Operation("Destroy", &AutoDestroySignal::Destroy);
}

// Takes away the whole entity with its other components, not just this one.
void AutoDestroySignal::Destroy() { engine::Runtime::Current().Destroy(&GetEntity()); }

TILVARO_DEFINE_TYPE(LevelCounter)
void LevelCounter::Describe(engine::TypeBuilder<LevelCounter>& t) { t.Field("extraText", &LevelCounter::extraText); }

void LevelCounter::Start() { ShowOn(*this, std::to_string(CurrentLevelNumber())); }

TILVARO_DEFINE_TYPE(BackgroundsForStaticMap)
void BackgroundsForStaticMap::Describe(engine::TypeBuilder<BackgroundsForStaticMap>& t) {
    t.Field("pictures", &BackgroundsForStaticMap::pictures);
}

// The small subtraction keeps each twentieth level in its group: 20 gives 0.99, so 0; 21 gives
// 1.04, so 1; 40 gives 1.99, so 1. The cast drops the fraction toward zero, so level 0 also gives
// 0.
int BackgroundsForStaticMap::PictureIndex(int levelNum) {
    return static_cast<int>(static_cast<float>(levelNum) / 20.f - 0.01f);
}

void BackgroundsForStaticMap::Start() {
    LevelManager* level = LevelManager::Instance;
    // Unlike LevelCounter, there is no fallback to the game manager: without a running level the
    // image stays as it is.
    if (!level) return;
    int index = PictureIndex(level->levelNum);
    auto* image = GetComponent<engine::Image>();
    if (image && index >= 0 && index < static_cast<int>(pictures.size())) image->SetSprite(pictures[index]);
}
