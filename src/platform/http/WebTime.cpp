/*
 * Fetches a JSON answer and reduces it to a local time. RequestWebTime awaits the client and
 * passes the body to ParseWebTime; a failed request and a malformed answer both end as an empty
 * time with an error.
 */
#include "platform/http/WebTime.h"

#include "platform/http/HttpClient.h"

#include <nlohmann/json.hpp>

namespace platform {

std::optional<engine::DateTime> ParseWebTime(std::string_view body) {
    // With exceptions turned off, broken JSON comes back as a discarded value, which the next line
    // catches.
    auto answer = nlohmann::json::parse(body, nullptr, false);
    if (answer.is_discarded() || !answer.is_object()) return std::nullopt;
    auto found = answer.find("datetime");
    if (found == answer.end() || !found->is_string()) return std::nullopt;
    auto time = engine::DateTime::Parse(found->get<std::string>());
    // The service always states its offset; a time without one cannot be placed.
    if (!time || time->Kind() == engine::DateTimeKind::Unspecified) return std::nullopt;
    return time->ToLocal();
}

engine::Task<WebTimeAnswer> RequestWebTime(HttpClient* http, std::string url) {
    HttpResponse response = co_await http->Get(url, kWebTimeTimeoutSeconds);
    WebTimeAnswer answer;
    if (!response.Succeeded()) {
        answer.error = response.error;
        co_return answer;
    }
    answer.time = ParseWebTime(response.body);
    if (!answer.time) answer.error = "the time service gave a malformed answer";
    co_return answer;
}

}  // namespace platform
