// The store's product table and the shipped products: ids both ways, the values without one, every product the
// store registers with an entry that grants something, the value packs' first-time-purchase marks, and the offer's
// next level and reward labels.
#include "engine/assets/Resources.h"
#include "game/GameTypes.h"
#include "game/economy/EconomyConfigs.h"
#include "game/player/Purchases.h"
#include "game/ui/popups/FirstTimePurchasePopup.h"
#include "game/ui/screens/ShopScreen.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Walks the enum by number from 0 to VIPSeasonPass, so a value added after VIPSeasonPass would not
// be visited until this bound is moved.
TEST(PurchasesTest, IdsGoBothWaysAndTheValuesWithoutOneRaise) {
    EXPECT_EQ(PurchasesNamesExtension::GetId(Purchases::NoAds), "com.quenmar.adsremove");
    EXPECT_EQ(PurchasesNamesExtension::ToPurchases("com.quenmar.valuepack1"), Purchases::FirstTimePurchasePack);
    for (int value = 0; value <= static_cast<int>(Purchases::VIPSeasonPass); ++value) {
        const auto purchase = static_cast<Purchases>(value);
        // Values 12 to 15 are the ones without an id. They must raise, so the round trip below is
        // skipped for them.
        const bool sold = value < 12 || value > 15;
        if (!sold) {
            EXPECT_THROW(PurchasesNamesExtension::GetId(purchase), std::out_of_range) << value;
            continue;
        }
        // The round trip also proves the ids distinct: two products sharing one id could not both
        // map back to themselves.
        EXPECT_EQ(PurchasesNamesExtension::ToPurchases(PurchasesNamesExtension::GetId(purchase)), purchase) << value;
    }
    // The lookup wants the whole id in its exact case. An unknown pack, upper case, a missing
    // prefix and an empty id raise instead of answering Purchases::None.
    for (const char* id : {"com.quenmar.valuepack6", "com.quenmar.ADSREMOVE", "adsremove", ""})
        EXPECT_THROW(PurchasesNamesExtension::ToPurchases(id), std::out_of_range) << id;
}

TEST(PurchasesTest, EveryProductHasItsEntryAndEachValuePackCarriesOneFirstTimeMark) {
    RegisterGameTypes();
    engine::Resources::Mount(TILVARO_PACKED_CONTENT);
    const auto* products = engine::Resources::Load<ShopProductsConfig>("config/ShopProducts");
    ASSERT_NE(products, nullptr);
    int sold = 0;
    for (int value = 0; value <= static_cast<int>(Purchases::VIPSeasonPass); ++value) {
        std::string id;
        try {
            // The exception decides here which values are sold, not the 12 to 15 range, so the
            // total at the end is a separate check.
            id = PurchasesNamesExtension::GetId(static_cast<Purchases>(value));
        } catch (const std::out_of_range&) {
            continue;
        }
        ++sold;
        const ShopProductsConfig::Product product = products->GetProductByType(id);
        // The product comes back by value, so a missing entry shows as an id that differs from the
        // one asked for.
        EXPECT_EQ(product.id, id) << "no entry: the purchase would grant nothing";
        EXPECT_GT(product.mainReward.count, 0) << id;
        int marks = 0;
        for (const auto& reward : product.additionalRewards) {
            // Counts by enum range: a reward type placed between these two would be taken for a
            // mark as well.
            if (reward.rewardType >= RewardType::FirstTimePurchase &&
                reward.rewardType <= RewardType::FirstTimePurchase5)
                ++marks;
        }
        const bool valuePack = id.find("valuepack") != std::string::npos;
        EXPECT_EQ(marks, valuePack ? 1 : 0) << id;
        if (valuePack) EXPECT_NE(product.firstTimePurchasePopupImage, nullptr) << id;
        if (id == "com.quenmar.adsremove") {
            EXPECT_EQ(product.mainReward.rewardType, RewardType::NoAds);
            EXPECT_TRUE(product.additionalRewards.empty()) << "the no-ads product grants only that";
        }
    }
    // Catches an id that went missing, which the loop would otherwise skip silently: 22 values
    // less the 4 without an id.
    EXPECT_EQ(sold, 18);
    engine::Resources::UnmountAll();
}

TEST(PurchasesTest, TheOfferMovesOnByTenLevelsNeverBackAndPacksLabelTheirRewards) {
    struct Case {
        int threshold, level, next;
    };
    // Each result is the larger of the threshold and the level plus ten: level 20 gives 30, while
    // level 40 gives 50, which stays below 60, so 60 remains.
    for (const Case c : {Case{15, 20, 30}, Case{15, 3, 15}, Case{60, 40, 60}, Case{15, 15, 25}})
        EXPECT_EQ(FirstTimePurchasePopupMediator::PostponedLevel(c.threshold, c.level), c.next)
            << c.threshold << " at level " << c.level;
    EXPECT_EQ(PackRewardText(RewardType::InfinityLive, 5400), "90m");
    // Seconds become whole minutes, rounded down: 3599 / 60 is just under 60 and shows 59.
    EXPECT_EQ(PackRewardText(RewardType::InfinityLive, 3599), "59m");
    EXPECT_EQ(PackRewardText(RewardType::Hammer, 2), "x2");
    EXPECT_EQ(PackRewardText(RewardType::InfinityHammer, 30), "x30") << "infinity boosters count as they are";
    EXPECT_EQ(IAPComponent::FirstTimePackAt(0), Purchases::FirstTimePurchasePack);
    EXPECT_EQ(IAPComponent::FirstTimePackAt(3), Purchases::FirstTimePurchasePack_4);
    // The index counts from 0, so 3 is the last pack and 4 answers None without raising.
    EXPECT_EQ(IAPComponent::FirstTimePackAt(4), Purchases::None) << "the shop offers four packs";
}

}  // namespace
