/*
 * Shows three screens on the platform's request: a rewarded advertisement, a consent form and a
 * purchase sheet. On Awake each component hides its panel and installs a function in the
 * platform's hooks; on OnDestroy it takes that function out again. A request brings a callback,
 * which the component keeps while its screen is open and calls with the player's choice when a
 * button is pressed. The kept callback doubles as the open flag: it is emptied before it is
 * called, so a second press finds nothing to answer.
 */
#include "game/player/StandInScreens.h"

#include "engine/anim/Animator.h"
#include "engine/assets/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/scene/Entity.h"
#include "engine/scene/SceneCodecs.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toast.h"
#include "game/economy/EconomyConfigs.h"
#include "platform/Platform.h"
#include "platform/ads/Ads.h"
#include "platform/store/Purchasing.h"

#include <cmath>
#include <string>

namespace {
constexpr float kInspectorSeconds = 4;

// The shop's product table, for the title the sheet shows beside the store's price.
constexpr const char* kShopProducts = "config/ShopProducts";

// Null when no platform is running; Awake and OnDestroy then leave the hooks alone.
platform::PurchaseSheet* Sheet() {
    platform::Platform* p = platform::Platform::Current();
    return p ? &p->PurchaseSheetScreen() : nullptr;
}

platform::AdScreens* Screens() {
    platform::Platform* p = platform::Platform::Current();
    return p ? &p->StandInScreens() : nullptr;
}
}  // namespace

TILVARO_DEFINE_TYPE(HouseAdScreen)
void HouseAdScreen::Describe(engine::TypeBuilder<HouseAdScreen>& t) {
    t.Field("screen", &HouseAdScreen::screen)
        .Field("countdown", &HouseAdScreen::countdown)
        .Field("rewardBadge", &HouseAdScreen::rewardBadge)
        .Operation("Close", &HouseAdScreen::Close);
}

void HouseAdScreen::Awake() {
    if (screen) screen->SetActive(false);
    platform::AdScreens* screens = Screens();
    if (!screens) return;
    engine::Ref<HouseAdScreen> alive(this);
    // The hook can be called after the component is gone. The caller still gets its answer then,
    // as an advertisement not watched to the end.
    screens->showAd = [alive](double seconds, std::function<void(bool)> closed) {
        if (alive)
            alive->Show(seconds, std::move(closed));
        else if (closed)
            closed(false);
    };
    // The developers' inspector of the house advertisements is a short notice of what they did so far.
    screens->showInspector = [](const std::string& summary, std::function<void()> closed) {
        engine::Toast::Show(summary, kInspectorSeconds);
        // Called right after the notice is requested, without waiting for its four seconds to
        // pass.
        if (closed) closed();
    };
}

void HouseAdScreen::OnDestroy() {
    if (platform::AdScreens* screens = Screens()) {
        screens->showAd = nullptr;
        screens->showInspector = nullptr;
    }
    // An advertisement on screen when the scene goes was not watched to its end.
    if (auto closed = std::move(closed_)) closed(false);
}

void HouseAdScreen::Show(double seconds, std::function<void(bool)> closed) {
    // A second advertisement while one shows takes its place; the first counts as closed early.
    if (auto previous = std::move(closed_)) previous(false);
    // closed_ also tells Update and Close that an advertisement is showing, so a request without a
    // callback gets an empty function instead of null. With null the countdown would stand still
    // and Close would do nothing.
    closed_ = closed ? std::move(closed) : [](bool) {};
    left_ = seconds;
    if (screen) screen->SetActive(true);
    ShowLeft();
}

// Counts in unscaled time, so a slowed or paused game clock does not hold the countdown. The frame
// that takes left_ to zero or below still calls ShowLeft, which switches to the earned text; later
// frames return at the top.
void HouseAdScreen::Update() {
    if (!closed_ || left_ <= 0) return;
    left_ -= engine::Time::UnscaledDeltaTime();
    ShowLeft();
}

// Rounds up, so the number never shows 0 while time is left: 4.2 seconds read "Reward in 5" and
// 0.3 read "Reward in 1". At zero or below the text changes and the badge appears, by the same
// test Close uses for its answer.
void HouseAdScreen::ShowLeft() {
    const bool watched = left_ <= 0;
    if (countdown) {
        countdown->SetText(watched ? std::string("Reward earned!")
                                   : "Reward in " + std::to_string(static_cast<int>(std::ceil(left_))));
    }
    if (rewardBadge) rewardBadge->SetActive(watched);
}

// Closing early is allowed and answers false; after the countdown it answers true. The state is
// cleared and the panel hidden before the callback runs, so a callback that asks for the next
// advertisement at once finds its screen left open.
void HouseAdScreen::Close() {
    if (!closed_) return;
    auto closed = std::move(closed_);
    closed_ = nullptr;
    if (screen) screen->SetActive(false);
    closed(left_ <= 0);
}

TILVARO_DEFINE_TYPE(ConsentFormScreen)
void ConsentFormScreen::Describe(engine::TypeBuilder<ConsentFormScreen>& t) {
    t.Field("screen", &ConsentFormScreen::screen)
        .Operation("Consent", &ConsentFormScreen::Consent)
        .Operation("Decline", &ConsentFormScreen::Decline)
        .Operation("Dismiss", &ConsentFormScreen::Dismiss);
}

void ConsentFormScreen::Awake() {
    if (screen) screen->SetActive(false);
    platform::AdScreens* screens = Screens();
    if (!screens) return;
    engine::Ref<ConsentFormScreen> alive(this);
    // If the component is gone, the question is answered as dismissed, so the caller is not left
    // waiting.
    screens->showConsentForm = [alive](std::function<void(platform::ConsentChoice)> answered) {
        if (alive)
            alive->Show(std::move(answered));
        else if (answered)
            answered(platform::ConsentChoice::Dismiss);
    };
}

void ConsentFormScreen::OnDestroy() {
    if (platform::AdScreens* screens = Screens()) screens->showConsentForm = nullptr;
}

void ConsentFormScreen::Show(std::function<void(platform::ConsentChoice)> answered) {
    answered_ = std::move(answered);
    // The callback is already stored here, so Consent, Decline and Dismiss still answer when no
    // panel is assigned.
    if (!screen) return;
    screen->SetActive(true);
    // Activating resets the animator to hidden: every showing opens afresh, also the one after a dismissal.
    if (auto* animator = screen->GetComponent<engine::Animator>()) animator->SetTrigger("Open");
}

void ConsentFormScreen::Consent() { Answer(platform::ConsentChoice::Consent); }
void ConsentFormScreen::Decline() { Answer(platform::ConsentChoice::Decline); }
void ConsentFormScreen::Dismiss() { Answer(platform::ConsentChoice::Dismiss); }

// Shared end of the three buttons. Without an open question it does nothing; otherwise it empties
// the slot and hides the panel first, so the callback may open the form again.
void ConsentFormScreen::Answer(platform::ConsentChoice choice) {
    if (!answered_) return;
    auto answered = std::move(answered_);
    answered_ = nullptr;
    if (screen) screen->SetActive(false);
    answered(choice);
}

TILVARO_DEFINE_TYPE(PurchaseSheetScreen)
void PurchaseSheetScreen::Describe(engine::TypeBuilder<PurchaseSheetScreen>& t) {
    t.Field("screen", &PurchaseSheetScreen::screen)
        .Field("title", &PurchaseSheetScreen::title)
        .Field("price", &PurchaseSheetScreen::price)
        .Operation("Buy", &PurchaseSheetScreen::Buy)
        .Operation("Cancel", &PurchaseSheetScreen::Cancel);
}

void PurchaseSheetScreen::Awake() {
    if (screen) screen->SetActive(false);
    platform::PurchaseSheet* sheet = Sheet();
    if (!sheet) return;
    engine::Ref<PurchaseSheetScreen> alive(this);
    // With the component gone the request counts as cancelled, so no purchase goes ahead without
    // the player's choice.
    sheet->show = [alive](const platform::PurchaseSheetRequest& request,
                          std::function<void(platform::SheetChoice)> answered) {
        if (alive)
            alive->Show(request, std::move(answered));
        else if (answered)
            answered(platform::SheetChoice::Cancel);
    };
}

void PurchaseSheetScreen::OnDestroy() {
    if (platform::PurchaseSheet* sheet = Sheet()) sheet->show = nullptr;
    // A sheet open when the scene goes was not paid.
    if (auto answered = std::move(answered_)) answered(platform::SheetChoice::Cancel);
}

// A request that arrives while a sheet is open cancels the earlier one before its own callback is
// stored, so the earlier caller is answered too.
void PurchaseSheetScreen::Show(const platform::PurchaseSheetRequest& request,
                               std::function<void(platform::SheetChoice)> answered) {
    if (auto previous = std::move(answered_)) previous(platform::SheetChoice::Cancel);
    answered_ = std::move(answered);
    // The product id is the fallback title, kept when the product table does not load or its entry
    // has an empty title. The price is shown just as the request gives it.
    std::string name = request.productId;
    if (auto* products = engine::Resources::Load<ShopProductsConfig>(kShopProducts)) {
        const ShopProductsConfig::Product product = products->GetProductByType(request.productId);
        if (!product.title.empty()) name = product.title;
    }
    if (title) title->SetText(name);
    if (price) price->SetText(request.price);
    if (!screen) return;
    screen->SetActive(true);
    if (auto* animator = screen->GetComponent<engine::Animator>()) animator->SetTrigger("Open");
}

void PurchaseSheetScreen::Buy() { Answer(platform::SheetChoice::Buy); }
void PurchaseSheetScreen::Cancel() { Answer(platform::SheetChoice::Cancel); }

// Only the first press counts: a second Buy, or a Cancel after Buy, finds answered_ empty and
// returns. The panel is hidden before the callback, so a new sheet opened from inside it stays
// visible.
void PurchaseSheetScreen::Answer(platform::SheetChoice choice) {
    if (!answered_) return;
    auto answered = std::move(answered_);
    answered_ = nullptr;
    if (screen) screen->SetActive(false);
    answered(choice);
}
