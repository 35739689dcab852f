#pragma once
// The two popups the lobby opens by itself at given levels (GameScreenView::ShowVanButtons). Rate-us asks for a
// rating in the store and moves its own threshold further out whatever the answer: to twice the old one plus 100.
// The consent popup asks the player to accept the terms of service and the privacy notice before playing on:
// accepting stores the preference "GDPR" = 1, leaving quits the game. Both show and hide at once, without
// animation, and live for the run once made. The consent popup has nothing to do with the advertising consent
// form of the ads' consent step. Neither hides the lobby's controls, but the van's task icons, which float above
// the windows, go while either shows and come back once both are gone.
#include "engine/core/Event.h"
#include "game/ui/framework/BaseView.h"
#include "game/ui/framework/UIMediatorBase.h"
#include "game/ui/framework/ViewRefs.h"

#include <string>

namespace platform {
class Preferences;
class SocialClient;
class StoreReview;
struct PlatformConfig;
}  // namespace platform

class IApplicationService;
class IUserNetHandler;
class IUserService;

class RateUsPopupView : public BaseView {
    TILVARO_TYPE(RateUsPopupView, BaseView)

public:
    engine::Event<> OnRated;
    engine::Event<> OnUnrated;

    void InitView(platform::StoreReview* store, platform::SocialClient* socialClient) {
        review = store;
        social = socialClient;
    }
    // Asks the store for the rating, then tells.
    void RateUsButtonPressed();
    void CloseButtonPressed();

private:
    platform::StoreReview* review = nullptr;
    platform::SocialClient* social = nullptr;
};

class RateUsPopupMediator : public UIMediatorBase<RateUsPopupView> {
public:
    void Inject(Injection& in);

    // The threshold after `current`: twice it and 100 more, held at the largest level a record can store.
    static int NextThreshold(int current);
    void Rated() { HideMe(); }
    // Closing counts as an answer too and moves the threshold like a rating.
    void UnRated() { HideMe(); }
    void HideMe();

protected:
    engine::AssetReference GetAssetReference(ViewsConfig& config) override {
        return PopupRef(config, PopupType::RateUs);
    }
    void HandleLoadedAsset(engine::Template* pref) override;
    void ShowReady() override;
    void HideReady() override;

private:
    IUserService* userService = nullptr;
    IUserNetHandler* userNetHandler = nullptr;
    platform::StoreReview* review = nullptr;
    platform::SocialClient* social = nullptr;
};

class GDPRPopupView : public BaseView {
    TILVARO_TYPE(GDPRPopupView, BaseView)

public:
    engine::Event<> OnGDPRAgreed;

    // The two links, from the platform's settings, and what opens them.
    void InitView(IApplicationService* opener, platform::SocialClient* socialClient, std::string termsLink,
                  std::string privacyLink);
    void GDPRAgreeButtonPressed();
    // Leaving without accepting ends the game.
    void CloseButtonPressed();
    void OpenTOS();
    void OpenPrivacyPolicy();

private:
    std::string m_termsOfServiceLink;
    std::string m_privacyPolicyLink;
    IApplicationService* links = nullptr;
    platform::SocialClient* social = nullptr;
};

class GDPRPopupMediator : public UIMediatorBase<GDPRPopupView> {
public:
    static constexpr const char* kAcceptedKey = "GDPR";

    void Inject(Injection& in);
    void OnGDPRAccepted();

protected:
    engine::AssetReference GetAssetReference(ViewsConfig& config) override { return PopupRef(config, PopupType::GDPR); }
    void HandleLoadedAsset(engine::Template* pref) override;
    void ShowReady() override;
    void HideReady() override;

private:
    platform::Preferences* preferences = nullptr;
    platform::SocialClient* social = nullptr;
    platform::PlatformConfig* platformConfig = nullptr;
};
