#pragma once
// One row of the season-pass popup: one level of one track, with its claim buttons, the lock, the reward icons,
// the label of its first reward and an optional info panel. The popup view makes the rows from its two row
// templates, sets each up with Initialize, connects the claim buttons and destroys the rows when it closes. A
// claim plays the row's feedback and flies its first icon to a counter; the flight's copy lives under the popup's
// window until it lands.
#include "engine/core/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Entity.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/economy/VIPPass.h"

#include <glm/vec3.hpp>

#include <string>
#include <vector>

class RewardSpritesDatabase;
class ScriptableVIPLevel;
struct EventReward;

class VIPLevel : public engine::Component {
    TILVARO_TYPE(VIPLevel, engine::Component)

public:
    // Seconds of frame time an icon takes to reach its counter.
    static constexpr float kFlightSeconds = 1;

    // The first reward's label: whole minutes for infinite lives (the count is seconds) and the infinity boosters
    // ("90m"), "x" and the count otherwise.
    static std::string RewardLabel(const EventReward& reward);

    // Shows one level in one state; a paid level shows locked while the pass is not owned.
    void Initialize(ScriptableVIPLevel* level, vippass::State state, const RewardSpritesDatabase* sprites);
    void ClaimReward();
    // The info button's press: the info panel shows or hides.
    void ToggleInfo();
    // Flies a copy of the first reward icon to the destination's place at each step.
    void FlyAway(engine::Entity* destination);

    ScriptableVIPLevel* Data() const { return data; }
    const std::vector<engine::Ref<engine::Button>>& ClaimButtons() const { return claimButtons; }
    engine::Entity* InfoTextContainer() const { return infoTextContainer.Get(); }

    std::vector<engine::Ref<engine::Button>> claimButtons;
    engine::Ref<engine::Entity> infoTextContainer;

private:
    engine::Routine Flight(engine::Ref<engine::Entity> clone, engine::Ref<engine::Entity> destination);

    ScriptableVIPLevel* data = nullptr;
    engine::Ref<engine::Button> infoButton;
    engine::Ref<engine::Text> infoText;
    std::vector<engine::Ref<engine::Image>> rewardImage;
    std::vector<engine::Ref<engine::Text>> rewardText;
    engine::Ref<engine::Image> lockImage;
    engine::Ref<engine::Entity> claimButtonVisual;
    // The seal of a claimed row.
    engine::Ref<engine::Entity> claimedMark;
};
