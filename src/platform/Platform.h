#pragma once
// The phone's services, as the game reaches them on this desktop: documents, preferences, web requests and
// reachability, analytics, notifications, advertisements with their consent form, the social client, the store's
// purchases and review request and the device. main (or a test) makes one, opens it on the data folder
// and installs it into the runtime, which then runs its completions in the platform phase and commits the
// frame's saves in the commit phase. It outlives the game's services, which hold references into it.
#include "platform/FaultPlan.h"
#include "platform/PlatformConfig.h"
#include "platform/ads/Ads.h"
#include "platform/documents/HostedDocumentStore.h"
#include "platform/save/SaveFile.h"
#include "platform/store/Purchasing.h"

#include <memory>
#include <optional>
#include <string>

namespace engine {
class Runtime;
}

namespace platform {

class Analytics;
class Completions;
class CurlHttpClient;
class DesktopNotifications;
class Device;
class DocumentStore;
class EmbeddedDocumentStore;
class HostedDocumentStore;
class HttpClient;
class JsonLinesAnalytics;
class LocalSocial;
class Notifications;
class Preferences;
class Reachability;
class SavedPreferences;
class SocialClient;
class StoreReview;
class LocalStoreReview;
class SystemReachability;

class Platform {
public:
    Platform();
    ~Platform();
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    // Opens the save file in `dataFolder` (made when missing), reads the configuration and starts the services.
    // Unless the result is usable (a locked folder, a read-only one) nothing was touched and the app should show
    // the message and exit.
    SaveOpenResult Open(const std::string& dataFolder);
    bool IsOpen() const;
    // Commits what is pending, stops the services and releases the save file and its lock.
    void Close();
    // Hooks the platform into the runtime's frame. A platform closed or destroyed first is skipped from then on.
    void Install(engine::Runtime& runtime);

    DocumentStore& Documents();
    Preferences& Prefs();
    HttpClient& Http();
    Reachability& Network();
    Analytics& AnalyticsClient();
    Notifications& LocalNotifications();
    Device& ThisDevice();
    LocalAds& Ads();
    LocalConsent& Consent();
    SocialClient& Social();
    LocalStoreReview& Review();
    LocalStore& Store();
    // The screen through which the store's purchase sheet shows itself; the game fills it.
    PurchaseSheet& PurchaseSheetScreen() { return sheet_; }
    // The screens through which the advertisement and the consent form show themselves; the game fills them.
    AdScreens& StandInScreens() { return screens_; }
    const PlatformConfig& Config() const { return config_; }
    Completions& Queue();

    // The connectivity switch of the development tools: off, the device has no network.
    void SetOnline(bool online) { faults_.networkDown = !online; }
    bool Online() const { return !faults_.networkDown; }
    // Tests' faults; each service reads its entry when asked.
    FaultPlan& Faults() { return faults_; }

    // What the player must be told about the saves: a damaged file set aside at opening, a later failure to save,
    // or a damaged document set aside. Empty while all is well.
    std::string SaveMessage() const;

    // The two phases, for tests that run no runtime; Install calls them each frame.
    void StepPlatform();
    void Commit();

    // The one open platform, for development tools; null when none is open.
    static Platform* Current();

    // The hosted store, when a server serves the documents; null with the embedded one.
    HostedDocumentStore* Hosted() { return hosted_; }

    // The shipped remote settings, put on the embedded server when it lacks them.
    static constexpr int kShippedOutOfMovesCrystalsCost = 50;
    static constexpr int kShippedDelayTimeToGetLive = 1800;

private:
    void BeginFrame();
    void ForgetDocuments();
    // The account to sign in with when the configuration names a server that may be used.
    std::optional<HostedDocumentStore::Account> HostedAccount(const std::string& dataFolder);

    FaultPlan faults_;
    PlatformConfig config_;
    SaveFile file_;
    std::string openMessage_;
    std::unique_ptr<Completions> completions_;
    // One of the two stores serves the documents: the embedded one, or the hosted one when "platform.json"
    // names a server.
    std::unique_ptr<DocumentStore> documents_;
    EmbeddedDocumentStore* embedded_ = nullptr;
    HostedDocumentStore* hosted_ = nullptr;
    std::unique_ptr<SavedPreferences> preferences_;
    std::unique_ptr<CurlHttpClient> http_;
    std::unique_ptr<SystemReachability> reachability_;
    std::unique_ptr<JsonLinesAnalytics> analytics_;
    std::unique_ptr<DesktopNotifications> notifications_;
    std::unique_ptr<Device> device_;
    AdScreens screens_;
    std::unique_ptr<LocalAds> ads_;
    std::unique_ptr<LocalConsent> consent_;
    std::unique_ptr<LocalSocial> social_;
    std::unique_ptr<LocalStoreReview> review_;
    PurchaseSheet sheet_;
    std::unique_ptr<LocalStore> store_;
    std::shared_ptr<Platform*> alive_;
    bool inFrame_ = false;
};

}  // namespace platform
