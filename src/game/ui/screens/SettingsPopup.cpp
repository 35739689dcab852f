/*
 * Lets the player change settings and the name through two popups, each a view paired with a
 * mediator. In the settings popup a toggle or button raises an event, which the mediator passes to
 * the player's net handler or another service; record changes come back through ProfileUpdated and
 * refill the widgets. The name popup opens from the settings popup's name button. Its view and
 * mediator both test the text with IsAcceptable before the name is sent and the popup closes. The
 * settings mediator also hides the lobby's controls while its popup shows, except in camera mode.
 */
#include "game/ui/screens/SettingsPopup.h"

#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"
#include "engine/scene/Entity.h"
#include "engine/scene/SceneCodecs.h"
#include "engine/ui/Toast.h"
#include "engine/ui/Utf8.h"
#include "game/economy/RewardsProvider.h"
#include "game/player/IFirebaseAnalyticsService.h"
#include "game/player/IFirestoreService.h"
#include "game/player/IIAPService.h"
#include "game/player/IUserNetHandler.h"
#include "game/player/IUserService.h"
#include "game/player/UserData.h"
#include "game/puzzle/level/GameManager.h"
#include "game/ui/framework/ToggleController.h"
#include "game/ui/screens/CheatView.h"
#include "game/ui/screens/GameScreen.h"
#include "platform/PlatformConfig.h"
#include "platform/device/Device.h"
#include "platform/preferences/Preferences.h"

// The settings popup.

TILVARO_DEFINE_TYPE(SettingsPopupView)
void SettingsPopupView::Describe(engine::TypeBuilder<SettingsPopupView>& t) {
    t.Field("usernameButton", &SettingsPopupView::usernameButton)
        .Field("cheatsEnableButton", &SettingsPopupView::cheatsEnableButton)
        .Field("nicknameText", &SettingsPopupView::nicknameText)
        .Field("versionText", &SettingsPopupView::versionText)
        .Field("idText", &SettingsPopupView::idText)
        .Field("musicToggleController", &SettingsPopupView::musicToggleController)
        .Field("soundToggleController", &SettingsPopupView::soundToggleController)
        .Field("notificationToggleController", &SettingsPopupView::notificationToggleController)
        .Field("privacyPolicyButton", &SettingsPopupView::privacyPolicyButton)
        .Field("rewardRemoveButton", &SettingsPopupView::rewardRemoveButton)
        .Operation("CopyID", &SettingsPopupView::CopyID)
        .Operation("OnRewardRemoveClicked", &SettingsPopupView::OnRewardRemoveClicked)
        .Operation("OnRestoreClicked", &SettingsPopupView::OnRestoreClicked);
}

void SettingsPopupView::Click() {
    if (SoundBase* sound = SoundBase::Instance.Get()) sound->PlayOneShot("clickUI");
}

// Missing widgets are skipped. CopyID, OnRewardRemoveClicked and OnRestoreClicked get no handler
// here; Describe registers them by name instead, so a rename there must be matched wherever the
// name is used.
void SettingsPopupView::Awake() {
    BaseView::Awake();
    if (usernameButton) usernameButton->onClick.Add(this, [this] { OnChangeNameClicked(); });
    if (cheatsEnableButton) {
        cheatsEnableButton->OnOpenClose.Add(this, [this] { OnOpenCheatsClicked(); });
        cheatsEnableButton->BindVersionButton();
    }
    if (musicToggleController)
        musicToggleController->ToggleValueChanged.Add(this, [this](bool on) { MusicStateChanged(on); });
    if (soundToggleController)
        soundToggleController->ToggleValueChanged.Add(this, [this](bool on) { SoundStateChanged(on); });
    if (notificationToggleController)
        notificationToggleController->ToggleValueChanged.Add(this, [this](bool on) { NotificationStateChanged(on); });
    if (privacyPolicyButton) privacyPolicyButton->onClick.Add(this, [this] { OnPrivacyPolicyClicked(); });
}

void SettingsPopupView::SetVersion(const std::string& version) {
    if (versionText) versionText->SetText("Version: " + version);
}

void SettingsPopupView::SetUserSettings(const UserData& record, const std::string& id) {
    SetNickname(record.Name.value_or(""));
    if (musicToggleController) musicToggleController->SetToggleIsOnValue(record.MusicState, false);
    if (soundToggleController) soundToggleController->SetToggleIsOnValue(record.SoundState, false);
    if (notificationToggleController) notificationToggleController->SetToggleIsOnValue(record.NotificationState, false);
    if (idText) idText->SetText("ID: " + id);
}

void SettingsPopupView::SetNickname(const std::string& name) {
    if (nicknameText) nicknameText->SetText(name);
}

void SettingsPopupView::CopyID() {
    if (!idText) return;
    if (clipboard) clipboard->SetClipboard(idText->GetText());
    engine::Toast::Show(kCopiedNotice);
}

void SettingsPopupView::OnRewardRemoveClicked() {
    Click();
    RewardRemoveClicked.Raise();
}

void SettingsPopupView::OnRestoreClicked() {
    Click();
    RestorePurchases.Raise();
}

void SettingsPopupView::OnChangeNameClicked() {
    Click();
    ChangeNameClicked.Raise();
}

void SettingsPopupView::OnOpenCheatsClicked() { EnableCheatsClicked.Raise(); }
void SettingsPopupView::OnPrivacyPolicyClicked() { PrivacyPolicyClicked.Raise(); }

void SettingsPopupView::SetRewardRemoveAvailable(bool available) {
    if (rewardRemoveButton) rewardRemoveButton->SetInteractable(available);
}

void SettingsPopupView::MusicStateChanged(bool state) {
    Click();
    MusicToggleValueChanged.Raise(state);
}

void SettingsPopupView::SoundStateChanged(bool state) {
    Click();
    SoundToggleValueChanged.Raise(state);
}

void SettingsPopupView::NotificationStateChanged(bool state) {
    Click();
    NotificationToggleValueChanged.Raise(state);
}

void SettingsPopupMediator::Inject(Injection& in) {
    UIMediatorBase::Inject(in);
    in(userService);
    in(iapService);
    in(userNetHandler);
    in(firestoreService);
    in(device);
    in(platformConfig);
    in(preferences);
}

void SettingsPopupMediator::HandleLoadedAsset(engine::Template* pref) {
    CreateViewAsset(pref, false);
    SettingsPopupView* view = viewInstance;
    view->SetActive(false);
    view->InitView(device);
    view->CloseClicked.Add(this, [this] { OnCloseClicked(); });
    view->ChangeNameClicked.Add(this, [this] { OnChangeNameClicked(); });
    view->EnableCheatsClicked.Add(this, [this] { OnEnableCheatsClicked(); });
    view->MusicToggleValueChanged.Add(this, [this](bool on) { OnMusicValueChanged(on); });
    view->SoundToggleValueChanged.Add(this, [this](bool on) { OnSoundValueChanged(on); });
    view->NotificationToggleValueChanged.Add(this, [this](bool on) { OnNotificationValueChanged(on); });
    view->RewardRemoveClicked.Add(this, [this] { OnRewardRemoveClicked(); });
    view->PrivacyPolicyClicked.Add(this, [this] { OnPrivacyPolicyClicked(); });
    // Subscribed once the view exists and not removed on hiding, so a changed record reaches the
    // widgets even while the popup is hidden.
    if (userService) userService->ProfileUpdated().Add(this, [this](UserData* record) { OnProfileUpdated(record); });
}

bool SettingsPopupMediator::CameraMode() const {
    // Missing data counts as no camera mode, so the lobby's controls are then hidden and shown as
    // usual.
    return dataService && dataService->DynamicData() && dataService->DynamicData()->IsCameraMode;
}

std::string SettingsPopupMediator::PlayerId() const {
    return firestoreService ? firestoreService->UserID() : std::string();
}

void SettingsPopupMediator::ShowReady() {
    UIMediatorBase::ShowReady();
    if (dataService && dataService->StaticData()) viewInstance->SetVersion(dataService->StaticData()->Version());
    if (UserData* record = userService ? userService->CurrentUser() : nullptr)
        viewInstance->SetUserSettings(*record, PlayerId());
    // The button for removing ads works only while the stored value is 0 or less: no entry reads
    // as 0 and enables it, 1 disables it. Without preferences it stays enabled.
    viewInstance->SetRewardRemoveAvailable(!preferences || preferences->GetInt(RewardsProvider::kNoAdsKey, 0) <= 0);
    // Camera mode leaves the lobby as it is, and the return also skips the main scene music below.
    if (CameraMode()) return;
    if (auto* lobby = uiService ? uiService->TryToGetWindow<GameScreenMediator>() : nullptr)
        if (GameScreenView* view = lobby->ViewInstance()) view->OnHideUI();
    if (soundBase) soundBase->PlayMainSceneMusic();
}

void SettingsPopupMediator::HideReady() {
    UIMediatorBase::HideReady();
    // The same test as in ShowReady keeps the hiding and showing of the lobby's controls paired,
    // provided the mode does not change while the popup is open.
    if (CameraMode()) return;
    if (auto* lobby = uiService ? uiService->TryToGetWindow<GameScreenMediator>() : nullptr)
        if (GameScreenView* view = lobby->ViewInstance()) view->OnShowUI(true);
}

void SettingsPopupMediator::OnProfileUpdated(UserData* record) {
    if (record && viewInstance) viewInstance->SetUserSettings(*record, PlayerId());
}

void SettingsPopupMediator::OnMusicValueChanged(bool state) {
    if (userNetHandler) userNetHandler->ChangeMusicState(state);
}

void SettingsPopupMediator::OnSoundValueChanged(bool state) {
    if (userNetHandler) userNetHandler->ChangeSoundState(state);
}

void SettingsPopupMediator::OnNotificationValueChanged(bool state) {
    if (userNetHandler) userNetHandler->ChangeNotificationState(state);
}

void SettingsPopupMediator::OnRewardRemoveClicked() {
    // The popup closes before the purchase starts, and the outcome is not awaited here. The
    // button's state is worked out again at the next show.
    Hide({});
    if (iapService) iapService->BuyProduct(Purchases::NoAds);
}

void SettingsPopupMediator::OnPrivacyPolicyClicked() {
    if (applicationService && platformConfig) applicationService->OpenLinkInNewTab(platformConfig->Link("privacy"));
}

void SettingsPopupMediator::OnChangeNameClicked() {
    if (uiService) uiService->ShowPopup<ChangeNamePopupMediator>();
}

void SettingsPopupMediator::OnEnableCheatsClicked() {
    if (uiService) uiService->ShowPopup<CheatViewMediator>();
}

// The change-name popup.

TILVARO_DEFINE_TYPE(ChangeNamePopupView)
void ChangeNamePopupView::Describe(engine::TypeBuilder<ChangeNamePopupView>& t) {
    t.Field("applyButton", &ChangeNamePopupView::applyButton)
        .Field("nicknameText", &ChangeNamePopupView::nicknameText)
        .Operation("OnApplyClicked", &ChangeNamePopupView::OnApplyClicked)
        .Operation("HideWindow", &ChangeNamePopupView::HideWindow);
}

// Accepts a name of at most kMaxLength characters, on one line, with at least one visible
// character. An empty name never enters the loop and is refused, three spaces are refused because
// nothing sets printable, and a space followed by Al passes with the space kept, since nothing is
// trimmed.
bool ChangeNamePopupView::IsAcceptable(std::string_view name) {
    // Characters are counted, not bytes: é takes two bytes in UTF-8 but uses up one place.
    if (engine::utf8::Count(name) > kMaxLength) return false;
    bool printable = false;
    for (size_t at = 0; at < name.size();) {
        // Next moves the position past the character it reads; the loop has no step of its own and
        // relies on that to end.
        const char32_t c = engine::utf8::Next(name, at);
        // Control characters are refused wherever they stand, and so are the Unicode line and
        // paragraph separators. A line feed is 0x0A, below 0x20, so it is refused even between
        // letters.
        if (c < 0x20 || c == 0x7F || c == 0x2028 || c == 0x2029) return false;  // one line
        // Blanks are allowed but do not count as visible: the space, the no-break space 0xA0, the
        // ideographic space 0x3000 and the range 0x2000 to 0x200B, which ends with the zero-width
        // space. Without this a name could look empty on screen.
        if (c != ' ' && c != 0xA0 && c != 0x3000 && !(c >= 0x2000 && c <= 0x200B)) printable = true;
    }
    return printable;
}

std::string ChangeNamePopupView::Text() const { return nicknameText ? nicknameText->GetText() : std::string(); }

void ChangeNamePopupView::Start() {
    BaseView::Start();
    if (applyButton) applyButton->onClick.Add(this, [this] { OnApplyClicked(); });
    if (closeButton) closeButton->onClick.Add(this, [this] { HideWindow(); });
    if (nicknameText) nicknameText->onValueChanged.Add(this, [this](const std::string&) { CheckNameValue(); });
    // No change of the text has been reported yet, so the button's first state is set directly.
    CheckNameValue();
}

// Back after an apply that disabled the button, the name in the field decides again.
void ChangeNamePopupView::OnEnable() { CheckNameValue(); }

void ChangeNamePopupView::CheckNameValue() {
    if (applyButton) applyButton->SetInteractable(IsAcceptable(Text()));
}

void ChangeNamePopupView::OnApplyClicked() {
    if (SoundBase* sound = SoundBase::Instance.Get()) sound->PlayOneShot("clickUI");
    // Tested again although the button is disabled for a bad name: this method is also registered
    // as an operation and so can be reached without that button.
    const std::string text = Text();
    if (!IsAcceptable(text)) {
        engine::Log::Warning("Can't change name!");
        return;
    }
    Name = text;
    engine::Log::Info("OnApplyClicked");
    // Disabled before the event goes out, so a second press cannot send the same name again. A
    // change of the text or the next OnEnable lets CheckNameValue decide anew.
    if (applyButton) applyButton->SetInteractable(false);
    ApplyClicked.Raise(text);
    if (GameManager* gm = GameManager::Instance.Get()) gm->OnNameChanged();
}

void ChangeNamePopupView::CheckExit(IUserService* users) {
    UserData* record = users ? users->CurrentUser() : nullptr;
    // With 3 tutorial stages done the close button stays hidden, with 4 it shows, and a completed
    // tutorial shows it whatever the count. Without a record it is hidden too, which leaves
    // applying a name as the offered way out.
    const bool shown = record && (record->TutorialComplete || record->TutorialStagesCompleted > 3);
    if (closeButton) closeButton->GetEntity().SetActive(shown);
}

void ChangeNamePopupView::ChangeName(const std::string& name) {
    if (nicknameText) nicknameText->SetText(name);
}

void ChangeNamePopupMediator::Inject(Injection& in) {
    UIMediatorBase::Inject(in);
    in(userNetHandler);
    in(userService);
}

void ChangeNamePopupMediator::HandleLoadedAsset(engine::Template* pref) {
    CreateViewAsset(pref, false);
    viewInstance->SetActive(false);
    engine::Log::Info("HandleNamePopup {}", disableExit ? "True" : "False");
    viewInstance->ApplyClicked.Add(this, [this](const std::string& name) { OnApplyClicked(name); });
    viewInstance->HideClicked.Add(this, [this] { CloseName(); });
}

void ChangeNamePopupMediator::ShowReady() {
    UIMediatorBase::ShowReady();
    UserData* record = userService ? userService->CurrentUser() : nullptr;
    // The field starts from the stored name at each show, so text typed earlier but not applied is
    // dropped. It is empty without a record or a name.
    viewInstance->ChangeName(record ? record->Name.value_or("") : std::string());
    viewInstance->CheckExit(userService);
}

void ChangeNamePopupMediator::OnApplyClicked(const std::string& name) {
    if (!ChangeNamePopupView::IsAcceptable(name)) {
        engine::Log::Warning("Can't change name!");
        return;
    }
    UserData* record = userService ? userService->CurrentUser() : nullptr;
    // An unchanged name is not sent, yet the popup still closes: Ann over Ann only hides. A record
    // without a name differs from every string, so a first name is sent; so is a name given while
    // there is no record.
    if (userNetHandler && (!record || record->Name != name)) userNetHandler->ChangeName(name);
    Hide({});
}
