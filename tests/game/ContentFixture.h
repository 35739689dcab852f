#pragma once
// A scratch content folder built in-process by the real content build, for tests of records and templates.
#include "ContentBuild.h"
#include "engine/assets/Resources.h"
#include "game/GameTypes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

class ContentFixture : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterGameTypes();
        root_ = std::filesystem::temp_directory_path() / ("game-content-" + std::to_string(std::random_device()()));
        std::filesystem::create_directories(root_ / "content");
    }
    void TearDown() override {
        engine::Resources::UnmountAll();
        std::filesystem::remove_all(root_);
    }
    void Write(const std::string& file, const std::string& text) {
        std::filesystem::create_directories((root_ / "content" / file).parent_path());
        std::ofstream(root_ / "content" / file) << text;
    }
    content::BuildReport Build() {
        content::BuildOptions options{root_ / "content", root_ / "out", root_ / "cache"};
        return content::BuildContent(options);
    }
    // Builds and mounts; fails the test with the first fault.
    void BuildAndMount() {
        content::BuildReport report = Build();
        ASSERT_TRUE(report.ok) << (report.errors.empty() ? "" : report.errors[0]);
        engine::Resources::Mount((root_ / "out").string());
    }
    std::filesystem::path root_;
};
