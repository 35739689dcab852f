/*
 * Parses the whole text into a yaml-cpp node tree first, then walks that tree recursively to build
 * the JSON value. Convert handles the containers and hands each leaf to Scalar, which picks its
 * type. Syntax errors surface during the load and repeated keys during the walk.
 */
#include "Yaml.h"

#include <yaml-cpp/yaml.h>

#include <cerrno>
#include <cstdlib>
#include <regex>
#include <stdexcept>

namespace content {

namespace {

Json Scalar(const YAML::Node& node) {
    const std::string& text = node.Scalar();
    if (node.Tag() != "?") return text;  // quoted, block or explicitly tagged: a text
    if (text.empty() || text == "~" || text == "null" || text == "Null" || text == "NULL") return nullptr;
    if (text == "true" || text == "True" || text == "TRUE") return true;
    if (text == "false" || text == "False" || text == "FALSE") return false;
    static const std::regex integer(R"([-+]?[0-9]+)");
    static const std::regex real(R"([-+]?(\.[0-9]+|[0-9]+(\.[0-9]*)?)([eE][-+]?[0-9]+)?)");
    // An integer too big for long long sets errno and falls through to the real pattern, which
    // also matches bare digits: 9223372036854775808 becomes a double. errno is cleared first
    // because strtoll leaves it alone on success.
    if (std::regex_match(text, integer)) {
        errno = 0;
        long long value = std::strtoll(text.c_str(), nullptr, 10);
        if (errno == 0) return value;
    }
    if (std::regex_match(text, real)) return std::strtod(text.c_str(), nullptr);
    return text;
}

Json Convert(const YAML::Node& node, const std::string& name) {
    switch (node.Type()) {
        case YAML::NodeType::Null:
        case YAML::NodeType::Undefined: return nullptr;
        case YAML::NodeType::Scalar: return Scalar(node);
        case YAML::NodeType::Sequence: {
            Json out = Json::array();
            for (const auto& item : node) out.push_back(Convert(item, name));
            return out;
        }
        case YAML::NodeType::Map: {
            Json out = Json::object();
            for (const auto& pair : node) {
                std::string key = pair.first.Scalar();
                // Keys are compared by their text, so 1 and "1" collide. Without this check the
                // later value would silently replace the earlier one. Marks count lines from 0,
                // hence the + 1.
                if (out.contains(key)) {
                    throw std::runtime_error(name + ":" + std::to_string(pair.first.Mark().line + 1) +
                                             ": repeated key \"" + key + "\"");
                }
                out[key] = Convert(pair.second, name);
            }
            return out;
        }
    }
    return nullptr;
}

}  // namespace

Json ReadYaml(const std::string& bytes, const std::string& displayName) {
    YAML::Node root;
    try {
        root = YAML::Load(bytes);
    } catch (const YAML::Exception& e) {
        throw std::runtime_error(displayName + ":" + std::to_string(e.mark.line + 1) + ": " + e.msg);
    }
    return Convert(root, displayName);
}

}  // namespace content
