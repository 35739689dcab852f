/*
 * Stands in for an advertising network and its consent service, completing requests through the
 * `Completions` queue and showing things through whichever `AdScreens` callbacks are installed.
 * Loads decide their result at once from the fault plan and post it for later delivery. Since
 * screens and queued work can outlast the client or the consent service, each of those owns a
 * shared `alive_` flag that its destructor clears, and most callbacks test it before going on.
 * Consent runs in order: an information update sets the status and whether a form exists, a form
 * is loaded and shown, and its answer is written to the device.
 */
#include "engine/core/Log.h"
#include "platform/Completions.h"
#include "platform/FaultPlan.h"
#include "platform/ads/Ads.h"
#include "platform/device/Device.h"

#include <fmt/format.h>

namespace platform {

// A house advertisement. It and its screen's answer may outlive the client, which they then leave alone.
class LocalAds::HouseAd final : public RewardedAd {
public:
    HouseAd(Completions& completions, AdScreens& screens, std::shared_ptr<int> shown, std::shared_ptr<bool> alive)
        : completions_(completions), screens_(screens), shown_(std::move(shown)), alive_(std::move(alive)) {}

    bool CanShowAd() const override { return !used_ && *alive_; }

    void Show(std::function<void()> closed) override {
        // A second `Show`, or one after the client is gone, returns without running `closed`, so
        // callers ask `CanShowAd` first.
        if (!CanShowAd()) return;
        // Marked used before the screen is called, so a screen that answers at once cannot lead to
        // the same advertisement being shown again.
        used_ = true;
        ++*shown_;
        std::shared_ptr<bool> alive = alive_;
        // Captures the flag and the callback but not `this`, so the advertisement may be released
        // while its screen is still up. The watched flag is dropped, because `closed` runs either
        // way.
        auto finish = [alive, closed = std::move(closed)](bool) {
            if (*alive && closed) closed();
        };
        if (screens_.showAd) {
            screens_.showAd(kAdSeconds, std::move(finish));
        } else {
            completions_.Post([finish] { finish(true); }, kAdSeconds);
        }
    }

private:
    Completions& completions_;
    AdScreens& screens_;
    // The same counter as the client's, so showing any of its advertisements raises the client's
    // total.
    std::shared_ptr<int> shown_;
    std::shared_ptr<bool> alive_;
    bool used_ = false;
};

LocalAds::LocalAds(Completions& completions, const FaultPlan& faults, AdScreens& screens)
    : completions_(completions), faults_(faults), screens_(screens) {}

// Reaches every advertisement and pending inspector callback that holds the flag; from here on
// they do nothing.
LocalAds::~LocalAds() { *alive_ = false; }

int LocalAds::Shown() const { return *shown_; }

void LocalAds::Initialize(std::function<void(bool ready)> done) {
    completions_.Post([done = std::move(done)] {
        if (done) done(true);
    });
}

void LocalAds::LoadRewardedAd(const std::string& adUnitId, Loaded done) {
    // Recorded before the checks, so failed loads count as asked for too: three loads, one with an
    // empty id, and one showing give "House ads: 1 shown, 3 asked for".
    requests_.push_back(adUnitId);
    std::string error;
    // The first matching cause wins, so an empty id is reported as such even when the network is
    // down.
    if (adUnitId.empty())
        error = "no ad unit id";
    else if (faults_.networkDown || faults_.ads.disconnected)
        error = "offline: no advertisement could be fetched";
    else if (faults_.ads.fail)
        error = faults_.ads.failMessage;
    std::shared_ptr<RewardedAd> ad;
    // An empty error text is what marks success, so a planned failure needs a non-empty
    // `failMessage`. The caller gets either an advertisement or an error, not both.
    if (error.empty()) ad = std::make_shared<HouseAd>(completions_, screens_, shown_, alive_);
    completions_.Post(
        [ad, error, done = std::move(done)] {
            if (done) done(ad, error);
        },
        faults_.ads.delaySeconds);
}

void LocalAds::RunOnMainThread(std::function<void()> action) { completions_.Post(std::move(action)); }

std::string LocalAds::InspectorSummary() const {
    return fmt::format("House ads: {} shown, {} asked for", *shown_, requests_.size());
}

void LocalAds::OpenAdInspector(std::function<void(const std::string& error)> closed) {
    std::shared_ptr<bool> alive = alive_;
    auto left = [alive, closed = std::move(closed)] {
        if (*alive && closed) closed("");
    };
    // The client may be destroyed before this runs, so the flag is tested before `this` is
    // touched. `left` tests it again, because the screen may hold on to it for longer.
    completions_.Post([this, alive, left = std::move(left)]() mutable {
        if (!*alive) return;
        if (screens_.showInspector)
            screens_.showInspector(InspectorSummary(), std::move(left));
        else
            left();
    });
}

// The consent form: its screen's answer is kept, then the form is left.
class LocalConsent::Form final : public ConsentForm {
public:
    Form(LocalConsent& owner, std::shared_ptr<bool> alive) : owner_(owner), alive_(std::move(alive)) {}

    void Show(std::function<void(const std::string& error)> dismissed) override {
        if (!*alive_) return;
        LocalConsent& owner = owner_;
        std::shared_ptr<bool> alive = alive_;
        // Holds the owner and its flag rather than the form, so the form can be released while the
        // player is still deciding.
        auto answered = [&owner, alive, dismissed = std::move(dismissed)](ConsentChoice choice) {
            if (!*alive) return;
            // The answer is taken first, so a `Status` call made inside `dismissed` already sees
            // it.
            owner.TakeAnswer(choice);
            if (dismissed) dismissed(std::string());
        };
        if (owner.screens_.showConsentForm) {
            owner.screens_.showConsentForm(std::move(answered));
        } else {
            // The choice is read now, not when the posted call runs, so a later change to
            // `unattendedAnswer` does not affect this form.
            ConsentChoice choice = owner.unattendedAnswer;
            owner.completions_.Post([answered, choice] { answered(choice); });
        }
    }

private:
    LocalConsent& owner_;
    std::shared_ptr<bool> alive_;
};

LocalConsent::LocalConsent(Completions& completions, const FaultPlan& faults, AdScreens& screens, Device& device,
                           bool insideConsentRegion)
    : completions_(completions),
      faults_(faults),
      screens_(screens),
      device_(device),
      insideConsentRegion_(insideConsentRegion) {}

std::string LocalConsent::Answer() const { return device_.ReadFile(kAnswerFileName).value_or(std::string()); }

void LocalConsent::RequestConsentInfoUpdate(const ConsentRequest& request,
                                            std::function<void(const std::string& error)> done) {
    // The region and the kept answer are known on the device, so a device without a network still has them.
    std::string error;
    if (faults_.consent.disconnected)
        error = "offline: the consent information could not be updated";
    else if (faults_.consent.fail)
        error = faults_.consent.failMessage;
    // On a failure the status and the form's availability stay as the last successful update left
    // them. On success they change right away, before `done` is delivered.
    if (error.empty()) {
        bool inside = insideConsentRegion_;
        // A debug request can only widen the region: a matching id puts the device inside, but no
        // list takes it out when the configuration already says inside.
        if (request.debugInsideConsentRegion) {
            for (const std::string& id : request.testDeviceHashedIds) inside = inside || id == device_.UniqueId();
        }
        // Availability follows the region alone, so a player who has already answered can still
        // open the form and change the answer.
        formAvailable_ = inside;
        if (!inside)
            status_ = ConsentStatus::NotRequired;
        else
            status_ = Answer().empty() ? ConsentStatus::Required : ConsentStatus::Obtained;
    }
    std::shared_ptr<bool> alive = alive_;
    completions_.Post(
        [alive, error, done = std::move(done)] {
            if (*alive && done) done(error);
        },
        faults_.consent.delaySeconds);
}

void LocalConsent::LoadConsentForm(FormLoaded done) {
    std::shared_ptr<ConsentForm> form;
    std::string error;
    // Availability starts out false, so a successful `RequestConsentInfoUpdate` has to come before
    // the first load.
    if (!formAvailable_)
        error = "no consent form is available";
    else if (faults_.consentForm.fail)
        error = faults_.consentForm.failMessage;
    else
        form = std::make_shared<Form>(*this, alive_);
    std::shared_ptr<bool> alive = alive_;
    completions_.Post(
        [alive, form, error, done = std::move(done)] {
            if (*alive && done) done(form, error);
        },
        faults_.consentForm.delaySeconds);
}

void LocalConsent::TakeAnswer(ConsentChoice choice) {
    // Leaving without an answer changes neither the file nor the status, so a player who was
    // `Required` stays so and can be asked again.
    if (choice == ConsentChoice::Dismiss) return;
    const char* answer = choice == ConsentChoice::Consent ? "granted" : "declined";
    if (!device_.WriteFile(kAnswerFileName, answer)) engine::Log::Warning("The consent answer could not be kept");
    // `Obtained` means answered, not agreed: "declined" leads here too. It is set even when the
    // write failed, and holds until the next information update works the status out again from
    // the file.
    status_ = ConsentStatus::Obtained;
    engine::Log::Info("Consent {}", answer);
}

}  // namespace platform
