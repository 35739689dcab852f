#pragma once
// Small scene components around the puzzle's popups, set up in templates: operations called when an object is
// enabled or disabled, panels that give way while popups show, a fade that follows popups, an image that takes taps
// only while it can be seen, and the image with a hole that the popup fader is. Each is owned by its object.
#include "engine/assets/Binding.h"
#include "engine/scene/Component.h"
#include "engine/ui/Image.h"

#include <string>
#include <vector>

class PopupManager;

// Calls its operations when its object is enabled and when it is disabled.
class EnableEvent : public engine::Component {
    TILVARO_TYPE(EnableEvent, engine::Component)

public:
    std::vector<engine::OperationCall> onEnable;
    std::vector<engine::OperationCall> onDisable;

    void OnEnable() override;
    void OnDisable() override;
};

// What a PanelActivation does for one popup, by the popup's name.
struct ActivationEvents {
    TILVARO_RECORD(ActivationEvents)
public:
    std::string activatingPopup;
    std::vector<engine::OperationCall> OnShowPopupEvent;
    std::vector<engine::OperationCall> OnHidePopupEvent;
};

// Hides its panel while a popup shows and brings it back once no popup under the manager still shows.
class AnyPopupActivation : public engine::Component {
    TILVARO_TYPE(AnyPopupActivation, engine::Component)

public:
    engine::Ref<engine::Entity> panel;
    // The scene's popup manager when not set.
    engine::Ref<PopupManager> popupManager;

    void OnEnable() override;
    void OnDisable() override;

private:
    void OnShowPopup(const std::string& name);
    void OnHidePopup(const std::string& name);
};

// Follows the popups by name: a shown popup raises the show operations of its entries, and an entry for another
// popup hides this object's first child; the popup shown last, when it hides, raises its entries' hide operations.
class PanelActivation : public engine::Component {
    TILVARO_TYPE(PanelActivation, engine::Component)

public:
    std::vector<ActivationEvents> events;
    std::string lastPopup;

    void OnEnable() override;
    void OnDisable() override;

private:
    void OnShowPopup(const std::string& name);
    void OnHidePopup(const std::string& name);
};

// Fades its image to 0.9 over 1 s when enabled and back to 0 over 1 s when a popup hides.
class FadeAnim : public engine::Component {
    TILVARO_TYPE(FadeAnim, engine::Component)

public:
    static constexpr float kShownAlpha = 0.9f;
    static constexpr float kSeconds = 1.0f;
    engine::Ref<engine::Image> fader;

    void OnEnable() override;
    void OnDisable() override;

private:
    void OnHidePopup(const std::string& name);
};

// Lets its image take taps only while the image's colour is not fully transparent, so a faded-out fader lets taps
// through to the board.
class AlphaHit : public engine::Component {
    TILVARO_TYPE(AlphaHit, engine::Component)

public:
    // The image on this object when not set.
    engine::Ref<engine::Image> image;

    void Awake() override;
    void LateUpdate() override;
};

// An image that draws outside its mask instead of inside: while the mask's object is active, the mask's rectangle
// is left out of the picture and of the taps. The popup fader is one, with the tutorial hole as its mask.
class InvertedMaskImage : public engine::Image {
    TILVARO_TYPE(InvertedMaskImage, engine::Image)

public:
    engine::Ref<engine::RectTransform> mask;

    void Paint(engine::UiPainter& painter) override;
    bool HitTest(glm::vec2 local) const override;

private:
    bool MaskShown() const;
    // The mask's rectangle in this image's local units.
    engine::UiRect MaskRect() const;
};
