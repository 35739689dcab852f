#pragma once
// The remote game settings, the document "settings"/"general", stored by field name.
#include "engine/core/Type.h"

struct SettingsData {
    TILVARO_RECORD(SettingsData)
public:
    int OutOfMovesCrystalsCost = 0;  // crystals for the out-of-moves continue and the lives refill
    int DelayTimeToGetLive = 0;      // in the document; nothing reads it
};
