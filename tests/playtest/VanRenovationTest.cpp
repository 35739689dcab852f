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
#include <nlohmann/json.hpp>
#include <unistd.h>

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

const Json& Van(const Json& state) { return state["van"]; }

int Bought(const Json& part) {
    int n = 0;
    for (const Json& look : part["bought"]) n += look.get<bool>();
    return n;
}

class Renovation : public scenario::Game {
public:
    using Game::Game;

    // After a purchase: the frames until the lobby is back (or the design-complete popup is up), tapping through
    // the part's scene line by line when one plays. Answers how many times a scene opened on the way.
    size_t WatchUntilBack(bool last) {
        size_t scenes = 0;
        bool inScene = false;
        for (int step = 0; step < 400; ++step) {
            const Json state = State();
            const bool showing = Has(state["screens"], "Cutscene");
            if (showing && !inScene) ++scenes;
            inScene = showing;
            if (showing) {
                if (Has(state["buttons"], "SkipAction")) Run("tap SkipAction");
                Run("wait 0.4");
                continue;
            }
            if (last ? Has(state["screens"], "DesignComplete") : Has(state["buttons"], "Play")) return scenes;
            Run("wait 0.25");
        }
        ADD_FAILURE() << "the lobby never came back after a purchase";
        return scenes;
    }

    // The control of row `index` of the open van list ("Name/Select", or "Name/Lock" while locked): the rows are
    // dragged to the top, then up a little at a time, collected in their order as they come into view.
    std::string Row(size_t index) {
        // From the top: the list keeps where it was left.
        for (int drag = 0; drag < 12; ++drag) Run("drag 270 470 270 700\nwait 0.3");
        std::vector<std::string> rows;
        for (int drag = 0; drag < 60; ++drag) {
            const Json state = State();
            for (const Json& button : state["buttons"]) {
                const std::string name = button.get<std::string>();
                const size_t slash = name.rfind('/');
                if (slash == std::string::npos || (!name.ends_with("/Select") && !name.ends_with("/Lock"))) continue;
                const std::string row = name.substr(0, slash);
                if (std::find(rows.begin(), rows.end(), row) == rows.end()) rows.push_back(row);
                if (rows.size() > index && rows[index] == row) return name;
            }
            Run("drag 270 640 270 560\nwait 0.5");
        }
        ADD_FAILURE() << "no row " << index << " in the van list";
        return "";
    }

    // Frames until the van shown is the one named, with its price tags built.
    Json UntilVan(const std::string& name) {
        for (int step = 0; step < 240; ++step) {
            const Json state = State();
            if (Van(state).is_object() && Van(state)["name"] == name && Has(state["buttons"], "Play")) return state;
            Run("wait 0.25");
        }
        ADD_FAILURE() << "the van " << name << " never came";
        return State();
    }
};

TEST(VanRenovationTest, EveryVanIsRenovatedInTurnAndEveryPurchaseAndRewardComesOnce) {
    const std::string data = ::testing::TempDir() + "tilvaro-vans-" + std::to_string(getpid());
    std::filesystem::remove_all(data);
    auto game = std::make_unique<Renovation>(scenario::GameOptions(data));
    game->Run("pref GDPR 1\n"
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
            const std::string row = game->Row(v);
            ASSERT_FALSE(row.empty());
            ASSERT_TRUE(row.ends_with("/Select")) << row;
            game->Run("tap " + row);
        }
        Json state = game->UntilVan(vans[v]);
        const Json parts = Van(state)["parts"];
        ASSERT_EQ(static_cast<int>(parts.size()), counts[v]) << "the van list's part count";
        EXPECT_FALSE(Van(state)["complete"]);

        for (size_t p = 0; p < parts.size(); ++p) {
            const std::string part = parts[p]["object"].get<std::string>();
            const int look = static_cast<int>(p % 3);
            SCOPED_TRACE(part);
            if (p == parts.size() / 2) {
                // Started again halfway: the same van, what was bought, and nothing paid or taken twice.
                game->Run("restart\nuntil button Play");
                state = game->UntilVan(vans[v]);
                for (size_t q = 0; q < p; ++q) EXPECT_EQ(Bought(Van(state)["parts"][q]), 1) << q;
                EXPECT_EQ(Bought(Van(state)["parts"][p]), 0);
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
            EXPECT_EQ(Van(state)["parts"][p]["bought"][look], true);
            EXPECT_EQ(Bought(Van(state)["parts"][p]), 1);
        }
        // The finished design pays its crystals once.
        game->Run("tap Collect\nuntil button Play\nwait 2");
        crystals += kDesignReward;
        state = game->State();
        EXPECT_TRUE(Van(state)["complete"]);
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
    EXPECT_TRUE(Van(after)["complete"]);
    EXPECT_FALSE(Has(after["screens"], "DesignComplete"));
    EXPECT_EQ(after["record"]["Coins"], coins);
    EXPECT_EQ(after["record"]["Crystals"], crystals);
    game.reset();
    std::filesystem::remove_all(data);
}

}  // namespace
