#pragma once
// The root of the world's living environment (birds, the delivery spot): the puzzle camera hides it while a level
// runs and the level screens show it again. It holds the spots where the delivery event sets down its crates, and
// the button that leaves that event. One per world; Instance is the one woken last.
#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "engine/scene/Runtime.h"

#include <vector>

namespace engine {
class Button;
class Entity;
}  // namespace engine

class Fauna : public engine::Component {
    TILVARO_TYPE(Fauna, engine::Component)

public:
    static inline engine::Static<Fauna*> Instance;

    void Awake() override;
    void OnDestroy() override;

    // Spot i holds delivery crate i.
    std::vector<engine::Ref<engine::Entity>> DeliveryCratePositions;
    engine::Ref<engine::Button> DeliveryCrateExitButton;
};
