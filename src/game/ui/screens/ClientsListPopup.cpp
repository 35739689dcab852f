/*
 * Fills the van rows and the life, coin and crystal counters, and carries a press from a row
 * through the view to the mediator, which changes the van in the world or returns to the lobby.
 * Showing sets the unlock flag, then the rows, then the player's record; hiding disconnects the
 * rows. Update refreshes the hearts while the user's InfinityHealth is off, and the lives timer's
 * events write the countdown. The forced-unlock choice is static, read from the preferences once
 * and then kept in memory.
 */
#include "game/ui/screens/ClientsListPopup.h"

#include "engine/core/TypeBuilder.h"
#include "engine/scene/Entity.h"
#include "engine/scene/SceneCodecs.h"
#include "game/economy/ILivesTimer.h"
#include "game/player/IFirestoreService.h"
#include "game/player/IUserService.h"
#include "game/puzzle/level/GameManager.h"
#include "game/puzzle/level/LifeTimer.h"
#include "game/ui/screens/GameScreen.h"
#include "game/vans/IVanService.h"
#include "game/vans/VanController.h"
#include "game/vans/VansConfig.h"
#include "platform/Platform.h"
#include "platform/preferences/Preferences.h"

#include <fmt/format.h>

#include <cmath>

namespace {
// Null when there is no platform or it is not open, so callers test the result first.
platform::Preferences* Prefs() {
    platform::Platform* p = platform::Platform::Current();
    return p && p->IsOpen() ? &p->Prefs() : nullptr;
}

// hh:mm:ss of a time span: the hours part only, so whole days are not shown.
std::string SpanText(float seconds) {
    // A negative span counts as 0, and seconds are rounded before they are split: 3661.4 gives
    // 01:01:01, and 90000, which is 25 hours, gives 01:00:00.
    long total = std::lround(std::max(0.f, seconds));
    return fmt::format("{:02}:{:02}:{:02}", (total / 3600) % 24, (total / 60) % 60, total % 60);
}

// Walks the saved parts and adds one for each look marked as bought; a van with no save gives 0.
int BoughtLooks(const VanContainer& van) {
    int count = 0;
    if (!van.VanSave()) return 0;
    for (const InteriorState& part : van.VanSave()->InteriorsList) {
        for (const VanObjectState& look : part.VanObjects) count += look.WasBought ? 1 : 0;
    }
    return count;
}

// Empty until AreVansForciblyUnlocked first runs, which tells a value not yet read from a stored
// false.
engine::Static<std::optional<bool>> forciblyUnlocked;
}  // namespace

TILVARO_DEFINE_TYPE(CounterContainer)
void CounterContainer::Describe(engine::TypeBuilder<CounterContainer>& t) {
    t.Field("needPartCount", &CounterContainer::needPartCount)
        .Field("completePartCount", &CounterContainer::completePartCount);
}

void CounterContainer::Init(int completed, int max) {
    SetActive(completed != 0 || max != 0);
    if (needPartCount) needPartCount->SetText(fmt::format("/{}", max));
    if (completePartCount) completePartCount->SetText(fmt::format("{}", completed));
}

void CounterContainer::SetActive(bool active) { GetEntity().SetActive(active); }

TILVARO_DEFINE_TYPE(VanUIItem)
void VanUIItem::Describe(engine::TypeBuilder<VanUIItem>& t) {
    t.Field("nameText", &VanUIItem::nameText)
        .Field("vanImage", &VanUIItem::vanImage)
        .Field("lockButton", &VanUIItem::lockButton)
        .Field("selectButton", &VanUIItem::selectButton)
        .Field("selectText", &VanUIItem::selectText)
        .Field("counterContainer", &VanUIItem::counterContainer)
        .Field("vanId", &VanUIItem::vanId);
}

void VanUIItem::Awake() {
    if (selectButton) selectButton->onClick.Add(this, [this] { OnSelectClicked(); });
    if (lockButton) lockButton->onClick.Add(this, [this] { OnLockClicked(); });
}

// Keeps a bare pointer into the config's vector of vans, so that vector must not be resized while
// a row can still report it. With a null van the buttons are still set, but the texts and picture
// stay as they were.
void VanUIItem::InitVan(VanContainer* van, bool isOpen) {
    vanContainer = van;
    if (lockButton) lockButton->GetEntity().SetActive(!isOpen);
    if (selectButton) selectButton->GetEntity().SetActive(isOpen);
    if (!van) return;
    if (van->IsComplete() && selectText) selectText->SetText(CompletedText);
    if (nameText) nameText->SetText(StringExtensions::SplitString(VanTypeName(van->Type())));
    if (vanImage && van->VanSprite()) vanImage->SetSprite(van->VanSprite());
    // The open state has the last word: Init shows or hides the counter by its numbers, then
    // SetActive replaces that, so a locked row hides even a counter of 0 of 12.
    if (counterContainer) {
        counterContainer->Init(BoughtLooks(*van), van->VanInteriorCount());
        counterContainer->SetActive(isOpen);
    }
}

// A locked row answers with a sound alone; SelectClicked is not raised, so the popup stays open.
void VanUIItem::OnLockClicked() {
    if (SoundBase* sound = SoundBase::Instance.Get()) sound->PlayOneShot("locked_van");
}

void VanUIItem::OnSelectClicked() { SelectClicked.Raise(vanContainer); }

TILVARO_DEFINE_TYPE(ClientsListPopupView)
void ClientsListPopupView::Describe(engine::TypeBuilder<ClientsListPopupView>& t) {
    t.Field("playButton", &ClientsListPopupView::playButton)
        .Field("heartContainerView", &ClientsListPopupView::heartContainerView)
        .Field("coinsContainerView", &ClientsListPopupView::coinsContainerView)
        .Field("crystalsContainerView", &ClientsListPopupView::crystalsContainerView)
        .Field("pressGroup", &ClientsListPopupView::pressGroup)
        .Field("vanUIItems", &ClientsListPopupView::vanUIItems);
}

void ClientsListPopupView::Awake() {
    if (playButton) playButton->onClick.Add(this, [this] { OnPlayClicked(); });
    lifeTimer = engine::Runtime::Current().FindObjectOfType<LifeTimer>(true);
}

// Stops early while InfinityHealth is set, or it would write the ordinary lives over the countdown
// from SetInfinityLivesTime. With no user the hearts are still written.
void ClientsListPopupView::Update() {
    UserData* user = userService ? userService->CurrentUser() : nullptr;
    if (!heartContainerView || (user && user->InfinityHealth)) return;
    GameManager* gm = GameManager::Instance.Get();
    heartContainerView->SetHeartSettings(gm ? gm->GetLife() : 0, lifeTimer ? lifeTimer->value : std::string(), false);
}

void ClientsListPopupView::SetVansList(VansConfig& config) {
    std::vector<VanContainer>& vans = config.VansContainers();
    for (size_t i = 0; i < vans.size() && i < vanUIItems.size(); ++i) {
        VanUIItem* row = vanUIItems[i].Get();
        if (!row) continue;
        // Removing before adding keeps one handler per row when the list is filled twice without
        // ResetVansList between, so a pick is not raised twice.
        row->SelectClicked.Remove(this);
        row->SelectClicked.Add(this, [this](VanContainer* van) { OnSelectClicked(van); });
        // The first row is open whatever the saves say, which also keeps i - 1 from being used at
        // 0. With only van 0 complete and no forced unlock, rows 0 and 1 open and row 2 stays
        // locked.
        bool open = i == 0 || areVansForciblyUnlocked || vans[i - 1].IsComplete();
        row->InitVan(&vans[i], open);
    }
}

void ClientsListPopupView::ResetVansList() {
    for (const engine::Ref<VanUIItem>& row : vanUIItems) {
        if (row) row->SelectClicked.Remove(this);
    }
}

void ClientsListPopupView::SetUserData(const UserData& record, engine::DateTime localTime) {
    // The comparison is with a stored copy, not a pointer, so a record changed in place can still
    // be noticed.
    if (cachedData && cachedData->Equals(record)) return;
    cachedData = record;
    GameManager* gm = GameManager::Instance.Get();
    if (heartContainerView) {
        // An end time equal to localTime already counts as over. The time text starts empty and is
        // filled by Update or by the lives timer.
        heartContainerView->SetHeartSettings(gm ? gm->GetLife() : 0, "", record.InfinityLivesEndTime > localTime);
    }
    if (coinsContainerView) coinsContainerView->SetCoinData(record.Coins);
    if (crystalsContainerView) crystalsContainerView->SetCrystalsData(record.Crystals);
}

void ClientsListPopupView::SetInfinityLivesTime(float seconds) {
    if (heartContainerView) heartContainerView->SetHeartSettings(0, SpanText(seconds), true);
}

void ClientsListPopupView::SetLivesRemainTime(int lives, float seconds) {
    if (heartContainerView) heartContainerView->SetHeartSettings(lives, SpanText(seconds), false);
}

void ClientsListPopupView::SetPressable(bool pressable) {
    if (pressGroup) pressGroup->interactable = pressable;
}

// The first call fills the static value, with false when the preferences cannot be reached; later
// calls do not go back to them.
bool ClientsListPopupMediator::AreVansForciblyUnlocked() {
    std::optional<bool>& value = forciblyUnlocked.Get();
    if (!value) {
        platform::Preferences* prefs = Prefs();
        value = prefs && prefs->GetInt(VANS_UNLOCKED_PLAYER_PREFS_KEY, 0) != 0;
    }
    return *value;
}

// Going through the getter loads the stored value first, so setting the same value again writes
// nothing. The value in memory changes even when there are no preferences to write to.
void ClientsListPopupMediator::SetAreVansForciblyUnlocked(bool value) {
    if (AreVansForciblyUnlocked() == value) return;
    forciblyUnlocked.Get() = value;
    if (platform::Preferences* prefs = Prefs()) prefs->SetInt(VANS_UNLOCKED_PLAYER_PREFS_KEY, value ? 1 : 0);
}

void ClientsListPopupMediator::Inject(Injection& in) {
    UIMediatorBase::Inject(in);
    in(userService);
    in(vanService);
    in(livesTimer);
    in(firestoreService);
}

void ClientsListPopupMediator::HandleArgs(std::any args) {
    if (auto* intro = std::any_cast<bool>(&args)) isIntroCutscene = *intro;
}

// The handlers are tied to the view's making, not to its showing, so the timer's events can also
// arrive while the popup is hidden.
void ClientsListPopupMediator::HandleLoadedAsset(engine::Template* pref) {
    CreateViewAsset(pref, false);
    viewInstance->SetActive(false);
    viewInstance->CloseClicked.Add(this, [this] { OnCloseClicked(); });
    viewInstance->PlayClicked.Add(this, [this] { OnPlayClicked(); });
    viewInstance->SelectClicked.Add(this, [this](VanContainer* van) { OnSelectClicked(van); });
    if (livesTimer) {
        livesTimer->InfinityLivesRemain().Add(this, [this](float seconds) { OnInfinityLivesRemain(seconds); });
        livesTimer->InfinityLivesEnded().Add(this, [this] { OnInfinityLivesEnded(); });
    }
    viewInstance->InitView(userService);
}

void ClientsListPopupMediator::ShowLastLivesTime() {
    UserData* user = userService ? userService->CurrentUser() : nullptr;
    if (user && user->InfinityHealth && livesTimer) OnInfinityLivesRemain(livesTimer->InfinityLivesTimeLeft());
}

void ClientsListPopupMediator::OnInfinityLivesRemain(float seconds) {
    if (viewInstance) viewInstance->SetInfinityLivesTime(seconds);
}

void ClientsListPopupMediator::OnInfinityLivesEnded() {
    UserData* user = userService ? userService->CurrentUser() : nullptr;
    if (user && viewInstance)
        viewInstance->SetUserData(*user, firestoreService ? firestoreService->GetLocalTime() : engine::DateTime());
}

void ClientsListPopupMediator::ShowReady() {
    // Must come before SetVansList, which reads the flag to decide which rows open.
    viewInstance->SetForciblyUnlock(AreVansForciblyUnlocked());
    if (dataService && dataService->StaticData()) {
        if (VansConfig* vans = dataService->StaticData()->VansConfig()) viewInstance->SetVansList(*vans);
    }
    viewInstance->SetPressable(true);
    UIMediatorBase::ShowReady();
    UserData* user = userService ? userService->CurrentUser() : nullptr;
    if (user) {
        viewInstance->SetUserData(*user, firestoreService ? firestoreService->GetLocalTime() : engine::DateTime());
    }
    // Comes after SetUserData, which can write an empty time on the hearts.
    ShowLastLivesTime();
    if (GameScreenView* lobby = GameScreenView::instance.Get()) lobby->OnHideUI();
    if (soundBase) soundBase->PlayMainSceneMusic();
}

void ClientsListPopupMediator::HideReady() {
    UIMediatorBase::HideReady();
    viewInstance->ResetVansList();
}

void ClientsListPopupMediator::ShowLobby() {
    if (GameScreenView* lobby = GameScreenView::instance.Get()) lobby->OnShowUI(true);
}

void ClientsListPopupMediator::OnPlayClicked() { OnCloseClicked(); }

void ClientsListPopupMediator::OnSelectClicked(VanContainer* van) {
    if (!CanPress() || !van) return;
    viewInstance->SetPressable(false);
    VanController* shown = vanService ? vanService->VanController() : nullptr;
    // The picked entry and the van in the world are matched by name, not by pointer. A match needs
    // no SetVan, so the lobby is brought back directly; for another van this method does not call
    // the lobby and hands over to the van service.
    if (shown && van->VanController && van->VanController->Name() == shown->Name()) {
        ShowLobby();
        Hide({});
        return;
    }
    if (vanService) vanService->SetVan(*van);
    if (soundBase) {
        soundBase->StopAllShots();
        soundBase->PlayOneShot("vans_select");
    }
    Hide({});
}

// The play button ends here too, through OnPlayClicked.
void ClientsListPopupMediator::OnCloseClicked() {
    if (!CanPress()) return;
    viewInstance->SetPressable(false);
    ShowLobby();
    UIMediatorBase::OnCloseClicked();
}
