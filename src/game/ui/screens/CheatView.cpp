/*
 * Opens a developer panel and passes its controls on to the game's services. Three quick presses
 * on the version text raise the opener's event. The panel's view knows no game rules: it checks
 * its dropdowns and the amount field and raises events, which the mediator connects to the cheat
 * service, the cutscene popup and the clients list. State flows back the other way when the
 * mediator sets the toggles, partly on showing the view and partly when the panel's button is
 * pressed.
 */
#include "game/ui/screens/CheatView.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneCodecs.h"
#include "game/cutscenes/CutscenesAsset.h"
#include "game/player/AdsManager.h"
#include "game/ui/screens/ClientsListPopup.h"
#include "game/ui/screens/CutsceneView.h"
#include "platform/ads/Ads.h"

#ifndef TILVARO_DEVELOPER_PANEL
// On unless the build defines it otherwise. With 0, kBound is false and BindVersionButton attaches
// no handler to the version text.
#define TILVARO_DEVELOPER_PANEL 1
#endif

// The opener on the version text.

const bool CheatsEnableButton::kBound = TILVARO_DEVELOPER_PANEL;

TILVARO_DEFINE_TYPE(CheatsEnableButton)
void CheatsEnableButton::Describe(engine::TypeBuilder<CheatsEnableButton>& t) {
    t.Field("versionButton", &CheatsEnableButton::versionButton)
        .Field("maxClickDelay", &CheatsEnableButton::maxClickDelay)
        .Operation("HandleVersionButtonClicked", &CheatsEnableButton::HandleVersionButtonClicked);
}

// May be called repeatedly: bound_ keeps a second handler off the button, which would count each
// press twice. While versionButton is missing bound_ stays false, so a later call can still bind.
void CheatsEnableButton::BindVersionButton() {
    if (!kBound || bound_ || !versionButton) return;
    versionButton->onClick.Add(this, [this] { HandleVersionButtonClicked(); });
    bound_ = true;
}

// Counts presses whose gap to the previous press, not to the first, is at most maxClickDelay. With
// a delay of 0.5, presses at 10.0, 10.3 and 10.6 after a long pause count 1, 2, 3 and raise the
// event, though 0.6 passed in all. The count then returns to 0, so a press at 10.8 counts 1 and
// two more quick ones are needed to raise it again.
void CheatsEnableButton::HandleVersionButtonClicked() {
    const float now = engine::Time::Now();
    const float elapsed = now - lastTimeClicked;
    lastTimeClicked = now;
    if (elapsed > maxClickDelay) {
        // A late press is not thrown away: it is the first of a new series.
        versionButtonClickCount = 1;
        return;
    }
    if (++versionButtonClickCount < 3) return;
    versionButtonClickCount = 0;
    OnOpenClose.Raise();
}

// The panel.

TILVARO_DEFINE_TYPE(CheatView)
void CheatView::Describe(engine::TypeBuilder<CheatView>& t) {
    t.Field("cheatsButton", &CheatView::cheatsButton)
        .Field("cheatsPanel", &CheatView::cheatsPanel)
        .Field("winGameButton", &CheatView::winGameButton)
        .Field("looseGameButton", &CheatView::looseGameButton)
        .Field("resourcesDropdown", &CheatView::resourcesDropdown)
        .Field("amountInputField", &CheatView::amountInputField)
        .Field("setResourceButton", &CheatView::setResourceButton)
        .Field("resetButton", &CheatView::resetButton)
        .Field("areCutscenesDisabledToggle", &CheatView::areCutscenesDisabledToggle)
        .Field("areVansUnlockedToggle", &CheatView::areVansUnlockedToggle)
        .Field("cutscenesDropdown", &CheatView::cutscenesDropdown)
        .Field("showCutsceneButton", &CheatView::showCutsceneButton)
        .Field("disableCheatsButton", &CheatView::disableCheatsButton)
        .Field("removeAdsToggle", &CheatView::removeAdsToggle)
        .Field("testAdsToggle", &CheatView::testAdsToggle)
        .Field("testAdsInspectorButton", &CheatView::testAdsInspectorButton)
        .Field("testSendNotification", &CheatView::testSendNotification);
}

// Closes the panel and connects whichever controls the template supplies; each is optional, so a
// missing one just drops its function.
void CheatView::Start() {
    BaseView::Start();
    ShowPanel(false);
    if (cheatsButton) {
        cheatsButton->onClick.Add(this, [this] { ShowPanel(!PanelShown()); });
        // Raised on the closing press as well as the opening one, since it does not look at the
        // panel's state.
        cheatsButton->onClick.Add(this, [this] { OnShowCheatsPanel.Raise(); });
    }
    if (winGameButton) winGameButton->onClick.Add(this, [this] { OnMatch2WinClick.Raise(); });
    if (looseGameButton) looseGameButton->onClick.Add(this, [this] { OnMatch2LooseClick.Raise(); });
    if (resetButton) resetButton->onClick.Add(this, [this] { OnResetProgress.Raise(); });
    if (disableCheatsButton) disableCheatsButton->onClick.Add(this, [this] { OnDisableCheats.Raise(); });
    if (testSendNotification) testSendNotification->onClick.Add(this, [this] { OnSendNotification.Raise(); });
    if (setResourceButton) setResourceButton->onClick.Add(this, [this] { SetResource(); });
    if (showCutsceneButton) {
        showCutsceneButton->onClick.Add(this, [this] {
            if (!cutscenesDropdown) return;
            const int chosen = cutscenesDropdown->Value();
            // With no cutscene keys the list is empty and even index 0 is out of range, so the
            // press raises nothing.
            if (chosen >= 0 && chosen < static_cast<int>(cutscenesDropdown->options.size()))
                OnShowCutscene.Raise(cutscenesDropdown->options[static_cast<size_t>(chosen)]);
        });
    }
    if (areCutscenesDisabledToggle) {
        areCutscenesDisabledToggle->onValueChanged.Add(this, [this](bool on) { OnCutscenesDisabledChange.Raise(on); });
    }
    if (areVansUnlockedToggle)
        areVansUnlockedToggle->onValueChanged.Add(this, [this](bool on) { OnVansUnlockedChange.Raise(on); });
    if (removeAdsToggle) removeAdsToggle->onValueChanged.Add(this, [this](bool on) { OnRemoveAdsToggle.Raise(on); });
    if (testAdsToggle) testAdsToggle->onValueChanged.Add(this, [this](bool on) { OnTestAdsToggle.Raise(on); });
    if (testAdsInspectorButton) testAdsInspectorButton->onClick.Add(this, [this] { OpenAdInspector(); });
    // SetResource compares these labels as text, so a label changed here must be changed there
    // too; an unmatched one is taken as Lives.
    if (resourcesDropdown) resourcesDropdown->SetOptions({"Coins", "Crystals", "Lives"});
}

void CheatView::ShowPanel(bool shown) {
    if (cheatsPanel) cheatsPanel->SetActive(shown);
}

// A missing panel counts as closed, so the toggle in Start stays harmless without one.
bool CheatView::PanelShown() const { return cheatsPanel && cheatsPanel->ActiveSelf(); }

// Turns the chosen label and the typed text into one OnResourceChange event. For example, index 1
// is \"Crystals\", and with an amount parsed as 250 the event carries Crystals and 250. Nothing is
// raised when a control is missing, the index is out of range or the text does not parse.
void CheatView::SetResource() {
    if (!resourcesDropdown || !amountInputField) return;
    const int chosen = resourcesDropdown->Value();
    if (chosen < 0 || chosen >= static_cast<int>(resourcesDropdown->options.size())) return;
    const std::string& name = resourcesDropdown->options[chosen];
    const ResourceType resource = name == "Coins"      ? ResourceType::Coins
                                  : name == "Crystals" ? ResourceType::Crystals
                                                       : ResourceType::Lives;
    const std::optional<int> amount = CheatService::ParseAmount(amountInputField->GetText());
    if (!amount) {
        engine::Log::Warning("Cheat: \"{}\" is no whole number", amountInputField->GetText());
        return;
    }
    OnResourceChange.Raise(resource, *amount);
}

void CheatView::SetCutsceneKeys(std::vector<std::string> keys) {
    if (cutscenesDropdown) cutscenesDropdown->SetOptions(std::move(keys));
}

void CheatView::SetAreCutscenesDisabled(bool on) {
    if (areCutscenesDisabledToggle) areCutscenesDisabledToggle->SetIsOn(on);
}

void CheatView::SetAreVansUnlockedToggle(bool on) {
    if (areVansUnlockedToggle) areVansUnlockedToggle->SetIsOn(on);
}

void CheatView::SetRemoveAdsToggleState(bool on) {
    if (removeAdsToggle) removeAdsToggle->SetIsOn(on);
}

void CheatView::SetTestAdsToggleState(bool on) {
    if (testAdsToggle) testAdsToggle->SetIsOn(on);
}

void CheatView::OpenAdInspector() {
    if (!adsClient) return;
    // The callback touches no member of the view, so it does not matter whether the view still
    // exists when the inspector reports back.
    adsClient->OpenAdInspector([](const std::string& error) {
        if (!error.empty()) engine::Log::Error("{}", error);
    });
}

void CheatViewMediator::Inject(Injection& in) {
    UIMediatorBase::Inject(in);
    in(cheatService);
    in(cutscenesHolder);
    in(adsManager);
    in(adsClient);
}

// Creates the view hidden and connects its events. Without a cheat service the handlers that need
// it are left out, while forcing the vans, playing cutscenes and hiding the view still work.
void CheatViewMediator::HandleLoadedAsset(engine::Template* pref) {
    CreateViewAsset(pref, false);
    CheatView* view = viewInstance;
    view->SetActive(false);
    view->InitView(adsClient);
    if (cutscenesHolder) view->SetCutsceneKeys(cutscenesHolder->AllKeys());
    // A local copy lets the handlers below capture the service pointer alone instead of the
    // mediator.
    ICheatService* cheats = cheatService;
    if (cheats) {
        view->OnMatch2WinClick.Add(this, [cheats] { cheats->WinMatch2Level(); });
        view->OnMatch2LooseClick.Add(this, [cheats] { cheats->LooseMatch2Level(); });
        view->OnResourceChange.Add(this,
                                   [cheats](ResourceType r, int amount) { cheats->SetResourceAmount(r, amount); });
        view->OnResetProgress.Add(this, [this] { ResetProgress(); });
        view->OnCutscenesDisabledChange.Add(this, [cheats](bool on) { cheats->SetAreCutscenesDisabled(on); });
        view->OnSendNotification.Add(this, [cheats] { cheats->SendNotification(); });
        view->OnRemoveAdsToggle.Add(this, [cheats](bool on) { cheats->RemoveAds(on); });
        view->OnTestAdsToggle.Add(this, [cheats](bool on) { cheats->TestAds(on); });
    }
    view->OnVansUnlockedChange.Add(this, [](bool on) { ClientsListPopupMediator::SetAreVansForciblyUnlocked(on); });
    view->OnShowCutscene.Add(this, [this](const std::string& key) { ShowCutscene(key); });
    view->OnDisableCheats.Add(this, [this] { Hide({}); });
    view->OnShowCheatsPanel.Add(this, [this] { OnShowCheatsPanel(); });
}

// Each showing starts with the panel closed and with the cutscene and van toggles set from the
// current state, which may have changed since the last showing.
void CheatViewMediator::ShowReady() {
    UIMediatorBase::ShowReady();
    if (cheatService) viewInstance->SetAreCutscenesDisabled(cheatService->AreCutscenesDisabled());
    viewInstance->SetAreVansUnlockedToggle(ClientsListPopupMediator::AreVansForciblyUnlocked());
    viewInstance->ShowPanel(false);
}

// The two ad toggles are read here rather than in ShowReady, so they are up to date whenever the
// panel is opened, even if the view has been on screen for a while.
void CheatViewMediator::OnShowCheatsPanel() {
    if (!viewInstance) return;
    if (cheatService) viewInstance->SetRemoveAdsToggleState(cheatService->AreRemoveAds());
    if (adsManager) viewInstance->SetTestAdsToggleState(adsManager->TestAds());
}

void CheatViewMediator::ShowCutscene(const std::string& key) {
    if (!viewInstance) return;
    viewInstance->SetActive(false);
    const CutsceneInfo* info = nullptr;
    if (!cutscenesHolder || !cutscenesHolder->TryGetCutsceneInfo(key, info) || !info) return;
    // The callback may run after the view is gone, so it holds a Ref and tests it before showing
    // the view again; a raw pointer could not be tested that way.
    engine::Ref<CheatView> view = viewInstance;
    uiService->ShowPopup<CutsceneViewMediator>(CutsceneViewMediator::Args{*info, [view] {
                                                                              if (view) view->SetActive(true);
                                                                          }});
}

// Without a cheat service this ends at once and the game runs on. Otherwise the quit is requested
// only after the awaited reset has finished, so that the game does not end halfway through it.
engine::Task<> CheatViewMediator::ResetProgress() {
    if (!cheatService) co_return;
    co_await cheatService->ResetProgress();
    // The record the running game holds has no document any more, so nothing of it may be written again: the game
    // ends, and starts anew as a new player the next time.
    engine::Log::Info("Progress reset: the game closes and begins anew at its next start");
    engine::Runtime::Current().RequestQuit();
}
