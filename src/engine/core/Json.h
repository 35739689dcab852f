#pragma once
// The engine's JSON value, forward-declared so that headers stay light. Include <nlohmann/json.hpp> where a value
// is built or read.
#include <nlohmann/json_fwd.hpp>

#include <string>
#include <string_view>

namespace engine {
using Json = nlohmann::ordered_json;

// How deep a text read from outside the program (a save, a file, an answer) may nest. Nothing the game stores
// comes near it; a deeper value would exhaust the stack as it is built, copied or written.
constexpr int kJsonDepthLimit = 64;

// A JSON text read from outside the program: the value, or a discarded one (`is_discarded()`) when the text is no
// JSON. A map or list nested deeper than the limit is left out, with its key, as though it were not there. Never
// throws.
Json ParseJsonText(std::string_view text);

// A value for a line of the log: compact and cut to `limit` characters, whatever it holds.
std::string JsonForLog(const Json& value, size_t limit = 120);
}  // namespace engine
