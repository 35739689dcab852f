// The fishing event's timing game: the needle's swing and its turns, the scoring of a stop over nested prize zones,
// the followers that move and turn with the needle, and the dial picture's colour bands.
#include "engine/scene/Runtime.h"
#include "game/GameTypes.h"
#include "game/economy/FishingGame.h"

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <optional>
#include <vector>

using engine::Entity;

namespace {

class FishingGameTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterGameTypes(); }
    void SetUp() override {
        Entity* dial = runtime.CreateEntity("Dial");
        needle = runtime.CreateEntity("Needle", dial);
        metronome = dial->AddComponent<MetronomeUI>();
        metronome->needle = needle;
    }
    // Frames of a fixed length until `seconds` have passed.
    void Run(double seconds, double frame = 0.01) {
        for (double t = 0; t < seconds - 1e-9; t += frame) runtime.Frame(frame);
    }
    void PointNeedle(float degrees) { needle->SetLocalEulerAngles({0, 0, degrees}); }
    static MetronomeUI::Prize Zone(float halfWidth, int crate) {
        MetronomeUI::Prize zone;
        zone.stoppedAngle = halfWidth;
        zone.fishingCrateNumber = crate;
        return zone;
    }

    engine::Runtime runtime;
    Entity* needle = nullptr;
    MetronomeUI* metronome = nullptr;
};

TEST_F(FishingGameTest, TheNeedleSwingsToEitherSideAndTurnsThere) {
    // Upright and growing: it turns at +45 after 0.45 s, and at -45 0.9 s later, never more than a frame's turn out.
    const double frame = 0.01;
    std::vector<std::pair<double, float>> turns;  // time and angle of each change of direction
    bool direction = metronome->movingRight;
    for (double t = frame; t < 1.5; t += frame) {
        runtime.Frame(frame);
        EXPECT_LE(std::abs(metronome->NeedleAngle()), 46.01f);
        EXPECT_NEAR(metronome->NeedleValue, (90 - metronome->NeedleAngle()) / 180, 1e-5f);
        if (metronome->movingRight != direction) turns.emplace_back(t, metronome->NeedleAngle());
        direction = metronome->movingRight;
    }
    ASSERT_EQ(turns.size(), 2u);
    EXPECT_NEAR(turns[0].first, 0.45, 0.025);
    EXPECT_NEAR(turns[0].second, 45, 1.01f);
    EXPECT_NEAR(turns[1].first, 1.35, 0.04);
    EXPECT_NEAR(turns[1].second, -45, 1.01f);
}

TEST_F(FishingGameTest, AStopScoresTheNarrowestZoneHoldingTheNeedle) {
    metronome->prizes = {Zone(50, 0), Zone(25, 1), Zone(10, 2)};
    struct Case {
        float angle;
        std::optional<int> crate;
    };
    for (Case c : {Case{3, 2}, Case{-18, 1}, Case{40, 0}, Case{25, 1}, Case{-25, 1}, Case{-10, 2}, Case{-50, 0},
                   Case{51, std::nullopt}, Case{-179, std::nullopt}}) {
        std::optional<MetronomeUI::Prize> won = metronome->GetLandedSegmentPrize(c.angle);
        ASSERT_EQ(won.has_value(), c.crate.has_value()) << c.angle;
        if (won) EXPECT_EQ(won->fishingCrateNumber, *c.crate) << c.angle;
    }
    // Equal widths: the first listed wins.
    metronome->prizes = {Zone(20, 4), Zone(30, 1), Zone(20, 3)};
    EXPECT_EQ(metronome->GetLandedSegmentPrize(5)->fishingCrateNumber, 4);
}

TEST_F(FishingGameTest, AStoppedNeedleStandsAndScoresNoSecondCastUntilReleased) {
    metronome->prizes = {Zone(90, 0), Zone(8, 1)};
    PointNeedle(330);  // -30 once brought into range
    std::optional<MetronomeUI::Prize> first = metronome->StopNeedle();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->fishingCrateNumber, 0);
    Run(0.5);
    EXPECT_NEAR(metronome->NeedleAngle(), -30, 0.01f);
    EXPECT_FALSE(metronome->StopNeedle());
    EXPECT_TRUE(metronome->isStopped);

    // Released, it goes on from where it stood, in the direction it had.
    metronome->isStopped = false;
    Run(0.1);
    EXPECT_NEAR(metronome->NeedleAngle(), -20, 0.6f);
    EXPECT_TRUE(metronome->StopNeedle());
}

TEST_F(FishingGameTest, AStopPastEveryZoneLandsTheWidest) {
    metronome->prizes = {Zone(10, 2), Zone(40, 0), Zone(25, 1)};
    PointNeedle(47);
    EXPECT_FALSE(metronome->GetLandedSegmentPrize(47));
    std::optional<MetronomeUI::Prize> won = metronome->StopNeedle();
    ASSERT_TRUE(won);
    EXPECT_EQ(won->fishingCrateNumber, 0);
}

TEST_F(FishingGameTest, TheFollowersMoveAndTurnWithTheNeedle) {
    Entity* left = runtime.CreateEntity("Left");
    Entity* right = runtime.CreateEntity("Right");
    Entity* bobber = runtime.CreateEntity("Bobber");
    left->SetLocalPosition({-2, 0, 4});
    right->SetLocalPosition({2, 0, 4});
    auto* mover = runtime.CreateEntity("Mover")->AddComponent<MoveTargetWithMetronome>();
    mover->metronome = metronome;
    mover->target = bobber;
    mover->leftPoint = left;
    mover->rightPoint = right;
    Entity* rod = runtime.CreateEntity("Rod");
    rod->SetLocalEulerAngles({-20, 10, 0});
    auto* turner = rod->AddComponent<RotateWithMetronome>();
    turner->metronome = metronome;
    turner->scale = 0.5f;
    runtime.Frame(0.001);
    EXPECT_EQ(RotateWithMetronome::instance.Get(), turner);
    EXPECT_NEAR(turner->startRotation.y, 10, 0.01f);

    struct Case {
        float angle, x, yaw;
    };
    for (Case c : {Case{45, -1, -1.25f}, Case{0, 0, 10}, Case{-45, 1, 21.25f}}) {
        PointNeedle(c.angle);
        metronome->isStopped = true;  // the needle holds; the followers still read it
        metronome->NeedleValue = (90 - c.angle) / 180;
        runtime.Frame(0.001);
        EXPECT_NEAR(bobber->Position().x, c.x, 0.01f) << c.angle;
        metronome->isStopped = false;
        metronome->speed = 0;
        runtime.Frame(0.001);
        glm::vec3 forward = rod->Rotation() * glm::vec3(0, 0, 1);
        float yaw = glm::degrees(std::atan2(forward.x, forward.z));
        EXPECT_NEAR(yaw, c.yaw, 0.5f) << c.angle;
    }
}

TEST_F(FishingGameTest, TheDialPictureColoursEachBandAndLeavesTheRestClear) {
    SemiCircleGenerator generator;
    generator.textureWidth = 64;
    generator.textureHeight = 32;
    engine::Color red{1, 0, 0, 1}, blue{0, 0, 1, 1};
    generator.colorPercentages = {{red, 0.25f}, {blue, 0.5f}};
    std::vector<uint8_t> rgba = generator.Pixels();
    ASSERT_EQ(rgba.size(), 64u * 32 * 4);
    // x, y from the bottom left.
    auto at = [&](int x, int y) { return &rgba[((31 - y) * 64 + x) * 4]; };
    EXPECT_EQ(at(60, 2)[0], 255);   // right end: the first band
    EXPECT_EQ(at(32, 20)[2], 255);  // upright: the second
    EXPECT_EQ(at(4, 2)[3], 0);      // past the bands on the left: clear
    EXPECT_EQ(at(1, 31)[3], 0);     // outside the half circle
}

}  // namespace
