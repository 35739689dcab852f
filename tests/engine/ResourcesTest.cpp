// Resources: one shared object per path, folders sorted by path, overlays, and loads by reference on a later frame.
#include "engine/assets/AssetCodecs.h"
#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Template.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Checks how resources are found, built and shared. A test writes packed folders to a temporary
// directory, mounts them and loads by path, and compares pointers to prove that a path has a
// single object. Mounts, loaders and the error log are static, so the fixture clears them around
// each test. Loads by reference are awaited in a coroutine that moves on only when a runtime frame
// runs.
class LivesRecord : public Asset {
    TILVARO_TYPE(LivesRecord, Asset)
public:
    int lives = 0;
    // Written in the data as the path of another record and turned into a pointer on loading.
    LivesRecord* next = nullptr;
    // Counts how often loading finished for this object, so a repeated load that built or filled
    // it again would show.
    int loadedCalls = 0;
    void OnLoaded() override { ++loadedCalls; }
};
TILVARO_DEFINE_TYPE(LivesRecord)
void LivesRecord::Describe(TypeBuilder<LivesRecord>& t) {
    // These keys tie the JSON names to members. loadedCalls is left out, so data cannot set it.
    t.Field("lives", &LivesRecord::lives).Field("next", &LivesRecord::next);
}

// Has no fields. It serves as a second asset type, for loads that ask for the wrong type or filter
// by type.
class OtherRecord : public Asset {
    TILVARO_TYPE(OtherRecord, Asset)
};
TILVARO_DEFINE_TYPE(OtherRecord)
void OtherRecord::Describe(TypeBuilder<OtherRecord>&) {}

// A packed folder written by hand, in the form the content build writes.
class Packed {
public:
    explicit Packed(const fs::path& dir) : dir_(dir) { fs::create_directories(dir); }
    // Writes the record's file and notes it in the index. The file name stays relative to the
    // folder, which is what lets the same layout be mounted from anywhere.
    void Record(const std::string& path, const std::string& type, Json fields) {
        std::string file = "data/" + path + ".json";
        Write(file, Json{{"type", type}, {"fields", std::move(fields)}}.dump());
        items_.push_back({{"path", path}, {"kind", "Asset"}, {"type", type}, {"file", file}});
    }
    // Adds an index entry only. Any file it names has to be written separately if the test will
    // read it.
    void Item(Json item) { items_.push_back(std::move(item)); }
    void Write(const std::string& file, const std::string& bytes) {
        fs::create_directories((dir_ / file).parent_path());
        std::ofstream(dir_ / file) << bytes;
    }
    // Call this last: the index is written from the items gathered so far, so a record added later
    // would not be in it. The folder it returns is what Mount takes.
    std::string Finish(Json pages = Json::array()) {
        Write("index.json", Json{{"pages", pages}, {"items", items_}}.dump());
        return dir_.string();
    }

private:
    fs::path dir_;
    Json items_ = Json::array();
};

class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Records name their type as text, so the types have to be registered before any of them
        // is loaded.
        TypeRegistry::Add(Asset::StaticType());
        TypeRegistry::Add(LivesRecord::StaticType());
        TypeRegistry::Add(OtherRecord::StaticType());
        // A random folder name keeps runs apart. The directory itself is made when a packed folder
        // is first created below it.
        root_ = fs::temp_directory_path() / ("resources-test-" + std::to_string(std::random_device()()));
        // Tests count the logged errors exactly, so those left by an earlier test must go first.
        Log::ClearErrors();
    }
    void TearDown() override {
        Resources::UnmountAll();
        // The loader a test sets captures that test's local variables by reference, so it must not
        // outlive the test.
        Resources::SetTextureLoader(nullptr);
        fs::remove_all(root_);
    }
    fs::path root_;
};

TEST_F(ResourcesTest, OnePathGivesOneSharedMutableRecordOfItsType) {
    Packed base(root_ / "base");
    // The two records point at each other, so a loader that only shared an object once it was
    // fully built would never finish.
    base.Record("Settings/Game", "LivesRecord", {{"lives", 5}, {"next", "Settings/Loop"}});
    base.Record("Settings/Loop", "LivesRecord", {{"lives", 1}, {"next", "Settings/Game"}});
    Resources::Mount(base.Finish());

    auto* game = Resources::Load<LivesRecord>("Settings/Game");
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->lives, 5);
    EXPECT_EQ(game->Path(), "Settings/Game");
    EXPECT_EQ(game->Name(), "Game");
    EXPECT_EQ(game->loadedCalls, 1);
    // Records that name each other get the very objects a load by path gives.
    auto* loop = Resources::Load<LivesRecord>("Settings/Loop");
    EXPECT_EQ(game->next, loop);
    EXPECT_EQ(loop->next, game);

    game->lives = 8;
    EXPECT_EQ(Resources::Load<LivesRecord>("Settings/Game")->lives, 8);
    // Asking for the base type gives the same object, not a second one made for that type.
    EXPECT_EQ(Resources::Load<Asset>("Settings/Game"), static_cast<Asset*>(game));
    EXPECT_EQ(game->loadedCalls, 1);
    EXPECT_TRUE(Log::Errors().empty());

    EXPECT_EQ(Resources::Load<OtherRecord>("Settings/Game"), nullptr);
    EXPECT_EQ(Resources::Load<LivesRecord>("Settings/Missing"), nullptr);
    // A wrong type and a missing path each give null and log one error.
    EXPECT_EQ(Log::Errors().size(), 2u);

    // Drops the loaded objects, so the next load reads the file again and gives 5, not the 8 set
    // in memory. The pointers taken earlier are not used past here.
    Resources::Clear();
    EXPECT_EQ(Resources::Load<LivesRecord>("Settings/Game")->lives, 5);
}

TEST_F(ResourcesTest, RecordWithABadFieldFailsWithPathAndKey) {
    Packed base(root_ / "base");
    base.Record("Settings/Game", "LivesRecord", {{"lives", "five"}});
    Resources::Mount(base.Finish());
    EXPECT_EQ(Resources::Load<LivesRecord>("Settings/Game"), nullptr);
    ASSERT_EQ(Log::Errors().size(), 1u);
    EXPECT_NE(Log::Errors()[0].find("Settings/Game: lives: expected a whole number"), std::string::npos)
        << Log::Errors()[0];
}

TEST_F(ResourcesTest, LoadAllIsRecursiveByTypeAndSortedByPath) {
    Packed base(root_ / "base");
    // The last path only shares its first letters with the folder "Levels" and must not be listed
    // in it.
    for (const char* path : {"Levels/Level_2", "Levels/sub/Level_1", "Levels/Level_10", "LevelsExtra/Level_3"}) {
        base.Record(path, "LivesRecord", {{"lives", 1}});
    }
    base.Record("Levels/Calendar", "OtherRecord", Json::object());
    base.Item({{"path", "Levels/Board"}, {"kind", "Template"}, {"file", "data/Levels/Board.json"}});
    base.Write("data/Levels/Board.json", R"({"name": "Board"})");
    Resources::Mount(base.Finish());

    std::vector<std::string> paths;
    for (auto* level : Resources::LoadAll<LivesRecord>("Levels")) paths.push_back(level->Path());
    // Paths sort as plain text, so Level_10 comes before Level_2, and "sub" comes after both
    // because capitals sort before small letters.
    EXPECT_EQ(paths, (std::vector<std::string>{"Levels/Level_10", "Levels/Level_2", "Levels/sub/Level_1"}));
    EXPECT_EQ(Resources::List<LivesRecord>("Levels/"), paths);
    // Three LivesRecords and the Calendar make 4. The template is not an Asset, so only the
    // untyped list below reaches 5.
    EXPECT_EQ(Resources::LoadAll<Asset>("Levels").size(), 4u);
    EXPECT_EQ(Resources::LoadAll<Template>("Levels").size(), 1u);
    EXPECT_EQ(Resources::List("Levels").size(), 5u);
}

TEST_F(ResourcesTest, LaterOverlaysWinAndTheRestShowsThrough) {
    Packed base(root_ / "base"), first(root_ / "first"), second(root_ / "second");
    base.Record("Settings/Game", "LivesRecord", {{"lives", 5}});
    base.Record("Settings/Debug", "LivesRecord", {{"lives", 1}});
    base.Item({{"path", "clickUI"}, {"kind", "AudioClip"}, {"file", "audio/clickUI.ogg"}});
    first.Record("Settings/Game", "LivesRecord", {{"lives", 6}});
    second.Record("Settings/Game", "LivesRecord", {{"lives", 7}});
    second.Record("Settings/New", "OtherRecord", Json::object());
    Resources::Mount(base.Finish());
    Resources::MountOverlay(first.Finish());
    Resources::MountOverlay(second.Finish());

    // All three folders hold this path, and the overlay mounted last decides.
    EXPECT_EQ(Resources::Load<LivesRecord>("Settings/Game")->lives, 7);
    EXPECT_EQ(Resources::Load<LivesRecord>("Settings/Debug")->lives, 1);
    EXPECT_EQ(Resources::List("Settings"),
              (std::vector<std::string>{"Settings/Debug", "Settings/Game", "Settings/New"}));
    // The file is resolved against the folder whose index holds the item, here the base, even with
    // overlays mounted on top.
    EXPECT_EQ(Resources::FilePath("clickUI"), (root_ / "base" / "audio/clickUI.ogg").string());
    EXPECT_TRUE(Resources::Exists<AudioClip>("clickUI"));
    EXPECT_FALSE(Resources::Exists<Template>("clickUI"));
    EXPECT_EQ(Resources::FilePath("nothing"), "");
}

TEST_F(ResourcesTest, SpritesComeFromTheAtlasIndexOnePerNameWithSharedPages) {
    Packed base(root_ / "base");
    base.Item({{"path", "ui/button"},
               {"kind", "Sprite"},
               {"page", 0},
               {"uv", {0.25, 0.5, 0.75, 1.0}},
               {"size", {64, 32}},
               {"pivot", {0.5, 0}},
               {"border", {8, 4, 8, 4}},
               {"ppu", 50}});
    base.Item({{"path", "ui/star"}, {"kind", "Sprite"}, {"page", 0}, {"uv", {0, 0, 0.25, 0.25}}, {"size", {32, 32}}});
    Resources::Mount(base.Finish(Json::array({"atlas/page0.png"})));
    std::vector<std::string> pagesRead;
    // Notes each page asked for and returns no texture, which shows that a sprite's numbers come
    // from the index alone.
    Resources::SetTextureLoader([&](const std::string& file) {
        pagesRead.push_back(file);
        return std::shared_ptr<Texture>();
    });

    Sprite* button = Resources::Load<Sprite>("ui/button");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button, Resources::Load<Sprite>("ui/button"));
    EXPECT_EQ(button->name, "ui/button");
    EXPECT_EQ(button->uv, glm::vec4(0.25f, 0.5f, 0.75f, 1.0f));
    EXPECT_EQ(button->size, glm::vec2(64, 32));
    EXPECT_EQ(button->pivot, glm::vec2(0.5f, 0));
    EXPECT_EQ(button->border, glm::vec4(8, 4, 8, 4));
    // Pixels divided by the item's 50 pixels per unit: 64 x 32 becomes 1.28 x 0.64 world units.
    EXPECT_EQ(button->WorldSize(), glm::vec2(64 / 50.f, 32 / 50.f));
    // An item without a pivot gets the centre.
    EXPECT_EQ(Resources::Load<Sprite>("ui/star")->pivot, glm::vec2(0.5f, 0.5f));
    // Two sprites on page 0 lead to a single read of it, with the full path of the mounted folder.
    EXPECT_EQ(pagesRead, (std::vector<std::string>{(root_ / "base" / "atlas/page0.png").string()}));
}

TEST_F(ResourcesTest, KindsOfOtherModulesLoadThroughTheirRegisteredLoader) {
    Packed base(root_ / "base");
    base.Item({{"path", "fonts/Main"}, {"kind", "Font"}, {"file", "fonts/Main.ttf"}});
    Resources::Mount(base.Finish());
    std::vector<std::string> calls;
    // The loader is given the resource path and the resolved file. The object it returns is a
    // string in place of a font, which works because the test only compares its address and never
    // uses it as a Font.
    Resources::RegisterKind("Font", [&](const std::string& path, const std::string& file) {
        calls.push_back(path + " " + file);
        return std::make_shared<std::string>("a font");
    });
    Font* font = Resources::Load<Font>("fonts/Main");
    EXPECT_NE(font, nullptr);
    EXPECT_EQ(font, Resources::Load<Font>("fonts/Main"));
    EXPECT_EQ(calls, (std::vector<std::string>{"fonts/Main " + (root_ / "base" / "fonts/Main.ttf").string()}));
}

// The path is taken by value, as the coroutine keeps its own copy while it is suspended. The two
// pointers are written after a later frame, so what they point at has to outlive the task.
Task<> AwaitLoad(std::string path, LivesRecord** out, bool* failed) {
    try {
        *out = co_await Resources::LoadAsync<LivesRecord>(AssetReference{std::move(path)});
    } catch (const std::exception&) {
        *failed = true;
    }
}

TEST_F(ResourcesTest, LoadByReferenceCompletesOnALaterFrameNeverInsideTheCall) {
    Packed base(root_ / "base");
    base.Record("Views/Shop", "LivesRecord", {{"lives", 3}});
    Resources::Mount(base.Finish());
    Runtime runtime;
    // With the record in memory there is nothing left to wait for, so only the rule itself can
    // hold the await back until the frame.
    Resources::Load<LivesRecord>("Views/Shop");  // already loaded: still not inside the call

    LivesRecord* shop = nullptr;
    bool failed = false;
    Task<> task = AwaitLoad("Views/Shop", &shop, &failed);
    EXPECT_FALSE(task.IsDone());
    EXPECT_EQ(shop, nullptr);
    runtime.Frame(1 / 30.0);
    EXPECT_TRUE(task.IsDone());
    EXPECT_EQ(shop, Resources::Load<LivesRecord>("Views/Shop"));

    LivesRecord* missing = nullptr;
    Task<> bad = AwaitLoad("Views/Nope", &missing, &failed);
    EXPECT_FALSE(bad.IsDone());
    // A failure is put off just like a success: nothing is logged and nothing thrown until the
    // frame runs.
    EXPECT_TRUE(Log::Errors().empty());
    runtime.Frame(1 / 30.0);
    EXPECT_TRUE(failed);
    ASSERT_EQ(Log::Errors().size(), 1u);
    EXPECT_EQ(Log::Errors()[0], "Download error");
}

// A load asked for while a frame runs (here from a platform completion) waits for the next frame.
TEST_F(ResourcesTest, LoadByReferenceAskedDuringAFrameWaitsForTheNextOne) {
    Packed base(root_ / "base");
    base.Record("Views/Shop", "LivesRecord", {{"lives", 3}});
    Runtime runtime;
    LivesRecord* shop = nullptr;
    bool failed = false;
    // Empty until the system first runs, which makes the load start once, in the first frame, and
    // not again in the second.
    std::optional<Task<>> task;
    runtime.AddSystem(Phase::Platform, [&] {
        if (!task) task = AwaitLoad("Views/Shop", &shop, &failed);
    });
    Resources::Mount(base.Finish());
    runtime.Frame(1 / 30.0);
    // The request was made inside this frame, so the frame must not complete it. That keeps the
    // result the same whichever phase asks.
    EXPECT_FALSE(task->IsDone());
    runtime.Frame(1 / 30.0);
    EXPECT_TRUE(task->IsDone());
    EXPECT_NE(shop, nullptr);
}

}  // namespace
