#pragma once
// The engine's JSON value, forward-declared so that headers stay light. Include <nlohmann/json.hpp> where a value
// is built or read.
#include <nlohmann/json_fwd.hpp>

namespace engine {
using Json = nlohmann::ordered_json;
}
