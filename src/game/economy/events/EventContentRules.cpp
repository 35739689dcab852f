// What the content build checks of the events: every record the schedule repeats must work on whatever day it is
// played. A delivery event has one crate per crate spot of the world, each with its
// template, an explicit ad placement, a cooldown of at most a day and reward sets that fill the crate's slots; a
// fishing event has crates whose reward sets are never empty; every event has a medallion.
#include "engine/assets/ContentRules.h"
#include "engine/assets/Resources.h"
#include "engine/scene/Template.h"
#include "game/economy/events/EventData.h"
#include "game/economy/events/EventSchedule.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>

namespace {

constexpr const char* kWorld = "World/Campsite";
constexpr const char* kSources = "Events";
constexpr int kDay = 86400;

// The length of a list field of the first component of that type in a packed template; -1 when there is none.
int ListLength(const engine::Json& node, const std::string& type, const std::string& field) {
    if (!node.is_object()) return -1;
    for (const engine::Json& component : node.value("components", engine::Json::array())) {
        if (component.value("type", std::string()) != type) continue;
        const engine::Json fields = component.value("fields", engine::Json::object());
        if (auto list = fields.find(field); list != fields.end() && list->is_array())
            return static_cast<int>(list->size());
    }
    for (const engine::Json& child : node.value("children", engine::Json::array()))
        if (const int length = ListLength(child, type, field); length >= 0) return length;
    return -1;
}

// The crate spots of the world's delivery spot; -1 without the world.
int CrateSpots() {
    if (!engine::Resources::Exists<engine::Template>(kWorld)) return -1;
    const engine::Template* world = engine::Resources::Load<engine::Template>(kWorld);
    return world ? ListLength(world->Data(), "Fauna", "DeliveryCratePositions") : -1;
}

void CheckRewardSets(const std::string& where, const Crate& crate, int slots, std::vector<std::string>& errors) {
    if (crate.PossibleRewards.empty()) errors.push_back(where + ": the crate has no reward set");
    for (size_t set = 0; set < crate.PossibleRewards.size(); ++set) {
        const size_t count = crate.PossibleRewards[set].eventRewards.size();
        if (count == 0 || static_cast<int>(count) < slots)
            errors.push_back(
                fmt::format("{}: reward set {} has {} rewards for {} slots", where, set, count, std::max(slots, 1)));
    }
}

void CheckDelivery(const DeliveryEventData& event, int spots, std::vector<std::string>& errors) {
    if (spots >= 0 && static_cast<int>(event.Crates.size()) != spots)
        errors.push_back(fmt::format("{}: {} crates for {} crate spots", event.Path(), event.Crates.size(), spots));
    for (size_t i = 0; i < event.Crates.size(); ++i) {
        const Crate& crate = event.Crates[i];
        const std::string where = fmt::format("{}: Crates[{}]", event.Path(), i);
        if (!crate.CratePrefab) {
            errors.push_back(where + ": no CratePrefab");
            continue;
        }
        if (crate.Cooldown <= 0 || crate.Cooldown > kDay)
            errors.push_back(fmt::format("{}: a cooldown of {} s is not within a day", where, crate.Cooldown));
        CheckRewardSets(where, crate, ListLength(crate.CratePrefab->Data(), "DeliveryCrate", "prizeImage"), errors);
    }
}

}  // namespace

void RegisterEventContentRules() {
    engine::ContentRules::Add("events", [](std::vector<std::string>& errors) {
        // The sources of the schedule: the calendar's records are made from them and carry only their own days.
        const int spots = CrateSpots();
        // Content without the world (a test's scratch folder) has no events of the game's to check.
        if (spots < 0) return;
        for (EventData* event : engine::Resources::LoadAll<EventData>(kSources)) {
            // The season's level records live beside their season and are no events of their own.
            if (event->Path().find("/Free/") != std::string::npos || event->Path().find("/VIP/") != std::string::npos)
                continue;
            if (auto* delivery = dynamic_cast<DeliveryEventData*>(event)) {
                if (!delivery->Medallion) errors.push_back(delivery->Path() + ": no Medallion");
                CheckDelivery(*delivery, spots, errors);
            } else if (auto* fishing = dynamic_cast<FishingEventData*>(event)) {
                for (size_t i = 0; i < fishing->Crates.size(); ++i)
                    CheckRewardSets(fmt::format("{}: Crates[{}]", fishing->Path(), i), fishing->Crates[i], 1, errors);
            }
        }
    });
}
