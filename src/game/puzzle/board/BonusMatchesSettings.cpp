/*
 * Looks up bonus rules by walking BonusMatches from the front, so where ranges overlap the earlier
 * rule wins.
 */
#include "game/puzzle/board/BonusMatchesSettings.h"

#include "engine/core/TypeBuilder.h"

TILVARO_DEFINE_RECORD(BonusMatch)
void BonusMatch::Describe(engine::TypeBuilder<BonusMatch>& t) {
    t.Field("minMatches", &BonusMatch::minMatches)
        .Field("maxMatches", &BonusMatch::maxMatches)
        .Field("bonusNum", &BonusMatch::bonusNum)
        .Field("prefab", &BonusMatch::prefab);
}

TILVARO_DEFINE_TYPE(BonusMatchesSettings)
void BonusMatchesSettings::Describe(engine::TypeBuilder<BonusMatchesSettings>& t) {
    t.Field("BonusMatches", &BonusMatchesSettings::BonusMatches);
}

int BonusMatchesSettings::BonusNumFor(int counted) const {
    for (const auto& rule : BonusMatches) {
        // Both ends count: with rules 2 to 4 giving 0 and 5 to 6 giving 1, a group of 5 gives 1
        // and a group of 7 gives 0.
        if (rule.minMatches <= counted && counted <= rule.maxMatches) return rule.bonusNum;
    }
    return 0;
}

const BonusMatch* BonusMatchesSettings::RuleFor(int bonusNum) const {
    for (const auto& rule : BonusMatches) {
        if (rule.bonusNum == bonusNum) return &rule;
    }
    return nullptr;
}

// Without a rule for 0 the limit is 0, and Field then takes any group with a live piece as too
// large.
int BonusMatchesSettings::NoBonusMax() const {
    const BonusMatch* rule = RuleFor(0);
    return rule ? rule->maxMatches : 0;
}
