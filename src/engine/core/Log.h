#pragma once
// The engine's log: three levels, plain texts. Everything the game reports goes through here, so tests and the
// playtest harness can collect the lines logged at error level.
#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

class Log {
public:
    static void Write(LogLevel level, std::string_view message);

    template <typename... Args>
    static void Info(fmt::format_string<Args...> format, Args&&... args) {
        Write(LogLevel::Info, fmt::format(format, std::forward<Args>(args)...));
    }
    template <typename... Args>
    static void Warning(fmt::format_string<Args...> format, Args&&... args) {
        Write(LogLevel::Warning, fmt::format(format, std::forward<Args>(args)...));
    }
    template <typename... Args>
    static void Error(fmt::format_string<Args...> format, Args&&... args) {
        Write(LogLevel::Error, fmt::format(format, std::forward<Args>(args)...));
    }

    // Every line logged at error level since the last ClearErrors.
    static const std::vector<std::string>& Errors();
    static void ClearErrors();

    // Lines below this level are not printed (they are still collected when at error level).
    static void SetPrintLevel(LogLevel level);

    // An extra receiver of every line, for the playtest harness and tests.
    using Sink = std::function<void(LogLevel, std::string_view)>;
    static void SetSink(Sink sink);
};

}  // namespace engine
