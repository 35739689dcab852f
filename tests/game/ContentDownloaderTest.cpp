// The content downloader: progress as its owner reports tasks done, and one completion for the tasks it started with.
#include "game/framework/ContentDownloader.h"

#include "engine/core/Log.h"
#include "engine/scene/Runtime.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace engine;

namespace {

TEST(ContentDownloaderTest, ProgressFollowsTheOwnersReports) {
    ContentDownloader downloader;
    std::vector<float> progress;
    downloader.Progress().Add(&downloader, [&](float f) { progress.push_back(f); });
    // The tasks are already complete when added, yet no progress is reported for them: each value
    // comes from a CompleteTask call, as calls so far over tasks added.
    for (int i = 0; i < 3; ++i) downloader.AddTask(Task<>::Completed());
    for (int i = 0; i < 3; ++i) downloader.CompleteTask();
    ASSERT_EQ(progress.size(), 3u);
    EXPECT_NEAR(progress[0], 1 / 3.0f, 1e-6);
    EXPECT_NEAR(progress[1], 2 / 3.0f, 1e-6);
    EXPECT_EQ(progress[2], 1.0f);

    ContentDownloader empty;
    float reported = -1;
    empty.Progress().Add(&empty, [&](float f) { reported = f; });
    // With no tasks the share would be a division by zero; the expected report is a plain 1.
    empty.CompleteTask();
    EXPECT_EQ(reported, 1.0f);
}

TEST(ContentDownloaderTest, CompletesOnceForTheTasksPresentAtStart) {
    Runtime runtime;
    ContentDownloader downloader;
    int completes = 0;
    downloader.Complete().Add(&downloader, [&] { ++completes; });
    downloader.StartDownload();
    EXPECT_EQ(completes, 1);  // nothing to wait for

    ContentDownloader waiting;
    int waitingCompletes = 0;
    waiting.Complete().Add(&waiting, [&] { ++waitingCompletes; });
    Promise<void> first, late;
    waiting.AddTask(first.GetTask());
    waiting.StartDownload();
    // Added after the start and never completed. The set waited for is fixed by StartDownload, so
    // finishing the first task alone raises the completion, within its SetResult call.
    waiting.AddTask(late.GetTask());
    EXPECT_EQ(waitingCompletes, 0);
    first.SetResult();
    EXPECT_EQ(waitingCompletes, 1);  // the late task does not hold it back
}

TEST(ContentDownloaderTest, AFailedTaskRaisesNoCompletionAndIsLogged) {
    Runtime runtime;
    // Errors of earlier tests are dropped, so the one found at the end must come from this
    // download.
    Log::ClearErrors();
    ContentDownloader downloader;
    int completes = 0;
    downloader.Complete().Add(&downloader, [&] { ++completes; });
    Promise<void> ok, broken;
    downloader.AddTask(ok.GetTask());
    downloader.AddTask(broken.GetTask());
    downloader.StartDownload();
    // One task succeeds and the other fails, which shows that a single failure is enough to
    // withhold the completion. The exception's own text must reach the log.
    ok.SetResult();
    broken.SetError(std::make_exception_ptr(std::runtime_error("pack missing")));
    EXPECT_EQ(completes, 0);
    ASSERT_FALSE(Log::Errors().empty());
    EXPECT_NE(Log::Errors().back().find("pack missing"), std::string::npos);
}

}  // namespace
