/*
 * Builds the configuration by starting from the defaults in the struct and laying the JSON file
 * over them one key at a time. `Load` reads the file whole, parses it, passes the single values
 * through the two typed readers and merges the two maps entry by entry. A target is written only
 * when its key is present with the right kind of value, so no partial or failed read can blank a
 * default.
 */
#include "platform/PlatformConfig.h"

#include "engine/core/Json.h"
#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace platform {

namespace {
// A JSON null counts as a wrong kind here, so it warns and keeps the default; an empty text is a
// text and does replace it.
void ReadText(const engine::Json& file, const char* key, std::string& into) {
    auto found = file.find(key);
    if (found == file.end()) return;
    if (found->is_string())
        into = found->get<std::string>();
    else
        engine::Log::Warning("{}: \"{}\" is not a text and is ignored", PlatformConfig::kFileName, key);
}
void ReadBool(const engine::Json& file, const char* key, bool& into) {
    auto found = file.find(key);
    if (found == file.end()) return;
    if (found->is_boolean())
        into = found->get<bool>();
    else
        engine::Log::Warning("{}: \"{}\" is not true or false and is ignored", PlatformConfig::kFileName, key);
}
}  // namespace

PlatformConfig PlatformConfig::Load(const std::string& dataFolder) {
    PlatformConfig config;
    std::filesystem::path path = std::filesystem::path(dataFolder) / kFileName;
    std::ifstream in(path);
    // Having no file is an ordinary case, so the defaults are returned without a warning.
    if (!in) return config;
    std::ostringstream text;
    text << in.rdbuf();
    const engine::Json file = engine::ParseJsonText(text.str());
    // Valid JSON that is not an object, such as `[1]`, also stops here, because the lookups below
    // go by key.
    if (file.is_discarded() || !file.is_object()) {
        engine::Log::Warning("{} is not a JSON object and is ignored", path.string());
        return config;
    }
    ReadText(file, "probe", config.probeUrl);
    ReadText(file, "time", config.timeUrl);
    ReadText(file, "database", config.databaseServer);
    ReadBool(file, "consentRegion", config.consentRegion);
    if (auto links = file.find("links"); links != file.end()) {
        if (!links->is_object()) {
            engine::Log::Warning("{}: \"links\" is not an object and is ignored", kFileName);
        } else {
            // Entries are merged, not swapped as a whole: {"terms": "x"} changes that link and
            // leaves "store" and "privacy" as shipped, while a new name is added.
            for (auto it = links->begin(); it != links->end(); ++it) {
                if (it->is_string())
                    config.links[it.key()] = it->get<std::string>();
                else
                    engine::Log::Warning("{}: link \"{}\" is not a text and is ignored", kFileName, it.key());
            }
        }
    }
    if (auto prices = file.find("storePrices"); prices != file.end()) {
        if (!prices->is_object()) {
            engine::Log::Warning("{}: \"storePrices\" is not an object and is ignored", kFileName);
        } else {
            // Here null has a meaning of its own: {"com.quenmar.propack": null} removes that
            // product and leaves the others. Erasing a product that is not in the map does
            // nothing.
            for (auto it = prices->begin(); it != prices->end(); ++it) {
                if (it->is_string())
                    config.storePrices[it.key()] = it->get<std::string>();
                else if (it->is_null())
                    config.storePrices.erase(it.key());  // the store stops selling it
                else
                    engine::Log::Warning("{}: price of \"{}\" is not a text and is ignored", kFileName, it.key());
            }
        }
    }
    return config;
}

std::string PlatformConfig::Link(const std::string& name) const {
    auto found = links.find(name);
    return found == links.end() ? std::string() : found->second;
}

}  // namespace platform
