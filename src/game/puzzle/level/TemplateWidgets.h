#pragma once
// Small interface components of the puzzle's templates: labels that show a stored, configured or reflected value,
// the level number, the lives timer and counter values; switches, links and scene changes for buttons; layout that
// follows the safe area and the screen's orientation; and helpers for characters, timelines and signals. Nothing in
// the game's code refers to them; a template that carries one gets the behaviour. Each is owned by its object, and
// a label is the Text on its own object.
#include "engine/assets/Binding.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Runtime.h"

#include <string>
#include <vector>

namespace engine {
class Animator;
class Camera;
class Image;
class Text;
class TimelinePlayer;
class Toggle;
struct Sprite;
}  // namespace engine

// Shows extraText followed by the integer preference playerPrefKey (1 when it is not stored).
class ValueFromPrefs : public engine::Component {
    TILVARO_TYPE(ValueFromPrefs, engine::Component)

public:
    std::string extraText;
    std::string playerPrefKey;
    void Start() override;
};

// Shows extraText, a blank and the integer field settingsField of the game settings.
class ValueFromSettings : public engine::Component {
    TILVARO_TYPE(ValueFromSettings, engine::Component)

public:
    std::string extraText;
    std::string settingsField;
    void Start() override;
};

// Shows extraText followed by "-value-", the value reached by following the dotted field path propertyPath from
// instanceObject; on its first frame and, with update, every frame. A step that is no field throws
// std::invalid_argument "Properties path is not correct".
class ValueFromProperty : public engine::Component {
    TILVARO_TYPE(ValueFromProperty, engine::Component)

public:
    std::string extraText;
    engine::Ref<engine::Component> instanceObject;
    std::string propertyPath;
    bool update = false;
    void Start() override;
    void Update() override;
    // The value's text at the end of the path.
    std::string ReadValue() const;

private:
    void Refresh();
};

// When enabled, takes over the label of the first counter whose class is named nameGUICounter and shows its value.
class GUICounterReceiver : public engine::Component {
    TILVARO_TYPE(GUICounterReceiver, engine::Component)

public:
    std::string nameGUICounter;
    void OnEnable() override;
};

// Shows the life regeneration's time to the next life every frame, or nothing without a life regeneration.
class Timer : public engine::Component {
    TILVARO_TYPE(Timer, engine::Component)

public:
    void Update() override;
};

// On its first frame calls IsLifeFull when the lives are at the cap, else IsLifeNonFull.
class LifePanelActivator : public engine::Component {
    TILVARO_TYPE(LifePanelActivator, engine::Component)

public:
    std::vector<engine::OperationCall> IsLifeFull;
    std::vector<engine::OperationCall> IsLifeNonFull;
    void Start() override;
};

// Follows the toggle on its object: a change is kept in sw and calls switchOn or switchOff.
class SwitchButton : public engine::Component {
    TILVARO_TYPE(SwitchButton, engine::Component)

public:
    bool sw = false;
    std::vector<engine::OperationCall> switchOn;
    std::vector<engine::OperationCall> switchOff;
    void Awake() override;
    void OnDestroy() override;

private:
    void Changed(bool on);
    engine::Ref<engine::Toggle> toggle_;
};

// Opens a link in the browser.
class URLOpen : public engine::Component {
    TILVARO_TYPE(URLOpen, engine::Component)

public:
    void Click(const std::string& url);
};

// Opens a scene by name.
class SceneOpener : public engine::Component {
    TILVARO_TYPE(SceneOpener, engine::Component)

public:
    void OpenScene(const std::string& sceneName);
};

// Anchors its rectangle to the screen's safe area on creation. The desktop view has no cut-outs, so the safe area
// is the whole view.
class SafeArea : public engine::Component {
    TILVARO_TYPE(SafeArea, engine::Component)

public:
    void Awake() override;
};

// Watches the screen's shape every frame and raises OnOrientationChanged (upright or not, and width over height)
// when it changes.
class OrientationListener : public engine::Component {
    TILVARO_TYPE(OrientationListener, engine::Component)

public:
    static inline engine::StaticEvent<bool, float> OnOrientationChanged;
    void Start() override;
    void Update() override;

private:
    bool upright_ = true;
    float aspect_ = 0;
};

// While enabled, fits its camera's orthographic size to a new screen shape so that halfWidth world units stay
// visible on each side of the centre (but never less than minSize).
class OrientationCameraHandle : public engine::Component {
    TILVARO_TYPE(OrientationCameraHandle, engine::Component)

public:
    engine::Ref<engine::Camera> camera;
    float halfWidth = 5.4f;
    float minSize = 5;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnOrientationChanged(bool upright, float aspect);
};

// Sets triggerName on its object's animator delay seconds after it is created; nothing for an empty name.
class CharacterDefaultAnimation : public engine::Component {
    TILVARO_TYPE(CharacterDefaultAnimation, engine::Component)

public:
    float delay = 0;
    std::string triggerName;
    void Start() override;

private:
    engine::Routine SetLater();
};

// Sets the playback speed of its timeline on its first frame.
class TimelineSpeedMultiplyer : public engine::Component {
    TILVARO_TYPE(TimelineSpeedMultiplyer, engine::Component)

public:
    engine::Ref<engine::TimelinePlayer> timeline;
    float speedMultiplyer = 1;
    void Start() override;
};

// Destroys its own object; a target for a timeline signal or an animation event.
class AutoDestroySignal : public engine::Component {
    TILVARO_TYPE(AutoDestroySignal, engine::Component)

public:
    void Destroy();
};

// Shows the number of the level on its first frame: the running level's, else the game manager's current level.
class LevelCounter : public engine::Component {
    TILVARO_TYPE(LevelCounter, engine::Component)

public:
    std::string extraText;  // kept for templates; not shown
    void Start() override;
};

// Shows one picture per twenty levels for the running level: levels 1 to 20 the first, 21 to 40 the second, and
// so on; a level beyond the pictures leaves the image as it is.
class BackgroundsForStaticMap : public engine::Component {
    TILVARO_TYPE(BackgroundsForStaticMap, engine::Component)

public:
    std::vector<const engine::Sprite*> pictures;
    void Start() override;
    static int PictureIndex(int levelNum);
};
