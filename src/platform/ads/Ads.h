#pragma once
// The advertising client: rewarded advertisements loaded by ad unit id and shown when the game asks, and its
// user-consent service, which tells whether the player must be asked for consent and shows the consent form. A
// desktop has no advertising network, so the stand-ins here show a short house advertisement and a consent form
// of our own through screens the game installs (`AdScreens`); without a screen an advertisement runs its length
// unseen and the form takes its unattended answer. The platform owns both. Every completion arrives on a later
// frame, on the main thread; an error is a non-empty text.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class Completions;
class Device;
struct FaultPlan;

// One loaded rewarded advertisement; it can be shown once.
class RewardedAd {
public:
    virtual ~RewardedAd() = default;
    virtual bool CanShowAd() const = 0;
    // `closed` runs once the player has left the advertisement, watched to its end or not.
    virtual void Show(std::function<void()> closed = {}) = 0;
};

class AdsClient {
public:
    using Loaded = std::function<void(std::shared_ptr<RewardedAd> ad, const std::string& error)>;

    virtual ~AdsClient() = default;
    // Whether the application counts as paused while an advertisement covers it.
    virtual void SetAppPausedWhileShowing(bool paused) = 0;
    // `done` tells whether the client is ready to load.
    virtual void Initialize(std::function<void(bool ready)> done) = 0;
    virtual void LoadRewardedAd(const std::string& adUnitId, Loaded done) = 0;
    // Runs `action` on the main thread on a later frame.
    virtual void RunOnMainThread(std::function<void()> action) = 0;
    // Opens the client's inspector of its advertisements for developers; `closed` runs once it is left, with an
    // error when it could not open.
    virtual void OpenAdInspector(std::function<void(const std::string& error)> closed) = 0;
};

enum class ConsentStatus { Unknown = 0, NotRequired = 1, Required = 2, Obtained = 3 };

struct ConsentRequest {
    bool tagForUnderAgeOfConsent = false;
    // Places the listed devices inside the consent region, for trying the form out.
    bool debugInsideConsentRegion = false;
    std::vector<std::string> testDeviceHashedIds;
};

class ConsentForm {
public:
    virtual ~ConsentForm() = default;
    // `dismissed` runs when the player has left the form, with an error when it could not be shown.
    virtual void Show(std::function<void(const std::string& error)> dismissed) = 0;
};

class ConsentService {
public:
    using FormLoaded = std::function<void(std::shared_ptr<ConsentForm> form, const std::string& error)>;

    virtual ~ConsentService() = default;
    virtual void RequestConsentInfoUpdate(const ConsentRequest& request,
                                          std::function<void(const std::string& error)> done) = 0;
    // Both as of the last information update (and the player's answers since).
    virtual bool IsConsentFormAvailable() const = 0;
    virtual ConsentStatus Status() const = 0;
    virtual void LoadConsentForm(FormLoaded done) = 0;
};

// What the player does with the consent form.
enum class ConsentChoice { Consent, Decline, Dismiss };

// How the stand-ins show themselves; the game fills these with its own screens and clears them when they go.
struct AdScreens {
    // Shows the house advertisement for `seconds` and calls `closed` once, with whether it was watched to the end.
    std::function<void(double seconds, std::function<void(bool watched)> closed)> showAd;
    // Shows the consent form and calls `answered` once with the player's choice.
    std::function<void(std::function<void(ConsentChoice)> answered)> showConsentForm;
    // Shows the inspector's summary and calls `closed` once it has been shown.
    std::function<void(const std::string& summary, std::function<void()> closed)> showInspector;
};

// The house advertisement: every load on a reachable network gives one, shown by the game's screen.
class LocalAds final : public AdsClient {
public:
    static constexpr double kAdSeconds = 5;

    LocalAds(Completions& completions, const FaultPlan& faults, AdScreens& screens);
    ~LocalAds() override;

    void SetAppPausedWhileShowing(bool paused) override { pausesApp_ = paused; }
    bool PausesAppWhileShowing() const { return pausesApp_; }
    void Initialize(std::function<void(bool ready)> done) override;
    void LoadRewardedAd(const std::string& adUnitId, Loaded done) override;
    void RunOnMainThread(std::function<void()> action) override;
    // The house advertisements' inspector: how many were shown and loaded, through the screen; without one it
    // closes at once.
    void OpenAdInspector(std::function<void(const std::string& error)> closed) override;
    std::string InspectorSummary() const;

    // Advertisements shown so far, and the ad unit ids that were asked for, in order, for development tools.
    int Shown() const;
    const std::vector<std::string>& Requests() const { return requests_; }

private:
    class HouseAd;
    Completions& completions_;
    const FaultPlan& faults_;
    AdScreens& screens_;
    std::shared_ptr<int> shown_ = std::make_shared<int>(0);
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::vector<std::string> requests_;
    bool pausesApp_ = false;
};

// The consent form of our own. The device is inside the consent region when the configuration says so (or a debug
// request names it); there the player is asked until they answer, and the answer is kept in a file of its own
// beside the saves, so wiping the preferences keeps it.
class LocalConsent final : public ConsentService {
public:
    static constexpr const char* kAnswerFileName = "consent";

    LocalConsent(Completions& completions, const FaultPlan& faults, AdScreens& screens, Device& device,
                 bool insideConsentRegion);
    ~LocalConsent() override { *alive_ = false; }

    void RequestConsentInfoUpdate(const ConsentRequest& request,
                                  std::function<void(const std::string& error)> done) override;
    bool IsConsentFormAvailable() const override { return formAvailable_; }
    ConsentStatus Status() const override { return status_; }
    void LoadConsentForm(FormLoaded done) override;

    // The choice taken when no screen is installed.
    ConsentChoice unattendedAnswer = ConsentChoice::Consent;
    // The kept answer: "granted", "declined", or empty before the first.
    std::string Answer() const;

private:
    class Form;
    void TakeAnswer(ConsentChoice choice);

    Completions& completions_;
    const FaultPlan& faults_;
    AdScreens& screens_;
    Device& device_;
    bool insideConsentRegion_;
    bool formAvailable_ = false;
    ConsentStatus status_ = ConsentStatus::Unknown;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace platform
