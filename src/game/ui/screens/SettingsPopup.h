#pragma once
// The settings popup and the change-name popup, opened from the lobby. Settings shows the player's name (pressing it
// changes it), the build's version, the player's id with a copy button, the music, sound and notification switches,
// the privacy notice and the purchase that removes the advertisements; three quick taps on the version open the
// developer panel where the build binds them.
// The change-name popup takes one line of at most 20 characters; a name of only spaces is refused before anything
// else happens. The name applied is written to the record and kept in ChangeNamePopupView::Name for the cutscenes'
// speech. Both mediators and views live for the run once made; the settings view follows profile updates also
// while it is hidden.
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/ui/framework/BaseView.h"
#include "game/ui/framework/UIMediatorBase.h"
#include "game/ui/framework/ViewRefs.h"

#include <optional>
#include <string>
#include <string_view>

namespace platform {
class Device;
struct PlatformConfig;
class Preferences;
}  // namespace platform

class CheatsEnableButton;
class IFirestoreService;
class IIAPService;
class IUserNetHandler;
class IUserService;
class ToggleController;
class UserData;

class SettingsPopupView : public BaseView {
    TILVARO_TYPE(SettingsPopupView, BaseView)

public:
    static constexpr const char* kCopiedNotice = "ID was copied";

    engine::Event<> PrivacyPolicyClicked;
    // Raised by the restore button; nothing listens.
    engine::Event<> RestorePurchases;
    engine::Event<> ChangeNameClicked;
    engine::Event<> RewardRemoveClicked;
    engine::Event<> EnableCheatsClicked;
    engine::Event<bool> MusicToggleValueChanged;
    engine::Event<bool> SoundToggleValueChanged;
    engine::Event<bool> NotificationToggleValueChanged;

    void Awake() override;
    // The clipboard the id is copied to.
    void InitView(platform::Device* device) { clipboard = device; }

    void SetVersion(const std::string& version);
    // The name, the switches (each set silently; one that changes tells its owner once) and the id.
    void SetUserSettings(const UserData& record, const std::string& id);
    void SetNickname(const std::string& name);
    // Copies the id as shown, "ID: " and all, and says so in a short notice.
    void CopyID();

    void OnRewardRemoveClicked();
    void OnRestoreClicked();
    virtual void OnChangeNameClicked();
    virtual void OnOpenCheatsClicked();
    virtual void OnPrivacyPolicyClicked();
    void MusicStateChanged(bool state);
    void SoundStateChanged(bool state);
    void NotificationStateChanged(bool state);
    // The remove-ads purchase takes presses while the advertisements are still shown.
    void SetRewardRemoveAvailable(bool available);

private:
    static void Click();

    engine::Ref<engine::Button> usernameButton;
    engine::Ref<CheatsEnableButton> cheatsEnableButton;
    engine::Ref<engine::Text> nicknameText;
    engine::Ref<engine::Text> versionText;
    engine::Ref<engine::Text> idText;
    engine::Ref<ToggleController> musicToggleController;
    engine::Ref<ToggleController> soundToggleController;
    engine::Ref<ToggleController> notificationToggleController;
    engine::Ref<engine::Button> privacyPolicyButton;
    engine::Ref<engine::Button> rewardRemoveButton;
    platform::Device* clipboard = nullptr;
};

class SettingsPopupMediator : public UIMediatorBase<SettingsPopupView> {
public:
    void Inject(Injection& in);

    void OnProfileUpdated(UserData* record);
    void OnMusicValueChanged(bool state);
    void OnSoundValueChanged(bool state);
    void OnNotificationValueChanged(bool state);
    // The popup closes, then the purchase that removes the advertisements starts.
    void OnRewardRemoveClicked();
    void OnPrivacyPolicyClicked();
    void OnChangeNameClicked();
    void OnEnableCheatsClicked();

protected:
    engine::AssetReference GetAssetReference(ViewsConfig& config) override {
        return PopupRef(config, PopupType::Settings);
    }
    void HandleLoadedAsset(engine::Template* pref) override;
    void ShowReady() override;
    void HideReady() override;
    // The lobby passes a flag that the popup does not use.
    void HandleArgs(std::any) override {}

private:
    bool CameraMode() const;
    std::string PlayerId() const;

    IUserService* userService = nullptr;
    IIAPService* iapService = nullptr;
    IUserNetHandler* userNetHandler = nullptr;
    IFirestoreService* firestoreService = nullptr;
    platform::Device* device = nullptr;
    platform::PlatformConfig* platformConfig = nullptr;
    platform::Preferences* preferences = nullptr;
};

class ChangeNamePopupView : public BaseView {
    TILVARO_TYPE(ChangeNamePopupView, BaseView)

public:
    static constexpr size_t kMaxLength = 20;
    // The last name applied in this run; none before the first.
    static inline engine::Static<std::optional<std::string>> Name;

    engine::Event<const std::string&> ApplyClicked;
    engine::Event<> HideClicked;

    // A name the popup takes: one line of at most kMaxLength characters, not only white space.
    static bool IsAcceptable(std::string_view name);

    void Start() override;
    void OnEnable() override;
    virtual void OnApplyClicked();
    void HideWindow() { HideClicked.Raise(); }
    // The close button shows once the tutorial is done, or past its third stage.
    void CheckExit(IUserService* users);
    void CheckNameValue();
    void ChangeName(const std::string& name);
    std::string Text() const;

private:
    engine::Ref<engine::Button> applyButton;
    engine::Ref<engine::InputField> nicknameText;
};

class ChangeNamePopupMediator : public UIMediatorBase<ChangeNamePopupView> {
public:
    void Inject(Injection& in);

    void OnApplyClicked(const std::string& name);
    void CloseName() { Hide({}); }

protected:
    engine::AssetReference GetAssetReference(ViewsConfig& config) override {
        return PopupRef(config, PopupType::ChangeName);
    }
    void HandleLoadedAsset(engine::Template* pref) override;
    void ShowReady() override;
    void HandleArgs(std::any) override {}

private:
    IUserNetHandler* userNetHandler = nullptr;
    IUserService* userService = nullptr;
    bool disableExit = false;
};
