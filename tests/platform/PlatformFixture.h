#pragma once
// A runtime and a platform opened on a fresh folder, with helpers to run frames and wait for tasks.
#include "engine/core/Routine.h"
#include "engine/scene/Runtime.h"
#include "platform/Platform.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace platform::test {

inline std::string FreshFolder(const std::string& tag) {
    std::string pattern = (std::filesystem::temp_directory_path() / ("tilvaro-" + tag + "-XXXXXX")).string();
    char* made = mkdtemp(pattern.data());
    return made ? std::string(made) : std::string();
}

class PlatformTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = FreshFolder("platform");
        Start();
    }
    void TearDown() override {
        Stop();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    void Start() {
        runtime = std::make_unique<engine::Runtime>();
        auto result = platform.Open(folder);
        ASSERT_TRUE(result.Usable()) << result.message;
        platform.Install(*runtime);
    }
    void Stop() {
        platform.Close();
        runtime.reset();
    }
    // Closes and opens again on the same folder, as a relaunch does.
    void Relaunch() {
        Stop();
        Start();
    }
    void Frames(int count = 1) {
        for (int i = 0; i < count; ++i) runtime->Frame(1.0 / 30);
    }
    // Runs frames until the task is done, at most `limit` of them.
    void Run(const engine::Task<>& task) {
        ASSERT_TRUE(Await(task));
        task.Result();
    }
    template <typename TaskType>
    bool Await(const TaskType& task, int limit = 300) {
        for (int i = 0; i < limit && !task.IsDone(); ++i) Frames();
        return task.IsDone();
    }

    std::string folder;
    std::unique_ptr<engine::Runtime> runtime;
    Platform platform;
};

}  // namespace platform::test
