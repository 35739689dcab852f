/*
 * Binds the booster settings record to its field names for loading and looks up a kind's entry by
 * a linear search.
 */
#include "game/puzzle/boosters/BoostSettings.h"

#include "game/puzzle/level/PuzzleSettingsEnums.h"

TILVARO_DEFINE_RECORD(BoostParameters)
void BoostParameters::Describe(engine::TypeBuilder<BoostParameters>& t) {
    using P = BoostParameters;
    t.Field("name", &P::name)
        .Field("boostType", &P::boostType)
        .Field("cost", &P::cost)
        .Field("purchasingAmount", &P::purchasingAmount)
        .Field("startCount", &P::startCount)
        .Field("countItems", &P::countItems)
        .Field("openLevel", &P::openLevel)
        .Field("description", &P::description);
}

TILVARO_DEFINE_TYPE(BoostSettings)
void BoostSettings::Describe(engine::TypeBuilder<BoostSettings>& t) { t.Field("boosts", &BoostSettings::boosts); }

const BoostParameters* BoostSettings::Find(BoostType kind) const {
    for (const auto& entry : boosts) {
        // The address points into `boosts` itself, so it holds only while that vector is neither
        // resized nor replaced; BoostButton keeps it.
        if (entry.boostType == kind) return &entry;
    }
    return nullptr;
}
