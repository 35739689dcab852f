/*
 * Takes a crate from set-up to removal. For a prize, Setup draws a reward set, fills the icons and
 * labels and raises OnClaim, so listeners have to be attached before it is called. From there
 * presses and animation hooks alternate: a press starts the opening, FlagAsOpened marks its end,
 * the next press starts the collecting, and HasCollected returns the camera and destroys the
 * crate. The flags isAnimating and hasOpened carry that progress between the calls.
 */
#include "game/economy/FishingCrate.h"

#include "engine/assets/AssetCodecs.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/TypeBuilder.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneCodecs.h"
#include "game/economy/EconomyConfigs.h"
#include "game/economy/RewardsLevelDatabase.h"
#include "game/economy/events/EventData.h"
#include "game/player/IUserService.h"
#include "game/player/UserData.h"
#include "game/puzzle/level/GameManager.h"
#include "game/puzzle/level/SoundBase.h"
#include "game/world/CameraFocus.h"

#include <stdexcept>

TILVARO_ENUM(FishingCrate::FishingCollectionType, "FishingCrate.FishingCollectionType", {"PullingFromWater", 0},
             {"ShownAsPrize", 1});

namespace {

// Gives level 0 when the manager, the user service or the record is missing, so a crate can be set
// up without a player record.
int PlayerLevel() {
    GameManager* manager = GameManager::Instance.Get();
    IUserService* users = manager ? manager->userService : nullptr;
    UserData* record = users ? users->CurrentUser() : nullptr;
    return record ? record->LastMatch2Level : 0;
}

void PlaySound(const char* name) {
    if (SoundBase* sound = SoundBase::Instance.Get()) sound->PlayOneShot(name);
}

}  // namespace

TILVARO_DEFINE_TYPE(FishingCrate)
void FishingCrate::Describe(engine::TypeBuilder<FishingCrate>& t) {
    t.Field("m_fishingCollectionType", &FishingCrate::m_fishingCollectionType)
        .Field("m_collectionAnimator", &FishingCrate::m_collectionAnimator)
        .Field("m_lineRenderer", &FishingCrate::m_lineRenderer)
        .Field("m_claimButton", &FishingCrate::m_claimButton)
        .Field("valueText", &FishingCrate::valueText)
        .Field("rewardImage", &FishingCrate::rewardImage)
        .Operation("ClaimPressed", &FishingCrate::ClaimPressed)
        .Operation("FlagAsOpened", &FishingCrate::FlagAsOpened)
        .Operation("HasCollected", &FishingCrate::HasCollected)
        .Operation("PlayOpenSound", &FishingCrate::PlayOpenSound)
        .Operation("PlayCollectSound", &FishingCrate::PlayCollectSound)
        .Operation("PlayCatchSound", &FishingCrate::PlayCatchSound);
}

std::string FishingCrate::RewardLabel(RewardType type, int count) {
    // Infinite lives are counted in seconds and the division drops the remainder: 1800 gives 30m,
    // 90 gives 1m.
    if (type == RewardType::InfinityLive) return std::to_string(count / 60) + "m";
    // Relies on the infinity boosters having consecutive values, 18 to 24; a booster numbered
    // outside that range would get the plain count label. Their counts are minutes, so 60 reads 1h
    // 0m and 90 reads 1h 30m.
    if (type >= RewardType::InfinityColorBomb && type <= RewardType::InfinityDynamite) {
        if (count >= 60) return std::to_string(count / 60) + "h " + std::to_string(count % 60) + "m";
        return std::to_string(count) + "m";
    }
    return "x" + std::to_string(count);
}

void FishingCrate::Play(const char* state) {
    if (engine::Animator* animator = m_collectionAnimator.Get()) animator->Play(state);
}

void FishingCrate::Setup(FishingCollectionType type, const RewardSpritesDatabase* sprites, const Crate& crate) {
    m_fishingCollectionType = type;
    // The hauled crate returns before any draw, so of the two crates made for a catch only the
    // prize raises OnClaim.
    if (type == FishingCollectionType::PullingFromWater) {
        Play(kCatchState);
        return;
    }
    UpdatePrizeImage(crate, sprites);
    Play(kIdleState);
    if (engine::LineRenderer* line = m_lineRenderer.Get()) line->SetEnabled(false);
    if (engine::Entity* button = m_claimButton.Get()) button->SetActive(true);
}

void FishingCrate::UpdatePrizeImage(const Crate& crate, const RewardSpritesDatabase* sprites) {
    // An empty list has no index to draw, so this throws before any reward is announced.
    if (crate.PossibleRewards.empty()) throw std::out_of_range("a fishing crate without reward sets");
    rewardNumber = engine::Random::Rules().Range(0, static_cast<int>(crate.PossibleRewards.size()));
    const std::vector<EventReward>& rewards = crate.PossibleRewards[rewardNumber].eventRewards;
    const int level = PlayerLevel();
    for (size_t i = 0; i < rewards.size(); ++i) {
        const EventReward& reward = rewards[i];
        // The gate's result feeds only the icon and the label; OnClaim below passes on the
        // authored kind and count.
        auto [type, count] = RewardsLevelDatabase::TryGetReward(reward.rewardType, reward.rewardCount, level);
        if (i < rewardImage.size() && rewardImage[i])
            rewardImage[i]->sprite = sprites ? sprites->GetSpriteByType(type) : nullptr;
        if (i < valueText.size() && valueText[i]) valueText[i]->SetText(RewardLabel(type, count));
        // Raised outside the slot checks, so a reward without an icon or a label is still
        // announced.
        OnClaim.Raise(reward.rewardType, reward.rewardCount);
    }
    // Slots past the drawn set stay out of sight.
    for (size_t i = 0; i < rewardImage.size(); ++i) {
        // The icon's parent is switched, so whatever else sits in the slot goes with it. With two
        // rewards and four icons, slots 0 and 1 show and 2 and 3 hide. Used slots are switched on
        // explicitly, in case an earlier, shorter draw hid them.
        engine::Image* icon = rewardImage[i].Get();
        engine::Entity* slot = icon ? icon->GetEntity().Parent() : nullptr;
        if (slot) slot->SetActive(i < rewards.size());
    }
}

void FishingCrate::ClaimPressed() {
    // The prize takes presses once the camera rests on it: seen (and pressed) from the water on the way, it would be
    // opened and collected before the flight reached it, and the flight would then end at an empty claim spot.
    const CameraViewState* view = CameraFocus::viewState.Get();
    if (!view || view->state != CameraViewState::State::FishingClaim || CameraFocus::IsBlending()) return;
    if (isAnimating) return;
    if (hasOpened) {
        Play(kCollectState);
        return;
    }
    // Only FlagAsOpened clears this, so the opening animation has to call that hook before the
    // crate takes another press.
    isAnimating = true;
    Play(kOpeningState);
}

void FishingCrate::FlagAsOpened() {
    hasOpened = true;
    isAnimating = false;
}

void FishingCrate::HasCollected() {
    CameraFocus::ChangeState(CameraViewState::State::Fishing, false, nullptr);
    // Destroying the entity takes this component with it, so it comes last.
    engine::Runtime::Current().Destroy(&GetEntity());
}

void FishingCrate::PlayOpenSound() { PlaySound("canister"); }
void FishingCrate::PlayCollectSound() { PlaySound("cone"); }
void FishingCrate::PlayCatchSound() { PlaySound("foam_damage"); }

void RegisterFishingCrateTypes() {
    engine::TypeRegistry::AddEnum(engine::EnumTraits<FishingCrate::FishingCollectionType>::Info());
    engine::TypeRegistry::Add(FishingCrate::StaticType());
}
