/*
 * Passes app events to a JSON-lines writer, with the optional value folded into the parameters;
 * events before Initialize are dropped with a warning.
 */
#include "engine/core/Log.h"
#include "platform/FaultPlan.h"
#include "platform/social/Social.h"

namespace platform {

LocalSocial::LocalSocial(std::string folder, const FaultPlan& faults)
    : file_(std::move(folder), faults, 1 << 20, kFileName, kOldFileName, &FaultPlan::social) {}

void LocalSocial::LogAppEvent(std::string_view name, std::optional<double> value,
                              const std::vector<AnalyticsParameter>& parameters) {
    if (!initialized_) {
        engine::Log::Warning("App event {} before the social client was initialised", name);
        return;
    }
    std::vector<AnalyticsParameter> line = parameters;
    // Without a value no entry is added, which keeps "none" distinct from 0.
    if (value) line.push_back({"value", *value});
    file_.LogEvent(name, line);
}

}  // namespace platform
