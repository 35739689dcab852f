#pragma once
// What is saved of one van: per interior part, in the model's order, the flags of each variant in the part's order.
// The van service writes and reads it as JSON text under the player's document; a model applies it with
// VanController::RestoreState.
#include "engine/core/DateTime.h"

#include <string>
#include <vector>

struct VanObjectState {
    bool WasBought = false;
    bool WasRecustomized = false;
};

struct InteriorState {
    std::string Name;  // the value name of the part's kind
    std::vector<VanObjectState> VanObjects;
};

struct VanSaveState {
    std::string Name;  // the van's vanName
    std::vector<InteriorState> InteriorsList;
    engine::DateTime SaveDate;

    // Bought variants over all saved parts.
    int BoughtCount() const;
    // A van is complete when it has as many bought variants as saved parts (an empty save is complete).
    bool IsComplete() const { return BoughtCount() == static_cast<int>(InteriorsList.size()); }

    // Compact JSON, members in declared order; the date in local time with its offset.
    std::string ToJson() const;
    // std::invalid_argument when the text is no JSON object. Members missing or of the wrong kind keep their
    // defaults (not bought), and every part and look keeps its place in the lists.
    static VanSaveState FromJson(const std::string& text);
};

// "2024-05-01T14:03:22.5321234+02:00": a local time with up to seven fraction digits, trailing zeros dropped.
std::string SaveDateText(engine::DateTime local);
