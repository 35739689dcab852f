// The level file as written by hand: what it reads into, and the content build's checks, each failing with the
// file and key of the fault.
#include "ContentFixture.h"
#include "game/puzzle/level/Level.h"

#include "engine/core/Log.h"

#include <iterator>

namespace fs = std::filesystem;
using engine::Resources;
using RT = LevelHandle::RewardType;

namespace {

// The tests write levels as text, run the content build over them and check either the loaded
// record or the reported errors. A good level goes through WriteLevel, BuildAndMount and
// Resources::Load, in that order, since loading reads the packed output and not the text. One test
// edits that packed output to show that loading checks the level again. The last test puts many
// broken levels through a single build and matches each with its own error.
class LevelContent : public ContentFixture {
protected:
    void WriteLevel(int number, const std::string& text) {
        Write("Levels/Level_" + std::to_string(number) + ".yaml", text);
    }
};

TEST(LevelRecord, DefaultsAndStars) {
    Level level;
    EXPECT_EQ(level.moves, 20);
    EXPECT_EQ(level.colors, 4);
    EXPECT_EQ(level.size, glm::ivec2(6, 6));
    EXPECT_EQ(level.Blocks.size(), 36u);
    EXPECT_TRUE(level.targets.empty());
    EXPECT_TRUE(level.GetRewards().empty());
    // Stars count the thresholds reached, so the order in the list does not matter: 299 passes 100
    // and 200 and gives two stars in both cases.
    for (auto thresholds : {std::vector<int>{100, 200, 300}, std::vector<int>{300, 100, 200}}) {
        level.stars.values = thresholds;
        EXPECT_EQ(level.stars.GetEarnedStars(99), 0);
        EXPECT_EQ(level.stars.GetEarnedStars(100), 1);
        EXPECT_EQ(level.stars.GetEarnedStars(299), 2);
        EXPECT_EQ(level.stars.GetEarnedStars(300), 3);
    }
    // A reward with amount zero stays in RewardsList but is left out of GetRewards. Its name is
    // filled from its type.
    level.RewardsList = {LevelReward(RT::Coins, 0), LevelReward(RT::Life, 0)};
    EXPECT_TRUE(level.GetRewards().empty());
    EXPECT_EQ(level.RewardsList[1].name, "Life");
}

TEST_F(LevelContent, AHandWrittenLevelReadsIntoItsRecord) {
    WriteLevel(1, R"(type: Level
moves: 18
colors: 5
stars: [500, 1000, 1500]
goals: {red: 12, blue: 4, Cone: 3, Ice: 1}
rewards: [{Coins: 40}, {Life: 1}]
board: |
  .  _  r  _
  C2 C  C3 _
  G  #  _+I2 p+U
  #  #  A7 Xg2~
)");
    BuildAndMount();
    Level* level = Resources::Load<Level>(Level::PathOf(1));
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->moves, 18);
    EXPECT_EQ(level->colors, 5);
    EXPECT_EQ(level->size, glm::ivec2(4, 4));
    ASSERT_EQ(level->Blocks.size(), 16u);
    // Block takes the column first and then the row, both from zero at the top left, so (2, 0) is
    // the "r" in the first row.
    EXPECT_EQ(level->Block(0, 0).type, BlocksTypes::None);
    EXPECT_EQ(level->Block(1, 0).type, BlocksTypes::Square);
    EXPECT_EQ(level->Block(2, 0).type, BlocksTypes::Item);
    EXPECT_EQ(level->Block(2, 0).prefab, "Item");
    EXPECT_EQ(level->Block(2, 0).color, 0);
    EXPECT_EQ(level->Block(0, 1).prefab, "Cone");
    // The layer is one less than the hit points written: C2 gives 1 and C3 gives 2.
    EXPECT_EQ(level->Block(0, 1).layer, 1);
    EXPECT_EQ(level->Block(2, 1).layer, 2);
    // A 2 x 2 piece sits on its top-left cell; the cells it covers are ordinary cells under it.
    EXPECT_EQ(level->Block(0, 2).prefab, "BigWheel");
    EXPECT_EQ(level->Block(0, 2).size, glm::ivec2(2, 2));
    EXPECT_EQ(level->Block(1, 3).type, BlocksTypes::Square);
    // An overlay over a random piece is an Overlap block; over a given piece it rides on the Item block.
    EXPECT_EQ(level->Block(2, 2).type, BlocksTypes::Overlap);
    EXPECT_EQ(level->Block(2, 2).prefab, "Ice");
    EXPECT_EQ(level->Block(2, 2).overlapBlockObject.currentHP, 1);
    EXPECT_EQ(level->Block(3, 2).type, BlocksTypes::Item);
    EXPECT_EQ(level->Block(3, 2).color, 4);
    EXPECT_EQ(level->Block(3, 2).overlapBlockObject.gameObject, "Bubble");
    EXPECT_EQ(level->Block(2, 3).count, 7);
    // "Xg2~" is read piece by piece: X names the prefab, g is colour 2 and the tilde sets rotate.
    EXPECT_EQ(level->Block(3, 3).prefab, "BoxItemColor");
    EXPECT_EQ(level->Block(3, 3).color, 2);
    EXPECT_TRUE(level->Block(3, 3).rotate);

    // Four goals give three targets, because red and blue share the one "Colors" target. Its count
    // list is indexed by colour: red is 0 and blue is 3.
    ASSERT_EQ(level->targets.size(), 3u);
    EXPECT_EQ(level->targets[0].target, "Colors");
    EXPECT_EQ(level->targets[0].count.values[0], 12);
    EXPECT_EQ(level->targets[0].count.values[3], 4);
    EXPECT_EQ(level->targets[1].target, "Cone");
    EXPECT_EQ(level->targets[1].count.values[0], 3);
    EXPECT_EQ(level->targets[2].target, "Ice");
    // 1200 reaches 500 and 1000 but not 1500.
    EXPECT_EQ(level->stars.GetEarnedStars(1200), 2);
    EXPECT_EQ(level->GetRewards(), (std::map<RT, int>{{RT::Coins, 40}, {RT::Life, 1}}));
}

TEST_F(LevelContent, TheGameRefusesALevelBrokenAfterTheBuild) {
    WriteLevel(1, "type: Level\nmoves: 10\ncolors: 5\nboard: |\n  _ p _\n");
    BuildAndMount();
    // The whole-level check runs after the last field at run time too, whatever the order of the keys.
    fs::path packed = root_ / "out" / "data" / "Levels" / "Level_1.json";
    std::ifstream in(packed);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The read handle is closed before the same path is opened for writing.
    in.close();
    const std::string written = "\"colors\": 5";
    size_t at = text.find(written);
    ASSERT_NE(at, std::string::npos) << text;
    // Purple is colour 4, valid with five colours but not with three, so this one edit makes the
    // board and the colour count disagree.
    text.replace(at, written.size(), "\"colors\": 3");
    // The temporary stream closes at the end of this statement, so the changed text is on disk
    // before the load reads it.
    std::ofstream(packed) << text;
    // Errors from earlier steps are dropped so that the count below covers this load alone.
    engine::Log::ClearErrors();
    EXPECT_EQ(Resources::Load<Level>(Level::PathOf(1)), nullptr);
    ASSERT_EQ(engine::Log::Errors().size(), 1u);
    // At run time the message starts from the resource path, without the content folder and file
    // extension that the build's messages carry.
    EXPECT_NE(engine::Log::Errors()[0].find("Levels/Level_1: board: row 1, column 2: colour purple out of range"),
              std::string::npos)
        << engine::Log::Errors()[0];
}

TEST_F(LevelContent, EachBrokenLevelFailsWithFileAndKey) {
    struct Case {
        const char* head;
        const char* board;
        const char* error;
    };
    // Each row holds the extra keys, the board and the start of the expected error. A row is meant
    // to break one rule only, since the total at the end allows one error per level. Without a
    // colors key the level has four colours, 0 to 3, which is why a goal for purple, colour 4,
    // fails on an otherwise plain board.
    const Case cases[] = {
        {"", "_ _ _\n_ _\n", "board: wrong grid size: row 2 has 2 cells"},
        {"", "_ _ _ _ _ _ _ _ _ _\n", "board: wrong grid size: 10 x 1"},
        {"size: [4, 4]\n", "_ _ _\n_ _ _\n", "size: wrong grid size: 4 x 4 written, the board is 3 x 2"},
        {"", "_ Pq _\n", "board: row 1, column 2: unknown kind \"Pq\""},
        {"", "_ _ _\n_ C$ _\n", "board: row 2, column 2: unknown kind"},
        {"colors: 3\n", "_ p _\n", "board: row 1, column 2: colour purple out of range for 3 colours"},
        {"colors: 7\n", "_ _ _\n", "colors: colour count 7 out of range"},
        {"", "_ C4 _\n", "board: row 1, column 2: hit points 4 of Cone out of range 1 to 3"},
        {"", "_ _+U3 _\n", "board: row 1, column 2: hit points 3 of Bubble out of range 1 to 2"},
        {"", "_ S2 _\n", "board: row 1, column 2: Stone takes no hit points"},
        {"", "_ C+I _\n", "board: row 1, column 2: Ice lies only on a plain piece"},
        {"", "_ X _\n", "board: row 1, column 2: BoxItemColor needs a colour letter"},
        {"", "_ # _\n", "board: row 1, column 2: \"#\" is covered by no piece"},
        {"", "_ G _\n_ # _\n", "board: row 1, column 2: BigWheel covers row 1, column 3"},
        {"stars: [300, 200, 100]\n", "_ _\n", "stars: expected three rising star thresholds"},
        {"stars: [100, 200]\n", "_ _\n", "stars: expected three rising star thresholds"},
        {"rewards: [{Coins: 10}, {Life: 1}, {Coins: 5}]\n", "_ _\n", "rewards: repeated reward kind Coins"},
        {"goals: {Cone: 3}\n", "C C _\n", "goals.Cone: the board cannot supply 3 (it holds 2)"},
        {"goals: {purple: 8}\n", "_ _\n", "goals.purple: the board has only 4 colours"},
        {"goals: {Oil: 4}\n", "_ _\n", "goals.Oil: the board cannot supply 4"},
        {"goals: {Pizza: 1}\n", "_ _\n", "goals.Pizza: unknown goal"},
    };
    int number = 1;
    for (const Case& c : cases) {
        std::string board;
        // Rows after the first need the two-space indent of the YAML block. A newline gets it only
        // when more text follows, so "_ _\n_ #\n" becomes two indented rows and the last newline
        // stays bare.
        for (const char* p = c.board; *p; ++p) board += *p == '\n' && p[1] ? std::string("\n  ") : std::string(1, *p);
        WriteLevel(number++, std::string("type: Level\nmoves: 10\n") + c.head + "board: |\n  " + board);
    }
    // All the levels go through one build, so this also shows that a broken file does not stop the
    // others from being checked.
    content::BuildReport report = Build();
    EXPECT_FALSE(report.ok);
    // Numbering restarts so that each case meets the file written for it in the first loop.
    number = 1;
    for (const Case& c : cases) {
        std::string expected = "content/Levels/Level_" + std::to_string(number++) + ".yaml: " + c.error;
        bool found = false;
        // The expected text must stand at the very start of the error, which pins the file and
        // key. The end is open, so a case may leave out the tail of a message.
        for (const auto& error : report.errors) found = found || error.find(expected) == 0;
        EXPECT_TRUE(found) << "missing: " << expected;
    }
    // The total rules out extra errors, such as a second complaint caused by the first fault in
    // the same file.
    EXPECT_EQ(report.errors.size(), std::size(cases));
}

}  // namespace
