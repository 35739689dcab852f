#pragma once
// The one writer of the player document. Every change of a player value is one of these calls, each one update of
// named fields, issued and not awaited; the change comes back to everyone through the user service's delivery.
//
// Before sign-in has set the player's id and the first record has arrived, every call does nothing (the two
// removals answer false, the reset completes at once). A value that depends on the old one is computed from the
// record in memory; the calls that add, remove or set a balance, a booster count or an infinity period also
// assign the record in memory at once and write the absolute result, so two calls in one frame both count and a
// balance is never spent twice.
#include "engine/core/DateTime.h"
#include "engine/core/Routine.h"
#include "game/player/BoostType.h"

#include <functional>
#include <string>

class VIPProgressData;

// The player's switches, as the settings screens change them.
class IUserSettingsNetHandler {
public:
    virtual ~IUserSettingsNetHandler() = default;
    virtual void ChangeNotificationState(bool state) = 0;
    virtual void ChangeSoundState(bool state) = 0;
    virtual void ChangeMusicState(bool state) = 0;
};

// Kept for the van settings document; neither call has an effect.
class IUserVansNetHandler {
public:
    virtual ~IUserVansNetHandler() = default;
    virtual void GetVansSettings() = 0;
    virtual std::string GetVansStateJson() = 0;
};

class IUserNetHandler : public IUserSettingsNetHandler, public IUserVansNetHandler {
public:
    virtual void ChangeName(std::string newName) = 0;
    // False, writing nothing, when the record holds fewer coins.
    virtual bool RemoveCoins(int amount) = 0;
    virtual void AddCoins(int amount) = 0;
    // False, writing nothing, when the record holds fewer crystals.
    virtual bool RemoveCrystals(int amount) = 0;
    virtual void AddCrystals(int amount) = 0;
    virtual void SaveLastTimeGotten() = 0;
    virtual void SetInfinityLives(bool state, engine::DateTime endTime) = 0;
    // Other kinds than the seven boosters write nothing.
    virtual void SetBooster(BoostType type, int amount) = 0;
    virtual void AddBooster(BoostType type, int amount) = 0;
    virtual void AddSessionCounter(int value) = 0;
    virtual void SetDateOfExit(std::string value) = 0;
    virtual void SetLastMatch2Level(int value) = 0;
    virtual void SetEndOfContentMatch2Level(int value) = 0;
    virtual void SetEndOfContentProgress(int value) = 0;
    // The day and the time of the claim, in memory at once; the callback is not used.
    virtual void SaveLastTimeRewardGotten(int current, std::function<void()> callback = {}) = 0;
    virtual void SetRemoveAdsState(bool state) = 0;
    virtual void SetFirstTimePurchaseState(bool state) = 0;
    // Deletes the van saves, the event saves and the player document.
    virtual engine::Task<> ResetUser() = 0;
    virtual void RemoveAllCoins() = 0;
    virtual void RemoveAllCrystals() = 0;
    virtual void SetTutorialState(bool state) = 0;
    virtual void SetTutorialStage(int stage) = 0;
    virtual void SetRestLifeTime(float seconds) = 0;
    virtual void SetShowRateUsAtLevel(int level) = 0;
    virtual void SetDailyFreeIap(int index, engine::DateTime lastClaimed) = 0;
    virtual void SetShowFirstTimePurchaseAtLevel(int level) = 0;
    virtual void SetUserId(std::string value) = 0;
    virtual void SetIsUserSpender(bool state) = 0;
    // Appends ">" and the product id to the receipts.
    virtual void SetReceipts(std::string value) = 0;
    virtual void IncreaseFirstTimePurchaseCount() = 0;
    // Raises the piggy-bank level, restarts its level count and stamps the purchase.
    virtual void IncreasePiggyBankPurchase() = 0;
    virtual void SetPiggyBankLevelCompleted(int value) = 0;
    virtual void SetShownPiggyBankPopup(bool value) = 0;
    virtual void SetMaxHealth(int count) = 0;
    virtual void SetInfinityRocket(bool state, engine::DateTime endTime) = 0;
    virtual void SetInfinityDynamite(bool state, engine::DateTime endTime) = 0;
    virtual void SetInfinityColorBomb(bool state, engine::DateTime endTime) = 0;
    virtual void SetInfinityHammer(bool state, engine::DateTime endTime) = 0;
    virtual void SetInfinitySaw(bool state, engine::DateTime endTime) = 0;
    virtual void SetInfinityPaintRoller(bool state, engine::DateTime endTime) = 0;
    virtual void SetInfinityWindmill(bool state, engine::DateTime endTime) = 0;
    // Null writes a fresh progress (level 0, XP 0, no pass, empty arrays).
    virtual void SetVIPProgress(const VIPProgressData* value) = 0;
    virtual void SetVIPSeasonEndDate(engine::DateTime endTime) = 0;
};
