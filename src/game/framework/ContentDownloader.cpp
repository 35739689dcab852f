/*
 * Waits on a copy of the task list, so the list stays whole as the divisor of the fraction
 * CompleteTask reports: two of four done gives 0.5.
 */
#include "game/framework/ContentDownloader.h"

void ContentDownloader::StartDownload() { WaitAllDownload(tasks_, complete_); }

engine::Task<> ContentDownloader::WaitAllDownload(std::vector<engine::Task<>> tasks,
                                                  std::shared_ptr<engine::Event<>> complete) {
    co_await engine::WhenAll(std::move(tasks));
    complete->Raise();
}

void ContentDownloader::CompleteTask() {
    ++doneTasks_;
    progress_.Raise(tasks_.empty() ? 1.0f : static_cast<float>(doneTasks_) / static_cast<float>(tasks_.size()));
}
