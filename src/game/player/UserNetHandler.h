#pragma once
// The record writer: a plain object bound as IUserNetHandler, stateless beyond the two services it writes through.
// See IUserNetHandler.h for what the calls promise.
#include "engine/core/Json.h"
#include "game/economy/RewardTypes.h"
#include "game/framework/DiContainer.h"
#include "game/player/IUserNetHandler.h"

class IFirestoreService;
class IUserService;
class UserData;

class UserNetHandler : public IUserNetHandler {
public:
    void Inject(Injection& in) {
        in(userService);
        in(firestoreService);
    }

    void ChangeName(std::string newName) override;
    bool RemoveCoins(int amount) override;
    void AddCoins(int amount) override;
    bool RemoveCrystals(int amount) override;
    void AddCrystals(int amount) override;
    void SaveLastTimeGotten() override;
    void SetInfinityLives(bool state, engine::DateTime endTime) override;
    void SetBooster(BoostType type, int amount) override;
    void AddBooster(BoostType type, int amount) override;
    void AddSessionCounter(int value) override;
    void SetDateOfExit(std::string value) override;
    void SetLastMatch2Level(int value) override;
    void SetEndOfContentMatch2Level(int value) override;
    void SetEndOfContentProgress(int value) override;
    void SaveLastTimeRewardGotten(int current, std::function<void()> callback = {}) override;
    void SetRemoveAdsState(bool state) override;
    void SetFirstTimePurchaseState(bool state) override;
    engine::Task<> ResetUser() override;
    void RemoveAllCoins() override;
    void RemoveAllCrystals() override;
    void SetTutorialState(bool state) override;
    void SetTutorialStage(int stage) override;
    void SetRestLifeTime(float seconds) override;
    void SetShowRateUsAtLevel(int level) override;
    void SetDailyFreeIap(int index, engine::DateTime lastClaimed) override;
    void SetShowFirstTimePurchaseAtLevel(int level) override;
    void SetUserId(std::string value) override;
    void SetIsUserSpender(bool state) override;
    void SetReceipts(std::string value) override;
    void IncreaseFirstTimePurchaseCount() override;
    void IncreasePiggyBankPurchase() override;
    void SetPiggyBankLevelCompleted(int value) override;
    void SetShownPiggyBankPopup(bool value) override;
    void SetMaxHealth(int count) override;
    void SetInfinityRocket(bool state, engine::DateTime endTime) override;
    void SetInfinityDynamite(bool state, engine::DateTime endTime) override;
    void SetInfinityColorBomb(bool state, engine::DateTime endTime) override;
    void SetInfinityHammer(bool state, engine::DateTime endTime) override;
    void SetInfinitySaw(bool state, engine::DateTime endTime) override;
    void SetInfinityPaintRoller(bool state, engine::DateTime endTime) override;
    void SetInfinityWindmill(bool state, engine::DateTime endTime) override;
    void SetVIPProgress(const VIPProgressData* value) override;
    void SetVIPSeasonEndDate(engine::DateTime endTime) override;

    void ChangeNotificationState(bool state) override;
    void ChangeSoundState(bool state) override;
    void ChangeMusicState(bool state) override;

    void GetVansSettings() override {}
    std::string GetVansStateJson() override { return {}; }

    // Has no caller; the field is kept in the document.
    void SetEndlessLevelsState(bool state);

private:
    // The record the writes start from; null while there is no signed-in player with a record to write for.
    UserData* Record() const;
    // One update of the named fields of the player document, issued and not awaited.
    void Write(const engine::Json& fields);
    // Sets a field to one value, when there is a player to write for.
    template <typename V>
    void WriteField(const char* name, const V& value);
    void SetInfinityBooster(InfinityBoosterType kind, bool state, engine::DateTime endTime);

    IUserService* userService = nullptr;
    IFirestoreService* firestoreService = nullptr;
};
