/*
 * Popup-driven components join the static show and hide signals of Popup when enabled and leave
 * them when disabled, so they miss whatever is shown or hidden in between. Their handlers then
 * switch panels, run operation lists or start fades, testing the references set in templates
 * before using them. The masked image works apart from those signals: painting and hit testing
 * share one visibility check and one rectangle, which keeps the visible hole and the hole for taps
 * the same.
 */
#include "game/puzzle/level/PopupWidgets.h"

#include "engine/anim/Tween.h"
#include "engine/assets/BindingCodecs.h"
#include "engine/core/TypeBuilder.h"
#include "engine/scene/Entity.h"
#include "engine/scene/SceneCodecs.h"
#include "game/puzzle/level/Popup.h"
#include "game/puzzle/level/PopupManager.h"

#include <glm/gtc/matrix_inverse.hpp>

namespace {
// Runs the calls in list order and walks the list in place, so an operation must not add to or
// remove from the list it is called from.
void InvokeAll(const std::vector<engine::OperationCall>& calls) {
    for (const auto& call : calls) call.Invoke();
}
}  // namespace

TILVARO_DEFINE_TYPE(EnableEvent)
void EnableEvent::Describe(engine::TypeBuilder<EnableEvent>& t) {
    t.Field("onEnable", &EnableEvent::onEnable).Field("onDisable", &EnableEvent::onDisable);
}

void EnableEvent::OnEnable() { InvokeAll(onEnable); }

void EnableEvent::OnDisable() { InvokeAll(onDisable); }

TILVARO_DEFINE_RECORD(ActivationEvents)
void ActivationEvents::Describe(engine::TypeBuilder<ActivationEvents>& t) {
    t.Field("activatingPopup", &ActivationEvents::activatingPopup)
        .Field("OnShowPopupEvent", &ActivationEvents::OnShowPopupEvent)
        .Field("OnHidePopupEvent", &ActivationEvents::OnHidePopupEvent);
}

TILVARO_DEFINE_TYPE(AnyPopupActivation)
void AnyPopupActivation::Describe(engine::TypeBuilder<AnyPopupActivation>& t) {
    t.Field("panel", &AnyPopupActivation::panel).Field("popupManager", &AnyPopupActivation::popupManager);
}

// Popups already open at this moment are not looked for; the panel changes only with the next
// signal.
void AnyPopupActivation::OnEnable() {
    if (!popupManager) popupManager = PopupManager::Instance.Get();
    Popup::OnShowPopup.Add(this, &AnyPopupActivation::OnShowPopup);
    Popup::OnHidePopup.Add(this, &AnyPopupActivation::OnHidePopup);
}

void AnyPopupActivation::OnDisable() {
    Popup::OnShowPopup.Remove(this, &AnyPopupActivation::OnShowPopup);
    Popup::OnHidePopup.Remove(this, &AnyPopupActivation::OnHidePopup);
}

void AnyPopupActivation::OnShowPopup(const std::string&) {
    if (panel) panel->SetActive(false);
}

// A hidden popup stays under the manager for its last 1.4 s, so popups still showing are counted instead of
// children.
void AnyPopupActivation::OnHidePopup(const std::string&) {
    if (!panel || !popupManager) return;
    for (engine::Entity* child : popupManager->GetEntity().Children()) {
        // The popup raising the signal must already be inactive or report IsHiding() here, or it
        // would count itself and keep the panel hidden. With two popups open, hiding the first
        // stops at the second; hiding the second finds none and shows the panel.
        if (auto* popup = child->GetComponent<Popup>(); popup && child->ActiveSelf() && !popup->IsHiding()) return;
    }
    panel->SetActive(true);
}

TILVARO_DEFINE_TYPE(PanelActivation)
void PanelActivation::Describe(engine::TypeBuilder<PanelActivation>& t) {
    t.Field("events", &PanelActivation::events).Field("lastPopup", &PanelActivation::lastPopup);
}

void PanelActivation::OnEnable() {
    Popup::OnShowPopup.Add(this, &PanelActivation::OnShowPopup);
    Popup::OnHidePopup.Add(this, &PanelActivation::OnHidePopup);
}

void PanelActivation::OnDisable() {
    Popup::OnShowPopup.Remove(this, &PanelActivation::OnShowPopup);
    Popup::OnHidePopup.Remove(this, &PanelActivation::OnHidePopup);
}

void PanelActivation::OnShowPopup(const std::string& name) {
    // Remembered even when no entry has this name: after A and then B are shown, hiding A runs
    // nothing, while hiding B runs B's hide operations.
    lastPopup = name;
    // Entries act one by one in list order, so a later entry for another popup hides the first
    // child again even if a matching entry's operation has just shown it.
    for (const ActivationEvents& entry : events) {
        if (entry.activatingPopup == name)
            InvokeAll(entry.OnShowPopupEvent);
        else if (engine::Entity* first = GetEntity().Child(0))
            first->SetActive(false);
    }
}

void PanelActivation::OnHidePopup(const std::string& name) {
    for (const ActivationEvents& entry : events) {
        if (entry.activatingPopup == name && entry.activatingPopup == lastPopup) InvokeAll(entry.OnHidePopupEvent);
    }
}

TILVARO_DEFINE_TYPE(FadeAnim)
void FadeAnim::Describe(engine::TypeBuilder<FadeAnim>& t) { t.Field("fader", &FadeAnim::fader); }

void FadeAnim::OnEnable() {
    if (fader) engine::Tween::Fade(fader.Get(), kShownAlpha, kSeconds);
    Popup::OnHidePopup.Add(this, &FadeAnim::OnHidePopup);
}

void FadeAnim::OnDisable() { Popup::OnHidePopup.Remove(this, &FadeAnim::OnHidePopup); }

// The name is ignored: whichever popup hides starts the fade-out, even if others are still
// showing.
void FadeAnim::OnHidePopup(const std::string&) {
    if (fader) engine::Tween::Fade(fader.Get(), 0, kSeconds);
}

TILVARO_DEFINE_TYPE(AlphaHit)
void AlphaHit::Describe(engine::TypeBuilder<AlphaHit>& t) { t.Field("image", &AlphaHit::image); }

void AlphaHit::Awake() {
    if (!image) image = GetComponent<engine::Image>();
    // Applies the rule at once, so the image does not keep its template setting until the first
    // LateUpdate.
    LateUpdate();
}

void AlphaHit::LateUpdate() {
    // Written anew on each LateUpdate, so a raycastTarget set elsewhere lasts only until then. The
    // comparison is exact: an alpha of 0.01 still takes taps.
    if (image) image->raycastTarget = image->color.a != 0;
}

TILVARO_DEFINE_TYPE(InvertedMaskImage)
void InvertedMaskImage::Describe(engine::TypeBuilder<InvertedMaskImage>& t) {
    t.Field("mask", &InvertedMaskImage::mask);
}

bool InvertedMaskImage::MaskShown() const {
    // A mask on this same object does not count, since its rectangle would cut away the whole
    // image.
    return mask && mask->GetEntity().ActiveInHierarchy() && &mask->GetEntity() != &GetEntity();
}

// Call only after MaskShown() has returned true, because mask is dereferenced unchecked.
engine::UiRect InvertedMaskImage::MaskRect() const {
    engine::UiRect r = mask->Rect();
    // Goes from the mask's units to world units and from there to this image's units, so the two
    // objects may have different parents and scales.
    glm::mat4 toLocal = glm::affineInverse(GetEntity().WorldMatrix()) * mask->GetEntity().WorldMatrix();
    glm::vec2 a(toLocal * glm::vec4(r.x, r.y, 0, 1));
    glm::vec2 b(toLocal * glm::vec4(r.x + r.width, r.y + r.height, 0, 1));
    // A negative scale swaps the corners: x from -50 to 50 mirrored gives a.x = 50 and b.x = -50,
    // and sorting them restores left edge -50 and width 100.
    glm::vec2 lo = glm::min(a, b), hi = glm::max(a, b);
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

void InvertedMaskImage::Paint(engine::UiPainter& painter) {
    if (!MaskShown() || painter.InShadow()) {
        Image::Paint(painter);
        return;
    }
    engine::DrawList2D& out = painter.Out();
    // The order matters: the quad before EndMaskShape is the shape, the image painted after it is
    // what gets cut, and PopMask keeps the cut from reaching whatever is painted next.
    out.BeginMask(true);
    painter.Quad(nullptr, MaskRect(), {0, 0, 1, 1}, engine::Color::White());
    out.EndMaskShape();
    Image::Paint(painter);
    out.PopMask();
}

bool InvertedMaskImage::HitTest(glm::vec2 local) const {
    if (!Image::HitTest(local)) return false;
    return !(MaskShown() && MaskRect().Contains(local));
}
