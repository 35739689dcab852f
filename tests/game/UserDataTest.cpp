// The player record's stored form: every field under its own name and kind, through the embedded store and a
// relaunch; documents that lack fields or hold the wrong kinds; local times stored as instants; equality.
#include "PlayerFixture.h"
#include "platform/documents/DocumentValues.h"

namespace player::test {
namespace {

using engine::DateTime;
using engine::DateTimeKind;
using engine::Json;
using platform::TimestampValue;

Json Time(int day, int hour) { return TimestampValue(DateTime::FromParts(2027, 4, day, hour, 0, 0)); }

// All 58 fields in the record's order, each with a value no other field has and that no fresh record holds.
Json FullDocument() {
    // Most numbers are the field's place in the record: Coins is second and holds 2,
    // SessionCounter is 22nd and holds 22. A number that lands in the wrong field therefore shows
    // where it came from.
    return Json{{"Name", "Ada"},
                {"Coins", 2},
                {"MaxHealth", 3},
                {"LastMatch2Level", 4},
                {"LastEocMatch2Level", 5},
                {"EocMatch2LevelsCompleted", 6},
                {"SoundState", true},
                {"MusicState", true},
                {"NotificationState", true},
                {"Crystals", 10},
                {"DailyRewardDay", 11},
                {"LastLifeGotten", Time(1, 1)},
                {"InfinityLivesEndTime", Time(1, 2)},
                {"DailyRewardLastTime", Time(1, 3)},
                {"PreLevelBooster1", 15},
                {"PreLevelBooster2", 16},
                {"PreLevelBooster3", 17},
                {"LevelBooster1", 18},
                {"LevelBooster2", 19},
                {"LevelBooster3", 20},
                {"LevelBooster4", 21},
                {"SessionCounter", 22},
                {"DateOfExit", "2027-03-01T09:00:00.0000000Z"},
                {"RestLifeTime", 24.5},
                {"InfinityHealth", true},
                {"RemoveAdsState", true},
                {"EndlessLevelsState", true},
                {"TutorialComplete", true},
                {"TutorialStagesCompleted", 29},
                {"ShowRateUsAtLevel", 30},
                {"LastFreeIapClaimed", Time(1, 4)},
                {"ShowFirstTimePurchaseAtLevel", 32},
                {"LastFreeIapIndex", 33},
                {"FirstTimePurchaseState", true},
                {"FirstTimePurchaseCount", 35},
                {"UserId", "device-36"},
                {"IsSpender", true},
                {"Receipts", ">com.quenmar.crystal_low"},
                {"CurrentPiggyBankLevel", 39},
                {"CurrentPiggyBankMatch2LevelsCompleted", 40},
                {"LastTimePiggyPurchased", Time(1, 5)},
                {"PiggyBankShown", true},
                {"InfinityRocket", true},
                {"InfinityDynamite", true},
                {"InfinityColorBomb", true},
                {"InfinityHammer", true},
                {"InfinitySaw", true},
                {"InfinityPaintRoller", true},
                {"InfinityWindmill", true},
                {"InfinityRocketEndTime", Time(2, 1)},
                {"InfinityDynamiteEndTime", Time(2, 2)},
                {"InfinityColorBombEndTime", Time(2, 3)},
                {"InfinityHammerEndTime", Time(2, 4)},
                {"InfinitySawEndTime", Time(2, 5)},
                {"InfinityPaintRollerEndTime", Time(2, 6)},
                {"InfinityWindmillEndTime", Time(2, 7)},
                {"VIPProgress",
                 {{"currentLevel", 3}, {"currentXP", 40}, {"vip", true}, {"freeStates", {1, 0}}, {"vipStates", {2}}}},
                {"CurrentVIPSeasonEndDate", Time(3, 1)}};
}

TEST_F(PlayerTest, EveryFieldSurvivesTheStoreAndARelaunchUnderItsOwnNameAndKind) {
    Json full = FullDocument();
    // A field added to the record must also be added to FullDocument, or this stops the test
    // before the comparisons could pass without covering it.
    ASSERT_EQ(full.size(), static_cast<size_t>(UserData::kFieldCount));
    // Written as the record would write itself, so a field the record forgets or stores as another kind shows.
    Json written = UserData::FromDocument(full).ToDocument();
    EXPECT_EQ(written, full);
    EXPECT_EQ(written.dump(), full.dump()) << "the fields keep the record's order";

    auto set = platform->Documents().Set(Path(), written);
    ASSERT_TRUE(RunUntil([&] { return set.IsDone(); }));
    set.Result();
    // Reading after the relaunch shows that the values come from the store and not from objects
    // still in memory.
    Relaunch();
    auto read = platform->Documents().Get(Path());
    ASSERT_TRUE(RunUntil([&] { return read.IsDone(); }));
    UserData user = UserData::FromDocument(read.Result().Data());

    EXPECT_EQ(user.ToDocument(), full);
    // Comparing documents cannot reveal two fields swapped both on reading and on writing, since
    // the swaps cancel out. Reading some members directly can.
    EXPECT_EQ(user.Name, "Ada");
    EXPECT_FLOAT_EQ(user.RestLifeTime, 24.5f);
    EXPECT_EQ(user.InfinityWindmillEndTime, DateTime::FromParts(2027, 4, 2, 7, 0, 0));
    EXPECT_EQ(user.InfinityWindmillEndTime.Kind(), DateTimeKind::Utc);
    ASSERT_TRUE(user.VIPProgress);
    EXPECT_EQ(user.VIPProgress->freeStates, (std::vector<int>{1, 0}));
    EXPECT_TRUE(engine::Log::Errors().empty());
}

TEST_F(PlayerTest, AFieldTheDocumentLacksKeepsTheEmptyValue) {
    UserData expected;
    expected.Coins = 5;
    // The unknown key must be dropped without an error: it is absent from the written document,
    // and the log stays empty.
    UserData user = UserData::FromDocument({{"Coins", 5}, {"FieldOfALaterVersion", 1}});
    EXPECT_EQ(user.ToDocument(), expected.ToDocument());
    EXPECT_FALSE(user.Name.has_value());
    EXPECT_FALSE(user.VIPProgress);
    EXPECT_TRUE(user.InfinityLivesEndTime.IsMin());
    EXPECT_TRUE(engine::Log::Errors().empty());
}

TEST_F(PlayerTest, AFieldOfTheWrongKindReadsAsEmptyAndIsLogged) {
    struct Case {
        const char* field;
        Json value;
    };
    // Each value fails its field in its own way: text for a number, a fraction for a count, a
    // number for a flag. 1 << 40 is a whole number but far beyond the 2,147,483,647 a 32-bit int
    // can hold.
    const Case cases[] = {
        {"Coins", "12"},
        {"Coins", 12.5},
        {"Coins", int64_t{1} << 40},
        {"SoundState", 1},
        {"RestLifeTime", "1800"},
        {"Name", 7},
        {"InfinityLivesEndTime", "tomorrow"},
        {"InfinityLivesEndTime", 638000000000000000},
        {"VIPProgress", Json::array({1, 2})},
    };
    // A fresh record defines what empty means for each field. FullDocument holds other values, so
    // a match with this one shows that the bad value was replaced by the default.
    const Json empty = UserData().ToDocument();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " = " + c.value.dump());
        // Without this, an error left by an earlier case for the same field, such as Coins, would
        // satisfy the check below.
        engine::Log::ClearErrors();
        Json fields = FullDocument();
        fields[c.field] = c.value;
        Json read = UserData::FromDocument(fields).ToDocument();
        EXPECT_EQ(read[c.field], empty[c.field]);
        EXPECT_TRUE(ErrorLogged(c.field));
        // The other fields are read as usual.
        fields.erase(c.field);
        // The bad field is removed from both sides because it is meant to differ; the other 57
        // must still match exactly.
        read.erase(c.field);
        EXPECT_EQ(read, fields);
    }
    // Inside the season-pass map only the wrong key is lost.
    engine::Log::ClearErrors();
    UserData user = UserData::FromDocument({{"VIPProgress", {{"currentLevel", 2}, {"currentXP", "many"}}}});
    ASSERT_TRUE(user.VIPProgress);
    EXPECT_EQ(user.VIPProgress->currentLevel, 2);
    EXPECT_EQ(user.VIPProgress->currentXP, 0);
    EXPECT_TRUE(ErrorLogged("currentXP"));
    // Whole-number floats are counts, and a date typed in the engine's text form is a date.
    user = UserData::FromDocument({{"Coins", 12.0}, {"InfinityLivesEndTime", "2027-03-01T18:00:00+02:00"}});
    EXPECT_EQ(user.Coins, 12);
    // 18:00 at an offset of +02:00 is 16:00 universal time.
    EXPECT_EQ(user.InfinityLivesEndTime, DateTime::FromParts(2027, 3, 1, 16, 0, 0));
}

TEST_F(PlayerTest, ALocalTimeIsStoredAsItsInstantAndReadBackAsUniversalTime) {
    // In this POSIX form the sign counts hours west of Greenwich, so UTC-2 is two hours ahead of
    // universal time. Local 18:00 is therefore stored as 16:00.
    TimeZone plusTwo("UTC-2");
    UserData user;
    user.InfinityLivesEndTime = DateTime::FromParts(2027, 3, 1, 18, 0, 0, DateTimeKind::Local);
    auto set = platform->Documents().Set(Path(), user.ToDocument());
    ASSERT_TRUE(RunUntil([&] { return set.IsDone(); }));
    auto read = platform->Documents().Get(Path());
    ASSERT_TRUE(RunUntil([&] { return read.IsDone(); }));

    DateTime back = UserData::FromDocument(read.Result().Data()).InfinityLivesEndTime;
    EXPECT_EQ(back.Kind(), DateTimeKind::Utc);
    EXPECT_EQ(back.Hour(), 16);
    // The zone object is still in scope here, so turning the instant back to local time gives the
    // original 18.
    EXPECT_EQ(back.ToLocal().Hour(), 18);
    // The minimum date-time means "never" and is not shifted by the zone.
    EXPECT_TRUE(UserData::FromDocument(UserData().ToDocument()).InfinityRocketEndTime.IsMin());
}

TEST_F(PlayerTest, EqualityLeavesOutBoostersSessionsAndExitAndComparesProgressByIdentity) {
    struct Case {
        const char* field;
        Json value;
        bool equal;
    };
    // Each row changes one field of the same base document, and the last value says whether the
    // record should still equal the reference. Time(9, 9) is used by no field of FullDocument, so
    // those rows are real changes.
    const Case cases[] = {
        {"PreLevelBooster1", 99, true},
        {"LevelBooster4", 99, true},
        {"SessionCounter", 99, true},
        {"DateOfExit", "yesterday", true},
        {"InfinityWindmill", false, true},
        {"InfinityRocketEndTime", Time(9, 9), true},
        {"Coins", 99, false},
        {"Name", "Bea", false},
        {"LastFreeIapClaimed", Time(9, 9), false},
        {"CurrentVIPSeasonEndDate", Time(9, 9), false},
    };
    Json base = FullDocument();
    // Progress is compared by identity, and each FromDocument call builds its own object. Left in
    // place, it would make every row unequal, including those that expect equality.
    base["VIPProgress"] = nullptr;
    UserData reference = UserData::FromDocument(base);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        Json changed = base;
        changed[c.field] = c.value;
        EXPECT_EQ(UserData::FromDocument(changed).Equals(reference), c.equal);
    }
    // Two deliveries that both hold progress never compare equal; a kept copy of one does.
    UserData first = UserData::FromDocument(FullDocument());
    // Copying the record shares the progress object instead of cloning it, so the copy still has
    // the same identity.
    UserData kept = first;
    EXPECT_FALSE(UserData::FromDocument(FullDocument()).Equals(first));
    EXPECT_TRUE(kept.Equals(first));
}

}  // namespace
}  // namespace player::test
