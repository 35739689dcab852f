#pragma once
// The store's products as the game knows them, and their store product ids ("com.quenmar." and a suffix). The four
// event values and None are sold in no store and have no id.
#include <string>

enum class Purchases {
    NoAds = 0,
    CrystalLow = 1,
    CrystalLowMiddle = 2,
    CrystalMiddle = 3,
    CrystalMiddleHigh = 4,
    CrystalHigh = 5,
    BeginnerPack = 6,
    StartPack = 7,
    ActivePack = 8,
    MasterPack = 9,
    ProPack = 10,
    FirstTimePurchasePack = 11,
    None = 12,
    EventSmall = 13,
    EventMedium = 14,
    EventLarge = 15,
    VanOfGems = 16,
    FirstTimePurchasePack_2 = 17,
    FirstTimePurchasePack_3 = 18,
    FirstTimePurchasePack_4 = 19,
    FirstTimePurchasePack_5 = 20,
    VIPSeasonPass = 21,
};

class PurchasesNamesExtension {
public:
    // The store product id; std::out_of_range ("purchase") for a value without one.
    static std::string GetId(Purchases purchase);
    // The value whose id is exactly `productId`; std::out_of_range ("purchaseId") for any other text.
    static Purchases ToPurchases(const std::string& productId);
    // The enumeration's name, as the log writes it.
    static std::string Name(Purchases purchase);
    // Only the no-ads product is bought once for good.
    static bool IsConsumable(Purchases purchase) { return purchase != Purchases::NoAds; }
};
