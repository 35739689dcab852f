#pragma once
// The van list: one row per van of the van list, with its name, picture and how many of its parts are bought,
// locked until the van before it is complete. Picking an open van shows it in the world; picking the van already
// shown, the close button or the play button returns to the lobby. The popup also carries the player's lives, coins
// and crystals. The lobby's clients button opens it; its mediator and view live for the run once made.
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/player/UserData.h"
#include "game/ui/framework/BaseView.h"
#include "game/ui/framework/CounterWidgets.h"
#include "game/ui/framework/UIMediatorBase.h"
#include "game/ui/framework/ViewRefs.h"

#include <optional>
#include <string>
#include <vector>

class IFirestoreService;
class ILivesTimer;
class IUserService;
class IVanService;
class LifeTimer;
class VansConfig;
struct VanContainer;

// A row's count of bought parts: "3" and "/12".
class CounterContainer : public engine::Component {
    TILVARO_TYPE(CounterContainer, engine::Component)

public:
    // Shown when either number is not 0.
    void Init(int completed, int max);
    void SetActive(bool active);

private:
    engine::Ref<engine::Text> needPartCount;
    engine::Ref<engine::Text> completePartCount;
};

// One van's row.
class VanUIItem : public engine::Component {
    TILVARO_TYPE(VanUIItem, engine::Component)

public:
    static constexpr const char* CompletedText = "Completed!";

    int VanId() const { return vanId; }
    VanContainer* Van() const { return vanContainer; }
    engine::Event<VanContainer*> SelectClicked;

    void Awake() override;
    // An open van shows its select button and its counter; a locked one its lock.
    void InitVan(VanContainer* van, bool isOpen);
    void OnLockClicked();
    virtual void OnSelectClicked();

private:
    engine::Ref<engine::Text> nameText;
    engine::Ref<engine::Image> vanImage;
    engine::Ref<engine::Button> lockButton;
    engine::Ref<engine::Button> selectButton;
    engine::Ref<engine::Text> selectText;
    engine::Ref<CounterContainer> counterContainer;
    int vanId = 0;
    VanContainer* vanContainer = nullptr;
};

class ClientsListPopupView : public BaseView {
    TILVARO_TYPE(ClientsListPopupView, BaseView)

public:
    engine::Event<> PlayClicked;
    engine::Event<VanContainer*> SelectClicked;

    const std::vector<engine::Ref<VanUIItem>>& VanUIItems() const { return vanUIItems; }

    void Awake() override;
    void Update() override;
    virtual void OnPlayClicked() { PlayClicked.Raise(); }
    void OnSelectClicked(VanContainer* van) { SelectClicked.Raise(van); }
    // Fills a row per van, in the list's order; a van opens once the one before it is complete.
    void SetVansList(VansConfig& config);
    // No row reports a pick until the next filling.
    void ResetVansList();
    // The counters; a record equal to the one shown last changes nothing.
    void SetUserData(const UserData& record, engine::DateTime localTime);
    void SetInfinityLivesTime(float seconds);
    void SetLivesRemainTime(int lives, float seconds);
    void SetForciblyUnlock(bool unlocked) { areVansForciblyUnlocked = unlocked; }
    void InitView(IUserService* users) { userService = users; }
    // Switched off from the first pick or close until the next showing.
    void SetPressable(bool pressable);

private:
    engine::Ref<engine::Button> playButton;
    engine::Ref<HeartContainerView> heartContainerView;
    engine::Ref<CoinsContainerView> coinsContainerView;
    engine::Ref<CrystalsContainerView> crystalsContainerView;
    engine::Ref<engine::CanvasGroup> pressGroup;
    std::vector<engine::Ref<VanUIItem>> vanUIItems;
    bool areVansForciblyUnlocked = false;
    engine::Ref<LifeTimer> lifeTimer;
    IUserService* userService = nullptr;
    std::optional<UserData> cachedData;
};

class ClientsListPopupMediator : public UIMediatorBase<ClientsListPopupView> {
public:
    static constexpr const char* VANS_UNLOCKED_PLAYER_PREFS_KEY = "AreVansForciblyUnlocked";
    // Every van selectable, for development; read from the preference on first use, written when it changes.
    static bool AreVansForciblyUnlocked();
    static void SetAreVansForciblyUnlocked(bool value);

    void Inject(Injection& in);

    void OnPlayClicked();
    void OnSelectClicked(VanContainer* van);

protected:
    engine::AssetReference GetAssetReference(ViewsConfig& config) override {
        return PopupRef(config, PopupType::Clients);
    }
    void HandleLoadedAsset(engine::Template* pref) override;
    void HandleArgs(std::any args) override;
    void ShowReady() override;
    void HideReady() override;
    void OnCloseClicked() override;

private:
    void ShowLobby();
    // The infinite-lives countdown on the hearts while infinite lives run.
    void ShowLastLivesTime();
    void OnInfinityLivesRemain(float seconds);
    void OnInfinityLivesEnded();

    IUserService* userService = nullptr;
    IVanService* vanService = nullptr;
    ILivesTimer* livesTimer = nullptr;
    IFirestoreService* firestoreService = nullptr;
    // Opened by the intro; nothing reads it.
    bool isIntroCutscene = false;
};
