#pragma once
// Two objects of the main scene that run once when it starts. GDPRConsent asks the consent service for the
// player's consent state, shows the consent form for as long as consent is required (again after each dismissal),
// and starts the ads manager as soon as the consent information is known, before the player answers; when the
// information cannot be had, the ads manager is not started in this run. FacebookSetup sets the frame rate and
// vertical sync of the whole game and initialises the social client. Neither is bound in the container; both
// take the platform's clients when the scene starts, unless a test gave them their own.
#include "engine/scene/Component.h"
#include "engine/scene/Runtime.h"

#include <memory>
#include <string>

namespace platform {
class ConsentForm;
class ConsentService;
class SocialClient;
}  // namespace platform

class AdsManager;

class GDPRConsent : public engine::Component {
    TILVARO_TYPE(GDPRConsent, engine::Component)

public:
    // The scene's ads manager; its static instance when none was set.
    engine::Ref<AdsManager> m_adsManager;
    platform::ConsentService* consent = nullptr;

    void Start() override;
    // Loads the form; shown when consent is required.
    void LoadConsentForm();

private:
    void OnConsentInfoUpdated(const std::string& error);
    void OnLoadConsentForm(std::shared_ptr<platform::ConsentForm> form, const std::string& error);
    void OnShowForm(const std::string& error);

    std::shared_ptr<platform::ConsentForm> _consentForm;
};

class FacebookSetup : public engine::Component {
    TILVARO_TYPE(FacebookSetup, engine::Component)

public:
    static constexpr int kFrameRate = 30;
    platform::SocialClient* social = nullptr;

    void Start() override;
};
