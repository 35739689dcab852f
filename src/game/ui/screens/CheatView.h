#pragma once
// The developer panel: a small wrench button that stays above every screen while the panel popup is shown, and the
// panel it opens and closes, with the cheats of CheatService: win or lose the running level, set coins, crystals or
// lives, reset all progress, switch cutscenes off, play any cutscene, unlock every van, the removed-ads state, the
// advertisements' test mode and their inspector, and closing the panel for good. The way in is three quick taps on the
// settings popup's version (CheatsEnableButton), bound only in builds made with the developer panel. The mediator and
// view live for the run once made; every show starts with the panel folded.
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Toggle.h"
#include "game/framework/CheatService.h"
#include "game/ui/framework/BaseView.h"
#include "game/ui/framework/UIMediatorBase.h"
#include "game/ui/framework/ViewRefs.h"

#include <string>
#include <vector>

namespace platform {
class AdsClient;
}

// Counts taps on the settings popup's version: the third, each within maxClickDelay of the one before, raises
// OnOpenClose; a slower tap starts the count again.
class CheatsEnableButton : public engine::Component {
    TILVARO_TYPE(CheatsEnableButton, engine::Component)

public:
    // Whether this build binds the version's taps at all; a store build leaves the panel out.
    static const bool kBound;

    engine::Event<> OnOpenClose;
    engine::Ref<engine::Button> versionButton;
    float maxClickDelay = 0.6f;

    void HandleVersionButtonClicked();
    // Connects the version's taps, in builds that bind them.
    void BindVersionButton();

private:
    int versionButtonClickCount = 0;
    float lastTimeClicked = 0;
    bool bound_ = false;
};

class CheatView : public BaseView {
    TILVARO_TYPE(CheatView, BaseView)

public:
    engine::Event<> OnMatch2WinClick;
    engine::Event<> OnMatch2LooseClick;
    engine::Event<ResourceType, int> OnResourceChange;
    engine::Event<> OnResetProgress;
    engine::Event<bool> OnCutscenesDisabledChange;
    engine::Event<bool> OnVansUnlockedChange;
    engine::Event<const std::string&> OnShowCutscene;
    engine::Event<> OnDisableCheats;
    engine::Event<bool> OnRemoveAdsToggle;
    engine::Event<bool> OnTestAdsToggle;
    engine::Event<> OnShowCheatsPanel;
    engine::Event<> OnSendNotification;

    CheatView() { isPlaySounds = true; }
    void Start() override;
    // The advertising client whose inspector the panel opens.
    void InitView(platform::AdsClient* ads) { adsClient = ads; }

    // The cutscenes the panel can play, by key.
    void SetCutsceneKeys(std::vector<std::string> keys);
    // Each sets its switch and tells its listeners when that changes what it shows.
    void SetAreCutscenesDisabled(bool on);
    void SetAreVansUnlockedToggle(bool on);
    void SetRemoveAdsToggleState(bool on);
    void SetTestAdsToggleState(bool on);
    void ShowPanel(bool shown);
    bool PanelShown() const;
    // The amount typed and the resource chosen, as the set button reads them.
    void SetResource();

private:
    void OpenAdInspector();

    engine::Ref<engine::Button> cheatsButton;
    engine::Ref<engine::Entity> cheatsPanel;
    engine::Ref<engine::Button> winGameButton;
    engine::Ref<engine::Button> looseGameButton;
    engine::Ref<engine::Dropdown> resourcesDropdown;
    engine::Ref<engine::InputField> amountInputField;
    engine::Ref<engine::Button> setResourceButton;
    engine::Ref<engine::Button> resetButton;
    engine::Ref<engine::Toggle> areCutscenesDisabledToggle;
    engine::Ref<engine::Toggle> areVansUnlockedToggle;
    engine::Ref<engine::Dropdown> cutscenesDropdown;
    engine::Ref<engine::Button> showCutsceneButton;
    engine::Ref<engine::Button> disableCheatsButton;
    engine::Ref<engine::Toggle> removeAdsToggle;
    engine::Ref<engine::Toggle> testAdsToggle;
    engine::Ref<engine::Button> testAdsInspectorButton;
    engine::Ref<engine::Button> testSendNotification;
    platform::AdsClient* adsClient = nullptr;
};

class AdsManager;
class ICutscenesHolder;

class CheatViewMediator : public UIMediatorBase<CheatView> {
public:
    void Inject(Injection& in);

    void OnShowCheatsPanel();
    // Plays the library's cutscene of that key over everything, the panel hidden until it has ended; an unknown key
    // leaves the panel hidden.
    void ShowCutscene(const std::string& key);

protected:
    engine::AssetReference GetAssetReference(ViewsConfig& config) override {
        return PopupRef(config, PopupType::Cheats);
    }
    void HandleLoadedAsset(engine::Template* pref) override;
    void ShowReady() override;

private:
    // Not awaited by the press; says in a notice when the saves are gone.
    engine::Task<> ResetProgress();

    ICheatService* cheatService = nullptr;
    ICutscenesHolder* cutscenesHolder = nullptr;
    AdsManager* adsManager = nullptr;
    platform::AdsClient* adsClient = nullptr;
};
