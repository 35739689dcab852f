/*
 * Builds the device's services on one save file, steps them once a frame and takes them down
 * again. Open makes the save file, configuration, queue, web client and device first, because the
 * document store and the rest are constructed from them. Install hooks three steps into the
 * runtime: the frame's beginning, the services' step and the commit. A shared token, made at the
 * end of a successful Open and emptied by Close, decides whether those hooks still act.
 */
#include "platform/Platform.h"

#include "engine/core/Log.h"
#include "engine/scene/Runtime.h"
#include "platform/Completions.h"
#include "platform/analytics/Analytics.h"
#include "platform/device/Device.h"
#include "platform/documents/DeviceSecret.h"
#include "platform/documents/EmbeddedDocumentStore.h"
#include "platform/documents/HostedDocumentStore.h"
#include "platform/documents/ServerProtocol.h"
#include "platform/http/CurlHttpClient.h"
#include "platform/http/Reachability.h"
#include "platform/notifications/Notifications.h"
#include "platform/preferences/SavedPreferences.h"
#include "platform/social/Social.h"
#include "platform/store/StoreReview.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace platform {

namespace {
Platform* current = nullptr;

// Turns use before Open or after Close into a logic_error instead of a null dereference.
template <typename T>
T& Need(const std::unique_ptr<T>& service) {
    if (!service) throw std::logic_error("the platform is not open");
    return *service;
}
}  // namespace

Platform::Platform() = default;
Platform::~Platform() { Close(); }

Platform* Platform::Current() { return current; }
bool Platform::IsOpen() const { return file_.IsOpen(); }

SaveOpenResult Platform::Open(const std::string& dataFolder) {
    // Opening again starts from nothing: services of an earlier Open end first, and hooks
    // installed for it stay dead.
    Close();
    SaveOpenResult result = file_.Open(dataFolder, faults_.saveFileLimitBytes);
    if (!result.Usable()) {
        engine::Log::Error("{}", result.message);
        return result;
    }
    // A usable result can still carry a message, which SaveMessage reports later.
    openMessage_ = result.message;
    config_ = PlatformConfig::Load(dataFolder);
    completions_ = std::make_unique<Completions>();
    http_ = std::make_unique<CurlHttpClient>(*completions_, faults_);
    device_ = std::make_unique<platform::Device>(dataFolder);
    // Reads config_ and may ask device_ for its id, so both have to be set by now.
    std::optional<HostedDocumentStore::Account> account = HostedAccount(dataFolder);
    // Everything built in this block works on file_, so one SaveError from any of it undoes the
    // whole opening.
    try {
        if (account) {
            auto hosted = std::make_unique<HostedDocumentStore>(file_, *completions_, *http_, faults_, *account);
            hosted->AdoptEmbeddedDocuments();
            // The move below hands over ownership without moving the object, so this pointer stays
            // valid. It keeps the concrete type, which StepPlatform needs; exactly one of hosted_
            // and embedded_ is set after a successful Open.
            hosted_ = hosted.get();
            documents_ = std::move(hosted);
        } else {
            auto embedded = std::make_unique<EmbeddedDocumentStore>(file_, *completions_, faults_);
            embedded->Seed("settings/general", {{"OutOfMovesCrystalsCost", kShippedOutOfMovesCrystalsCost},
                                                {"DelayTimeToGetLive", kShippedDelayTimeToGetLive}});
            embedded_ = embedded.get();
            documents_ = std::move(embedded);
        }
        preferences_ = std::make_unique<SavedPreferences>(file_);
        store_ = std::make_unique<LocalStore>(*completions_, file_, sheet_, config_.storePrices);
    } catch (const SaveError& e) {
        // Users go before what they were built on, and the file closes last. The token has not
        // been made yet, so Install still throws after this failure.
        store_.reset();
        ForgetDocuments();
        preferences_.reset();
        http_.reset();
        device_.reset();
        completions_.reset();
        file_.Close();
        result.status = SaveStatus::Failed;
        result.message = file_.Problem().empty() ? e.what() : file_.Problem();
        engine::Log::Error("{}", result.message);
        return result;
    }
    // Commits what the stores wrote while starting, without waiting for the runtime's first commit
    // phase.
    file_.Commit();
    device_->UniqueId();
    reachability_ = std::make_unique<SystemReachability>(faults_);
    analytics_ = std::make_unique<JsonLinesAnalytics>(dataFolder, faults_);
    notifications_ = std::make_unique<DesktopNotifications>(*completions_);
    device_ = std::make_unique<platform::Device>(dataFolder);
    ads_ = std::make_unique<LocalAds>(*completions_, faults_, screens_);
    consent_ = std::make_unique<LocalConsent>(*completions_, faults_, screens_, *device_, config_.consentRegion);
    social_ = std::make_unique<LocalSocial>(dataFolder, faults_);
    review_ = std::make_unique<LocalStoreReview>(*completions_, *device_, config_.Link("store"));
    // Made only once every service stands, so a token means a fully opened platform.
    alive_ = std::make_shared<Platform*>(this);
    current = this;
    return result;
}

void Platform::Close() {
    // Emptied before it is dropped, so a hook that holds the token at this moment also sees that
    // the platform has closed.
    if (alive_) *alive_ = nullptr;
    alive_.reset();
    // Another platform may have been opened since and taken the place; its entry stays.
    if (current == this) current = nullptr;
    file_.Commit();
    // Released before the objects they were constructed from: consent and review before the
    // device, documents before the web client, and that before the queue. Resetting an empty
    // pointer does nothing, so Close may run twice, as it does when the destructor follows an
    // explicit call.
    store_.reset();
    review_.reset();
    social_.reset();
    consent_.reset();
    ads_.reset();
    notifications_.reset();
    analytics_.reset();
    reachability_.reset();
    preferences_.reset();
    ForgetDocuments();
    http_.reset();
    completions_.reset();
    device_.reset();
    file_.Close();
}

void Platform::ForgetDocuments() {
    // These two do not own the store; they are cleared with it so that no step reaches a store
    // that has ended.
    embedded_ = nullptr;
    hosted_ = nullptr;
    documents_.reset();
}

// An empty result makes Open choose the embedded store, so a refused address or a missing secret
// costs the connection to the server but does not stop the game.
std::optional<HostedDocumentStore::Account> Platform::HostedAccount(const std::string& dataFolder) {
    if (config_.databaseServer == "embedded") return std::nullopt;
    // The check answers with the reason for a refusal, and with an empty string when the address
    // may be used.
    std::string refused = server::CheckAddress(config_.databaseServer);
    if (!refused.empty()) {
        engine::Log::Error("The document server is refused, and the documents stay on this device: {}", refused);
        return std::nullopt;
    }
    auto secret = DeviceSecret::LoadOrMake(dataFolder);
    if (!secret) {
        engine::Log::Error("Without a secret this device cannot sign in; the documents stay on this device");
        return std::nullopt;
    }
    return HostedDocumentStore::Account{config_.databaseServer, device_->UniqueId(), *secret};
}

void Platform::Install(engine::Runtime& runtime) {
    if (!alive_) throw std::logic_error("the platform is not open");
    // The runtime may outlive this platform, so the hooks hold a weak token and not `this`. A
    // platform opened again has a new token and must be installed again.
    std::weak_ptr<Platform*> token = alive_;
    auto with = [token](void (Platform::*step)()) {
        return [token, step] {
            auto alive = token.lock();
            if (alive && *alive) ((*alive)->*step)();
        };
    };
    runtime.AddSystem(engine::Phase::Input, with(&Platform::BeginFrame));
    runtime.AddSystem(engine::Phase::Platform, with(&Platform::StepPlatform));
    runtime.AddSystem(engine::Phase::Commit, with(&Platform::Commit));
}

void Platform::BeginFrame() {
    inFrame_ = true;
    // Preferences count as inside a frame from here until Commit has written the file.
    if (preferences_) preferences_->SetInFrame(true);
}

void Platform::StepPlatform() {
    // The services used unchecked below exist whenever the queue does, outside Open and Close.
    if (!completions_) return;
    http_->Step();
    // Whatever the web client's step posts in this frame carries this frame's number, so it waits
    // here until the next one.
    completions_->Run();
    if (embedded_) embedded_->Step();
    if (hosted_) hosted_->Step();
    notifications_->Step();
}

void Platform::Commit() {
    file_.Commit();
    inFrame_ = false;
    if (preferences_) preferences_->SetInFrame(false);
}

std::string Platform::SaveMessage() const {
    // A failure of the save file comes before the message from opening, and that before a problem
    // of the embedded store. With the hosted store the last source is always empty.
    if (!file_.Problem().empty()) return file_.Problem();
    if (!openMessage_.empty()) return openMessage_;
    return embedded_ ? embedded_->Problem() : std::string();
}

DocumentStore& Platform::Documents() { return Need(documents_); }
Preferences& Platform::Prefs() { return Need(preferences_); }
HttpClient& Platform::Http() { return Need(http_); }
Reachability& Platform::Network() { return Need(reachability_); }
Analytics& Platform::AnalyticsClient() { return Need(analytics_); }
Notifications& Platform::LocalNotifications() { return Need(notifications_); }
Device& Platform::ThisDevice() { return Need(device_); }
Completions& Platform::Queue() { return Need(completions_); }
LocalAds& Platform::Ads() { return Need(ads_); }
LocalConsent& Platform::Consent() { return Need(consent_); }
SocialClient& Platform::Social() { return Need(social_); }
LocalStoreReview& Platform::Review() { return Need(review_); }
LocalStore& Platform::Store() { return Need(store_); }

}  // namespace platform
