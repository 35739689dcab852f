/*
 * Runs the rating and consent popups as view and mediator pairs. A view's button handler logs an
 * app event and raises its own event, and the mediator answers by storing the outcome and hiding
 * the popup. Closing the consent popup is the exception: its view asks the runtime to quit, and
 * the mediator is not told. Views are made inactive when their asset loads, so ShowReady and
 * HideReady only toggle them and then recompute the lobby icons both popups share.
 */
#include "game/ui/screens/RateUsPopup.h"

#include "engine/core/TypeBuilder.h"
#include "engine/scene/Runtime.h"
#include "game/framework/IApplicationService.h"
#include "game/player/IUserNetHandler.h"
#include "game/player/IUserService.h"
#include "game/player/UserData.h"
#include "game/ui/screens/GameScreen.h"
#include "platform/PlatformConfig.h"
#include "platform/preferences/Preferences.h"
#include "platform/social/Social.h"
#include "platform/store/StoreReview.h"

#include <cstdint>
#include <limits>

namespace {

// A view that was never made counts as hidden.
bool Shown(const BaseView* view) { return view && view->GetEntity().ActiveSelf(); }

// The task icons leave with the first of the two popups and come back with the last.
void LobbyIcons(IUIService* ui) {
    if (!ui) return;
    auto* lobby = ui->TryToGetWindow<GameScreenMediator>();
    GameScreenView* view = lobby ? lobby->ViewInstance() : nullptr;
    if (!view) return;
    auto* rate = ui->TryToGetWindow<RateUsPopupMediator>();
    auto* consent = ui->TryToGetWindow<GDPRPopupMediator>();
    // Read from the present state of both popups, not from a counter, so callers must set their
    // own view's state first. If rate-us hides while consent still shows, the icons stay hidden,
    // and the consent popup's own hide then redraws them.
    if (Shown(rate ? rate->ViewInstance() : nullptr) || Shown(consent ? consent->ViewInstance() : nullptr))
        view->HideVanButtons();
    else
        view->RedrawButtons();
}

}  // namespace

// Rate us.

TILVARO_DEFINE_TYPE(RateUsPopupView)
void RateUsPopupView::Describe(engine::TypeBuilder<RateUsPopupView>& t) {
    t.Operation("RateUsButtonPressed", &RateUsPopupView::RateUsButtonPressed)
        .Operation("CloseButtonPressed", &RateUsPopupView::CloseButtonPressed);
}

void RateUsPopupView::RateUsButtonPressed() {
    // The review and the app event are optional; OnRated is raised even without them, because the
    // mediator hides the popup on it.
    if (review) review->RequestReview();
    if (social) social->LogAppEvent("Rate_Us_Complete", 1);
    OnRated.Raise();
}

void RateUsPopupView::CloseButtonPressed() {
    if (social) social->LogAppEvent("Rate_Us_Closed", 0);
    OnUnrated.Raise();
}

void RateUsPopupMediator::Inject(Injection& in) {
    UIMediatorBase::Inject(in);
    in(userService);
    in(userNetHandler);
    in(review);
    in(social);
}

int RateUsPopupMediator::NextThreshold(int current) {
    // Computed in 64 bits because doubling can pass the int range: 100 gives 300, while 1073741774
    // gives 2147483648 and is held at 2147483647.
    const int64_t next = 2 * static_cast<int64_t>(current) + 100;
    return next > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : static_cast<int>(next);
}

void RateUsPopupMediator::HandleLoadedAsset(engine::Template* pref) {
    CreateViewAsset(pref, false);
    viewInstance->InitView(review, social);
    viewInstance->OnRated.Add(this, [this] { Rated(); });
    viewInstance->OnUnrated.Add(this, [this] { UnRated(); });
    viewInstance->SetActive(false);
}

void RateUsPopupMediator::ShowReady() {
    viewInstance->SetActive(true);
    LobbyIcons(uiService);
}

void RateUsPopupMediator::HideReady() {
    viewInstance->SetActive(false);
    LobbyIcons(uiService);
}

void RateUsPopupMediator::HideMe() {
    UserData* record = userService ? userService->CurrentUser() : nullptr;
    // The new threshold grows from the one in the record, so it is read at the moment of the
    // answer. Without a record or handler no threshold is sent, and the popup hides all the same.
    if (record && userNetHandler) userNetHandler->SetShowRateUsAtLevel(NextThreshold(record->ShowRateUsAtLevel));
    Hide({});
}

// Consent to the terms.

TILVARO_DEFINE_TYPE(GDPRPopupView)
void GDPRPopupView::Describe(engine::TypeBuilder<GDPRPopupView>& t) {
    t.Operation("GDPRAgreeButtonPressed", &GDPRPopupView::GDPRAgreeButtonPressed)
        .Operation("CloseButtonPressed", &GDPRPopupView::CloseButtonPressed)
        .Operation("OpenTOS", &GDPRPopupView::OpenTOS)
        .Operation("OpenPrivacyPolicy", &GDPRPopupView::OpenPrivacyPolicy);
}

void GDPRPopupView::InitView(IApplicationService* opener, platform::SocialClient* socialClient, std::string termsLink,
                             std::string privacyLink) {
    links = opener;
    social = socialClient;
    m_termsOfServiceLink = std::move(termsLink);
    m_privacyPolicyLink = std::move(privacyLink);
}

void GDPRPopupView::GDPRAgreeButtonPressed() {
    if (social) social->LogAppEvent("GDPR_Accepted", 1);
    OnGDPRAgreed.Raise();
}

void GDPRPopupView::CloseButtonPressed() {
    if (social) social->LogAppEvent("GDPR_Closed", 0);
    engine::Runtime::Current().RequestQuit();
}

void GDPRPopupView::OpenTOS() {
    if (links) links->OpenLinkInNewTab(m_termsOfServiceLink);
}

void GDPRPopupView::OpenPrivacyPolicy() {
    if (links) links->OpenLinkInNewTab(m_privacyPolicyLink);
}

void GDPRPopupMediator::Inject(Injection& in) {
    UIMediatorBase::Inject(in);
    in(preferences);
    in(social);
    in(platformConfig);
}

void GDPRPopupMediator::HandleLoadedAsset(engine::Template* pref) {
    CreateViewAsset(pref, false);
    // Without a platform configuration both links are empty.
    viewInstance->InitView(applicationService, social, platformConfig ? platformConfig->Link("terms") : "",
                           platformConfig ? platformConfig->Link("privacy") : "");
    viewInstance->OnGDPRAgreed.Add(this, [this] { OnGDPRAccepted(); });
    viewInstance->SetActive(false);
}

void GDPRPopupMediator::ShowReady() {
    viewInstance->SetActive(true);
    LobbyIcons(uiService);
}

void GDPRPopupMediator::HideReady() {
    viewInstance->SetActive(false);
    LobbyIcons(uiService);
}

void GDPRPopupMediator::OnGDPRAccepted() {
    // Written before hiding, so code run by the hide already finds the answer stored.
    if (preferences) preferences->SetInt(kAcceptedKey, 1);
    Hide({});
}
