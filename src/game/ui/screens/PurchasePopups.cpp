/*
 * Holds two popups that trade crystals for something: a refill of lives, and a pack of one
 * booster. In both, the view only shows data and raises a click event, while the mediator checks
 * the conditions, spends and then hides the popup. Both refresh themselves from the user service's
 * profile event and again on each show. When a purchase cannot be paid both lead to the shop, but
 * the lives popup stays open beneath it and the booster popup closes first.
 */
#include "game/ui/screens/PurchasePopups.h"

#include "engine/core/TypeBuilder.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneCodecs.h"
#include "game/economy/ILivesTimer.h"
#include "game/player/IFirebaseAnalyticsService.h"
#include "game/player/IUserNetHandler.h"
#include "game/player/IUserService.h"
#include "game/player/UserData.h"
#include "game/puzzle/boosters/BoostSettings.h"
#include "game/puzzle/level/GUICounter.h"
#include "game/puzzle/level/GameManager.h"
#include "game/puzzle/level/LifeTimer.h"
#include "game/ui/screens/GameScreen.h"
#include "game/ui/screens/ShopScreen.h"

#include <fmt/format.h>

#include <algorithm>

namespace {

// Switches the whole entity the part sits on, not just the component. A part that was not assigned
// is ignored.
void ShowObject(engine::Component* part, bool shown) {
    if (part) part->GetEntity().SetActive(shown);
}

int Lives() {
    GameManager* gm = GameManager::Instance.Get();
    return gm ? gm->GetLife() : 0;
}

// Without a game manager the lives count as full, which hides the refill button and makes
// CanRefill refuse.
bool LivesFull() {
    GameManager* gm = GameManager::Instance.Get();
    return !gm || gm->IsLifeFull();
}

}  // namespace

// The more-lives popup.

TILVARO_DEFINE_TYPE(MoreLivesPopupView)
void MoreLivesPopupView::Describe(engine::TypeBuilder<MoreLivesPopupView>& t) {
    t.Field("crystalsContainerView", &MoreLivesPopupView::crystalsContainerView)
        .Field("timerText", &MoreLivesPopupView::timerText)
        .Field("heartsText", &MoreLivesPopupView::heartsText)
        .Field("descriptionText", &MoreLivesPopupView::descriptionText)
        .Field("outOfLivesText", &MoreLivesPopupView::outOfLivesText)
        .Field("replenishButton", &MoreLivesPopupView::replenishButton)
        .Field("refillPriceText", &MoreLivesPopupView::refillPriceText)
        .Field("infinityLivesImage", &MoreLivesPopupView::infinityLivesImage)
        .Field("girlObject", &MoreLivesPopupView::girlObject)
        .Field("fullLivesText", &MoreLivesPopupView::fullLivesText)
        .Field("replenishLivesText", &MoreLivesPopupView::replenishLivesText)
        .Operation("OnReplenishClicked", &MoreLivesPopupView::OnReplenishClicked);
}

void MoreLivesPopupView::Awake() {
    BaseView::Awake();
    lifeTimer = engine::Runtime::Current().FindObjectOfType<LifeTimer>(true);
}

void MoreLivesPopupView::Start() {
    BaseView::Start();
    if (replenishButton) replenishButton->onClick.Add(this, &MoreLivesPopupView::OnReplenishClicked);
}

// A missing service or record counts as not infinite, so the view then shows the ordinary lives
// and timer.
bool MoreLivesPopupView::Infinite() const {
    UserData* record = userService ? userService->CurrentUser() : nullptr;
    return record && record->InfinityHealth;
}

// Runs every frame for ordinary lives. It must step aside during infinite lives, because the time
// label is then written by SetInfinityLivesTime and this method would overwrite it.
void MoreLivesPopupView::Update() {
    if (Infinite()) return;
    SetLivesCount(Lives());
    SetLivesTime(lifeTimer ? lifeTimer->value : std::string());
}

void MoreLivesPopupView::OnReplenishClicked() {
    if (SoundBase* sound = SoundBase::Instance.Get()) sound->PlayOneShot("clickUI");
    ReplenishClicked.Raise();
}

// Chooses between three looks. Infinite lives show the infinity image instead of the count and
// offer no refill. No lives left adds the out-of-lives text and the girl. With some lives but not
// all, only the refill button is offered beside the count.
void MoreLivesPopupView::SetUserData(const UserData& record) {
    if (crystalsContainerView) crystalsContainerView->SetCrystalsData(record.Crystals);
    const bool infinite = record.InfinityHealth;
    if (infinityLivesImage) infinityLivesImage->SetActive(infinite);
    ShowObject(heartsText.Get(), !infinite);
    SetLivesCount(Lives());
    ShowObject(replenishButton.Get(), !infinite && !LivesFull());
    const bool none = Lives() <= 0 && !infinite;
    ShowObject(outOfLivesText.Get(), none);
    if (girlObject) girlObject->SetActive(none);
}

void MoreLivesPopupView::SetLivesTime(const std::string& text) {
    if (timerText) timerText->SetText(text);
    // The description is picked again with each time update, so it changes by itself when the last
    // life comes back while the popup is open.
    if (descriptionText) descriptionText->SetText(LivesFull() ? fullLivesText : replenishLivesText);
}

// Fractions are cut off and a time past its end is held at 00:00:00. For 3661.8 seconds the label
// reads 01:01:01.
void MoreLivesPopupView::SetInfinityLivesTime(float seconds) {
    const long total = std::max(0L, static_cast<long>(seconds));
    if (timerText) timerText->SetText(fmt::format("{:02}:{:02}:{:02}", total / 3600 % 24, total / 60 % 60, total % 60));
}

void MoreLivesPopupView::SetRefillCost(int cost) {
    if (refillPriceText) refillPriceText->SetText(std::to_string(cost));
}

void MoreLivesPopupView::SetLivesCount(int count) {
    if (heartsText) heartsText->SetText(std::to_string(count));
}

void MoreLivesPopupMediator::Inject(Injection& in) {
    UIMediatorBase::Inject(in);
    in(userService);
    in(livesTimer);
    in(userNetHandler);
    in(analyticsService);
}

void MoreLivesPopupMediator::HandleLoadedAsset(engine::Template* pref) {
    CreateViewAsset(pref, false);
    viewInstance->SetActive(false);
    viewInstance->CloseClicked.Add(this, [this] { OnCloseClicked(); });
    viewInstance->ReplenishClicked.Add(this, [this] { OnReplenishClicked(); });
    if (livesTimer) livesTimer->InfinityLivesRemain().Add(this, [this](float s) { OnInfinityLivesRemain(s); });
    if (userService) userService->ProfileUpdated().Add(this, [this](UserData*) { OnProfileUpdated(); });
    viewInstance->InitView(userService);
}

// Reads the current record instead of taking the one from the event, so ShowReady can call it as
// well, when no event has fired.
void MoreLivesPopupMediator::OnProfileUpdated() {
    UserData* record = userService ? userService->CurrentUser() : nullptr;
    if (!record || !viewInstance) return;
    viewInstance->SetUserData(*record);
}

void MoreLivesPopupMediator::OnInfinityLivesRemain(float seconds) {
    if (viewInstance) viewInstance->SetInfinityLivesTime(seconds);
}

// Fills in the infinite time at once when the popup opens; otherwise the label would keep its old
// text until the timer's next event.
void MoreLivesPopupMediator::ShowLastLivesTime() {
    UserData* record = userService ? userService->CurrentUser() : nullptr;
    if (record && record->InfinityHealth && livesTimer) OnInfinityLivesRemain(livesTimer->InfinityLivesTimeLeft());
}

void MoreLivesPopupMediator::ShowReady() {
    UIMediatorBase::ShowReady();
    // Lives and crystals may have changed since the last show, and the view is reused, so
    // everything is filled in anew.
    OnProfileUpdated();
    viewInstance->SetRefillCost(Cost());
    if (auto* lobby = uiService ? uiService->TryToGetWindow<GameScreenMediator>() : nullptr) {
        // Hides the lobby's controls for as long as the popup is up; HideReady is the counterpart
        // that asks for them back.
        if (GameScreenView* view = lobby->ViewInstance()) view->OnHideUI();
    }
    if (soundBase) soundBase->PlayMainSceneMusic();
    ShowLastLivesTime();
}

void MoreLivesPopupMediator::HideReady() {
    UIMediatorBase::HideReady();
    // The lobby keeps its controls hidden while a level stands in front of it.
    if (auto* lobby = uiService ? uiService->TryToGetWindow<GameScreenMediator>() : nullptr) lobby->OnShowUI(true);
}

// The refill has no price of its own: it uses the out-of-moves setting, so changing that value
// changes this popup too. The price reads 0 while the settings are not available.
int MoreLivesPopupMediator::Cost() const {
    return dataService && dataService->DynamicData() ? dataService->DynamicData()->SettingsData.OutOfMovesCrystalsCost
                                                     : 0;
}

// Also serves as the null check for OnReplenishClicked, which uses the service and the record
// directly once this has returned true. Dropping the record test here would break that method.
bool MoreLivesPopupMediator::CanRefill() const {
    UserData* record = userService ? userService->CurrentUser() : nullptr;
    return record && !record->InfinityHealth && !LivesFull();
}

void MoreLivesPopupMediator::OnReplenishClicked() {
    if (!CanPress() || !CanRefill()) return;
    UserData* record = userService->CurrentUser();
    const int cost = Cost();
    // Too few crystals: nothing is spent; the shop opens over the popup, which stays.
    if (record->Crystals < cost) {
        if (uiService) uiService->ShowPopup<ShopScreenMediator>();
        return;
    }
    // The payment comes before the reward: if the crystals cannot be removed, the method ends with
    // no lives given, nothing reported and the popup still open.
    if (!userNetHandler || !userNetHandler->RemoveCrystals(cost)) return;
    if (analyticsService) analyticsService->HandlePurchaseWithGems("lives");
    GameManager* gm = GameManager::Instance.Get();
    // Fills up to the maximum but never lowers the count. With a maximum of 5, 2 lives become 5,
    // and a count already above 5 would stay.
    if (gm && gm->lives) gm->lives->SetValue(std::max(record->MaxHealth, gm->GetLife()));
    if (soundBase) soundBase->PlayOneShot("HP_lives");
    Hide({});
}

// The buy-boosters popup.

TILVARO_DEFINE_TYPE(BuyBoostersView)
void BuyBoostersView::Describe(engine::TypeBuilder<BuyBoostersView>& t) {
    t.Field("crystalsContainerView", &BuyBoostersView::crystalsContainerView)
        .Field("close", &BuyBoostersView::close)
        .Field("buyButton", &BuyBoostersView::buyButton)
        .Field("iconImage", &BuyBoostersView::iconImage)
        .Field("cost", &BuyBoostersView::cost)
        .Field("boostDescription", &BuyBoostersView::boostDescription)
        .Field("title", &BuyBoostersView::title)
        .Field("amount", &BuyBoostersView::amount)
        .Operation("BuyClicked", &BuyBoostersView::BuyClicked);
}

void BuyBoostersView::Awake() {
    BaseView::Awake();
    if (buyButton) buyButton->onClick.Add(this, &BuyBoostersView::BuyClicked);
    if (close) close->onClick.Add(this, [this] { OnCloseClicked(); });
}

// The parameters are null until SetBoost has been given a booster; the mediator ignores a click
// that carries null.
void BuyBoostersView::BuyClicked() { OnBuyClicked.Raise(parameters); }

// Only the pointer is kept and it is handed back on the buy click, so the parameters must outlive
// the showing of the popup.
void BuyBoostersView::SetBoost(const BoostParameters* shown, const engine::Sprite* icon) {
    parameters = shown;
    if (!shown) return;
    if (iconImage && icon) iconImage->sprite = icon;
    if (cost) cost->SetText(std::to_string(shown->cost));
    if (boostDescription) boostDescription->SetText(shown->description);
    if (title) title->SetText(shown->name);
    if (amount) amount->SetText(fmt::format("x{0}", shown->purchasingAmount));
}

void BuyBoostersView::SetCurrencyData(const UserData& record) {
    if (crystalsContainerView) crystalsContainerView->SetCrystalsData(record.Crystals);
}

void BuyBoostersMediator::Inject(Injection& in) {
    UIMediatorBase::Inject(in);
    in(userService);
}

void BuyBoostersMediator::HandleLoadedAsset(engine::Template* pref) {
    CreateViewAsset(pref, false);
    viewInstance->SetActive(false);
    viewInstance->CloseClicked.Add(this, [this] { OnCloseClicked(); });
    viewInstance->OnBuyClicked.Add(this, [this](const BoostParameters* shown) { BuyClicked(shown); });
    if (userService) userService->ProfileUpdated().Add(this, [this](UserData*) { OnUpdateProfile(); });
}

// The caller may pass the booster by value or by pointer. The pointer form of any_cast gives null
// on another type instead of throwing, so arguments of an unknown type, or a null pointer, leave
// the booster of the previous show in place.
void BuyBoostersMediator::HandleArgs(std::any args) {
    const BoosterParameter* asked = nullptr;
    if (auto* value = std::any_cast<BoosterParameter>(&args)) asked = value;
    if (auto* pointer = std::any_cast<BoosterParameter*>(&args)) asked = *pointer;
    if (asked) boosterParameter = {asked->parameters, asked->icon, asked->boostButton};
}

void BuyBoostersMediator::OnUpdateProfile() {
    UserData* record = userService ? userService->CurrentUser() : nullptr;
    if (record && viewInstance) viewInstance->SetCurrencyData(*record);
}

void BuyBoostersMediator::ShowReady() {
    UIMediatorBase::ShowReady();
    OnUpdateProfile();
    // Shows what HandleArgs stored, so the arguments must have been handled before this point.
    viewInstance->SetBoost(boosterParameter.parameters, boosterParameter.icon);
}

void BuyBoostersMediator::BuyClicked(const BoostParameters* shown) {
    if (!CanPress() || !shown) return;
    GameManager* gm = GameManager::Instance.Get();
    // Purchasing both tests and pays, so the booster is added only after it has returned true. The
    // cost is for the whole pack: with a purchasingAmount of 3, one payment adds three. A missing
    // game manager takes the same way to the shop as a refused payment.
    if (gm && gm->Purchasing(shown->cost)) {
        if (soundBase) soundBase->PlayOneShot("buy_boosters_lives");
        gm->AddBooster(shown->boostType, shown->purchasingAmount);
        Hide({});
        return;
    }
    // Too few crystals: nothing is spent; the popup gives way to the shop.
    if (soundBase) soundBase->PlayOneShot("clickUI");
    Hide({});
    if (uiService) uiService->ShowPopup<ShopScreenMediator>(ShopOpenFrom::BuyBooster);
}

void BuyBoostersMediator::HideReady() {
    UIMediatorBase::HideReady();
    // The button that asked for the popup redraws its state after every hide, bought or not. It is
    // held as a plain pointer and must still exist at this point.
    if (boosterParameter.boostButton) boosterParameter.boostButton->UpdateState();
}
