/*
 * Passes each line to an error list, an optional sink and a coloured stderr logger, in that order.
 * All three live in one state built on first use. Nothing here locks, so calls belong on one
 * thread.
 */
#include "engine/core/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

namespace engine {
namespace {

struct LogState {
    std::vector<std::string> errors;
    LogLevel printLevel = LogLevel::Info;
    Log::Sink sink;
    std::shared_ptr<spdlog::logger> logger;

    LogState() {
        logger = spdlog::stderr_color_st("tilvaro");
        logger->set_pattern("%H:%M:%S.%e %^%l%$ %v");
    }
};

LogState& State() {
    static LogState state;
    return state;
}

}  // namespace

void Log::Write(LogLevel level, std::string_view message) {
    auto& state = State();
    if (level == LogLevel::Error) state.errors.emplace_back(message);
    if (state.sink) state.sink(level, message);
    // Filters printing only: with the level at Error, an Info line has already reached the sink.
    if (level < state.printLevel) return;
    switch (level) {
        case LogLevel::Info: state.logger->info(message); break;
        case LogLevel::Warning: state.logger->warn(message); break;
        case LogLevel::Error: state.logger->error(message); break;
    }
}

// A live reference, so a later ClearErrors empties it for its holders too.
const std::vector<std::string>& Log::Errors() { return State().errors; }
void Log::ClearErrors() { State().errors.clear(); }
void Log::SetPrintLevel(LogLevel level) { State().printLevel = level; }
void Log::SetSink(Sink sink) { State().sink = std::move(sink); }

}  // namespace engine
