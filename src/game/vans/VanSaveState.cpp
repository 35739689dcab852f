/*
 * Turns a van's state into the JSON text that is stored, and back. ToJson nests the variants of
 * each part in list order and leaves the date to SaveDateText. FromJson rebuilds the same lists:
 * it throws when the text as a whole is no JSON object, and otherwise tallies bad members in one
 * shared counter for a single warning at the end. BoughtCount supplies the figure that IsComplete
 * compares with the number of parts.
 */
#include "game/vans/VanSaveState.h"

#include "engine/core/Json.h"
#include "engine/core/Log.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <stdexcept>

int VanSaveState::BoughtCount() const {
    int count = 0;
    for (const InteriorState& part : InteriorsList) {
        for (const VanObjectState& variant : part.VanObjects) count += variant.WasBought ? 1 : 0;
    }
    return count;
}

std::string SaveDateText(engine::DateTime local) {
    using engine::TimeSpan;
    const engine::DateTime utc = local.ToUniversal();
    // A time already marked Local is printed as it stands; others are converted by way of UTC. The
    // UTC value is needed in both cases, because the offset below is looked up for the saved
    // moment and not for the present one.
    const engine::DateTime shown = local.Kind() == engine::DateTimeKind::Local ? local : utc.ToLocal();
    std::string text = fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}", shown.Year(), shown.Month(), shown.Day(),
                                   shown.Hour(), shown.Minute(), shown.Second());
    // Padding to seven digits comes before the trimming, or leading zeros would be lost: a
    // remainder of 50000 ticks gives "0050000" and then ".005". A whole second trims down to
    // nothing and gets no dot.
    std::string fraction = fmt::format("{:07}", shown.Ticks() % TimeSpan::kTicksPerSecond);
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    if (!fraction.empty()) text += "." + fraction;
    const int64_t offsetMinutes =
        engine::DateTime::LocalOffsetAt(utc.Ticks()).Ticks() / (TimeSpan::kTicksPerSecond * 60);
    // The sign is written apart from the hours, since -30 / 60 is 0 and would lose it: -30 minutes
    // gives "-00:30", and -210 gives "-03:30".
    text += fmt::format("{}{:02}:{:02}", offsetMinutes < 0 ? '-' : '+', std::abs(offsetMinutes) / 60,
                        std::abs(offsetMinutes) % 60);
    return text;
}

std::string VanSaveState::ToJson() const {
    engine::Json parts = engine::Json::array();
    for (const InteriorState& part : InteriorsList) {
        engine::Json variants = engine::Json::array();
        for (const VanObjectState& variant : part.VanObjects) {
            variants.push_back({{"WasBought", variant.WasBought}, {"WasRecustomized", variant.WasRecustomized}});
        }
        parts.push_back({{"Name", part.Name}, {"VanObjects", std::move(variants)}});
    }
    engine::Json save = {{"Name", Name}, {"InteriorsList", std::move(parts)}, {"SaveDate", SaveDateText(SaveDate)}};
    return save.dump();
}

VanSaveState VanSaveState::FromJson(const std::string& text) {
    const engine::Json json = engine::ParseJsonText(text);
    if (json.is_discarded()) throw std::invalid_argument("not a van save: the text is no JSON");
    if (!json.is_object()) throw std::invalid_argument("a van save is a JSON object");
    // Read member by member: one of the wrong kind reads as its default, and parts and looks keep their places,
    // since a save is paired with the model by position.
    int wrong = 0;
    // The three readers share one rule: a missing key yields the default silently, while a key of
    // the wrong kind yields the default and adds to the count.
    auto textOf = [&wrong](const engine::Json& object, const char* key) {
        auto it = object.find(key);
        if (it == object.end()) return std::string();
        if (it->is_string()) return it->get<std::string>();
        ++wrong;
        return std::string();
    };
    auto flag = [&wrong](const engine::Json& object, const char* key) {
        auto it = object.find(key);
        if (it == object.end()) return false;
        if (it->is_boolean()) return it->get<bool>();
        ++wrong;
        return false;
    };
    // The pointer returned points into the parsed document, so it is good only while that document
    // lives.
    auto list = [&wrong](const engine::Json& object, const char* key) -> const engine::Json* {
        auto it = object.find(key);
        if (it == object.end()) return nullptr;
        if (it->is_array()) return &*it;
        ++wrong;
        return nullptr;
    };
    VanSaveState save;
    save.Name = textOf(json, "Name");
    if (const engine::Json* parts = list(json, "InteriorsList")) {
        for (const engine::Json& part : *parts) {
            // The entry is added before the part is checked, so an unreadable part still takes up
            // its index: for [5, {...}] the second part stays at index 1.
            InteriorState& state = save.InteriorsList.emplace_back();
            if (!part.is_object()) {
                ++wrong;
                continue;
            }
            state.Name = textOf(part, "Name");
            const engine::Json* variants = list(part, "VanObjects");
            if (!variants) continue;
            for (const engine::Json& variant : *variants) {
                if (variant.is_object()) {
                    state.VanObjects.push_back({flag(variant, "WasBought"), flag(variant, "WasRecustomized")});
                } else {
                    ++wrong;
                    state.VanObjects.emplace_back();
                }
            }
        }
    }
    // A date that is missing, no string or not parsable leaves SaveDate at its default and is not
    // counted as wrong.
    if (json.contains("SaveDate") && json.at("SaveDate").is_string()) {
        if (auto date = engine::DateTime::Parse(json.at("SaveDate").get<std::string>())) save.SaveDate = *date;
    }
    if (wrong > 0)
        engine::Log::Warning("The van save {} holds {} members of the wrong kind; they read as not bought", save.Name,
                             wrong);
    return save;
}
