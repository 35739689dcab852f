#include "engine/core/Json.h"

#include <nlohmann/json.hpp>

namespace engine {

namespace {
// The deepest nesting of arrays and objects in a text, counted outside strings.
int NestingDepth(std::string_view text) {
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}
}  // namespace

Json ParseJsonText(std::string_view text) {
    if (NestingDepth(text) <= kJsonDepthLimit) return Json::parse(text, nullptr, false);
    // Values nested too deep are left out as they are read, so nothing deep is ever built; the rest stands.
    return Json::parse(
        text,
        [](int depth, Json::parse_event_t event, Json&) {
            const bool opens = event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start;
            return !(opens && depth >= kJsonDepthLimit);
        },
        false);
}

std::string JsonForLog(const Json& value, size_t limit) {
    std::string text = value.dump(-1, ' ', false, Json::error_handler_t::replace);
    if (text.size() > limit) text = text.substr(0, limit) + "...";
    return text;
}

}  // namespace engine
