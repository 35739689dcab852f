#pragma once
// A prize crate of the fishing event, on the root of a crate template (the event's `Crate::CratePrefab`). The
// fishing screen makes two of each catch: one hauled out of the water on the line, and one set down on the jetty as
// the prize. The prize draws one of the crate's reward sets when it is set up and raises OnClaim once per reward of
// it, which is when the screen grants them; its button then only opens the crate and collects it, and the end of
// the collecting flies the camera back to the lake and destroys the crate's object.
#include "engine/anim/Animator.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/economy/RewardTypes.h"

#include <string>
#include <vector>

namespace engine {
class Entity;
class LineRenderer;
}  // namespace engine

struct Crate;
class RewardSpritesDatabase;

class FishingCrate : public engine::Component {
    TILVARO_TYPE(FishingCrate, engine::Component)

public:
    enum class FishingCollectionType { PullingFromWater = 0, ShownAsPrize = 1 };
    static constexpr const char* kCatchState = "Fishing Catch";
    static constexpr const char* kIdleState = "Idle";
    static constexpr const char* kOpeningState = "Opening";
    static constexpr const char* kCollectState = "CollectReward";

    // One reward of the drawn set, as authored (before the level gate): the screen grants it.
    engine::Event<RewardType, int> OnClaim;

    // Hauled: plays the catch. Prize: draws and announces the reward set, idles, drops the line and shows the
    // button.
    void Setup(FishingCollectionType type, const RewardSpritesDatabase* sprites, const Crate& crate);
    // Draws a set of `crate`, shows each reward as the level gate will grant it, and raises OnClaim for each.
    void UpdatePrizeImage(const Crate& crate, const RewardSpritesDatabase* sprites);
    // The button: opens the crate, and once it is open collects it; nothing while it opens.
    void ClaimPressed();
    // Animation hooks: the end of the opening, the end of the collecting, and the sounds.
    void FlagAsOpened();
    void HasCollected();
    void PlayOpenSound();
    void PlayCollectSound();
    void PlayCatchSound();

    // A reward's label as the crates show it: whole minutes of infinite lives ("30m"), hours and minutes of an
    // infinity booster ("1h 30m", or "45m" under an hour), "x" and the count otherwise.
    static std::string RewardLabel(RewardType type, int count);

    FishingCollectionType CollectionType() const { return m_fishingCollectionType; }
    int RewardNumber() const { return rewardNumber; }
    bool HasOpened() const { return hasOpened; }
    bool IsAnimating() const { return isAnimating; }

private:
    void Play(const char* state);

    FishingCollectionType m_fishingCollectionType = FishingCollectionType::PullingFromWater;
    engine::Ref<engine::Animator> m_collectionAnimator;
    engine::Ref<engine::LineRenderer> m_lineRenderer;
    engine::Ref<engine::Entity> m_claimButton;
    bool hasOpened = false;
    bool isAnimating = false;
    std::vector<engine::Ref<engine::Text>> valueText;
    std::vector<engine::Ref<engine::Image>> rewardImage;
    int rewardNumber = 0;
};

void RegisterFishingCrateTypes();
