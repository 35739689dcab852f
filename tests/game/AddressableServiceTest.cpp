// Loads by reference: results on a later frame, and the first failure stops every load in flight.
#include "game/framework/AddressableService.h"

#include "engine/assets/AssetCodecs.h"
#include "engine/core/Log.h"
#include "engine/scene/Runtime.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

using namespace engine;
namespace fs = std::filesystem;

namespace {

// The smallest loadable type: its one field lets a test prove that the value 5 written to the JSON
// file reached the object.
class ViewRecord : public Asset {
    TILVARO_TYPE(ViewRecord, Asset)
public:
    int width = 0;
};
TILVARO_DEFINE_TYPE(ViewRecord)
void ViewRecord::Describe(TypeBuilder<ViewRecord>& t) { t.Field("width", &ViewRecord::width); }

// What a caller sees of its load.
struct Outcome {
    ViewRecord* view = nullptr;
    std::string error;
    bool done = false;
    bool listedWhenResumed = false;  // its own operation was still in the service's list
};

// Runs inside the call as far as the co_await, so the load is already listed when the call
// returns. The path is taken by value because the coroutine outlives the caller's temporary
// string; service and out are raw pointers and must outlive the load.
Task<> Await(AddressableService* service, std::string path, Outcome* out) {
    try {
        out->view = co_await service->LoadAsset<ViewRecord>(AssetReference{path});
    } catch (const std::exception& e) {
        // A failed load arrives here as an exception; keeping its text lets done be set on both
        // paths and the tests tell the callers' errors apart.
        out->error = e.what();
    }
    out->done = true;
    // This runs in the resumed coroutine itself, so it sees the list as it stands at that moment,
    // before the frame that resumed it has returned.
    for (const auto& listed : service->CurrentLoadings()) out->listedWhenResumed |= listed->refsToLoad[0].path == path;
}

class AddressableServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        TypeRegistry::Add(Asset::StaticType());
        TypeRegistry::Add(ViewRecord::StaticType());
        root_ = fs::temp_directory_path() / ("addressable-" + std::to_string(std::random_device()()));
        fs::create_directories(root_ / "data");
        Json items = Json::array();
        // Only these two names get a file and an index entry, so "views/Missing" has nothing to
        // resolve to.
        for (std::string name : {"Shop", "Lobby"}) {
            // The temporary stream closes at the end of the statement, so the file is complete on
            // disk before the mount.
            std::ofstream(root_ / "data" / (name + ".json")) << R"({"type":"ViewRecord","fields":{"width":5}})";
            items.push_back({{"path", "views/" + name},
                             {"kind", "Asset"},
                             {"type", "ViewRecord"},
                             {"file", "data/" + name + ".json"}});
        }
        std::ofstream(root_ / "index.json") << Json{{"pages", Json::array()}, {"items", items}}.dump();
        Resources::Mount(root_.string());
        // The tests compare the whole error log, so entries left by earlier tests must go.
        Log::ClearErrors();
    }
    void TearDown() override {
        Resources::UnmountAll();
        fs::remove_all(root_);
    }
    Runtime runtime;
    AddressableService service;
    fs::path root_;
};

TEST_F(AddressableServiceTest, ALoadCompletesOnALaterFrameAndLeavesTheListFirst) {
    Outcome shop;
    Await(&service, "views/Shop", &shop);
    CancellationSource cancel;
    cancel.Cancel();
    Outcome lobby;
    service.LoadAsset<ViewRecord>(AssetReference{"views/Lobby"}, cancel.Token());  // a cancelled token is not looked at
    EXPECT_FALSE(shop.done);
    EXPECT_EQ(service.CurrentLoadings().size(), 2u);
    runtime.Frame(1 / 30.0);
    // Stops the test here on failure, since the lines below dereference the view.
    ASSERT_TRUE(shop.done);
    ASSERT_NE(shop.view, nullptr);
    EXPECT_EQ(shop.view->width, 5);
    EXPECT_TRUE(service.CurrentLoadings().empty());
    EXPECT_FALSE(shop.listedWhenResumed);
    EXPECT_TRUE(Log::Errors().empty());
}

TEST_F(AddressableServiceTest, AFailedLoadStopsTheOthersAndEveryCallerHearsOfIt) {
    Outcome missing, shop;
    Await(&service, "views/Missing", &missing);
    Await(&service, "views/Shop", &shop);
    // Taken before any frame runs, in call order: index 0 is the missing item, index 1 the shop.
    auto failed = service.CurrentLoadings()[0], stopped = service.CurrentLoadings()[1];
    runtime.Frame(1 / 30.0);
    runtime.Frame(1 / 30.0);

    EXPECT_EQ(failed->Status(), OperationStatusType::Error);
    // The stopped operation does not take the Error status itself; its caller still gets an
    // exception, whose text says "stopped".
    EXPECT_EQ(stopped->Status(), OperationStatusType::WaitForActivation);
    EXPECT_EQ(service.CurrentLoadings().size(), 2u);  // both stay listed
    EXPECT_TRUE(missing.done && shop.done);
    EXPECT_EQ(missing.view, nullptr);
    EXPECT_NE(missing.error.find("views/Missing"), std::string::npos);
    EXPECT_EQ(shop.view, nullptr);
    EXPECT_NE(shop.error.find("stopped"), std::string::npos);
    // Two callers received errors, yet the log holds a single entry for the whole failure.
    EXPECT_EQ(Log::Errors(), std::vector<std::string>{"Download error"});
}

}  // namespace
