#include "engine/ui/Button.h"

#include "engine/assets/BindingCodecs.h"
#include "engine/core/TypeBuilder.h"

namespace engine {

TILVARO_DEFINE_TYPE(Button)
void Button::Describe(TypeBuilder<Button>& t) { t.Field("onClick", &Button::calls).Operation("Press", &Button::Press); }

void Button::Press() {
    if (!IsInteractable()) return;
    Ref<Button> self(this);
    onClick.Raise();
    // A handler may have destroyed the button; its bindings then go with it.
    if (!self) return;
    auto calls = this->calls;
    for (const OperationCall& call : calls) call.Invoke();
}

void Button::OnPointerClick(PointerData&) { Press(); }

}  // namespace engine
