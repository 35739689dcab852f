// The whole renovation as a player plays it: every van of the van list in its order, each part bought from its price
// tag through the customization tray, the part's own scene watched line by line with the scenes on, the
// design-complete popup collected, the next van opened from the van list, and the game started again in the middle
// of every van. Every coin is taken once per part and every reward paid once, relaunches included. The vans come
// from the van list itself, so a van added to it is renovated here too.
#include "GameScript.h"

#include "engine/assets/Resources.h"
#include "game/cutscenes/CutscenesAsset.h"
#include "game/vans/VanTypes.h"
#include "game/vans/VansConfig.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

using scenario::Has;
using scenario::Json;

constexpr int kCoins = 1000000;
constexpr int kDesignReward = 50;

int Bought(const Json& part) {
    int n = 0;
    for (const Json& look : part["bought"]) n += look.get<bool>();
    return n;
}

TEST(VanRenovationTest, EveryVanIsRenovatedInTurnAndEveryPurchaseAndRewardComesOnce) {
    const std::string data = ::testing::TempDir() + "tilvaro-vans-" + std::to_string(getpid());
    std::filesystem::remove_all(data);
    auto game = std::make_unique<scenario::Game>(scenario::GameOptions(data));
    game->Run(
        "pref GDPR 1\n"
        R"(put users/me {"TutorialComplete": true, "TutorialStagesCompleted": 4, "Coins": 1000000})"
        "\nuntil button Play");

    VansConfig* config = engine::Resources::Load<VansConfig>("config/VansConfig");
    const CutscenesAsset* library = engine::Resources::Load<CutscenesAsset>("config/Cutscenes");
    ASSERT_TRUE(config && library);
    // Read now: a relaunch makes the game's resources anew.
    const std::vector<std::string> keys = library->AllKeys();
    const std::set<std::string> scenes(keys.begin(), keys.end());
    std::vector<std::string> vans;
    std::vector<int> counts;
    for (const VanContainer& van : config->VansContainers()) {
        vans.push_back(VanTypeName(van.Type()));
        counts.push_back(van.VanInteriorCount());
    }
    ASSERT_FALSE(vans.empty());

    int coins = kCoins;
    int crystals = 0;
    for (size_t v = 0; v < vans.size(); ++v) {
        SCOPED_TRACE(vans[v]);
        if (v > 0) {
            // The van list opens the next van now that the one before it is finished: its rows, one a van in the
            // list's order, are scrolled through until the van's row shows.
            game->Run("tap Vans\nuntil screen Clients\nwait 1");
            const std::string row = game->VanListRow(v);
            ASSERT_FALSE(row.empty());
            ASSERT_TRUE(row.ends_with("/Select")) << row;
            game->Run("tap " + row);
        }
        Json state = game->UntilVan(vans[v]);
        const Json parts = state["van"]["parts"];
        ASSERT_EQ(static_cast<int>(parts.size()), counts[v]) << "the van list's part count";
        EXPECT_FALSE(state["van"]["complete"]);

        for (size_t p = 0; p < parts.size(); ++p) {
            const std::string part = parts[p]["object"].get<std::string>();
            const int look = static_cast<int>(p % 3);
            SCOPED_TRACE(part);
            if (p == parts.size() / 2) {
                // Started again halfway: the same van, what was bought, and nothing paid or taken twice.
                game->Run("restart\nuntil button Play");
                state = game->UntilVan(vans[v]);
                for (size_t q = 0; q < p; ++q) EXPECT_EQ(Bought(state["van"]["parts"][q]), 1) << q;
                EXPECT_EQ(Bought(state["van"]["parts"][p]), 0);
                EXPECT_EQ(state["record"]["Coins"], coins);
                EXPECT_EQ(state["record"]["Crystals"], crystals);
            }
            const std::string tag = "\"" + part + "\"";
            game->Run("until button " + tag + "\ntap " + tag + "\ntap " + tag + "\nuntil button Buy\ntap \"Look " +
                      std::to_string(look + 1) + "\"\ntap Buy");
            const bool last = p + 1 == parts.size();
            const size_t watched = game->WatchUntilBack(last);
            // The part's own scene plays once when the library has one; the last part always has one, the
            // client's send-off, before the design-complete popup.
            EXPECT_EQ(watched, scenes.count(parts[p]["cutsceneKey"].get<std::string>()));
            if (last) EXPECT_EQ(watched, 1) << "no send-off";
            coins -= parts[p]["price"].get<int>();
            state = game->State();
            EXPECT_EQ(state["record"]["Coins"], coins);
            EXPECT_EQ(state["van"]["parts"][p]["bought"][look], true);
            EXPECT_EQ(Bought(state["van"]["parts"][p]), 1);
        }
        // The finished design pays its crystals once.
        game->Run("tap Collect\nuntil button Play\nwait 2");
        crystals += kDesignReward;
        state = game->State();
        EXPECT_TRUE(state["van"]["complete"]);
        EXPECT_EQ(state["record"]["Crystals"], crystals);
        EXPECT_EQ(state["record"]["Coins"], coins);
        EXPECT_FALSE(Has(state["screens"], "DesignComplete"));
        EXPECT_EQ(state["errors"], Json::array());
    }

    // Started again with everything finished: the last van stands complete and nothing is paid again.
    game->Run("restart\nuntil button Play");
    const Json state = game->UntilVan(vans.back());
    game->Run("wait 3");
    const Json after = game->State();
    EXPECT_TRUE(after["van"]["complete"]);
    EXPECT_FALSE(Has(after["screens"], "DesignComplete"));
    EXPECT_EQ(after["record"]["Coins"], coins);
    EXPECT_EQ(after["record"]["Crystals"], crystals);
    game.reset();
    std::filesystem::remove_all(data);
}

}  // namespace
