// The bonus show's trail from its shipped template: it reaches its piece in half a second, bursts there, calls back
// once and goes; a piece that leaves the board during the flight is reported as gone.
#include "game/GameTypes.h"
#include "game/puzzle/level/TemplateWidgets.h"
#include "game/puzzle/level/TrailEffect.h"
#include "game/puzzle/pieces/Item.h"

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Template.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using engine::Entity;
using engine::Resources;

namespace {

// Flies a template-made trail to a puzzle piece frame by frame and checks its landing, burst,
// callback and removal. SetUp builds the puzzle, the piece and the trail and sets the target,
// StartAnim begins the flight, and Run advances the runtime by fixed frames, so the checks fall at
// known moments. A frame of 1/32 s is exact in binary, which makes half a second 16 frames with no
// rounding drift.
constexpr double kFrame = 1.0 / 32;

class TrailEffectTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterGameTypes(); }
    void SetUp() override {
        Resources::Mount(TILVARO_PACKED_CONTENT);
        engine::Log::ClearErrors();
        runtime.emplace();
        puzzle = runtime->CreateEntity("Puzzle");
        puzzle->SetPosition({1, -2, 0});
        piece = runtime->Instantiate(*Resources::Load<engine::Template>("Blocks/Item"), puzzle)->GetComponent<Item>();
        piece->GetEntity().SetPosition({4, 3, 0});
        trail = runtime->Instantiate(*Resources::Load<engine::Template>("Puzzle/WinTrail"), puzzle)
                    ->GetComponent<TrailEffect>();
        // Under a puzzle at (1, -2) this is (-2, 5) in the world, while the piece stands at world
        // (4, 3). A flight that mixed local and world positions would miss it.
        trail->GetEntity().SetLocalPosition({-3, 7, 0});
        trail->target = piece;
    }
    void TearDown() override {
        runtime.reset();
        Resources::UnmountAll();
    }
    void Run(double seconds) {
        // Part frames round up: 0.4 s is 12.8 frames and runs 13. The margin keeps rounding from
        // adding a frame to a whole number.
        for (double t = 0; t < seconds - 1e-9; t += kFrame) runtime->Frame(kFrame);
    }
    size_t Bursts() const { return runtime->FindObjectsOfType<AutoDestroySignal>().size(); }

    std::optional<engine::Runtime> runtime;
    Entity* puzzle = nullptr;
    Item* piece = nullptr;
    TrailEffect* trail = nullptr;
};

TEST_F(TrailEffectTest, ArrivesAtThePieceInHalfASecondBurstsAndCallsBackOnce) {
    std::vector<Item*> arrived;
    engine::Ref<TrailEffect> ref = trail;
    trail->StartAnim([&](Item* item) { arrived.push_back(item); });
    Run(0.25);
    glm::vec3 middle = trail->GetEntity().Position();
    EXPECT_NE(middle, piece->GetEntity().Position());
    Run(0.1875);
    // 14 frames have run, 0.4375 s. The next four reach 0.5625 s, so the two checks bracket the
    // arrival.
    EXPECT_TRUE(arrived.empty());
    Run(0.125);
    ASSERT_EQ(arrived.size(), 1u);
    EXPECT_EQ(arrived[0], piece);
    glm::vec3 at = trail->GetEntity().Position();
    EXPECT_NEAR(at.x, 4, 1e-4);
    EXPECT_NEAR(at.y, 3, 1e-4);
    ASSERT_EQ(Bursts(), 1u);
    glm::vec3 burst = runtime->FindObjectOfType<AutoDestroySignal>()->GetEntity().Position();
    EXPECT_NEAR(burst.x, 4, 1e-4);
    EXPECT_NEAR(burst.y, 3, 1e-4);
    Run(1.125);
    EXPECT_EQ(Bursts(), 0u);  // the burst removes itself
    Run(3.75);
    EXPECT_TRUE(ref);
    Run(0.125);
    EXPECT_FALSE(ref);  // 5 s after the arrival
    EXPECT_EQ(arrived.size(), 1u);
    EXPECT_TRUE(engine::Log::Errors().empty());
}

TEST_F(TrailEffectTest, APieceGoneDuringTheFlightIsReportedAsNone) {
    std::vector<Item*> arrived;
    trail->StartAnim([&](Item* item) { arrived.push_back(item); });
    Run(0.25);
    // From here the fixture's piece pointer must not be followed, which is why the landing is
    // checked against plain numbers.
    runtime->Destroy(&piece->GetEntity());
    Run(0.4);
    ASSERT_EQ(arrived.size(), 1u);
    EXPECT_EQ(arrived[0], nullptr);
    glm::vec3 at = trail->GetEntity().Position();
    EXPECT_NEAR(at.x, 4, 1e-4);  // it still ends where the piece was
    EXPECT_NEAR(at.y, 3, 1e-4);
    EXPECT_EQ(Bursts(), 1u);
}

}  // namespace
