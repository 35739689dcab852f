#pragma once
// The developers' cheats behind the developer panel: winning or losing the running level, setting the coins,
// crystals or lives, resetting all progress, switching cutscenes off, the removed-ads state and the advertisements'
// test mode. A scene service bound at start-up, living for the run; the panel (CheatView) reaches it through its
// interface.
#include "engine/core/Routine.h"
#include "game/framework/BaseMonoService.h"
#include "game/framework/DiContainer.h"

#include <optional>
#include <string_view>

namespace platform {
class Preferences;
}

class AdsManager;
class ICutscenesService;
class IUserNetHandler;
class IUserService;

enum class ResourceType { Coins = 0, Crystals = 1, Lives = 2 };

class ICheatService {
public:
    virtual ~ICheatService() = default;
    // The cutscene service's switch; setting it also stores it for the next runs.
    virtual bool AreCutscenesDisabled() = 0;
    virtual void SetAreCutscenesDisabled(bool disabled) = 0;
    virtual bool AreRemoveAds() = 0;
    // Nothing happens without a running level.
    virtual void WinMatch2Level() = 0;
    virtual void LooseMatch2Level() = 0;
    // Coins and crystals are written as the difference to the record's count, so the stored count becomes
    // `amount`; lives are set on the lives counter, within 0 and the player's cap.
    virtual void SetResourceAmount(ResourceType resourceType, int amount) = 0;
    // Deletes the player's saves and record, then every preference; a failure of the first skips the second.
    virtual engine::Task<> ResetProgress() = 0;
    virtual void UnlockAllVanParts() = 0;
    virtual void RemoveAds(bool state) = 0;
    virtual void TestAds(bool state) = 0;
    virtual void SendNotification() = 0;
};

class CheatService : public BaseMonoService, public ICheatService {
    TILVARO_TYPE(CheatService, BaseMonoService)

public:
    void Inject(Injection& in);

    bool AreCutscenesDisabled() override;
    void SetAreCutscenesDisabled(bool disabled) override;
    bool AreRemoveAds() override;
    void WinMatch2Level() override;
    void LooseMatch2Level() override;
    void SetResourceAmount(ResourceType resourceType, int amount) override;
    engine::Task<> ResetProgress() override;
    // Neither has anything to do on this game.
    void UnlockAllVanParts() override {}
    void SendNotification() override {}
    void RemoveAds(bool state) override;
    void TestAds(bool state) override;

    // The panel's amount as typed: a whole decimal number in the 32-bit range, spaces around it allowed, else
    // nothing.
    static std::optional<int> ParseAmount(std::string_view text);

protected:
    void Initialize() override;

private:
    IUserNetHandler* userNetHandler = nullptr;
    IUserService* userService = nullptr;
    ICutscenesService* cutsceneService = nullptr;
    AdsManager* adsManager = nullptr;
    platform::Preferences* preferences = nullptr;
};
