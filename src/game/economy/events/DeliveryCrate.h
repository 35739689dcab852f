#pragma once
// One crate of the delivery event, standing on its crate spot in the world: it shows the rewards of the set drawn
// for this showing, counts its cooldown down on its plate once opened, and then offers itself again for free, for
// crystals or for an advertisement. It raises what the player asks for; the delivery screen, which makes the crates
// and destroys them when the camera leaves the delivery view, opens them, grants the rewards and takes the crystals.
#include "engine/anim/Animator.h"
#include "engine/core/DateTime.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/economy/RewardTypes.h"
#include "game/player/AdsSettings.h"

#include <string>
#include <vector>

class DeliveryEventData;
struct Crate;
struct EventProgressState;
class RewardSpritesDatabase;

class DeliveryCrate : public engine::Component {
    TILVARO_TYPE(DeliveryCrate, engine::Component)

public:
    engine::Event<int, int> OnClaim;                             // crate number, reward set
    engine::Event<int, int, DeliveryCrate*> OnPurchaseWithGems;  // price, crate number, crate
    engine::Event<> OnUpdateProgress;
    engine::Event<GamePlaceAds> OnShowRewardedAd;

    // Made ready for crate `crateNum` of the event: a crate seen for the first time gets an entry a day old, so it
    // is ready at once for any cooldown up to a day.
    void Setup(DeliveryEventData* data, int crateNum, bool isOnline);
    // Draws this showing's reward set and shows its first rewards, as the level gate will pay them.
    void UpdatePrizeImage(const Crate& crate, const RewardSpritesDatabase* sprites);
    // The cooldown on its plate; at its end the claim button comes back.
    void UpdateTimerText();
    void UpdateAdButton();
    void UpdatePurchaseButton();
    void UpdateReadyButton();
    // The press, bound to the crate's buttons.
    void ClaimPrize();
    void OpenRewardedCrate();
    void SetHasClaimed() { hasClaimed = true; }
    void PlayJiggle();
    int RewardNumber() const { return rewardNumber; }
    int CrateNumber() const { return crateNumber; }
    engine::Animator* CrateAnimator() const { return animator.Get(); }

    // Animation hooks of the authored crate.
    void PlayCollectSound();
    void PlayOpenSound();

    // The label of a reward: "90m" for 5400 seconds of infinite lives, "1h 30m" for 90 minutes of an infinity
    // booster, "x5" otherwise.
    static std::string RewardLabel(RewardType type, int count);
    // "2 Days", "1 H ", "12 M 5 S".
    static std::string CountdownText(engine::TimeSpan left);

    void FixedUpdate() override;

private:
    const Crate& ThisCrate() const;
    engine::TimeSpan Left() const;
    void ShowOnly(engine::Entity* shown);

    DeliveryEventData* eventData = nullptr;
    int crateNumber = 0;
    int rewardNumber = 0;
    EventProgressState* eventProgress = nullptr;
    bool hasClaimed = false;
    bool adReady = false;
    bool isOnline = false;
    bool counting = false;
    engine::Ref<engine::Text> timerText;
    std::vector<engine::Ref<engine::Image>> prizeImage;
    std::vector<engine::Ref<engine::Text>> valueText;
    engine::Ref<engine::Canvas> mainCanvas;
    engine::Ref<engine::Entity> purchaseWithGemsButton;
    engine::Ref<engine::Text> purchaseValue;
    engine::Ref<engine::Entity> claimButton;
    engine::Ref<engine::Entity> claimAdButton;
    engine::Ref<engine::Entity> countdownButton;
    engine::Ref<engine::Animator> animator;
};
