#pragma once
// The UI dispatcher: each frame it takes the pointer events of the input phase, finds the topmost graphic under each
// press (later siblings and higher canvases first) and delivers down, up, click, drag, scroll, enter and exit to the
// handlers above it. One lives in the scene; switched off (its object or itself disabled) it delivers nothing and
// the pointer counts as over the UI, so world taps are ignored too. Only canvases with a UiRaycaster take presses.
#include "engine/scene/Component.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerHandlers.h"

#include <vector>

namespace engine {

// Marks a canvas (root or overriding) whose graphics take presses.
class UiRaycaster : public Component {
    TILVARO_TYPE(UiRaycaster, Component)
};

class EventSystem : public Component {
    TILVARO_TYPE(EventSystem, Component)

public:
    // View pixels a press must move before it becomes a drag.
    float dragThreshold = 10;

    // The active, enabled event system; null when there is none or it is switched off.
    static EventSystem* Current();
    // True when there is no working event system, or the pointer is over a graphic that takes presses.
    static bool IsPointerOverUIObject();
    // Every graphic under a view pixel that a press could land on, topmost first.
    static std::vector<UiHit> RaycastAll(glm::vec2 viewPixel);
    // The component that a press at the view pixel would reach with the given handler kind, or null.
    template <typename H>
    static Component* HandlerAt(glm::vec2 viewPixel) {
        auto hits = RaycastAll(viewPixel);
        return hits.empty() ? nullptr : FindHandler<H>(HitEntity(hits.front()));
    }
    // A view pixel in an element's local units; false when its canvas cannot say.
    static bool ViewToLocal(const Entity& element, glm::vec2 viewPixel, glm::vec2& local);

    // The object with keyboard focus.
    Component* Selected() const { return selected_.Get(); }
    void SetSelected(Component* component);

    // The input phase: dispatches this frame's pointer, wheel and focus changes.
    static void ProcessFrame();

    template <typename H>
    static Component* FindHandler(Entity* from) {
        for (Entity* e = from; e; e = ParentOf(e)) {
            for (Component* c : ComponentsOf(e)) {
                if (dynamic_cast<H*>(c) && c->IsActiveAndEnabled()) return c;
            }
        }
        return nullptr;
    }

private:
    struct Press {
        int pointerId = -1;
        bool active = false;
        bool dragging = false;
        Ref<Component> down, click, drag;
        PointerData data;
    };
    void Process();
    void HandleDown(const glm::vec2& position, int id);
    void HandleMove(const glm::vec2& position, int id);
    void HandleUp(const glm::vec2& position, int id, bool cancelled);
    void UpdateHover(const glm::vec2& position);
    Press& PressOf(int id);
    static Entity* HitEntity(const UiHit& hit);
    static Entity* ParentOf(Entity* e);
    static std::vector<Component*> ComponentsOf(Entity* e);

    std::vector<Press> presses_;
    Ref<Component> hovered_;
    Ref<Component> selected_;
};

}  // namespace engine
