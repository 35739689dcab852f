/*
 * Turns the frame's pointer events into calls on UI components. Process replays the events in
 * order, and a Press per pointer id carries state from down through move to up: the down event
 * fixes which components get the press, click and drag, and later events reuse them wherever the
 * pointer goes. RaycastAll supplies the targets, topmost first, and the front hit is where the
 * search for a handler starts. Selection and hover are shared by all pointers and change outside
 * the presses.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/TypeBuilder.h"
#include "engine/input/Input.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/Graphic.h"

#include <glm/gtc/matrix_inverse.hpp>

#include <algorithm>

namespace engine {

TILVARO_DEFINE_TYPE(UiRaycaster)
void UiRaycaster::Describe(TypeBuilder<UiRaycaster>&) {}

TILVARO_DEFINE_TYPE(EventSystem)
void EventSystem::Describe(TypeBuilder<EventSystem>& t) { t.Field("dragThreshold", &EventSystem::dragThreshold); }

EventSystem* EventSystem::Current() {
    if (!Runtime::Exists()) return nullptr;
    for (EventSystem* e : Runtime::Current().FindObjectsOfType<EventSystem>()) {
        if (e->IsActiveAndEnabled()) return e;
    }
    return nullptr;
}

Entity* EventSystem::HitEntity(const UiHit& hit) { return &hit.graphic->GetEntity(); }
Entity* EventSystem::ParentOf(Entity* e) { return e->Parent(); }
std::vector<Component*> EventSystem::ComponentsOf(Entity* e) {
    std::vector<Component*> out;
    for (const auto& c : e->Components()) {
        // Components already being destroyed are left out, so they cannot be picked as handlers.
        if (!c->IsDestroying()) out.push_back(c.get());
    }
    return out;
}

// Canvases and their hits both come in drawing order, so both are walked backwards. With hits a1,
// a2 on a lower canvas and b1 on an upper one, the result is b1, a2, a1. A canvas without an
// enabled raycaster adds nothing and lets the canvases below it be hit.
std::vector<UiHit> EventSystem::RaycastAll(glm::vec2 viewPixel) {
    std::vector<UiHit> out;
    std::vector<Canvas*> canvases = Canvas::DrawingCanvases();
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        auto* raycaster = (*it)->GetComponent<UiRaycaster>();
        if (!raycaster || !raycaster->Enabled()) continue;
        std::vector<UiHit> hits;
        (*it)->CollectHits(viewPixel, hits);
        out.insert(out.end(), hits.rbegin(), hits.rend());
    }
    return out;
}

bool EventSystem::IsPointerOverUIObject() {
    // With no active event system the pointer counts as being over the UI.
    if (!Current()) return true;
    return !RaycastAll(Input::PointerPosition()).empty();
}

bool EventSystem::ViewToLocal(const Entity& element, glm::vec2 viewPixel, glm::vec2& local) {
    Canvas* canvas = element.GetComponentInParent<Canvas>();
    if (!canvas) return false;
    glm::vec2 point;
    canvas->ViewToCanvas(viewPixel, point);
    local = glm::vec2(glm::affineInverse(canvas->ElementToCanvas(element)) * glm::vec4(point, 0, 1));
    return true;
}

void EventSystem::SetSelected(Component* component) {
    Component* previous = selected_.Get();
    if (previous == component) return;
    // Stored before the handlers run, so they already see the new selection. Deselect comes before
    // select, and a null component just clears.
    selected_ = component;
    if (auto* h = dynamic_cast<SelectHandler*>(previous)) h->OnDeselect();
    if (auto* h = dynamic_cast<SelectHandler*>(component)) h->OnSelect();
}

void EventSystem::ProcessFrame() {
    if (EventSystem* system = Current()) system->Process();
}

// Finds the pointer's record or adds one. Adding can move the others in memory, so a returned
// reference lasts only until an unseen id arrives.
EventSystem::Press& EventSystem::PressOf(int id) {
    for (Press& p : presses_) {
        if (p.pointerId == id) return p;
    }
    presses_.push_back(Press{id});
    return presses_.back();
}

void EventSystem::Process() {
    // Events are copied: a handler may feed input or destroy this system.
    std::vector<PointerEvent> events = Input::PointerEvents();
    Ref<EventSystem> self(this);
    for (const PointerEvent& e : events) {
        // A handler of the previous event may have destroyed or disabled this system; the
        // remaining events are then dropped.
        if (!self || !IsActiveAndEnabled()) return;
        switch (e.phase) {
            case PointerPhase::Down: HandleDown(e.position, e.id); break;
            case PointerPhase::Move: HandleMove(e.position, e.id); break;
            case PointerPhase::Up: HandleUp(e.position, e.id, false); break;
            case PointerPhase::Cancel: HandleUp(e.position, e.id, true); break;
        }
        // Hover follows pointer 0 alone.
        if (e.id == 0 && self) UpdateHover(e.position);
    }
    if (!self) return;
    if (float wheel = Input::WheelDelta(); wheel != 0) {
        auto hits = RaycastAll(Input::PointerPosition());
        if (!hits.empty()) {
            if (Component* c = FindHandler<ScrollHandler>(HitEntity(hits.front()))) {
                PointerData data;
                data.position = Input::PointerPosition();
                data.scroll = wheel;
                dynamic_cast<ScrollHandler*>(c)->OnScroll(data);
            }
        }
    }
}

void EventSystem::HandleDown(const glm::vec2& position, int id) {
    Press& press = PressOf(id);
    // Starts from a blank record, so nothing of this pointer's previous press, such as its drag
    // flag, carries over.
    press = Press{id};
    press.data.pointerId = id;
    press.data.position = press.data.pressPosition = position;
    auto hits = RaycastAll(position);
    Entity* hit = hits.empty() ? nullptr : HitEntity(hits.front());
    press.active = true;
    press.data.pressed = hit;
    press.down = hit ? FindHandler<PointerDownHandler>(hit) : nullptr;
    press.click = hit ? FindHandler<PointerClickHandler>(hit) : nullptr;
    press.drag = hit ? FindHandler<DragHandler>(hit) : nullptr;
    // A press on empty space, or on something with no select handler, clears the selection.
    Component* focus = hit ? FindHandler<SelectHandler>(hit) : nullptr;
    Ref<EventSystem> self(this);
    SetSelected(focus);
    if (!self) return;
    PointerData data = press.data;
    if (auto* h = dynamic_cast<PointerDownHandler*>(press.down.Get())) h->OnPointerDown(data);
}

void EventSystem::HandleMove(const glm::vec2& position, int id) {
    Press& press = PressOf(id);
    if (!press.active) return;
    press.data.delta = position - press.data.position;
    press.data.position = position;
    PointerData data = press.data;
    // Distance is measured from where the press began, not from the last move. With a threshold of
    // 10, a press at (100, 100) moved to (106, 108) is exactly 10 away and starts the drag; the
    // same event then also delivers OnDrag.
    if (!press.dragging && press.drag && glm::length(position - press.data.pressPosition) >= dragThreshold) {
        press.dragging = true;
        if (auto* h = dynamic_cast<DragHandler*>(press.drag.Get())) h->OnBeginDrag(data);
    }
    if (press.dragging) {
        if (auto* h = dynamic_cast<DragHandler*>(press.drag.Get())) h->OnDrag(data);
    }
}

void EventSystem::HandleUp(const glm::vec2& position, int id, bool cancelled) {
    Press& found = PressOf(id);
    if (!found.active) return;
    Press press = found;  // handlers below may start new presses
    found.active = false;
    press.data.delta = position - press.data.position;
    press.data.position = position;
    PointerData data = press.data;
    if (auto* h = dynamic_cast<PointerUpHandler*>(press.down.Get())) h->OnPointerUp(data);
    if (press.dragging) {
        if (auto* h = dynamic_cast<DragHandler*>(press.drag.Get())) h->OnEndDrag(data);
        // A press that became a drag never clicks.
        return;
    }
    // A cancelled press has still had its pointer up and end of drag by now; only the click is
    // withheld.
    if (cancelled || !press.click) return;
    // Raycast again after OnPointerUp, so the click is judged by the UI as that handler left it.
    // Pressing one button and releasing over another clicks neither.
    auto hits = RaycastAll(position);
    Component* release = hits.empty() ? nullptr : FindHandler<PointerClickHandler>(HitEntity(hits.front()));
    if (release && release == press.click.Get()) {
        if (auto* h = dynamic_cast<PointerClickHandler*>(release)) h->OnPointerClick(data);
    }
}

void EventSystem::UpdateHover(const glm::vec2& position) {
    auto hits = RaycastAll(position);
    Component* now = hits.empty() ? nullptr : FindHandler<PointerEnterHandler>(HitEntity(hits.front()));
    Component* before = hovered_.Get();
    if (now == before) return;
    // Updated before the calls, with exit delivered ahead of enter. Moving between graphics that
    // lead to the same handler changes nothing.
    hovered_ = now;
    PointerData data;
    data.position = position;
    if (auto* h = dynamic_cast<PointerEnterHandler*>(before)) h->OnPointerExit(data);
    if (auto* h = dynamic_cast<PointerEnterHandler*>(now)) h->OnPointerEnter(data);
}

}  // namespace engine
