// The event calendar: days as the player's clock sees them, the schedule that repeats around any date, the saved
// form of an event's progress, and the saves themselves: one write a second for a burst of requests, nothing
// written before a read of the stored progress has succeeded (which is tried again), damaged documents skipped, and
// a waiting save written when the game pauses or quits.
#include "ContentBuild.h"
#include "PlayerFixture.h"
#include "engine/assets/Resources.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Template.h"
#include "game/GameTypes.h"
#include "game/economy/events/DeliveryCrate.h"
#include "game/economy/events/EventController.h"
#include "game/economy/events/EventMedallion.h"
#include "game/economy/events/EventSchedule.h"
#include "game/economy/events/EventsService.h"
#include "game/framework/ApplicationService.h"
#include "game/world/CameraFocus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <random>

namespace {

using engine::DateTime;
using engine::TimeSpan;
using player::test::PlayerTest;
using player::test::TimeZone;

// Takes the year first, while the braces of StartDate and EndDate take the day first: {1, 3, 2027}
// and Utc(2027, 3, 1) name the same day.
DateTime Utc(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) { return DateTime::FromParts(y, mo, d, h, mi, s); }

// A scratch content folder built by the real content build and mounted.
class ScratchContent {
public:
    ScratchContent() {
        root = std::filesystem::temp_directory_path() / ("events-content-" + std::to_string(std::random_device()()));
    }
    // Unmounts before deleting, so that no mount is left pointing at files that are gone.
    ~ScratchContent() {
        engine::Resources::UnmountAll();
        std::filesystem::remove_all(root);
    }
    // Paths are relative to the content folder, and missing parent folders are made. The stream is
    // a temporary that closes at the end of the statement, so the text is complete on disk before
    // a later BuildAndMount reads it.
    void Write(const std::string& file, const std::string& text) const {
        std::filesystem::create_directories((root / "content" / file).parent_path());
        std::ofstream(root / "content" / file) << text;
    }
    // Records every build error as a non-fatal failure, so that one run shows them all, and mounts
    // only a build that succeeded. The callers wrap the result in ASSERT_TRUE to stop there.
    bool BuildAndMount() const {
        content::BuildReport report = content::BuildContent({root / "content", root / "out", root / "cache"});
        for (const std::string& error : report.errors) ADD_FAILURE() << error;
        if (report.ok) engine::Resources::Mount((root / "out").string());
        return report.ok;
    }
    std::filesystem::path root;
};

TEST(EventDatesTest, AnEventRunsFromLocalMidnightOfItsFirstDayToLocalMidnightOfItsEndDay) {
    RegisterGameTypes();
    EventData event;
    event.StartDate = {1, 3, 2027};
    event.EndDate = {3, 3, 2027};
    struct Case {
        const char* zone;
        DateTime localMidnightOfFirstDay, localMidnightOfEndDay;
    };
    // The sign in these zone strings is the POSIX one, reversed from everyday use: UTC-10 lies ten
    // hours east, so its 1 March begins at 14:00 UTC on 28 February. PST8PDT lies eight hours west
    // and is still on winter time on both days, hence 08:00 UTC.
    for (const Case& c :
         {Case{"UTC", Utc(2027, 3, 1), Utc(2027, 3, 3)}, Case{"UTC-10", Utc(2027, 2, 28, 14), Utc(2027, 3, 2, 14)},
          Case{"PST8PDT", Utc(2027, 3, 1, 8), Utc(2027, 3, 3, 8)}}) {
        TimeZone zone(c.zone);
        SCOPED_TRACE(c.zone);
        EXPECT_EQ(event.GetStartDateFull(), c.localMidnightOfFirstDay);
        EXPECT_FALSE(event.IsRunningAt(c.localMidnightOfFirstDay - TimeSpan::FromSeconds(1)));
        EXPECT_TRUE(event.IsRunningAt(c.localMidnightOfFirstDay + TimeSpan::FromSeconds(1)));
        EXPECT_TRUE(event.IsRunningAt(c.localMidnightOfEndDay - TimeSpan::FromSeconds(1)));
        // The end is exclusive: EndDate is the first day without the event, so 1 March to 3 March
        // gives 48 hours of running.
        EXPECT_FALSE(event.IsRunningAt(c.localMidnightOfEndDay));
    }
}

TEST(EventProgressStateTest, WritesTheDocumentTextAndReadsItBackInAnyOrder) {
    EventProgressState state;
    state.EventId = "Delivery-2027-03-01";
    // The span counts ticks of 100 nanoseconds: 1234500 of them are 0.12345 seconds. The expected
    // text below drops trailing zeros, and drops the fraction altogether for a whole second.
    state.Progresses = {{0, Utc(2027, 3, 1, 10, 0, 5)}, {3, Utc(2027, 3, 1) + TimeSpan(1234500)}};
    state.SaveDate = Utc(2027, 2, 28, 23, 59, 59);
    EXPECT_EQ(state.ToJson(),
              R"({"EventId":"Delivery-2027-03-01","Progresses":[{"progress":0,"dateTime":"2027-03-01T10:00:05Z"},)"
              R"({"progress":3,"dateTime":"2027-03-01T00:00:00.12345Z"}],"SaveDate":"2027-02-28T23:59:59Z",)"
              R"("HasSeenInitialPopup":false})");

    const EventProgressState back = EventProgressState::FromJson(
        R"({"Extra":1,"HasSeenInitialPopup":true,"SaveDate":"2027-02-28T23:59:59Z",)"
        R"("Progresses":[{"dateTime":"2027-03-01T10:00:05Z","progress":2}],"EventId":"Fishing-2027-03-04"})");
    EXPECT_EQ(back.EventId, "Fishing-2027-03-04");
    ASSERT_EQ(back.Progresses.size(), 1u);
    EXPECT_EQ(back.Progresses[0].progress, 2);
    EXPECT_EQ(back.Progresses[0].dateTime, Utc(2027, 3, 1, 10, 0, 5));
    EXPECT_EQ(back.Progresses[0].dateTime.Kind(), engine::DateTimeKind::Utc);
    EXPECT_TRUE(back.HasSeenInitialPopup);

    // A text that is empty, cut short, or valid JSON but no object is refused as a whole. Only
    // members inside a proper object fall back to defaults, as the next case shows.
    for (const char* bad : {"", "{", "[]", "\"x\""})
        EXPECT_THROW(EventProgressState::FromJson(bad), std::invalid_argument) << bad;
    // Members of the wrong kind read as their defaults, and every entry keeps its place (its crate).
    const EventProgressState mixed = EventProgressState::FromJson(
        R"({"EventId":"Delivery-2027-03-01","Progresses":[{"progress":"3","dateTime":"soon"},7,)"
        R"({"progress":2,"dateTime":"2027-03-01T10:00:05Z"}],"SaveDate":"yesterday","HasSeenInitialPopup":1})");
    EXPECT_EQ(mixed.EventId, "Delivery-2027-03-01");
    // The bare 7 is no object but still takes index 1. Were it dropped, the last entry would move
    // from index 2 to 1 and its progress would count for another crate.
    ASSERT_EQ(mixed.Progresses.size(), 3u);
    EXPECT_EQ(mixed.Progresses[0].progress, 0);
    EXPECT_EQ(mixed.Progresses[0].dateTime, engine::DateTime());
    EXPECT_EQ(mixed.Progresses[2].progress, 2);
    EXPECT_EQ(mixed.Progresses[2].dateTime, Utc(2027, 3, 1, 10, 0, 5));
    // The number 1 is not taken for true: a flag of the wrong kind reads as false.
    EXPECT_FALSE(mixed.HasSeenInitialPopup);
}

// The schedule as shipped, expanded around dates far apart and in zones either side of UTC.
class EventScheduleTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterGameTypes(); }
    void SetUp() override {
        // Fishing from 8 January has to last its four days to reach the next Delivery on 12
        // January. Delivery from 5 January needs only three to reach Fishing, so the two overlap
        // for a day. Shortening Fishing would open a gap that the hourly check below finds.
        content.Write("config/EventSchedule.yaml", R"(type: EventSchedule
reachDays: 70
Entries:
  - {name: Delivery, source: Events/Delivery, first: {day: 5, month: 1, year: 2026}, everyDays: 7, length: 4}
  - {name: Fishing, source: Events/Fishing, first: {day: 8, month: 1, year: 2026}, everyDays: 7, length: 4}
  - {name: Season, source: Events/Season, first: {day: 1, month: 1, year: 2026}, everyMonths: 1, length: 1,
     folders: [Free, VIP]}
)");
        content.Write("Events/Delivery.yaml", "type: DeliveryEventData\nType: Delivery\n");
        content.Write("Events/Fishing.yaml", "type: FishingEventData\nType: Fishing\n");
        content.Write("Events/Season.yaml", "type: EventData\nMinimumLevel: 2\n");
        content.Write("Events/Season/Free/Level_01.yaml", "type: EventData\nEventName: Free 1\n");
        content.Write("Events/Season/VIP/Level_01.yaml", "type: EventData\nEventName: Paid 1\n");
        ASSERT_TRUE(content.BuildAndMount());
    }
    // CalendarAt leaves a virtual clock behind, and the clock is shared by the whole process, so
    // it is handed back for the tests that follow.
    void TearDown() override { engine::WallClock::UseSystem(); }

    // The calendar as a game started at `now` loads it.
    std::vector<EventData*> CalendarAt(DateTime now) {
        // Drops the records of an earlier call first, then sets the clock, then loads: the
        // schedule is expanded around the current time, so the new date must be in place before
        // LoadAll. Callers use the returned pointers before calling again, and copy out whatever
        // they compare across dates.
        engine::Resources::Clear();
        engine::WallClock::UseVirtual(now);
        return engine::Resources::LoadAll<EventData>(EventData::kFolder);
    }
    // Searching backwards from position 0 can match only at the very start, which makes rfind a
    // plain prefix test.
    static bool StartsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

    ScratchContent content;
};

TEST_F(EventScheduleTest, AroundAnyDateSeasonsFollowEachOtherAndADeliveryOrFishingEventIsAlwaysOn) {
    for (const char* zoneName : {"UTC", "PST8PDT", "UTC-10"}) {
        TimeZone zone(zoneName);
        // The dates take in a turn of the year, a leap day, days close to a clock change in spring
        // and autumn, and 2019, which lies before the first date of every entry, so the schedule
        // must repeat backwards as well.
        for (const DateTime today : {Utc(2027, 3, 4, 10), Utc(2026, 12, 31, 23), Utc(2028, 2, 29, 12),
                                     Utc(2031, 10, 30, 6), Utc(2019, 5, 5, 18)}) {
            SCOPED_TRACE(std::string(zoneName) + " " + today.ToString());
            const std::vector<EventData*> calendar = CalendarAt(today);
            std::vector<EventData*> seasons, others;
            for (EventData* event : calendar)
                (StartsWith(event->Name(), "Season-") ? seasons : others).push_back(event);
            ASSERT_FALSE(seasons.empty());
            // The checks on neighbours and on the first and last season below need them in order
            // of time, which is not taken for granted from the load.
            std::sort(seasons.begin(), seasons.end(),
                      [](EventData* a, EventData* b) { return a->GetStartDateFull() < b->GetStartDateFull(); });
            // Equal instants rule out both a gap and an overlap: the February season ends at the
            // very midnight at which the March one starts.
            for (size_t i = 0; i + 1 < seasons.size(); ++i)
                EXPECT_EQ(seasons[i]->GetEndDateFull(), seasons[i + 1]->GetStartDateFull()) << seasons[i]->Name();
            // Sixty days stays within the 70 of reachDays, and is also as far as the hourly check
            // below goes.
            EXPECT_LT(seasons.front()->GetStartDateFull(), today - TimeSpan::FromDays(60));
            EXPECT_GT(seasons.back()->GetEndDateFull(), today + TimeSpan::FromDays(60));
            for (EventData* season : seasons) {
                EXPECT_EQ(season->StartDate.day, 1);
                EXPECT_EQ(season->MinimumLevel, 2);  // the rest comes from the source
                // Its tracks are under its own name.
                EXPECT_EQ(engine::Resources::LoadAll<EventData>(season->Name() + "/Free").size(), 1u);
                EXPECT_EQ(engine::Resources::LoadAll<EventData>(season->Name() + "/VIP").size(), 1u);
            }
            // Every hour of two months either side, in both directions of a clock change.
            for (int hour = -60 * 24; hour <= 60 * 24; ++hour) {
                // The extra second puts samples that would fall exactly on a midnight just after
                // it, where one event has ended and the next must already be running.
                const DateTime at = today + TimeSpan::FromSeconds(hour * 3600.0 + 1);
                const bool on =
                    std::any_of(others.begin(), others.end(), [at](EventData* e) { return e->IsRunningAt(at); });
                // Stops at the first gap; otherwise a single hole in the schedule could report up
                // to 2881 failures for each date.
                ASSERT_TRUE(on) << "nothing runs at " << at.ToString();
            }
        }
    }
}

TEST_F(EventScheduleTest, ARecordKeepsItsNameKindAndDaysWhenTheGameStartsOnAnotherDay) {
    TimeZone zone("UTC-10");
    std::map<std::string, std::tuple<std::string, int64_t, int64_t>> seen;
    // Fourteen starts, from 1 January to 28 April. Nine days is no multiple of the seven-day
    // cycle, so each start falls on another weekday than the one before, while the stretches
    // loaded by neighbouring starts still share many records.
    for (int day = 0; day < 120; day += 9) {
        for (EventData* event : CalendarAt(Utc(2027, 1, 1, 3) + TimeSpan::FromDays(day))) {
            const auto found = std::make_tuple(event->Type().Name(), event->GetStartDateFull().Ticks(),
                                               event->GetEndDateFull().Ticks());
            // emplace leaves an entry that is already there untouched, so the iterator gives the
            // first sighting of the name and every later one is compared with it.
            const auto [it, added] = seen.emplace(event->Name(), found);
            EXPECT_EQ(it->second, found) << event->Name();
        }
    }
    // Delivery repeats every 7 days from 5 January 2026, and 60 repeats, or 420 days, lead to 1
    // March 2027. The same 60 repeats take Fishing from 8 January 2026 to 4 March 2027.
    EXPECT_EQ(std::get<0>(seen.at("Delivery-2027-03-01")), "DeliveryEventData");
    EXPECT_EQ(std::get<0>(seen.at("Fishing-2027-03-04")), "FishingEventData");
    // The name carries the local date, while the instant falls on the UTC day before, because this
    // zone is ten hours ahead.
    EXPECT_EQ(std::get<1>(seen.at("Season-2027-03-01")), Utc(2027, 2, 28, 14).Ticks());
}

// The events service and the controller on a real platform, with the game manager hosting the save.
class EventSavesTest : public PlayerTest {
protected:
    static void SetUpTestSuite() { RegisterGameTypes(); }
    void SetUp() override {
        // Both events have the same days, so only the minimum level, given for Delivery alone,
        // tells them apart in the tests.
        content.Write("Calendar/Delivery-2027-03-01.yaml", R"(type: DeliveryEventData
StartDate: {day: 1, month: 3, year: 2027}
EndDate: {day: 5, month: 3, year: 2027}
MinimumLevel: 10
Crates: [{Cooldown: 3600}, {Cooldown: 3600}]
)");
        content.Write("ui/Medallion.yaml", R"(name: Medallion
DeliveryMedallion: {m_notification: Dot}
children:
  - {name: Dot, active: false}
)");
        content.Write("Calendar/Fishing-2027-03-01.yaml", R"(type: FishingEventData
StartDate: {day: 1, month: 3, year: 2027}
EndDate: {day: 5, month: 3, year: 2027}
)");
        ASSERT_TRUE(content.BuildAndMount());
        PlayerTest::SetUp();
    }
    // Undone in the reverse order of SetUp: the controller hands out pointers to loaded events, so
    // the game goes before the content under it.
    void TearDown() override {
        PlayerTest::TearDown();
        engine::Resources::UnmountAll();
    }
    // The two services in the boot's order; `beforeRestore` runs at sign-in, before the events are asked for.
    void MakeServices(std::function<void()> beforeRestore = {}) {
        // Added before the services exist, so that it comes ahead of any listener they add and a
        // fault it switches on is in place when they first read.
        if (beforeRestore) firestore->LoginSuccess().Add(this, std::move(beforeRestore));
        app = runtime->CreateEntity("ApplicationService")->AddComponent<ApplicationService>();
        container->BindInstance<IApplicationService>(app, false);
        service = container->BindSingleton<IEventsService, EventsService>();
        controller = runtime->CreateEntity("EventController")->AddComponent<EventController>();
        // Follows both bindings, so that the controller can be given them, and precedes the first
        // frame, in which it may already need them.
        container->InjectInto(*controller);
        Frames();
    }
    std::string DocPath(const std::string& id) { return Path() + "/Events/" + id; }
    void Store(const std::string& id, const engine::Json& fields) {
        platform->Documents().ServerMerge(DocPath(id), fields);
    }
    // The stored state of an event; empty when there is none.
    std::optional<EventProgressState> Stored(const std::string& id) {
        const engine::Json doc = platform->Documents().ServerGet(DocPath(id));
        if (doc.is_null()) return std::nullopt;
        return EventProgressState::FromJson(doc.at("save").get<std::string>());
    }
    // Relies on calendar order, in which Delivery comes before Fishing, and on the controller
    // having loaded its events.
    EventData& Delivery() { return *controller->Events().at(0); }
    static EventProgressState OpenedAt(const std::string& id, DateTime when) {
        EventProgressState state;
        state.EventId = id;
        // One entry for each of the two crates in the Delivery record; the index of an entry is
        // the index of its crate.
        state.Progresses = {{0, when}, {0, when}};
        state.SaveDate = when;
        return state;
    }

    ScratchContent content;
    ApplicationService* app = nullptr;
    EventsService* service = nullptr;
    EventController* controller = nullptr;
};

TEST_F(EventSavesTest, TheCalendarOffersAnEventFromItsMinimumLevelInCalendarOrder) {
    MakeServices();
    SignIn();
    ASSERT_EQ(controller->Events().size(), 2u);
    users->CurrentUser()->LastMatch2Level = 9;
    ASSERT_EQ(controller->GetActiveEvents().size(), 1u);
    EXPECT_EQ(controller->GetActiveEvents()[0]->Name(), "Fishing-2027-03-01");
    // The date check does not look at the level: at level 9 the event is not offered, yet it is in
    // date.
    EXPECT_TRUE(controller->IsEventInDate("Delivery-2027-03-01"));
    users->CurrentUser()->LastMatch2Level = 10;
    ASSERT_EQ(controller->GetActiveEvents().size(), 2u);
    EXPECT_EQ(controller->GetActiveEvents()[0]->Name(), "Delivery-2027-03-01");
    EXPECT_FALSE(controller->IsEventInDate("Delivery-2027-02-22"));
}

TEST_F(EventSavesTest, TheDeliveryMedallionLightsWhenTheFirstCrateIsReadyAndOpensOnlyOnceTheProgressIsRead) {
    bool failRead = true;
    // The flag is captured by reference and read at sign-in, so the first read of the progress
    // fails while the sign-in itself goes through.
    MakeServices([&] { platform->Faults().documents.fail = failRead; });
    SignIn();
    Frames(2);
    platform->Faults().documents.fail = failRead = false;
    auto* made = runtime->Instantiate(*engine::Resources::Load<engine::Template>("ui/Medallion"));
    auto* medallion = made->GetComponent<DeliveryMedallion>();
    ASSERT_TRUE(medallion);
    ASSERT_EQ(made->Children().size(), 1u);
    engine::Entity* dot = made->Children()[0];
    // Never opened: lit at once. The stored progress is not read yet, so a press opens nothing and leaves the gate.
    medallion->Setup(&Delivery(), nullptr, nullptr);
    // The template starts the dot inactive, so only Setup can have lit it.
    EXPECT_TRUE(dot->ActiveSelf());
    // A press that opens the event closes this gate. It is a static shared by all tests, so it is
    // set by hand before it is used as the sign of whether a press was accepted.
    CameraFocus::CanInteract = true;
    medallion->ButtonPress();
    EXPECT_TRUE(CameraFocus::CanInteract);
    ASSERT_TRUE(RunUntil([this] { return service->IsRestored(); }, 10));
    medallion->ButtonPress();
    EXPECT_FALSE(CameraFocus::CanInteract);  // it opens now

    // Crate 0 opened ten minutes ago with an hour's cooldown: dark for fifty minutes, then lit.
    const DateTime opened = DateTime::UtcNow() - TimeSpan::FromSeconds(600);
    controller->AddEventProgressForEvent({0, opened}, Delivery().Name());
    auto* again = runtime->Instantiate(*engine::Resources::Load<engine::Template>("ui/Medallion"));
    again->GetComponent<DeliveryMedallion>()->Setup(&Delivery(), nullptr, nullptr);
    engine::Entity* dark = again->Children().at(0);
    Frames(2);
    // Of the 3600 seconds of cooldown 600 are over, which leaves 3000. Advancing 2940 leaves 60,
    // so the dot is still dark; the 61 that follow pass the end by one second.
    engine::WallClock::Advance(TimeSpan::FromSeconds(49 * 60));
    Frames(2);
    EXPECT_FALSE(dark->ActiveSelf());
    engine::WallClock::Advance(TimeSpan::FromSeconds(61));
    Frames(2);
    EXPECT_TRUE(dark->ActiveSelf());
}

TEST_F(EventSavesTest, ABurstOfRequestsIsOneWriteOfEveryStateASecondAfterTheFirst) {
    MakeServices();
    SignIn();
    ASSERT_TRUE(RunUntil([this] { return service->IsRestored(); }));
    int writes = 0;
    auto listener =
        platform->Documents().Listen(DocPath("Delivery-2027-03-01"), [&](const platform::DocumentSnapshot& s) {
            // A snapshot of a document that does not exist yet is no write, so it is left out of
            // the count.
            if (s.Exists()) ++writes;
        });
    controller->AddEventProgressForEvent({}, "Delivery-2027-03-01");
    for (int i = 1; i <= 3; ++i) {
        controller->UpdateProgressForEvent({i, Utc(2027, 3, 1, 10)}, "Delivery-2027-03-01", 0);
        controller->SaveEventProgress();
        RunFor(0.2);
    }
    RunFor(0.3);  // 0.9 s after the first request
    EXPECT_FALSE(Stored("Delivery-2027-03-01"));
    // This is 1.2 seconds after the first request. The last request came at 0.4, so if each one
    // restarted the wait, the write would come only at 1.4 and the next check would fail.
    RunFor(0.3);
    ASSERT_TRUE(Stored("Delivery-2027-03-01"));
    // The value is that of the last update, not the 1 in place at the first request: the state is
    // taken when the write is made.
    EXPECT_EQ(Stored("Delivery-2027-03-01")->Progresses.at(0).progress, 3);
    // Long enough for a second write to show itself, had the later requests queued one of their
    // own.
    RunFor(2);
    EXPECT_EQ(writes, 1);
    listener.Stop();
}

TEST_F(EventSavesTest, NothingIsWrittenUntilAReadOfTheStoredProgressHasSucceededWhichIsTriedAgain) {
    const DateTime opened = Utc(2027, 3, 1, 9, 30);
    bool failRead = true;
    MakeServices([&] { platform->Faults().documents.fail = failRead; });
    SignIn();
    Store("Delivery-2027-03-01", {{"save", OpenedAt("Delivery-2027-03-01", opened).ToJson()}});
    Frames(2);
    // Lifted before the save is asked for, so that the missing write below is due to the service
    // holding it back and not to a failing network.
    platform->Faults().documents.fail = false;
    ASSERT_FALSE(service->IsRestored());
    // The lobby's medallion made an empty state meanwhile, and something asked for a save.
    EventProgressState& live = controller->GetEventProgress(Delivery());
    EXPECT_TRUE(live.Progresses.empty());
    controller->SaveEventProgress();
    // Well past the one-second wait of a save, yet before the read is tried again. A write let
    // through here would put the empty state over the stored crates.
    RunFor(3);
    EXPECT_EQ(Stored("Delivery-2027-03-01")->Progresses.at(0).dateTime, opened);
    EXPECT_FALSE(Stored("Fishing-2027-03-01"));
    EXPECT_FALSE(controller->IsRestored());

    ASSERT_TRUE(RunUntil([this] { return service->IsRestored(); }, 10));
    // The stored state fills the live one in place, and the save asked for before is written from it.
    ASSERT_EQ(live.Progresses.size(), 2u);
    EXPECT_EQ(live.Progresses[0].dateTime, opened);
    RunFor(1.5);
    ASSERT_TRUE(Stored("Delivery-2027-03-01"));
    EXPECT_EQ(Stored("Delivery-2027-03-01")->Progresses.at(0).dateTime, opened);
}

TEST_F(EventSavesTest, ADamagedDocumentOrOneOfAnotherEventIsSkippedAndTheRestAreRead) {
    MakeServices();
    SignIn();
    // Alpha is no JSON, Charlie holds a state whose EventId differs from the document's name, and
    // Delta has no save at all. Bravo and Echo sit between them to show that reading goes on after
    // each bad one.
    Store("Alpha", {{"save", "{not json"}});
    Store("Bravo", {{"save", OpenedAt("Bravo", Utc(2027, 2, 27)).ToJson()}});
    Store("Charlie", {{"save", OpenedAt("Delivery-2027-03-01", Utc(2027, 2, 27)).ToJson()}});
    Store("Delta", {{"other", 1}});
    Store("Echo", {{"save", OpenedAt("Echo", Utc(2027, 2, 26)).ToJson()}});
    // Asks for a read now that the documents are in place, since the one begun at sign-in may have
    // come before them.
    service->RestoreEventData();
    ASSERT_TRUE(RunUntil([this] { return controller->Progress().size() == 2; }));
    // Leaves time for a further state or a logged error to turn up before both are ruled out.
    RunFor(1);
    std::vector<std::string> ids;
    for (const auto& state : controller->Progress()) ids.push_back(state->EventId);
    EXPECT_EQ(ids, (std::vector<std::string>{"Bravo", "Echo"}));
    for (const char* id : {"Alpha", "Charlie", "Delta"}) EXPECT_FALSE(ErrorLogged(id)) << id;
}

TEST_F(EventSavesTest, AWaitingSaveIsWrittenWhenTheGamePausesOrQuits) {
    enum class Leave { Stay, Pause, Quit };
    for (const Leave leave : {Leave::Stay, Leave::Pause, Leave::Quit}) {
        SCOPED_TRACE(static_cast<int>(leave));
        Relaunch();
        MakeServices();
        SignIn();
        ASSERT_TRUE(RunUntil([this] { return service->IsRestored(); }));
        // Shifts the time by 0, 1 or 2 seconds, so that a state stored in an earlier round cannot
        // pass for the one saved in this round.
        const DateTime opened = engine::DateTime::UtcNow() + TimeSpan::FromSeconds(static_cast<int>(leave));
        controller->UpdateProgressForEvent({0, opened}, "Fishing-2027-03-01", 0);
        controller->SaveEventProgress();
        Frames();
        if (leave == Leave::Pause) runtime->SendPause(true);
        if (leave == Leave::Quit) runtime->SendQuit();
        Frames(3);
        const auto stored = Stored("Fishing-2027-03-01");
        // The Stay round is the control: after these few frames the save is still waiting, so in
        // the other rounds it is the pause or the quit that brought the write forward.
        EXPECT_EQ(stored && stored->Progresses.at(0).dateTime == opened, leave != Leave::Stay);
    }
}

}  // namespace

namespace {

TEST(EventLabelsTest, TimeLeftCountdownsAndRewardAmountsReadAsThePlayerSeesThem) {
    using engine::TimeSpan;
    auto span = [](int h, int m, double s) { return TimeSpan::FromSeconds(h * 3600.0 + m * 60.0 + s); };
    struct Left {
        TimeSpan left;
        const char* medallion;
        const char* crate;
    };
    // Exactly 24 hours and exactly one hour already take the next smaller form, which shows only
    // the parts left over: 24 hours give 0 hours, and one hour gives 0 minutes and 0 seconds. The
    // space after H is part of the text. Below one second the two texts part: the medallion says
    // Ended, the crate still counts.
    for (const Left& c : {Left{span(51, 0, 0), "2 Days", "2 Days"}, Left{span(24, 0, 0), "0 H ", "0 H "},
                          Left{span(20, 10, 0), "20 H ", "20 H "}, Left{span(1, 0, 0), "0 M 0 S", "0 M 0 S"},
                          Left{span(0, 59, 59), "59 M 59 S", "59 M 59 S"}, Left{span(0, 12, 5), "12 M 5 S", "12 M 5 S"},
                          Left{span(0, 0, 0.5), "Ended", "0 M 0 S"}}) {
        EXPECT_EQ(EventMedallion::TimeLeftText(c.left), c.medallion) << c.medallion;
        EXPECT_EQ(DeliveryCrate::CountdownText(c.left), c.crate) << c.crate;
    }
    struct Amount {
        RewardType type;
        int count;
        const char* label;
    };
    // The unit of the count depends on the type: InfinityLive is in seconds, so 5400 / 60 gives
    // 90m and is not split into hours, while the boosters are in minutes, so 90 gives 1h 30m.
    // Sixty minutes already take the hour form. Plain amounts get an x in front.
    for (const Amount& c :
         {Amount{RewardType::InfinityLive, 5400, "90m"}, Amount{RewardType::InfinityHammer, 90, "1h 30m"},
          Amount{RewardType::InfinityDynamite, 45, "45m"}, Amount{RewardType::InfinityColorBomb, 60, "1h 0m"},
          Amount{RewardType::Coins, 150, "x150"}, Amount{RewardType::Life, 1, "x1"}})
        EXPECT_EQ(DeliveryCrate::RewardLabel(c.type, c.count), c.label) << c.label;
}

}  // namespace
