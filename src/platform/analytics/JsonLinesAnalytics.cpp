/*
 * Turns each event into one line of JSON and appends it to a log file that is rotated by size. An
 * event passes the collection switch, then the fault plan, then rotation and the append, and last
 * the observer. The file is opened afresh for each event, so nothing is held open between calls.
 */
#include "engine/core/DateTime.h"
#include "engine/core/Log.h"
#include "platform/FaultPlan.h"
#include "platform/analytics/Analytics.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

namespace platform {

namespace fs = std::filesystem;

// A null `faultsEntry` falls back to the analytics entry; passing another lets a second instance
// with its own file names fail independently.
JsonLinesAnalytics::JsonLinesAnalytics(std::string folder, const FaultPlan& faults, int64_t limitBytes,
                                       std::string fileName, std::string oldFileName,
                                       ServiceFaults FaultPlan::*faultsEntry)
    : folder_(std::move(folder)),
      fileName_(std::move(fileName)),
      oldFileName_(std::move(oldFileName)),
      faults_(faults),
      faultsEntry_(faultsEntry ? faultsEntry : &FaultPlan::analytics),
      limitBytes_(limitBytes) {}

void JsonLinesAnalytics::LogEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters) {
    if (!enabled_) return;
    const ServiceFaults& faults = faults_.*faultsEntry_;
    if (faults.fail) {
        engine::Log::Warning("Event {} was not sent: {}", name, faults.failMessage);
        return;
    }
    engine::Json params = engine::Json::object();
    for (const auto& parameter : parameters) {
        // The visit keeps each value's own JSON type. When two parameters share a name, the later
        // one wins.
        std::visit([&](const auto& v) { params[parameter.name] = v; }, parameter.value);
    }
    engine::Json event = {{"time", engine::DateTime::UtcNow().ToString()},
                          {"name", std::string(name)},
                          {"parameters", std::move(params)}};
    std::string line = event.dump() + "\n";

    fs::path path = fs::path(folder_) / fileName_;
    std::error_code ec;
    auto size = fs::file_size(path, ec);
    // A missing file sets `ec` and skips rotation. With the default limit of 1048576, a file of
    // 1048500 bytes and a line of 100 make 1048600, so the file is renamed first; a line that
    // lands exactly on the limit still fits.
    if (!ec && static_cast<int64_t>(size + line.size()) > limitBytes_) {
        fs::rename(path, fs::path(folder_) / oldFileName_, ec);
    }
    std::ofstream out(path, std::ios::app | std::ios::binary);
    out << line;
    out.flush();
    if (!out) engine::Log::Warning("Analytics event {} could not be written to {}", name, path.string());
    // Runs even when the write failed, but not for events stopped by the switch or the fault plan.
    if (observer_) observer_(event);
}

}  // namespace platform
