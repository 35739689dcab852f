/*
 * Switches a crate between counting down and being claimable, and turns presses into events. The
 * stored time of the crate's progress entry plus its cooldown decides which state holds; Setup
 * picks the first one, and FixedUpdate then watches for the moment it changes. Once ready, the
 * claim button is shown first and may then be replaced by the advertisement or the gem button, in
 * that order of preference. ClaimPrize follows the same preference and raises the matching event;
 * listeners do the rest. `rewardNumber`, drawn in UpdatePrizeImage, is sent with the claim so that
 * the set shown is the set named.
 */
#include "game/economy/events/DeliveryCrate.h"

#include "engine/assets/AssetCodecs.h"
#include "engine/core/Random.h"
#include "engine/core/TypeBuilder.h"
#include "engine/render/Camera.h"
#include "engine/scene/Entity.h"
#include "engine/scene/SceneCodecs.h"
#include "game/economy/EconomyConfigs.h"
#include "game/economy/RewardsLevelDatabase.h"
#include "game/economy/events/EventController.h"
#include "game/player/AdsManager.h"
#include "game/player/IUserService.h"
#include "game/player/UserData.h"
#include "game/puzzle/level/GameManager.h"
#include "game/puzzle/level/SoundBase.h"

#include <fmt/format.h>

TILVARO_DEFINE_TYPE(DeliveryCrate)
void DeliveryCrate::Describe(engine::TypeBuilder<DeliveryCrate>& t) {
    t.Field("timerText", &DeliveryCrate::timerText)
        .Field("prizeImage", &DeliveryCrate::prizeImage)
        .Field("valueText", &DeliveryCrate::valueText)
        .Field("mainCanvas", &DeliveryCrate::mainCanvas)
        .Field("purchaseWithGemsButton", &DeliveryCrate::purchaseWithGemsButton)
        .Field("purchaseValue", &DeliveryCrate::purchaseValue)
        .Field("claimButton", &DeliveryCrate::claimButton)
        .Field("claimAdButton", &DeliveryCrate::claimAdButton)
        .Field("countdownButton", &DeliveryCrate::countdownButton)
        .Field("animator", &DeliveryCrate::animator)
        .Operation("ClaimPrize", &DeliveryCrate::ClaimPrize)
        .Operation("PlayCollectSound", &DeliveryCrate::PlayCollectSound)
        .Operation("PlayOpenSound", &DeliveryCrate::PlayOpenSound);
}

namespace {
void Play(const char* sound) {
    if (SoundBase* sounds = SoundBase::Instance.Get()) sounds->PlayOneShot(sound);
}
void SetShown(const engine::Ref<engine::Entity>& object, bool shown) {
    if (object) object->SetActive(shown);
}
}  // namespace

// Needs `eventData` to be set, which callers check first; a crate number outside the event's list
// throws.
const Crate& DeliveryCrate::ThisCrate() const { return eventData->Crates.at(static_cast<size_t>(crateNumber)); }

// Time until the crate is ready: positive while it cools down, negative once it has been ready for
// a while. An entry stored 20 hours ago with a cooldown of 86400 seconds leaves 4 hours. Without
// data or an entry for this crate the result is zero, which ClaimPrize and UpdateTimerText treat
// as ready.
engine::TimeSpan DeliveryCrate::Left() const {
    if (!eventData || !eventProgress || eventProgress->Progresses.size() <= static_cast<size_t>(crateNumber)) return {};
    const engine::DateTime ready = eventProgress->Progresses[static_cast<size_t>(crateNumber)].dateTime +
                                   engine::TimeSpan::FromSeconds(ThisCrate().Cooldown);
    return ready - engine::DateTime::UtcNow();
}

// Passing null hides all four, since a button that is set never equals null.
void DeliveryCrate::ShowOnly(engine::Entity* shown) {
    for (const engine::Ref<engine::Entity>& button :
         {claimButton, claimAdButton, purchaseWithGemsButton, countdownButton})
        if (button) button->SetActive(button.Get() == shown);
}

void DeliveryCrate::Setup(DeliveryEventData* data, int crateNum, bool online) {
    if (mainCanvas) mainCanvas->worldCamera = engine::Camera::Main();
    eventData = data;
    isOnline = online;
    crateNumber = crateNum;
    EventController* controller = EventController::Manager.Get();
    if (!controller || !eventData) return;
    eventProgress = &controller->GetEventProgress(*eventData);
    if (eventProgress->Progresses.size() < static_cast<size_t>(crateNum) + 1) {
        // The entry is dated one day back, so a cooldown of 4 hours gives about -20 hours left and
        // the crate starts out claimable.
        controller->AddEventProgressForEvent({0, engine::DateTime::UtcNow() - engine::TimeSpan::FromDays(1)},
                                             eventData->Name());
        // Fetched again after the insertion, so that Left below works on the progress with the new
        // entry.
        eventProgress = &controller->GetEventProgress(*eventData);
        OnUpdateProgress.Raise();
    }
    // Exactly zero goes to the other branch, but nothing is lost: `counting` is true there, so
    // UpdateTimerText brings the claim button back at once.
    if (Left() < engine::TimeSpan()) {
        counting = false;
        ShowOnly(claimButton.Get());
        UpdateAdButton();
        UpdatePurchaseButton();
    } else {
        counting = true;
        ShowOnly(countdownButton.Get());
        UpdateTimerText();
    }
}

// Only the largest unit is shown above an hour, rounded down: 90000 seconds gives "1 Days" and
// 7199 seconds gives "1 H ".
std::string DeliveryCrate::CountdownText(engine::TimeSpan left) {
    const int64_t ticks = left.Ticks();
    const int64_t seconds = ticks / engine::TimeSpan::kTicksPerSecond;
    constexpr int64_t kHour = 3600 * engine::TimeSpan::kTicksPerSecond;
    if (ticks > 24 * kHour) return fmt::format("{} Days", seconds / 86400);
    if (ticks > kHour) return fmt::format("{} H ", seconds / 3600 % 24);
    return fmt::format("{} M {} S", seconds / 60 % 60, seconds % 60);
}

void DeliveryCrate::FixedUpdate() { UpdateTimerText(); }

void DeliveryCrate::UpdateTimerText() {
    if (!eventData || !eventProgress) return;
    const engine::TimeSpan left = Left();
    if (left > engine::TimeSpan()) {
        // `counting` remembers which state is on screen, so the buttons are switched once per
        // change and not on every fixed step.
        if (!counting) {
            counting = true;
            ShowOnly(countdownButton.Get());
        }
        const std::string text = CountdownText(left);
        // The label changes at most once a second, so the text is set only when it differs.
        if (timerText && timerText->GetText() != text) timerText->SetText(text);
    } else if (counting) {
        counting = false;
        ShowOnly(claimButton.Get());
        // The advertisement comes first because UpdatePurchaseButton reads the `adReady` it sets.
        UpdateAdButton();
        UpdatePurchaseButton();
        // A new round starts here; a leftover flag would make the next press play the collect
        // animation instead of claiming.
        hasClaimed = false;
    }
}

// For a crate with an ad placement, shows either the ad button or the plain claim button, never
// both. Offline it only clears `adReady` and leaves the buttons as they are.
void DeliveryCrate::UpdateAdButton() {
    if (!eventData || ThisCrate().AdPlacement == GamePlaceAds::None) return;
    if (!isOnline) {
        adReady = false;
        return;
    }
    AdsManager* ads = AdsManager::Instance.Get();
    adReady = ads && ads->CheckRewardedAd(ThisCrate().AdPlacement);
    SetShown(claimAdButton, adReady);
    SetShown(claimButton, !adReady);
}

void DeliveryCrate::UpdatePurchaseButton() {
    // A ready advertisement wins over the gem price, and a cost of 0 or less means the crate is
    // free. With a cost of 20 and no ad, the gem button reading "20" replaces the claim button.
    if (!eventData || adReady || ThisCrate().GemCost <= 0) return;
    if (purchaseValue) purchaseValue->SetText(std::to_string(ThisCrate().GemCost));
    SetShown(purchaseWithGemsButton, true);
    SetShown(claimButton, false);
}

void DeliveryCrate::UpdateReadyButton() {
    SetShown(claimButton, true);
    UpdateAdButton();
    UpdatePurchaseButton();
}

// One handler serves two presses: the first asks for the crate to be opened, and the one after a
// claim, marked by `hasClaimed`, only plays the collect animation. A press during the cooldown
// just shakes the crate.
void DeliveryCrate::ClaimPrize() {
    if (hasClaimed) {
        hasClaimed = false;
        if (animator) animator->Play("CollectReward");
        return;
    }
    if (!eventData) return;
    if (Left() > engine::TimeSpan()) {
        PlayJiggle();
    } else {
        Play("new_step");
        const Crate& crate = ThisCrate();
        if (crate.AdPlacement != GamePlaceAds::None && adReady) {
            OnShowRewardedAd.Raise(crate.AdPlacement);
            OpenRewardedCrate();
        } else if (crate.GemCost <= 0) {
            // Set before the event is raised, so listeners already find the crate marked as
            // claimed. The ad and gem branches do not set it; SetHasClaimed is there for others to
            // do so.
            hasClaimed = true;
            OnClaim.Raise(crateNumber, rewardNumber);
        } else {
            OnPurchaseWithGems.Raise(crate.GemCost, crateNumber, this);
        }
    }
    // Listeners may have changed the stored progress during the events above, so the pointer is
    // fetched anew before Left uses it again.
    if (EventController* controller = EventController::Manager.Get(); controller && eventData)
        eventProgress = &controller->GetEventProgress(*eventData);
}

void DeliveryCrate::OpenRewardedCrate() {
    OnClaim.Raise(crateNumber, rewardNumber);
    if (EventController* controller = EventController::Manager.Get(); controller && eventData)
        eventProgress = &controller->GetEventProgress(*eventData);
}

void DeliveryCrate::PlayJiggle() {
    if (animator) animator->Play("Jiggle");
}

void DeliveryCrate::PlayCollectSound() { Play("canister"); }
void DeliveryCrate::PlayOpenSound() { Play("cone"); }

std::string DeliveryCrate::RewardLabel(RewardType type, int count) {
    if (type == RewardType::InfinityLive) return fmt::format("{}m", count / 60);
    // Relies on the infinity boosters lying together in the enum. Their count is in minutes: 45
    // gives "45m" and 120 gives "2h 0m".
    if (type >= RewardType::InfinityColorBomb && type <= RewardType::InfinityDynamite) {
        if (count >= 60) return fmt::format("{}h {}m", count / 60, count % 60);
        return fmt::format("{}m", count);
    }
    return fmt::format("x{}", count);
}

void DeliveryCrate::UpdatePrizeImage(const Crate& crate, const RewardSpritesDatabase* sprites) {
    // Drawn on each call and kept, because the claim events send this number. The crate needs at
    // least one reward set, as at() throws otherwise.
    rewardNumber = engine::Random::Rules().Range(0, static_cast<int>(crate.PossibleRewards.size()));
    const std::vector<EventReward>& rewards = crate.PossibleRewards.at(static_cast<size_t>(rewardNumber)).eventRewards;
    GameManager* game = GameManager::Instance.Get();
    UserData* record = game && game->userService ? game->userService->CurrentUser() : nullptr;
    // Without a game, a user service or a user record, the rewards are looked up for level 0.
    const int level = record ? record->LastMatch2Level : 0;
    for (size_t i = 0; i < prizeImage.size(); ++i) {
        // The drawn set must hold at least as many rewards as there are prize images, or at()
        // throws; further rewards are not shown.
        const EventReward& reward = rewards.at(i);
        // The lookup's type and count are what gets shown, so they can differ from the ones
        // written in the set.
        const auto [type, count] = RewardsLevelDatabase::TryGetReward(reward.rewardType, reward.rewardCount, level);
        if (prizeImage[i] && sprites) prizeImage[i]->sprite = sprites->GetSpriteByType(type);
        if (i < valueText.size() && valueText[i]) valueText[i]->SetText(RewardLabel(type, count));
    }
}
