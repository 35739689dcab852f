#pragma once
// A pressable control: a click (press and release on it, no drag) raises onClick and then calls the operations its
// template binds. Its handlers may destroy it, its object or its whole view. Owned by its object.
#include "engine/assets/Binding.h"
#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Button : public Selectable, public PointerClickHandler {
    TILVARO_TYPE(Button, Selectable)

public:
    Event<> onClick;
    // Operations the template binds, called after onClick's handlers.
    std::vector<OperationCall> calls;

    // What a click does, also callable from code (playtest taps go through the pointer instead).
    void Press();
    void OnPointerClick(PointerData& data) override;
};

}  // namespace engine
