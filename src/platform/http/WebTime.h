#pragma once
// The web time request: asks a public time service for the current time at the caller's address. The answer is
// a JSON object whose "datetime" is an ISO 8601 local time with its offset; anything else is a failure.
#include "engine/core/DateTime.h"
#include "engine/core/Routine.h"

#include <optional>
#include <string>
#include <string_view>

namespace platform {

class HttpClient;

struct WebTimeAnswer {
    std::optional<engine::DateTime> time;  // local time; empty on a failure
    std::string error;
};

inline constexpr double kWebTimeTimeoutSeconds = 5;

// The time an answer holds, as local time; nullopt for a malformed answer.
std::optional<engine::DateTime> ParseWebTime(std::string_view body);
// `http` outlives the request (the platform owns it).
engine::Task<WebTimeAnswer> RequestWebTime(HttpClient* http, std::string url);

}  // namespace platform
