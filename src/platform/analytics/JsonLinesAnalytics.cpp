#include "engine/core/DateTime.h"
#include "engine/core/Log.h"
#include "platform/FaultPlan.h"
#include "platform/analytics/Analytics.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

namespace platform {

namespace fs = std::filesystem;

JsonLinesAnalytics::JsonLinesAnalytics(std::string folder, const FaultPlan& faults, int64_t limitBytes)
    : folder_(std::move(folder)), faults_(faults), limitBytes_(limitBytes) {}

void JsonLinesAnalytics::LogEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters) {
    if (!enabled_) return;
    if (faults_.analytics.fail) {
        engine::Log::Warning("Analytics event {} was not sent: {}", name, faults_.analytics.failMessage);
        return;
    }
    engine::Json params = engine::Json::object();
    for (const auto& parameter : parameters) {
        std::visit([&](const auto& v) { params[parameter.name] = v; }, parameter.value);
    }
    engine::Json event = {{"time", engine::DateTime::UtcNow().ToString()},
                          {"name", std::string(name)},
                          {"parameters", std::move(params)}};
    std::string line = event.dump() + "\n";

    fs::path path = fs::path(folder_) / kFileName;
    std::error_code ec;
    auto size = fs::file_size(path, ec);
    if (!ec && static_cast<int64_t>(size + line.size()) > limitBytes_) {
        fs::rename(path, fs::path(folder_) / kOldFileName, ec);
    }
    std::ofstream out(path, std::ios::app | std::ios::binary);
    out << line;
    out.flush();
    if (!out) engine::Log::Warning("Analytics event {} could not be written to {}", name, path.string());
    if (observer_) observer_(event);
}

}  // namespace platform
