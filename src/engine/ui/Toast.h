#pragma once
// A short notice over everything ("ID was copied"): a rounded label near the bottom of the view that fades in,
// stays and fades out, then removes itself. It takes no presses. Toast::Show makes one; a new one replaces the last.
#include "engine/scene/Component.h"

#include <string>

namespace engine {

class Toast : public Component {
    TILVARO_TYPE(Toast, Component)

public:
    static constexpr float kFade = 0.25f;

    // Shows the message for `seconds` (unscaled), fades included.
    static Toast* Show(const std::string& message, float seconds = 2);
    // The notice showing now, or null.
    static Toast* Current();
    const std::string& Message() const { return message_; }

    void Update() override;

private:
    std::string message_;
    float duration_ = 2;
    float age_ = 0;
};

}  // namespace engine
