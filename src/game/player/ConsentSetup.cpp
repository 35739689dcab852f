/*
 * Runs the consent sequence as a chain of callbacks, and sets up frame pacing and the social
 * client. Start requests the consent information; its answer leads to loading a form and then to
 * starting the ads manager. A loaded form is shown only while the status is Required, and its
 * dismissal loads the next one, so the chain ends on another status or on an error.
 */
#include "game/player/ConsentSetup.h"

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"
#include "engine/scene/SceneCodecs.h"
#include "game/player/AdsManager.h"
#include "platform/Platform.h"
#include "platform/ads/Ads.h"
#include "platform/social/Social.h"

TILVARO_DEFINE_TYPE(GDPRConsent)
void GDPRConsent::Describe(engine::TypeBuilder<GDPRConsent>& t) {
    t.Field("m_adsManager", &GDPRConsent::m_adsManager).Operation("LoadConsentForm", &GDPRConsent::LoadConsentForm);
}

void GDPRConsent::Start() {
    if (!consent) {
        if (platform::Platform* p = platform::Platform::Current()) consent = &p->Consent();
    }
    if (!m_adsManager) m_adsManager = AdsManager::Instance.Get();
    // Set on the static instance before the consent client is checked, so it happens even when
    // there is no client to ask.
    if (AdsManager* ads = AdsManager::Instance.Get()) ads->ActivateAds = true;
    if (!consent) return;
    // Not tagged as under the age of consent; the debug placement inside the region names no device.
    platform::ConsentRequest request{false, true, {}};
    // The answer may arrive after this component is gone, so the callback tests a Ref before
    // calling back. The form callbacks below do the same.
    engine::Ref<GDPRConsent> alive(this);
    consent->RequestConsentInfoUpdate(request, [alive](const std::string& error) {
        if (alive) alive->OnConsentInfoUpdated(error);
    });
}

void GDPRConsent::OnConsentInfoUpdated(const std::string& error) {
    if (!error.empty()) {
        engine::Log::Error("{}", error);
        return;
    }
    if (consent->IsConsentFormAvailable()) LoadConsentForm();
    // Started before the player answers the form, whether or not one was loaded.
    if (m_adsManager) m_adsManager->StartUpManager();
}

void GDPRConsent::LoadConsentForm() {
    if (!consent) return;
    engine::Ref<GDPRConsent> alive(this);
    consent->LoadConsentForm([alive](std::shared_ptr<platform::ConsentForm> form, const std::string& error) {
        if (alive) alive->OnLoadConsentForm(std::move(form), error);
    });
}

void GDPRConsent::OnLoadConsentForm(std::shared_ptr<platform::ConsentForm> form, const std::string& error) {
    // A null form counts as a failure even when the error text is empty.
    if (!error.empty() || !form) {
        engine::Log::Error("{}", error);
        return;
    }
    // Kept in the member so that the form outlives this call while it is on screen; the next
    // loaded form replaces it.
    _consentForm = std::move(form);
    if (consent->Status() != platform::ConsentStatus::Required) return;
    engine::Ref<GDPRConsent> alive(this);
    _consentForm->Show([alive](const std::string& showError) {
        if (alive) alive->OnShowForm(showError);
    });
}

void GDPRConsent::OnShowForm(const std::string& error) {
    if (!error.empty()) {
        engine::Log::Error("{}", error);
        // An error while showing ends the chain here, with no further load.
        return;
    }
    // Asked again after every dismissal, for as long as the status stays required.
    LoadConsentForm();
}

TILVARO_DEFINE_TYPE(FacebookSetup)
void FacebookSetup::Describe(engine::TypeBuilder<FacebookSetup>&) {}

void FacebookSetup::Start() {
    engine::Application::SetTargetFrameRate(kFrameRate);
    engine::Application::SetVSyncCount(1);
    if (!social) {
        if (platform::Platform* p = platform::Platform::Current()) social = &p->Social();
    }
    if (social) social->Initialize();
}
