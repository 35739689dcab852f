#pragma once
// Reads a YAML file into the engine's JSON value. Plain scalars become booleans, numbers and null as YAML's core
// schema says; quoted scalars and block texts stay texts. Mapping keys keep their order.
#include <nlohmann/json.hpp>

#include <string>

namespace content {

using Json = nlohmann::ordered_json;

// Throws std::runtime_error with "file:line: reason" on a syntax error or a repeated key.
Json ReadYaml(const std::string& bytes, const std::string& displayName);

}  // namespace content
