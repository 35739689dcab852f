/*
 * Runs the popup from which the player starts a level. The view forwards clicks and its own
 * activation as events, and the mediator answers them with data from the player's record, the game
 * manager and the boosters timer. Timer events switch a button or label between its countdown and
 * its normal look, and the infinity flag they set on a button later decides whether Play spends a
 * booster. Leaving happens in two steps: a click stores how the popup is left, and the end of the
 * closing animation acts on it.
 */
#include "game/ui/screens/PregamePopup.h"

#include "engine/assets/AssetCodecs.h"
#include "engine/assets/Resources.h"
#include "engine/core/TypeBuilder.h"
#include "engine/scene/Entity.h"
#include "engine/scene/SceneCodecs.h"
#include "engine/ui/Image.h"
#include "game/economy/BoostersTimer.h"
#include "game/framework/IInternetController.h"
#include "game/player/IFirestoreService.h"
#include "game/player/IUserService.h"
#include "game/player/InfinityBoosters.h"
#include "game/player/UserData.h"
#include "game/puzzle/boosters/BoostButton.h"
#include "game/puzzle/boosters/BoostSettings.h"
#include "game/puzzle/goals/TargetContainer.h"
#include "game/puzzle/level/GameManager.h"
#include "game/puzzle/level/Level.h"
#include "game/puzzle/level/LevelManager.h"
#include "game/ui/framework/CounterWidgets.h"
#include "game/ui/screens/GameScreen.h"
#include "game/ui/screens/LevelWindow.h"
#include "game/ui/screens/LostConnectionMediator.h"
#include "game/ui/screens/ShopScreen.h"

#include <fmt/format.h>
#include <cmath>

std::string InfinityBoosterTimeText(float seconds) {
    // Fractions are dropped, so 3599.9 gives 59:59, while 3600 gives 60m. From an hour on the
    // seconds are left out: 5459 still reads 90m. Zero and negative times both take the 0 branch.
    const long total = seconds > 0 ? static_cast<long>(std::floor(seconds)) : 0;
    const long minutes = total / 60;
    if (minutes < 60) return fmt::format("{:02}:{:02}", minutes, total % 60);
    return fmt::format("{}m", minutes);
}

TILVARO_DEFINE_TYPE(PregamePopupView)
void PregamePopupView::Describe(engine::TypeBuilder<PregamePopupView>& t) {
    using V = PregamePopupView;
    t.Field("infinitySprite", &V::infinitySprite)
        .Field("countBGSprite", &V::countBGSprite)
        .Field("playButton", &V::playButton)
        .Field("boostButtons", &V::boostButtons)
        .Field("crystalsContainerView", &V::crystalsContainerView)
        .Field("levelText", &V::levelText)
        .Field("targetContainer", &V::targetContainer)
        .Field("infinityHammerTimerText", &V::infinityHammerTimerText)
        .Field("infinitySawTimerText", &V::infinitySawTimerText)
        .Field("infinityPaintRollerTimerText", &V::infinityPaintRollerTimerText)
        .Field("infinityWindmillTimerText", &V::infinityWindmillTimerText);
}

TargetContainer* PregamePopupView::Targets() const { return targetContainer.Get(); }

// A popup set up with fewer buttons yields null here rather than reading past the list. The
// accessors below and the timer methods pass that null on or return early.
BoostButton* PregamePopupView::Button(size_t index) const {
    return index < boostButtons.size() ? boostButtons[index].Get() : nullptr;
}

namespace {
engine::Text* TimerOf(BoostButton* button) { return button ? button->infinityTimer.Get() : nullptr; }
engine::Text* CountOf(BoostButton* button) { return button ? button->guiCounter.Get() : nullptr; }
engine::Image* CountBackgroundOf(BoostButton* button) { return button ? button->countBackground.Get() : nullptr; }
// Switches the label's parent, so whatever else hangs under that parent appears and disappears
// with the text. A label without a parent is left as it is.
void SetParentActive(engine::Text* label, bool on) {
    if (!label) return;
    if (engine::Entity* parent = label->GetEntity().Parent()) parent->SetActive(on);
}
}  // namespace

engine::Text* PregamePopupView::infinityColorBombTimerText() const { return TimerOf(colorBomb()); }
engine::Text* PregamePopupView::infinityDynamiteTimerText() const { return TimerOf(dynamite()); }
engine::Text* PregamePopupView::infinityRocketTimerText() const { return TimerOf(rocket()); }
engine::Text* PregamePopupView::colorBombCount() const { return CountOf(colorBomb()); }
engine::Text* PregamePopupView::dynamiteCount() const { return CountOf(dynamite()); }
engine::Text* PregamePopupView::rocketCount() const { return CountOf(rocket()); }
engine::Image* PregamePopupView::colorBombCountBG() const { return CountBackgroundOf(colorBomb()); }
engine::Image* PregamePopupView::dynamiteCountBG() const { return CountBackgroundOf(dynamite()); }
engine::Image* PregamePopupView::rocketCountBG() const { return CountBackgroundOf(rocket()); }

void PregamePopupView::Awake() {
    if (crystalsContainerView) crystalsContainerView->Click.Add(this, [this] { OnCrystalClicked(); });
    if (playButton) playButton->onClick.Add(this, [this] { OnPlayClicked(); });
}

// Raised on each activation, which is how the mediator's UpdateData comes to refresh the level
// name and the goals when the popup is shown again with the same view.
void PregamePopupView::OnEnable() {
    if (GameManager* gm = GameManager::Instance.Get()) gm->OnPreLevelPopupOpened();
    UpdateData.Raise();
}

// The countdowns are dropped with the view; the mediator's ShowReady hands the end times to the
// timer again on the next show.
void PregamePopupView::OnDisable() { BoostersTimer::CleanUp.Raise(); }

void PregamePopupView::OnPlayClicked() { PlayClicked.Raise(); }

void PregamePopupView::OnCrystalClicked() { CrystalClicked.Raise(); }

void PregamePopupView::Initialise(IBoostersTimer* timer) { boostersTimer = timer; }

void PregamePopupView::UpdateLevel(const std::string& text) {
    if (levelText) levelText->SetText(text);
}

void PregamePopupView::UpdatePool() {
    if (targetContainer) targetContainer->Regenerate();
}

void PregamePopupView::SetCurrencyData(const UserData& record) {
    if (crystalsContainerView) crystalsContainerView->SetCrystalsData(record.Crystals);
}

// Runs on each remaining-time event of a pre-level booster. The count is blanked because the time
// takes its place, and the infinity flag set here is what OnPlayClicked reads to leave the count
// alone. A selected button keeps the background it has.
void PregamePopupView::SetPreLevelTime(BoostButton* button, float seconds) {
    if (!button) return;
    if (engine::Text* timer = button->infinityTimer.Get()) timer->SetText(InfinityBoosterTimeText(seconds));
    if (engine::Text* count = button->guiCounter.Get()) count->SetText("");
    button->infinity = true;
    if (engine::Image* background = button->countBackground.Get(); background && !button->selected)
        background->SetSprite(infinitySprite);
    SetParentActive(button->infinityTimer.Get(), true);
}

// Undoes SetPreLevelTime once the infinity is over. The count must be passed in because the
// countdown had blanked the text, and clearing the flag makes the next Play spend a booster again.
void PregamePopupView::PreLevelEnd(BoostButton* button, int count) {
    if (!button) return;
    SetParentActive(button->infinityTimer.Get(), false);
    if (engine::Image* background = button->countBackground.Get()) background->SetSprite(countBGSprite);
    if (engine::Text* counter = button->guiCounter.Get()) counter->SetText(std::to_string(count));
    button->infinity = false;
}

void PregamePopupView::SetLabelTime(engine::Text* label, float seconds) {
    if (!label) return;
    label->SetText(InfinityBoosterTimeText(seconds));
    SetParentActive(label, true);
}

void PregamePopupView::HideLabel(engine::Text* label) { SetParentActive(label, false); }

void PregamePopupMediator::Inject(Injection& in) {
    UIMediatorBase::Inject(in);
    in(userService);
    in(firestoreService);
    in(boostersTimer);
    in(gameManager);
    in(internetController);
}

// Wires everything once, when the view is made. The handlers capture the raw view pointer, which
// holds only because the view is kept for the run; destroying it earlier would leave the timer's
// handlers with a dangling pointer.
void PregamePopupMediator::HandleLoadedAsset(engine::Template* pref) {
    CreateViewAsset(pref, false);
    PregamePopupView* view = viewInstance;
    view->SetActive(false);
    if (userService) userService->ProfileUpdated().Add(this, [this](UserData* record) { OnUpdateProfile(record); });
    view->CloseClicked.Add(this, [this] { OnCloseClicked(); });
    view->PlayClicked.Add(this, [this] { OnPlayClicked(); });
    view->UpdateData.Add(this, [this] { UpdateData(); });
    view->CrystalClicked.Add(this, [this] { OnCrystalClicked(); });
    view->Initialise(boostersTimer);
    // Initialise is called through the concrete class, so another implementation of the timer
    // interface is used without that step.
    auto* timer = dynamic_cast<BoostersTimer*>(boostersTimer);
    if (timer) timer->Initialise();
    // The view's own events are already connected at this point, so without a timer the popup can
    // still be played and closed, just without countdowns.
    if (!boostersTimer) return;
    using Kind = InfinityBoosterType;
    // Rocket, dynamite, colour bomb, hammer, saw, paint roller, windmill.
    IBoostersTimer& t = *boostersTimer;
    t.InfinityRocketRemain().Add(this, [view](float s) { view->SetInfinityRocketTime(s); });
    // The pre-level kinds look up their count when the event fires, not when it is subscribed, so
    // the button shows the record's value of that moment. The in-level kinds further down have no
    // count here and just hide their label.
    t.InfinityEnded(Kind::Rocket).Add(this, [this, view] { view->InfinityRocketEnd(CountOf(Kind::Rocket)); });
    t.InfinityDynamiteRemain().Add(this, [view](float s) { view->SetInfinityDynamiteTime(s); });
    t.InfinityEnded(Kind::Dynamite).Add(this, [this, view] { view->InfinityDynamiteEnd(CountOf(Kind::Dynamite)); });
    t.InfinityColorBombRemain().Add(this, [view](float s) { view->SetInfinityColorBombTime(s); });
    t.InfinityEnded(Kind::ColorBomb).Add(this, [this, view] { view->InfinityColorBombEnd(CountOf(Kind::ColorBomb)); });
    t.InfinityHammerRemain().Add(this, [view](float s) { view->SetInfinityHammerTime(s); });
    t.InfinityHammerEnded().Add(this, [view] { view->InfinityHammerEnd(); });
    t.InfinitySawRemain().Add(this, [view](float s) { view->SetInfinitySawTime(s); });
    t.InfinitySawEnded().Add(this, [view] { view->InfinitySawEnd(); });
    t.InfinityPaintRollerRemain().Add(this, [view](float s) { view->SetInfinityPaintRollerTime(s); });
    t.InfinityPaintRollerEnded().Add(this, [view] { view->InfinityPaintRollerEnd(); });
    t.InfinityWindmillRemain().Add(this, [view](float s) { view->SetInfinityWindmillTime(s); });
    t.InfinityWindmillEnded().Add(this, [view] { view->InfinityWindmillEnd(); });
}

// The numbering of the record's fields differs from the order of the buttons: field 1 is the
// rocket, which is button 2, and field 3 is the colour bomb, which is button 0. The in-level kinds
// have no pre-level count and give 0, as does a missing record.
int PregamePopupMediator::CountOf(InfinityBoosterType kind) const {
    const UserData* record = userService ? userService->CurrentUser() : nullptr;
    if (!record) return 0;
    switch (kind) {
        case InfinityBoosterType::Rocket: return record->PreLevelBooster1;
        case InfinityBoosterType::Dynamite: return record->PreLevelBooster2;
        case InfinityBoosterType::ColorBomb: return record->PreLevelBooster3;
        default: return 0;
    }
}

void PregamePopupMediator::ShowReady() {
    UIMediatorBase::ShowReady();
    UserData* record = userService ? userService->CurrentUser() : nullptr;
    if (record) viewInstance->SetCurrencyData(*record);
    if (record && boostersTimer) {
        using Kind = InfinityBoosterType;
        for (Kind kind : {Kind::Windmill, Kind::ColorBomb, Kind::Rocket, Kind::Saw, Kind::PaintRoller, Kind::Hammer,
                          Kind::Dynamite}) {
            // InfinityBoosterOf gives a pointer to the member that holds the kind's end time, so
            // one loop serves all seven kinds. The stored time is converted to local time before
            // the timer gets it.
            boostersTimer->UpdateInfinityTimer(kind, (record->*InfinityBoosterOf(kind).endTime).ToLocal());
        }
    }
    if (GameScreenMediator* lobby = uiService ? uiService->TryToGetWindow<GameScreenMediator>() : nullptr)
        lobby->OnViewShowed();
}

void PregamePopupMediator::UpdateData() {
    if (!viewInstance) return;
    UserData* record = userService ? userService->CurrentUser() : nullptr;
    // The number of level assets decides between the two names. With 100 levels, a LastMatch2Level
    // of 99 still shows "Level" and the current level, while 100 shows "Stage" and the number of
    // completed end-of-content levels. Without a record it stays with "Level".
    const int count = static_cast<int>(engine::Resources::List<Level>("Levels/").size());
    if (!record || record->LastMatch2Level < count)
        viewInstance->UpdateLevel(fmt::format("Level {0}", gameManager ? gameManager->GetCurrentLevel() : 1));
    else
        viewInstance->UpdateLevel(fmt::format("Stage {0}", record->EocMatch2LevelsCompleted));
    viewInstance->UpdatePool();
}

void PregamePopupMediator::OnUpdateProfile(UserData* record) {
    if (!viewInstance) return;
    LevelManager* level = LevelManager::Instance.Get();
    // While a level is being played, a profile change must not rebuild the name and the goal
    // preview of this popup. Boosters and crystals are refreshed regardless. Having no level
    // manager counts as not playing.
    if (!level || level->GetGameState() != GameState::Playing) UpdateData();
    UpdateBoosts();
    if (record) viewInstance->SetCurrencyData(*record);
}

// Needs an existing view, which OnUpdateProfile has checked. The counts come from the game manager
// by the button's own type, so this works for any order or number of buttons.
void PregamePopupMediator::UpdateBoosts() {
    for (const engine::Ref<BoostButton>& button : viewInstance->GetAllBoosts()) {
        if (!button) continue;
        button->count = gameManager ? gameManager->GetBoosterCount(button->boostType) : 0;
        button->UpdateState();
    }
}

void PregamePopupMediator::OnPlayClicked() {
    if (!CanPress()) return;
    // Blocks a second click during the closing animation, which would otherwise spend and queue
    // the boosters again.
    SetCanPress(false);
    if (soundBase) soundBase->PlayOneShot("clickUI");
    preGameState = PreGameState::Play;
    if (gameManager) gameManager->StartGame();
    for (const engine::Ref<BoostButton>& button : viewInstance->GetAllBoosts()) {
        if (!button || !button->selected) continue;
        // An infinite booster is not spent.
        if (!button->infinity) button->SetCount(button->Count() - 1);
        // One spent booster may put several pieces on the board: with countItems at 3 the count
        // drops by 1 and the type is queued three times. A button without parameters queues one.
        const int pieces = button->parameters ? button->parameters->countItems : 1;
        if (gameManager)
            for (int i = 0; i < pieces; ++i) gameManager->boostTypes.push_back(button->boostType);
    }
    // Comes last because the state and the queue must be ready before the closing ends:
    // CloseAnimationFinished reads the state to open the level window.
    Hide({});
}

void PregamePopupMediator::CloseAnimationFinished() {
    UIMediatorBase::CloseAnimationFinished();
    // Opening the level waits for the animation's end. After a plain close the state is Close and
    // nothing more is opened.
    if (preGameState == PreGameState::Play && uiService) uiService->ShowPopup<Match2GamePopupMediator>();
}

void PregamePopupMediator::OnCloseClicked() {
    if (!CanPress()) return;
    if (GameScreenMediator* lobby = uiService ? uiService->TryToGetWindow<GameScreenMediator>() : nullptr)
        lobby->OnShowUI(true);
    // The mediator is reused, so the state may still be Play from an earlier showing. Without this
    // reset, closing the popup would start a level.
    preGameState = PreGameState::Close;
    UIMediatorBase::OnCloseClicked();
}

void PregamePopupMediator::OnCrystalClicked() {
    if (!uiService) return;
    // Offline, the shop is not opened and the connection notice takes its place. Without an
    // internet controller the player is taken to be online.
    if (internetController && !internetController->IsOnline()) {
        uiService->ShowPopup<LostConnectionMediator>();
        return;
    }
    // The popup stays open under the shop, which comes back to it.
    uiService->ShowPopup<ShopScreenMediator>(ShopOpenFrom::Prelevel);
}
