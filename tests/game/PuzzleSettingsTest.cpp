// The puzzle's shipped settings and levels as the game loads them, and the falling curve's guard.
#include "ContentFixture.h"
#include "game/puzzle/board/BonusMatchesSettings.h"
#include "game/puzzle/boosters/BoostSettings.h"
#include "game/puzzle/level/GameSettings.h"
#include "game/puzzle/level/Level.h"
#include "game/puzzle/tutorial/TutorialSettings.h"

#include <stdexcept>

using engine::Resources;

namespace {

// Each test here runs against the packed content the game ships: the game's types are registered,
// the pack is mounted, and records are loaded by path and compared with literal values. The tests
// hold those records as plain pointers and never delete them. The last test works the other way
// round: it writes a faulty settings file, runs the content build and reads the refusal from its
// report.
class ShippedPuzzleContent : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterGameTypes();
        Resources::Mount(TILVARO_PACKED_CONTENT);
    }
    void TearDown() override { Resources::UnmountAll(); }
};

TEST_F(ShippedPuzzleContent, GameRulesAndDebugSwitches) {
    auto* game = Resources::Load<GameSettings>("Settings/GameSettings");
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->CapOfLife, 5);
    EXPECT_EQ(game->RestLifeSeconds(), 30 * 60);
    EXPECT_EQ(game->movesContinue, 5);
    // The same field read by its name; a name that cannot be read as an int throws rather than
    // giving 0.
    EXPECT_EQ(game->GetAttribute<int>("movesContinue"), 5);
    EXPECT_THROW(game->GetAttribute<int>("goMap"), std::invalid_argument);
    EXPECT_THROW(game->GetAttribute<int>("noSuchField"), std::invalid_argument);
    EXPECT_FLOAT_EQ(game->fallingCurve.Evaluate(0), 8);
    // Halfway between 8 at time 0 and 20 at 0.5: 8 + 12 * 0.5 = 14. Past 0.5 the curve holds its
    // last value.
    EXPECT_FLOAT_EQ(game->fallingCurve.Evaluate(0.25f), 14);
    EXPECT_FLOAT_EQ(game->fallingCurve.Evaluate(0.5f), 20);
    EXPECT_FLOAT_EQ(game->fallingCurve.Evaluate(3), 20);
    // One record per path, shared: a cap raised at run time is seen by the next reader.
    game->CapOfLife = 8;
    EXPECT_EQ(Resources::Load<GameSettings>("Settings/GameSettings")->CapOfLife, 8);

    auto* debug = Resources::Load<DebugSettings>("Settings/DebugSettings");
    ASSERT_NE(debug, nullptr);
    EXPECT_FALSE(debug->AI);
    EXPECT_FALSE(debug->enableShortcuts);
    EXPECT_EQ(debug->Win, engine::Key::Unknown);
    EXPECT_NE(Resources::Load<PopupsCameraSettings>("Settings/PopupsCameraSettings"), nullptr);
}

TEST_F(ShippedPuzzleContent, BonusRulesBoostersAndTutorials) {
    auto* bonus = Resources::Load<BonusMatchesSettings>("Settings/BonusMatchesSettings");
    ASSERT_NE(bonus, nullptr);
    // Pairs of match size and expected bonus number, placed on both sides of each step. 81 is a
    // full 9 x 9 board, the largest the level test below accepts.
    const std::pair<int, int> table[] = {{0, 0}, {1, 0}, {4, 0}, {5, 1}, {6, 1}, {7, 2}, {8, 2}, {9, 3}, {81, 3}};
    for (auto [count, expected] : table) EXPECT_EQ(bonus->BonusNumFor(count), expected) << count << " pieces";
    EXPECT_EQ(bonus->NoBonusMax(), 4);
    ASSERT_NE(bonus->RuleFor(2), nullptr);
    EXPECT_EQ(bonus->RuleFor(2)->prefab, "Dynamite");
    // Every bonus number that makes a piece is below the number of rules.
    for (const auto& rule : bonus->BonusMatches) EXPECT_LT(rule.bonusNum, static_cast<int>(bonus->BonusMatches.size()));

    auto* boosts = Resources::Load<BoostSettings>("Settings/BoostSettings");
    ASSERT_NE(boosts, nullptr);
    // None serves as the end of the range, so this relies on the real boosters being numbered from
    // 0 without gaps and None coming after them.
    for (int kind = 0; kind < static_cast<int>(BoostType::None); ++kind) {
        const BoostParameters* entry = boosts->Find(static_cast<BoostType>(kind));
        ASSERT_NE(entry, nullptr) << kind;
        EXPECT_GE(entry->openLevel, 1);
        EXPECT_LE(entry->openLevel, 10);
    }

    auto* tutorials = Resources::Load<TutorialSettings>("Settings/TutorialSettings");
    ASSERT_NE(tutorials, nullptr);
    ASSERT_FALSE(tutorials->tutorials.empty());
    // The assertion above makes index 0 valid; at() throws if the first tutorial has no windows.
    const TutorialLevelDescription& window = tutorials->tutorials[0].windows.at(0);
    EXPECT_EQ(window.selection.selectBonusItemType, BonusItemTypes::None);
    EXPECT_TRUE(window.hideFaderOnEnd);
}

TEST_F(ShippedPuzzleContent, TheHundredAndTwentyLevelsLoad) {
    for (int number = 1; number <= 120; ++number) {
        Level* level = Resources::Load<Level>(Level::PathOf(number));
        ASSERT_NE(level, nullptr) << number;
        EXPECT_EQ(level->num, number) << "a level is the number of its file";
        EXPECT_FALSE(level->targets.empty()) << number;
        EXPECT_LE(level->size.x, 9);
        EXPECT_LE(level->size.y, 9);
        // One block per cell, holes included: a 9 x 9 level needs 81.
        EXPECT_EQ(level->Blocks.size(), static_cast<size_t>(level->size.x * level->size.y));
    }
    EXPECT_FALSE(Resources::Exists<Level>(Level::PathOf(121)));
}

class FallingCurveContent : public ContentFixture {};

TEST_F(FallingCurveContent, ACurveThatReachesZeroIsRefused) {
    // Only the first key breaks the rule: speed 0 at time 0, although the curve then climbs to 20.
    Write("Settings/GameSettings.yaml", "type: GameSettings\nfallingCurve: [[0, 0], [0.5, 20]]\n");
    content::BuildReport report = Build();
    ASSERT_EQ(report.errors.size(), 1u);
    // rfind with position 0 can match only at the start, so this is a prefix check and the wording
    // after it is free to change.
    EXPECT_EQ(report.errors[0].rfind("content/Settings/GameSettings.yaml: fallingCurve: the falling speed must be "
                                     "above 0 everywhere",
                                     0),
              0u)
        << report.errors[0];
}

}  // namespace
