#pragma once
// The record "Settings/BonusMatchesSettings": how many counted pieces a group needs to leave a bonus piece and
// which one, as ranges tried in order. Loaded once by the level controller; read by the group search, the move and
// the starting board (which keeps groups within the no-bonus range).
#include "engine/assets/Asset.h"

#include <string>
#include <vector>

struct BonusMatch {
    TILVARO_RECORD(BonusMatch)
public:
    int minMatches = 0;
    int maxMatches = 0;
    int bonusNum = 0;    // 0: no bonus; also the icon a group's pieces show
    std::string prefab;  // the bonus piece's template (pool) name
};

class BonusMatchesSettings : public engine::Asset {
    TILVARO_TYPE(BonusMatchesSettings, engine::Asset)

public:
    std::vector<BonusMatch> BonusMatches;
    // The bonus number of a group of `counted` pieces: the first rule covering it, else 0.
    int BonusNumFor(int counted) const;
    // The first rule with that bonus number, or null.
    const BonusMatch* RuleFor(int bonusNum) const;
    // The largest group the starting board may leave: the first no-bonus rule's maxMatches.
    int NoBonusMax() const;
};
