// The shipped vans and world as the game will find them: every van of the van list has its model at "Van/" and its
// path, named after its type, with three priced looks per part shown over an old look, a camera point and an icon
// point, and rolling wheels; the first van's first parts are what the tutorial buys; the world has the objects the
// level screens and the delivery event look up.
#include "engine/anim/Animator.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Template.h"
#include "game/GameTypes.h"
#include "game/framework/IDataService.h"
#include "game/vans/VanController.h"
#include "game/vans/VansConfig.h"
#include "game/world/Fauna.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <string>

namespace {

// Goes through unsigned char because tolower is undefined for negative char values.
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// Each test gets the shipped content mounted afresh and a new runtime, so nothing instantiated in
// one test is left for the next.
class VanContentTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterGameTypes(); }
    void SetUp() override {
        engine::Resources::Mount(TILVARO_PACKED_CONTENT);
        // The tests end by expecting an empty error log, so errors logged earlier must be dropped
        // before the content is used.
        engine::Log::ClearErrors();
        runtime.emplace();
    }
    void TearDown() override {
        // The runtime goes first, so that the entities built from the content are gone before the
        // content is unmounted.
        runtime.reset();
        engine::Resources::UnmountAll();
    }
    // Returns null both when the template is missing and when its root entity has no van
    // controller, so callers must assert the result before using it. The van belongs to the
    // runtime.
    VanController* Make(const std::string& path) {
        const auto* source = engine::Resources::Load<engine::Template>("Van/" + path);
        if (!source) return nullptr;
        engine::Entity* made = runtime->Instantiate(*source);
        return made ? made->GetComponent<VanController>() : nullptr;
    }
    // Optional so that the runtime can be created after the mount and destroyed before the
    // unmount, rather than with the fixture itself.
    std::optional<engine::Runtime> runtime;
};

TEST_F(VanContentTest, EveryVanHasThreePricedLooksPerPartOverItsOldLook) {
    auto* data = engine::Resources::Load<StaticData>("config/StaticData");
    ASSERT_NE(data, nullptr);
    ASSERT_NE(data->VansConfig(), nullptr);
    std::vector<VanContainer>& vans = data->VansConfig()->VansContainers();
    ASSERT_GE(vans.size(), 2u);
    // Collects the types over the whole list; insert reports false in its second member when a
    // type is already there.
    std::set<VanType> types;
    for (VanContainer& container : vans) {
        SCOPED_TRACE(container.VanFilePath());
        EXPECT_TRUE(types.insert(container.Type()).second) << "a van type listed twice";
        EXPECT_NE(container.VanSprite(), nullptr);
        EXPECT_FALSE(container.IsComplete());
        VanController* van = Make(container.VanFilePath());
        ASSERT_NE(van, nullptr) << "no model with a van controller";
        // The model's name and the type's name may differ in letter case only.
        EXPECT_EQ(Lower(van->Name()), Lower(VanTypeName(container.Type())));
        // The count written in the config must match the parts the model really holds, so a part
        // added to one has to be added to the other.
        EXPECT_EQ(van->InteriorsCount(), container.VanInteriorCount());
        EXPECT_GE(van->VanSettings().MaxShowedButtons(), 1);
        EXPECT_EQ(van->wheelsAnimators.size(), 4u);
        for (const auto& wheel : van->wheelsAnimators) {
            ASSERT_TRUE(wheel);
            EXPECT_TRUE(wheel->HasParameter("Drive"));
        }
        // Declared inside the loop over vans: a kind may occur only once in a van, but other vans
        // may have it too.
        std::set<VanPartType> kinds;
        for (const auto& part : van->GetInteriors()) {
            ASSERT_TRUE(part);
            SCOPED_TRACE(part->GetEntity().Name());
            EXPECT_TRUE(kinds.insert(part->PartType()).second) << "a part kind twice";
            EXPECT_GT(part->Price(), 0);
            EXPECT_NE(part->CameraPoint(), nullptr);
            EXPECT_NE(part->UIButtonSpawnPoint(), nullptr);
            EXPECT_NE(part->GroupIcon(), nullptr);
            ASSERT_EQ(part->VanObjects().size(), 3u);
            for (const auto& look : part->VanObjects()) {
                // An assertion rather than an expectation, since the reference is dereferenced
                // right after and a null one must end the test.
                ASSERT_TRUE(look);
                SCOPED_TRACE(look->GetEntity().Name());
                EXPECT_NE(look->VanObjectSprite(), nullptr);
                EXPECT_FALSE(look->WasBought());
                EXPECT_FALSE(look->WasRecustomized());
                // A van starts with its new looks hidden and the old objects visible. Each look
                // has to name at least one old object to switch off, or the old look would stay
                // visible along with the new one.
                EXPECT_FALSE(look->GetEntity().ActiveSelf());
                ASSERT_FALSE(look->DisableObjects().empty());
                for (const auto& old : look->DisableObjects()) {
                    ASSERT_TRUE(old);
                    EXPECT_TRUE(old->ActiveSelf());
                }
            }
        }
        EXPECT_EQ(van->CompletedInteriorsCount(), 0);
    }
    // The streamed front() is evaluated only when the expectation fails, that is when the list has
    // an entry, so it is never called on an empty list.
    EXPECT_TRUE(engine::Log::Errors().empty()) << engine::Log::Errors().front();
}

TEST_F(VanContentTest, TheFirstVanStartsWithTheWallsAndTheKitchenTheTutorialBuys) {
    auto* data = engine::Resources::Load<StaticData>("config/StaticData");
    ASSERT_TRUE(data && data->VansConfig());
    VanController* van = Make(data->VansConfig()->VansContainers().front().VanFilePath());
    ASSERT_NE(van, nullptr);
    ASSERT_GE(van->GetInteriors().size(), 2u);
    struct Expected {
        VanPartType type;
        int maxPrice;
        const char* name;
    };
    // The order counts, because the parts are compared by index: walls first, then the kitchen.
    // The prices are upper limits, so a cheaper part passes, and together the two may cost at most
    // 610.
    const Expected expected[] = {{VanPartType::Walls, 210, "WallsCeilCurt"}, {VanPartType::Kitchen, 400, "Kitchen"}};
    for (size_t i = 0; i < 2; ++i) {
        const InteriorPart* part = van->GetInteriors()[i].Get();
        EXPECT_EQ(part->PartType(), expected[i].type);
        EXPECT_LE(part->Price(), expected[i].maxPrice);
        // The expected text may stand anywhere in a look's name, so prefixes and suffixes are
        // free, but every look of the part must contain it.
        for (const auto& look : part->VanObjects())
            EXPECT_NE(look->GetEntity().Name().find(expected[i].name), std::string::npos) << look->GetEntity().Name();
    }
}

TEST_F(VanContentTest, TheWorldHasWhatTheLevelAndTheEventsLookUp) {
    const auto* world = engine::Resources::Load<engine::Template>("World/Campsite");
    ASSERT_NE(world, nullptr);
    runtime->Instantiate(*world, nullptr, true);
    // One frame runs before the lookups, so they see the world after its first update.
    runtime->Frame(1 / 30.0);
    EXPECT_NE(runtime->Find("Environment WIP"), nullptr);
    auto* fauna = runtime->FindObjectOfType<Fauna>(true);
    ASSERT_NE(fauna, nullptr);
    // The static instance must be the very object found in this runtime, not merely some non-null
    // one.
    EXPECT_EQ(Fauna::Instance.Get(), fauna);
    EXPECT_FALSE(fauna->DeliveryCratePositions.empty());
    for (const auto& spot : fauna->DeliveryCratePositions) EXPECT_TRUE(spot);
    // These objects are found by path strings, so renaming or moving one in the content breaks the
    // lookup without any compile error; this list is what notices it.
    for (const char* name :
         {"Environment WIP/LookTarget", "Environment WIP/Fishing Scene", "Environment WIP/FishingPrizeLocation",
          "Environment WIP/Views/Main", "Environment WIP/Views/Intro", "Environment WIP/Views/Delivery",
          "Environment WIP/Views/Fishing"}) {
        EXPECT_NE(runtime->Find(name), nullptr) << name;
    }
    EXPECT_TRUE(engine::Log::Errors().empty()) << engine::Log::Errors().front();
}

}  // namespace
