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
};
