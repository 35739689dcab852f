/*
 * Translates between the game's purchase values and the store's product ids, in both directions
 * from one table, so the two lookups cannot disagree.
 */
#include "game/player/Purchases.h"

#include "game/player/PurchasesEnum.h"

#include <stdexcept>
#include <utility>

namespace {
constexpr const char* kPrefix = "com.quenmar.";

// The suffixes cannot be derived from the enum names: VanOfGems is "crateload" and CrystalHigh is
// "crystal_hi". Each value and each suffix stands here once, which makes the mapping reversible; a
// repeated one would be hidden by the first match.
const std::pair<Purchases, const char*> kIds[] = {
    {Purchases::NoAds, "adsremove"},
    {Purchases::CrystalLow, "crystal_low"},
    {Purchases::CrystalLowMiddle, "crystal_low_middle"},
    {Purchases::CrystalMiddle, "crystal_middle"},
    {Purchases::CrystalMiddleHigh, "crystal_middle_hi"},
    {Purchases::CrystalHigh, "crystal_hi"},
    {Purchases::BeginnerPack, "beginpack"},
    {Purchases::StartPack, "startpack"},
    {Purchases::ActivePack, "activepack"},
    {Purchases::MasterPack, "masterpack"},
    {Purchases::ProPack, "propack"},
    {Purchases::FirstTimePurchasePack, "valuepack1"},
    {Purchases::VanOfGems, "crateload"},
    {Purchases::FirstTimePurchasePack_2, "valuepack2"},
    {Purchases::FirstTimePurchasePack_3, "valuepack3"},
    {Purchases::FirstTimePurchasePack_4, "valuepack4"},
    {Purchases::FirstTimePurchasePack_5, "valuepack5"},
    {Purchases::VIPSeasonPass, "vipseasonpass"},
};
}  // namespace

std::string PurchasesNamesExtension::GetId(Purchases purchase) {
    for (const auto& [value, suffix] : kIds) {
        if (value == purchase) return std::string(kPrefix) + suffix;
    }
    throw std::out_of_range("purchase");
}

// Compares the whole id, since some suffixes begin with another: "crystal_low_middle" must not
// match CrystalLow.
Purchases PurchasesNamesExtension::ToPurchases(const std::string& productId) {
    for (const auto& [value, suffix] : kIds) {
        if (productId == std::string(kPrefix) + suffix) return value;
    }
    throw std::out_of_range("purchaseId");
}

// A number without a registered name is written as digits, so logging does not fail on an odd
// value.
std::string PurchasesNamesExtension::Name(Purchases purchase) {
    const std::string* name = engine::EnumTraits<Purchases>::Info().NameOf(static_cast<int>(purchase));
    return name ? *name : std::to_string(static_cast<int>(purchase));
}
