#pragma once
// The analytics client: named events with text, integer and floating-point parameters, and a switch for
// collection. The platform owns the one instance.
#include "engine/core/Json.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform {

struct AnalyticsParameter {
    std::string name;
    std::variant<std::string, int64_t, double> value;
};

class Analytics {
public:
    // The client's own events for a finished level and a finished tutorial.
    static constexpr const char* kLevelEndEvent = "level_end";
    static constexpr const char* kTutorialCompleteEvent = "tutorial_complete";

    virtual ~Analytics() = default;
    virtual void LogEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters = {}) = 0;
    virtual void SetCollectionEnabled(bool enabled) = 0;

    // Sees every event collected, as the line written for it; for development tools.
    using Observer = std::function<void(const engine::Json& event)>;
    virtual void SetObserver(Observer observer) = 0;
};

struct FaultPlan;
struct ServiceFaults;

// Events appended as JSON lines to "analytics.jsonl" in the data folder. When the file would pass its size limit
// it becomes "analytics.1.jsonl" (replacing the older one) and a new file is begun, so the two never hold more
// than twice the limit.
class JsonLinesAnalytics final : public Analytics {
public:
    static constexpr const char* kFileName = "analytics.jsonl";
    static constexpr const char* kOldFileName = "analytics.1.jsonl";

    JsonLinesAnalytics(std::string folder, const FaultPlan& faults, int64_t limitBytes = 1 << 20,
                       std::string fileName = kFileName, std::string oldFileName = kOldFileName,
                       ServiceFaults FaultPlan::*faultsEntry = nullptr);

    void LogEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters = {}) override;
    void SetCollectionEnabled(bool enabled) override { enabled_ = enabled; }
    void SetObserver(Observer observer) override { observer_ = std::move(observer); }

private:
    std::string folder_;
    std::string fileName_, oldFileName_;
    const FaultPlan& faults_;
    ServiceFaults FaultPlan::*faultsEntry_;  // the plan's entry this file reads; the analytics one when null
    int64_t limitBytes_;
    bool enabled_ = true;
    Observer observer_;
};

}  // namespace platform
