// Mutated saves: the saved files of a played game, each value in turn set to a wrong kind, an extreme or broken
// text, and the save file itself damaged. Each mutation boots the game in a process of its own, which must reach a
// working lobby (or the first-run story) without a crash or a sanitizer's report, and must keep good data: after
// the boot, a pause that saves and a quit, every stored value the mutation did not touch holds what it held
// before, unless the same session on the unmutated save changes it too.
//
// What good data means, file by file:
// - The documents (the player record, the van saves, the event saves, the remote settings) are read field by
//   field. A field of the wrong kind reads as empty and may later be written over; every other field keeps its
//   value. A document whose stored text is no JSON object is set aside by the store, byte for byte, and the
//   player is told; the game then goes on as without it (a van or an event not begun; for the record, a new
//   player, whose first-run story clears the van saves and preferences as for any new player). A save text that
//   is no JSON object, or that names another event, stays where it is, and a new save written there keeps it
//   beside itself.
// - The preferences are read key by key: a key of the wrong kind reads as its fallback; the others keep theirs.
// - platform.json is only read: it is left as it was, byte for byte, however broken.
// - A save file that is damaged as a whole is set aside, byte for byte, under a dated name, and a new one is
//   started; the player is told.
//
// Each location meets two values of the table in turn, so that every value meets many locations; set
// TILVARO_MUTATION_SWEEP=all to run every value at every location (some thousands of boots), or a number.
#include "GameScript.h"

#include "engine/scene/Runtime.h"
#include "game/boot/BootContext.h"
#include "game/economy/events/EventController.h"
#include "game/vans/IVanService.h"

#include "platform/Platform.h"
#include "platform/PlatformConfig.h"
#include "platform/save/SaveFile.h"
#include "playtest/Workers.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using scenario::Has;
using scenario::Json;

// The played game is left on a Thursday, when the delivery and the fishing event both run; each mutated boot
// comes back half an hour later.
constexpr const char* kPlayedOn = "2027-03-01T10:00:00Z";
constexpr const char* kThursday = "2027-03-04T10:00:00Z";
constexpr const char* kReturn = "2027-03-04T10:30:00Z";

// ---------------------------------------------------------------------------------------------------------------
// The saved files, read and written as the game stores them.

// Every document of the save file's server copy, by path, as stored text; and the preferences, key to
// [kind, value].
struct Stored {
    std::map<std::string, std::string> documents;
    std::map<std::string, Json> preferences;
};

Json SqlJson(const platform::SqlValue& value) {
    if (auto* i = std::get_if<int64_t>(&value)) return *i;
    if (auto* d = std::get_if<double>(&value)) return *d;
    if (auto* s = std::get_if<std::string>(&value)) return *s;
    return nullptr;
}

Stored ReadStored(const fs::path& folder) {
    Stored stored;
    platform::SaveFile file;
    if (!file.Open(folder.string()).Usable()) return stored;
    for (auto& row : file.Query("SELECT path, data FROM server_documents")) {
        const auto* text = std::get_if<std::string>(&row[1]);
        stored.documents[std::get<std::string>(row[0])] = text ? *text : std::string();
    }
    for (auto& row : file.Query("SELECT key, kind, value FROM preferences"))
        stored.preferences[std::get<std::string>(row[0])] = Json::array({SqlJson(row[1]), SqlJson(row[2])});
    return stored;
}

// Runs statements on the save file of a folder, between runs of the game.
void Edit(const fs::path& folder, const std::function<void(platform::SaveFile&)>& edit) {
    platform::SaveFile file;
    if (!file.Open(folder.string()).Usable()) throw std::runtime_error("the played save file does not open");
    edit(file);
    file.Commit();
}

// A document's stored text replaced, in the server's copy and in this device's copy alike.
void StoreDocumentText(const fs::path& folder, const std::string& path, const std::string& text) {
    Edit(folder, [&](platform::SaveFile& file) {
        file.Execute("UPDATE server_documents SET data = ? WHERE path = ?", {text, path});
        file.Execute("UPDATE cached_documents SET data = ? WHERE path = ?", {text, path});
    });
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// ---------------------------------------------------------------------------------------------------------------
// The values a mutation puts in place of a stored one.

std::string Deep(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

struct Value {
    std::string name;
    std::string json;  // JSON text
};

const std::vector<Value>& Values() {
    static const std::vector<Value> values = {
        {"a text", R"("mutant")"},
        {"a number", "7"},
        {"true", "true"},
        {"false", "false"},
        {"null", "null"},
        {"an array", "[1,2,3]"},
        {"an object", R"({"k":1})"},
        {"-1", "-1"},
        {"0", "0"},
        {"2^31-1", "2147483647"},
        {"2^31", "2147483648"},
        {"-2^31", "-2147483648"},
        {"2^53", "9007199254740992"},
        {"1e308", "1e308"},
        {"-1e308", "-1e308"},
        {"0.5", "0.5"},
        {"NaN as text", R"("NaN")"},
        {"an empty text", R"("")"},
        {"a huge text", "\"" + std::string(1 << 20, 'x') + "\""},
        {"a date text far off", R"("9999-12-31T23:59:59Z")"},
        {"deep nesting", Deep(100000)},
    };
    return values;
}

// A text as a JSON text can hold it: bytes that are no UTF-8 become replacement characters.
std::string InText(const std::string& text) {
    return Json::parse(Json(text).dump(-1, ' ', false, Json::error_handler_t::replace)).get<std::string>();
}

// Texts that are no JSON, or no longer the JSON they were.
struct Breakage {
    std::string name;
    std::function<std::string(const std::string&)> apply;
};

const std::vector<Breakage>& Breakages() {
    static const std::vector<Breakage> breakages = {
        {"truncated", [](const std::string& t) { return t.substr(0, t.size() / 2); }},
        {"empty", [](const std::string&) { return std::string(); }},
        {"a stray brace", [](const std::string& t) { return t + "}"; }},
        {"binary garbage",
         [](const std::string& t) {
             std::mt19937 random(7);
             std::string garbage(std::max<size_t>(t.size(), 64), '\0');
             for (char& c : garbage) c = static_cast<char>(random());
             return garbage;
         }},
        {"not an object", [](const std::string&) { return std::string("[1,2]"); }},
        {"a bare text", [](const std::string&) { return std::string("\"x\""); }},
    };
    return breakages;
}

// ---------------------------------------------------------------------------------------------------------------
// The locations of a played game's saves and the mutations of each.

// A place in the saves that a mutation changes. Its key names what it touches for the comparison: a document
// path, "#", the field and the members inside (a text holding JSON counts as the JSON it holds).
struct Mutation {
    std::string name;
    std::string touches;  // the flattened key prefix left out of the comparison
    std::function<void(const fs::path&)> apply;
    // Set when the mutation breaks a document's text, or the save text inside it: the path, and the broken text,
    // which must still be stored after the session (in its place, beside a new save, or set aside).
    std::string brokenDocument;
    std::string brokenText;
    bool damagesSaveFile = false;
    // Other stored values that follow the touched one (key prefixes).
    std::vector<std::string> mirror;
};

// What follows a touched value: the preference that mirrors the last van save read, and what the game writes as
// it acts on a mutated value as a player would see it: a piggy bank counted full opens by itself, once; infinite
// lives flagged on end their period; a pass flagged bought raises the life cap (and lives grow to it); a season's
// end moved to another time makes the progress another season's, which starts afresh. (A season's end of the
// wrong kind names no season, and the progress is kept.)
std::vector<std::string> Mirror(const std::string& touched) {
    if (touched.find("/VanSaves/") != std::string::npos) return {"pref#VansSave"};
    const std::string record = touched.substr(0, touched.find('#') + 1);
    const std::vector<std::pair<std::string, std::vector<std::string>>> follows = {
        {"CurrentPiggyBankMatch2LevelsCompleted", {"PiggyBankShown"}},
        {"InfinityHealth", {"InfinityLivesEndTime"}},
        {"VIPProgress.vip", {"MaxHealth", "pref#Lives"}},
        {"CurrentVIPSeasonEndDate.$time", {"VIPProgress"}},
    };
    for (const auto& [field, followers] : follows) {
        if (touched != record + field) continue;
        std::vector<std::string> keys;
        for (const std::string& follower : followers)
            keys.push_back(follower.rfind("pref#", 0) == 0 ? follower : record + follower);
        return keys;
    }
    return {};
}

// A JSON value's leaves flattened into keys ("users/x#Coins", "users/x#save.InteriorsList.0.Name"), with texts
// that hold a JSON object or array read as that JSON.
void Flatten(const Json& value, const std::string& key, std::map<std::string, std::string>& out, int depth = 0) {
    if (depth > 16) {
        out[key] = "(deep)";
        return;
    }
    if (value.is_string()) {
        const std::string& text = value.get_ref<const std::string&>();
        if (!text.empty() && (text[0] == '{' || text[0] == '[')) {
            Json inner = engine::ParseJsonText(text);
            if (!inner.is_discarded() && inner.is_structured()) return Flatten(inner, key, out, depth + 1);
        }
    }
    if (value.is_object() && !value.empty()) {
        for (auto it = value.begin(); it != value.end(); ++it)
            Flatten(it.value(), key + (depth ? "." : "#") + it.key(), out, depth + 1);
        return;
    }
    if (value.is_array() && !value.empty()) {
        for (size_t i = 0; i < value.size(); ++i)
            Flatten(value[i], key + (depth ? "." : "#") + std::to_string(i), out, depth + 1);
        return;
    }
    const std::string dumped = value.dump(-1, ' ', false, Json::error_handler_t::replace);
    out[key] = dumped.size() > 200 ? dumped.substr(0, 200) : dumped;
}

std::map<std::string, std::string> Flattened(const Stored& stored) {
    std::map<std::string, std::string> out;
    for (const auto& [path, text] : stored.documents) {
        Json document = engine::ParseJsonText(text);
        if (document.is_discarded() || !document.is_object())
            out[path] = "(unreadable) " + text.substr(0, 100);
        else
            Flatten(document, path, out);
    }
    for (const auto& [key, kindAndValue] : stored.preferences)
        out["pref#" + key] = kindAndValue.dump(-1, ' ', false, Json::error_handler_t::replace).substr(0, 200);
    return out;
}

// The member at `steps` inside `value` (texts holding JSON entered, counted in `texts`), set to `replacement`.
bool SetInside(Json& value, const std::vector<std::string>& steps, size_t at, const Json& replacement, int& texts) {
    if (value.is_string() && at < steps.size()) {
        Json inner = Json::parse(value.get<std::string>(), nullptr, false);
        if (inner.is_discarded() || !inner.is_structured()) return false;
        ++texts;
        if (!SetInside(inner, steps, at, replacement, texts)) return false;
        value = inner.dump();
        return true;
    }
    if (at == steps.size()) {
        value = replacement;
        return true;
    }
    if (value.is_object() && value.contains(steps[at]))
        return SetInside(value[steps[at]], steps, at + 1, replacement, texts);
    if (value.is_array()) {
        const size_t index = std::stoul(steps[at]);
        return index < value.size() && SetInside(value[index], steps, at + 1, replacement, texts);
    }
    return false;
}

// A document's text with the member at `inside` (dotted) replaced by the JSON text `replacement`. The text is
// put in place of a placeholder after the document is written, so a value too deep to write back whole goes in
// as it stands.
std::string WithMember(const std::string& document, const std::string& inside, const std::string& replacement) {
    constexpr const char* kPlaceholder = "MUTATION-PLACEHOLDER";
    Json changed = Json::parse(document);
    int texts = 0;
    std::vector<std::string> steps;
    std::istringstream in(inside);
    for (std::string step; std::getline(in, step, '.');) steps.push_back(step);
    if (!SetInside(changed, steps, 0, Json(kPlaceholder), texts)) return document;
    // Inside a text, a JSON text is written as that text's content: escaped once for each text it lies in.
    auto asContent = [](const std::string& text) {
        const std::string quoted = Json(text).dump();
        return quoted.substr(1, quoted.size() - 2);
    };
    std::string placeholder = Json(kPlaceholder).dump(), value = replacement;
    for (int i = 0; i < texts; ++i) {
        placeholder = asContent(placeholder);
        value = asContent(value);
    }
    std::string out = changed.dump();
    out.replace(out.find(placeholder), placeholder.size(), value);
    return out;
}

// The locations of a document: each of its fields, and each member of the maps, lists and JSON texts inside,
// down to the first entry of each list (the other entries are of the same shape).
void Locations(const Json& value, const std::string& key, std::vector<std::string>& out, int depth = 0) {
    if (depth > 0) out.push_back(key);
    Json inner = value;
    if (value.is_string()) {
        inner = Json::parse(value.get<std::string>(), nullptr, false);
        if (inner.is_discarded()) return;
    }
    if (inner.is_object()) {
        for (auto it = inner.begin(); it != inner.end(); ++it)
            Locations(it.value(), key + (depth ? "." : "#") + it.key(), out, depth + 1);
    } else if (inner.is_array() && !inner.empty()) {
        Locations(inner[std::min<size_t>(1, inner.size() - 1)],
                  key + (depth ? "." : "#") + std::to_string(std::min<size_t>(1, inner.size() - 1)), out, depth + 1);
    }
}

// `perLocation` values at each location, taken in turn from the table, so that every value meets many
// locations; all of them when it is as large as the table.
std::vector<Mutation> MutationsOf(const Stored& played, const fs::path& playedFolder, size_t perLocation) {
    std::vector<Mutation> mutations;
    const std::vector<Value>& values = Values();
    perLocation = std::min(perLocation, values.size());
    size_t rotation = 0;
    auto valuesFor = [&]() {
        std::vector<size_t> chosen;
        for (size_t k = 0; k < perLocation; ++k) chosen.push_back((rotation * perLocation + k) % values.size());
        ++rotation;
        return chosen;
    };

    for (const auto& [path, text] : played.documents) {
        const Json document = Json::parse(text);
        std::vector<std::string> locations;
        Locations(document, path, locations);
        for (const std::string& location : locations) {
            const std::string inside = location.substr(location.find('#') + 1);
            for (size_t v : valuesFor()) {
                const Value value = values[v];
                mutations.push_back({location + " = " + value.name, location,
                                     [path, text, inside, value](const fs::path& folder) {
                                         StoreDocumentText(folder, path, WithMember(text, inside, value.json));
                                     },
                                     "", "", false, Mirror(location)});
            }
        }
        // The document's text broken as a whole, and each save text inside it.
        for (const Breakage& breakage : Breakages()) {
            mutations.push_back({path + " " + breakage.name, path + "#",
                                 [path, text, breakage](const fs::path& folder) {
                                     StoreDocumentText(folder, path, breakage.apply(text));
                                 },
                                 path, breakage.apply(text), false, Mirror(path)});
            if (document.contains("save")) {
                mutations.push_back({path + "#save " + breakage.name, path + "#save",
                                     [path, document, breakage](const fs::path& folder) {
                                         Json changed = document;
                                         changed["save"] = InText(breakage.apply(document["save"].get<std::string>()));
                                         StoreDocumentText(folder, path, changed.dump());
                                     },
                                     path, InText(breakage.apply(document["save"].get<std::string>())), false,
                                     Mirror(path)});
            }
        }
    }

    // The preferences: each key's value replaced, and its kind.
    for (const auto& [key, kindAndValue] : played.preferences) {
        for (size_t v : valuesFor()) {
            const Value value = values[v];
            mutations.push_back({"preference " + key + " = " + value.name, "pref#" + key,
                                 [key, value](const fs::path& folder) {
                                     // A list or a map is kept as its text, as a damaged row would hold it.
                                     const bool structured = value.json[0] == '[' || value.json[0] == '{';
                                     const Json replacement = structured ? Json() : Json::parse(value.json);
                                     platform::SqlValue stored;
                                     if (structured)
                                         stored = value.json;
                                     else if (replacement.is_number_integer())
                                         stored = replacement.get<int64_t>();
                                     else if (replacement.is_number())
                                         stored = replacement.get<double>();
                                     else if (replacement.is_string())
                                         stored = replacement.get<std::string>();
                                     Edit(folder, [&](platform::SaveFile& file) {
                                         file.Execute("UPDATE preferences SET value = ? WHERE key = ?", {stored, key});
                                     });
                                 },
                                 "", "", false});
        }
        for (const platform::SqlValue& kind : {platform::SqlValue(int64_t{99}), platform::SqlValue(std::string("x"))}) {
            mutations.push_back({"preference " + key + " of kind " + SqlJson(kind).dump(), "pref#" + key,
                                 [key, kind](const fs::path& folder) {
                                     Edit(folder, [&](platform::SaveFile& file) {
                                         file.Execute("UPDATE preferences SET kind = ? WHERE key = ?", {kind, key});
                                     });
                                 },
                                 "", "", false});
        }
    }
    if (played.preferences.count("VansSave")) {
        const std::string vans = played.preferences.at("VansSave")[1].get<std::string>();
        for (const Breakage& breakage : Breakages()) {
            mutations.push_back({"preference VansSave " + breakage.name, "pref#VansSave",
                                 [vans, breakage](const fs::path& folder) {
                                     Edit(folder, [&](platform::SaveFile& file) {
                                         file.Execute("UPDATE preferences SET value = ? WHERE key = 'VansSave'",
                                                      {breakage.apply(vans)});
                                     });
                                 },
                                 "", "", false});
        }
    }

    // platform.json: each key the platform reads set to each kind, and the file broken.
    const std::string config = ReadFile(playedFolder / platform::PlatformConfig::kFileName);
    for (const char* key : {"probe", "time", "database", "consentRegion", "links", "storePrices"}) {
        for (size_t v : valuesFor()) {
            const Value value = values[v];
            mutations.push_back({std::string("platform.json ") + key + " = " + value.name, "",
                                 [config, key = std::string(key), value](const fs::path& folder) {
                                     Json file = Json::parse(config);
                                     file[key] = "";
                                     WriteFile(folder / platform::PlatformConfig::kFileName,
                                               WithMember(file.dump(), key, value.json));
                                 },
                                 "", "", false});
        }
    }
    for (const char* key : {"links", "storePrices"}) {
        mutations.push_back({std::string("platform.json ") + key + " with entries of every kind", "",
                             [config, key = std::string(key)](const fs::path& folder) {
                                 Json file = Json::parse(config);
                                 Json entries = Json::object();
                                 for (const Value& value : Values()) {
                                     if (value.name != "a huge text" && value.name != "deep nesting")
                                         entries[value.name] = Json::parse(value.json);
                                 }
                                 entries["com.quenmar.crystal_low"] = Json::array({1});
                                 entries["store"] = "";
                                 file[key] = entries;
                                 WriteFile(folder / platform::PlatformConfig::kFileName, file.dump());
                             },
                             "", "", false});
    }
    for (const Breakage& breakage : Breakages()) {
        mutations.push_back({"platform.json " + breakage.name, "",
                             [config, breakage](const fs::path& folder) {
                                 WriteFile(folder / platform::PlatformConfig::kFileName, breakage.apply(config));
                             },
                             "", "", false});
    }

    // The save file damaged as a whole.
    const std::vector<std::pair<std::string, std::function<void(std::string&)>>> damages = {
        {"truncated", [](std::string& bytes) { bytes.resize(bytes.size() / 2); }},
        {"with its header zeroed", [](std::string& bytes) { std::fill(bytes.begin(), bytes.begin() + 100, '\0'); }},
        {"with a page overwritten",
         [](std::string& bytes) {
             std::mt19937 random(3);
             for (size_t i = 4096; i < std::min<size_t>(bytes.size(), 8192); ++i)
                 bytes[i] = static_cast<char>(random());
         }},
        {"empty", [](std::string& bytes) { bytes.clear(); }},
        {"replaced by text", [](std::string& bytes) { bytes = "{\"Coins\": 1}"; }},
    };
    for (const auto& [name, damage] : damages) {
        mutations.push_back({"the save file " + name, "",
                             [damage](const fs::path& folder) {
                                 const fs::path file = folder / platform::SaveFile::kFileName;
                                 std::string bytes = ReadFile(file);
                                 damage(bytes);
                                 WriteFile(file, bytes);
                             },
                             "", "", true});
    }
    return mutations;
}

// Whether `text`, broken, is still stored for the document at `path`: as the document itself, as its save or
// beside a newer save, or set aside by the store.
bool Kept(const fs::path& folder, const Stored& stored, const std::string& path, const std::string& text) {
    if (auto found = stored.documents.find(path); found != stored.documents.end()) {
        if (found->second == text) return true;
        const Json document = engine::ParseJsonText(found->second);
        for (const char* field : {"save", "damaged"}) {
            if (document.is_object() && document.contains(field) && document[field] == text) return true;
        }
    }
    platform::SaveFile file;
    if (!file.Open(folder.string()).Usable()) return false;
    for (auto& row : file.Query("SELECT data FROM damaged_documents WHERE path = ?", {path})) {
        if (SqlJson(row[0]) == text) return true;
    }
    return false;
}

// ---------------------------------------------------------------------------------------------------------------
// The played game and the mutated boots.

// A returning player's game: a van part bought, a delivery crate opened, a level won, and three days later the
// daily bonus claimed and the fishing event visited.
fs::path PlayedGame() {
    static const fs::path folder = [] {
        const fs::path path = fs::temp_directory_path() / ("tilvaro-played-" + std::to_string(::getpid()));
        fs::remove_all(path);
        playtest::Options options = scenario::GameOptions(path.string());
        options.now = kPlayedOn;
        scenario::Game game(options);
        game.Run(
            "pref GDPR 1\n"
            R"(put users/me {"TutorialComplete": true, "TutorialStagesCompleted": 4, "LastMatch2Level": 6, )"
            R"("Coins": 5000, "Crystals": 120, "Name": "Wren", "ShowRateUsAtLevel": 40})"
            "\nuntil screen Game\nwait 8\n"
            "tap Walls\ntap Walls\nuntil button Buy\ntap \"Look 2\"\ntap Buy\nuntil button Play\nwait 2\n"
            "tap DeliveryMedallion\nuntil screen DeliveryEvent\nwait 3\ntap Open\nwait 1\ntap Back\n"
            "until button Play\nwait 2\nlevel 6\nautoplay\nwait 5\ntap Continue\nwait 3\n"
            "clock " +
            std::string(kThursday) +
            "\nrestart\n"
            "until screen DailyBonus\nwait 2\ntap Claim\nwait 3\ntap Collect\nwait 3\n"
            "until button FishingMedallion\ntap FishingMedallion\nuntil screen FishingFreeTicket\nwait 1\n"
            "tap Collect\nwait 3");
        game.Quit();
        fs::remove(path / platform::SaveFile::kLockName);
        return path;
    }();
    return folder;
}

// Boots the game on `folder` and plays the session every mutation gets: the lobby reached, with whatever it opens
// by itself over it (the daily bonus, a full piggy bank) or the first-run story, then a pause and a resume, which
// save, and a quit. Nothing is pressed, so nothing is spent or claimed. Answers "reached" and the lines logged at
// error level.
Json PlaySession(const fs::path& folder, bool cutNetwork) {
    playtest::Options options = scenario::GameOptions(folder.string());
    options.now = kReturn;
    playtest::Harness harness(options);
    // A mutated platform.json may have lost the loopback addresses the harness gives: nothing may reach out.
    if (cutNetwork) harness.Platform().Faults().http.disconnected = true;
    Json result = {{"reached", false}};
    auto run = [&](const std::string& line) { return Json::parse(harness.Execute(line)); };
    Json state;
    if (run("until screen Game")["ok"]) {
        // The lobby works once the loading window has gone and something over it takes a press.
        for (int attempt = 0; attempt < 10 && !result["reached"]; ++attempt) {
            run("wait 2");
            state = run("state");
            result["reached"] = !Has(state["screens"], "Loading") && !state["buttons"].empty();
        }
    }
    // What a player's change would save: the van shown and every event's progress.
    if (result["reached"]) {
        if (auto* boot = engine::Runtime::Current().FindObjectOfType<BootContext>(true)) {
            if (auto* vans = boot->Container() ? boot->Container()->Resolve<IVanService>() : nullptr) vans->SaveJson();
        }
        if (EventController::Manager) EventController::Manager->SaveEventProgress();
        run("wait 2");
    }
    result["screens"] = state.is_object() ? state["screens"] : Json();
    result["buttons"] = state.is_object() ? state["buttons"] : Json();
    run("away 600");
    run("wait 3");
    state = run("state");
    result["errors"] = state.value("errors", Json::array());
    harness.Quit();
    return result;
}

// A mutation's boot, run in a process of its own: the played game copied, mutated, played and compared.
Json RunMutation(const Mutation& mutation, const fs::path& played, const fs::path& work) {
    // What the game tells the player of a damaged save goes to the log alone: no window waits for an answer.
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    fs::remove_all(work);
    fs::copy(played, work, fs::copy_options::recursive);
    if (mutation.apply) mutation.apply(work);
    // As mutated; a damaged save file is left for the game to find.
    const Stored before = mutation.damagesSaveFile ? Stored() : ReadStored(work);
    const std::string configBefore = ReadFile(work / platform::PlatformConfig::kFileName);
    const std::string fileBefore = ReadFile(work / platform::SaveFile::kFileName);
    const platform::PlatformConfig config = platform::PlatformConfig::Load(work.string());
    const bool loopback =
        config.probeUrl.rfind("http://127.0.0.1", 0) == 0 && config.timeUrl.rfind("http://127.0.0.1", 0) == 0;

    Json result = PlaySession(work, !loopback);
    result["name"] = mutation.name;

    Json faults = Json::array();
    if (ReadFile(work / platform::PlatformConfig::kFileName) != configBefore)
        faults.push_back("platform.json was written");
    if (mutation.damagesSaveFile) {
        bool kept = false;
        for (const auto& entry : fs::directory_iterator(work)) {
            const std::string name = entry.path().filename().string();
            kept |= name.rfind(std::string(platform::SaveFile::kFileName) + ".damaged-", 0) == 0 &&
                    ReadFile(entry.path()) == fileBefore;
        }
        if (!kept && !fileBefore.empty()) faults.push_back("the damaged save file was not kept as it was");
    }
    const Stored after = ReadStored(work);
    if (!mutation.brokenDocument.empty() && !Kept(work, after, mutation.brokenDocument, mutation.brokenText))
        faults.push_back("the broken text of " + mutation.brokenDocument + " is lost");
    // Every value left alone by the mutation: those the session changed are compared by the caller with what the
    // same session changed on the unmutated save.
    Json changed = Json::object();
    // A save text the game could not understand and kept beside a new save is kept, whatever the new one holds.
    std::vector<std::string> keptAside;
    for (const auto& [path, text] : after.documents) {
        const Json now = engine::ParseJsonText(text);
        auto was = before.documents.find(path);
        if (!now.is_object() || !now.contains("damaged") || was == before.documents.end()) continue;
        const Json then = engine::ParseJsonText(was->second);
        if (then.is_object() && then.value("save", Json()) == now["damaged"]) keptAside.push_back(path + "#save");
    }
    // A record that is no JSON object at all starts a new player, whose first-run story clears the van saves and
    // the preferences as it does for every new player; what could not be read is kept aside.
    const bool startsAfresh = !mutation.brokenDocument.empty() && mutation.brokenDocument.rfind("users/", 0) == 0 &&
                              std::count(mutation.brokenDocument.begin(), mutation.brokenDocument.end(), '/') == 1;
    if (!mutation.damagesSaveFile && !startsAfresh) {
        const auto was = Flattened(before), is = Flattened(after);
        for (const auto& [key, value] : was) {
            if (std::any_of(keptAside.begin(), keptAside.end(),
                            [&key](const std::string& prefix) { return key.rfind(prefix, 0) == 0; }))
                continue;
            if (!mutation.touches.empty() && key.rfind(mutation.touches, 0) == 0) continue;
            if (!mutation.brokenDocument.empty() && key == mutation.brokenDocument) continue;
            if (std::any_of(mutation.mirror.begin(), mutation.mirror.end(),
                            [&key](const std::string& prefix) { return key.rfind(prefix, 0) == 0; }))
                continue;
            auto now = is.find(key);
            const std::string next = now == is.end() ? "(gone)" : now->second;
            if (next != value) changed[key] = Json::array({value, next});
        }
    }
    result["changed"] = changed;
    result["faults"] = faults;
    fs::remove_all(work);
    return result;
}

// Runs the mutations over two worker processes; the first job plays the unmutated save.
std::vector<Json> RunAll(const std::vector<Mutation>& mutations, const fs::path& played) {
    std::vector<Json> results(mutations.size() + 1);
    const Mutation unmutated{"unmutated", "", {}, "", "", false, {}};
    const fs::path work = fs::temp_directory_path() / ("tilvaro-mutated-" + std::to_string(::getpid()));
    const bool clean = playtest::RunInWorkers(
        mutations.size() + 1, 2,
        [&](size_t job) {
            const Mutation& mutation = job == 0 ? unmutated : mutations[job - 1];
            Json result;
            try {
                result = RunMutation(mutation, played, work.string() + "-" + std::to_string(job));
            } catch (const std::exception& e) {
                result = {{"name", mutation.name}, {"failed", e.what()}};
            }
            result["job"] = job;
            return result;
        },
        [&](const Json& line) {
            if (line.contains("job") && line["job"].is_number_unsigned() && line["job"] < results.size())
                results[line["job"].get<size_t>()] = line;
        });
    EXPECT_TRUE(clean) << "a boot crashed or a sanitizer stopped it";
    return results;
}

TEST(MutatedSavesTest, NoMutationCrashesTheGameOrOverwritesGoodData) {
    const fs::path played = PlayedGame();
    const Stored stored = ReadStored(played);
    ASSERT_EQ(stored.documents.size(), 6u);  // the record, a van, three events and the remote settings
    // TILVARO_MUTATION_SWEEP=N sets the values tried at each location (2 by default; "all" for every one).
    const char* sweep = std::getenv("TILVARO_MUTATION_SWEEP");
    const size_t perLocation = !sweep ? 2 : std::string(sweep) == "all" ? Values().size() : std::stoul(sweep);
    std::vector<Mutation> mutations = MutationsOf(stored, played, perLocation);
    // TILVARO_MUTATION_ONLY=TEXT keeps the mutations whose name holds TEXT, to repeat a failure.
    if (const char* only = std::getenv("TILVARO_MUTATION_ONLY"))
        std::erase_if(mutations, [only](const Mutation& m) { return m.name.find(only) == std::string::npos; });
    const std::vector<Json> results = RunAll(mutations, played);

    const Json& unmutated = results[0];
    ASSERT_TRUE(unmutated.value("reached", false)) << unmutated.dump();
    const Json& sessionChanges = unmutated["changed"];
    int failures = 0;
    for (size_t i = 1; i < results.size() && failures < 400; ++i) {
        const Json& result = results[i];
        const std::string& name = mutations[i - 1].name;
        if (result.is_null()) {
            ADD_FAILURE() << name << ": the boot crashed";
            ++failures;
            continue;
        }
        std::vector<std::string> problems;
        if (result.contains("failed"))
            problems.push_back("the test could not run it: " + result["failed"].dump());
        else if (!result["reached"])
            problems.push_back("no working lobby: " + result["screens"].dump() + " " + result["buttons"].dump());
        for (const auto& fault : result["faults"]) problems.push_back(fault.dump());
        const Json changed = result.value("changed", Json::object());
        for (auto it = changed.begin(); it != changed.end(); ++it) {
            if (!sessionChanges.contains(it.key()))
                problems.push_back("overwritten: " + it.key() + " " + it.value().dump().substr(0, 300));
        }
        if (!problems.empty()) {
            std::string text;
            for (const std::string& p : problems) text += "\n  " + p;
            ADD_FAILURE() << name << ":" << text;
            ++failures;
        }
    }
    std::cout << "mutations: " << mutations.size() << "\n";
    fs::remove_all(played);
}

}  // namespace
