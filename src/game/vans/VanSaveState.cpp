#include "game/vans/VanSaveState.h"

#include "engine/core/Json.h"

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
    const engine::DateTime shown = local.Kind() == engine::DateTimeKind::Local ? local : utc.ToLocal();
    std::string text = fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}", shown.Year(), shown.Month(), shown.Day(),
                                   shown.Hour(), shown.Minute(), shown.Second());
    std::string fraction = fmt::format("{:07}", shown.Ticks() % TimeSpan::kTicksPerSecond);
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    if (!fraction.empty()) text += "." + fraction;
    const int64_t offsetMinutes =
        engine::DateTime::LocalOffsetAt(utc.Ticks()).Ticks() / (TimeSpan::kTicksPerSecond * 60);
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
    try {
        const engine::Json json = engine::Json::parse(text);
        if (!json.is_object()) throw std::invalid_argument("a van save is a JSON object");
        VanSaveState save;
        save.Name = json.value("Name", std::string());
        if (json.contains("InteriorsList")) {
            for (const engine::Json& part : json.at("InteriorsList")) {
                InteriorState& state = save.InteriorsList.emplace_back();
                state.Name = part.value("Name", std::string());
                if (!part.contains("VanObjects")) continue;
                for (const engine::Json& variant : part.at("VanObjects")) {
                    state.VanObjects.push_back(
                        {variant.value("WasBought", false), variant.value("WasRecustomized", false)});
                }
            }
        }
        if (json.contains("SaveDate") && json.at("SaveDate").is_string()) {
            if (auto date = engine::DateTime::Parse(json.at("SaveDate").get<std::string>())) save.SaveDate = *date;
        }
        return save;
    } catch (const engine::Json::exception& e) {
        throw std::invalid_argument(std::string("not a van save: ") + e.what());
    }
}
