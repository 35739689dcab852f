#pragma once
// The social network's client: initialised once at start-up, then app events with a name, a value and optional
// parameters. A desktop has no such network, so the stand-in appends each event to "social.jsonl" in the data
// folder, bounded like the analytics file; an event before initialisation is refused and logged. The platform owns
// the one instance.
#include "platform/analytics/Analytics.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class SocialClient {
public:
    virtual ~SocialClient() = default;
    virtual void Initialize() = 0;
    virtual bool IsInitialized() const = 0;
    virtual void LogAppEvent(std::string_view name, std::optional<double> value = std::nullopt,
                             const std::vector<AnalyticsParameter>& parameters = {}) = 0;
};

class LocalSocial final : public SocialClient {
public:
    static constexpr const char* kFileName = "social.jsonl";
    static constexpr const char* kOldFileName = "social.1.jsonl";

    LocalSocial(std::string folder, const FaultPlan& faults);

    void Initialize() override { initialized_ = true; }
    bool IsInitialized() const override { return initialized_; }
    void LogAppEvent(std::string_view name, std::optional<double> value = std::nullopt,
                     const std::vector<AnalyticsParameter>& parameters = {}) override;

private:
    JsonLinesAnalytics file_;
    bool initialized_ = false;
};

}  // namespace platform
