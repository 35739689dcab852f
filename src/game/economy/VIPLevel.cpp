/*
 * Drives the widgets of one level row and animates its reward. Initialize takes a level and its
 * claim state, checks that state against the shared pass progress, and sets the buttons, lock,
 * seal, icons and label from the result. ClaimReward and FlyAway change only what is on screen;
 * neither writes to the progress, so the claim has to be stored elsewhere. FlyAway copies the
 * first icon and hands the copy to the Flight coroutine, which moves it frame by frame and
 * destroys it on arrival.
 */
#include "game/economy/VIPLevel.h"

#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneCodecs.h"
#include "engine/ui/RectTransform.h"
#include "game/economy/EconomyConfigs.h"
#include "game/economy/VIPController.h"
#include "game/puzzle/level/SoundBase.h"
#include "game/ui/popups/VIPPopup.h"

#include <algorithm>

TILVARO_DEFINE_TYPE(VIPLevel)
void VIPLevel::Describe(engine::TypeBuilder<VIPLevel>& t) {
    // `data` is not registered here because Initialize assigns it at run time.
    t.Field("claimButtons", &VIPLevel::claimButtons)
        .Field("infoButton", &VIPLevel::infoButton)
        .Field("infoTextContainer", &VIPLevel::infoTextContainer)
        .Field("infoText", &VIPLevel::infoText)
        .Field("rewardImage", &VIPLevel::rewardImage)
        .Field("rewardText", &VIPLevel::rewardText)
        .Field("lockImage", &VIPLevel::lockImage)
        .Field("claimButtonVisual", &VIPLevel::claimButtonVisual)
        .Field("claimedMark", &VIPLevel::claimedMark)
        .Operation("ClaimReward", &VIPLevel::ClaimReward)
        .Operation("ToggleInfo", &VIPLevel::ToggleInfo);
}

// Seconds are cut to whole minutes, so 119 seconds of infinite lives reads "1m".
std::string VIPLevel::RewardLabel(const EventReward& reward) {
    const int kind = static_cast<int>(reward.rewardType);
    if (reward.rewardType == RewardType::InfinityLive) return std::to_string(reward.rewardCount / 60) + "m";
    // The boosters are recognised by their place in the enum, so they must stay between these two
    // values.
    if (kind >= static_cast<int>(RewardType::InfinityColorBomb) &&
        kind <= static_cast<int>(RewardType::InfinityDynamite))
        return std::to_string(reward.rewardCount) + "m";
    return "x" + std::to_string(reward.rewardCount);
}

void VIPLevel::Initialize(ScriptableVIPLevel* level, vippass::State state, const RewardSpritesDatabase* sprites) {
    // A null level still clears `data`, but the widgets keep what they showed before.
    data = level;
    if (!level) return;
    const std::shared_ptr<VIPProgressData> progress = VIPController::Progress();
    // AddXP unlocks both tracks, so a paid level can be stored as Unlocked before the pass is
    // owned; here it is shown as locked all the same. Missing progress counts as no pass.
    if (level->vip && !(progress && progress->vip)) state = vippass::State::Locked;
    for (const engine::Ref<engine::Button>& button : claimButtons) {
        if (!button) continue;
        button->SetInteractable(state == vippass::State::Unlocked);
        if (state != vippass::State::Locked && lockImage) lockImage->GetEntity().SetActive(false);
        if (claimButtonVisual) claimButtonVisual->SetActive(state == vippass::State::Unlocked);
    }
    // The lock shows on a locked row, whatever an earlier state of the same row did to it.
    if (state == vippass::State::Locked && lockImage) lockImage->GetEntity().SetActive(true);
    if (claimedMark) claimedMark->SetActive(state == vippass::State::Claimed);
    if (infoText && infoButton) {
        infoText->SetText(level->infoText);
        infoButton->GetEntity().SetActive(level->infoButton);
    }
    // Icon slots beyond the level's rewards are cleared: with three slots and one reward, slots 1
    // and 2 get a null sprite.
    for (size_t i = 0; i < rewardImage.size(); ++i) {
        if (!rewardImage[i]) continue;
        const bool has = i < level->rewards.size();
        rewardImage[i]->SetSprite(has && sprites ? sprites->GetSpriteByType(level->rewards[i].rewardType) : nullptr);
    }
    // Only the first reward gets a label, and a count of 0 hides it instead of showing "x0".
    if (!rewardText.empty() && rewardText[0] && !level->rewards.empty()) {
        const EventReward& first = level->rewards.front();
        rewardText[0]->SetText(RewardLabel(first));
        rewardText[0]->GetEntity().SetActive(first.rewardCount != 0);
    }
}

void VIPLevel::ClaimReward() {
    if (claimButtonVisual) claimButtonVisual->SetActive(false);
    if (claimedMark) claimedMark->SetActive(true);
    if (SoundBase* sound = SoundBase::Instance.Get()) sound->PlayOneShot("vip_reward");
    // Without this the row would go on taking presses until the next Initialize.
    for (const engine::Ref<engine::Button>& button : claimButtons)
        if (button) button->SetInteractable(false);
}

void VIPLevel::ToggleInfo() {
    if (!infoTextContainer) return;
    const bool show = !infoTextContainer->ActiveSelf();
    infoTextContainer->SetActive(show);
    engine::Entity* parent = infoTextContainer->Parent();
    auto* rect = infoTextContainer->GetComponent<engine::RectTransform>();
    // The position is worked out only for a panel that is being shown and is not a direct child of
    // the row; a direct child keeps the place it has in the row.
    if (!show || !parent || !rect || parent == &GetEntity()) return;
    // A note moved out of its row stands over the row's top edge, wherever the list has scrolled to.
    auto* own = GetEntity().GetComponent<engine::RectTransform>();
    glm::vec3 corners[4];
    if (own) own->GetWorldCorners(corners);
    // Corners 1 and 2 are the upper two, so their average is the middle of the top edge: (0, 100)
    // and (200, 100) give (100, 100). The array is filled only if the row has a RectTransform,
    // hence the same test here.
    const glm::vec3 top = own ? (corners[1] + corners[2]) * 0.5f : GetEntity().Position();
    const glm::vec3 local = parent->InverseTransformPoint(top);
    rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect->SetAnchoredPosition({local.x, local.y});
    infoTextContainer->SetAsLastSibling();
}

void VIPLevel::FlyAway(engine::Entity* destination) {
    // These checks and the next ones come before the copy is created, so an early return leaves no
    // stray entity behind.
    if (rewardImage.empty() || !rewardImage[0] || !destination) return;
    engine::Image& icon = *rewardImage[0];
    engine::Entity* parent = icon.GetEntity().Parent();
    engine::RectTransform* source = icon.GetEntity().GetComponent<engine::RectTransform>();
    if (!parent || !source) return;
    // A copy of the icon, beside it first so that it starts where the icon is, then on top of the whole window.
    engine::Entity* clone = engine::Runtime::Current().CreateEntity("FlyingReward", parent);
    auto* rect = clone->AddComponent<engine::RectTransform>();
    rect->SetSize(source->Size());
    auto* image = clone->AddComponent<engine::Image>();
    image->SetSprite(icon.sprite);
    image->preserveAspect = true;
    // The copy must not catch presses meant for the widgets beneath it.
    image->raycastTarget = false;
    clone->SetPosition(icon.GetEntity().Position());
    if (engine::Entity* window = VIPPopupView::WindowBase()) {
        clone->SetParent(window, true);
        clone->SetAsLastSibling();
    }
    StartRoutine(Flight(engine::Ref<engine::Entity>(clone), engine::Ref<engine::Entity>(destination)));
}

engine::Routine VIPLevel::Flight(engine::Ref<engine::Entity> clone, engine::Ref<engine::Entity> destination) {
    const glm::vec3 start = clone ? clone->Position() : glm::vec3(0);
    // `t` is the fraction of the flight done. It grows after the wait, by the new frame's time, so
    // the first step draws the copy at its start.
    for (float t = 0;; t += engine::Time::DeltaTime() / kFlightSeconds) {
        if (!clone) co_return;
        if (t >= 1) {
            engine::Runtime::Current().Destroy(clone.Get());
            co_return;
        }
        // The destination is read again on each step, so the copy follows a counter that moves. A
        // quarter of the way from x 100 to x 500 it stands at 200. If the destination is gone, the
        // end falls back to the start point.
        const glm::vec3 end = destination ? destination->Position() : start;
        const glm::vec3 at = start + (end - start) * std::clamp(t, 0.f, 1.f);
        // The layout places a UI element by its anchored position in its parent's space.
        engine::Entity* parent = clone->Parent();
        auto* rect = clone->GetComponent<engine::RectTransform>();
        if (parent && rect) {
            const glm::vec3 local = parent->InverseTransformPoint(at);
            rect->SetAnchoredPosition({local.x, local.y});
        }
        clone->SetPosition(at);
        co_await engine::EndOfFrame();
    }
}
