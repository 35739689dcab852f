#pragma once
// A plain helper that waits for a set of loading tasks; its owner creates it, adds the tasks, starts it and reports
// each finished task. The downloader does not watch the tasks for progress: only CompleteTask moves it.
#include "game/framework/IContentDownloader.h"

#include <memory>
#include <vector>

class ContentDownloader : public IContentDownloader {
public:
    engine::Event<>& Complete() override { return *complete_; }
    engine::Event<float>& Progress() override { return progress_; }
    void AddTask(engine::Task<> task) override { tasks_.push_back(std::move(task)); }
    void StartDownload() override;
    // Before any task was added, everything of nothing is done: the fraction reported is 1.
    void CompleteTask() override;

    // Awaits the tasks present when it starts, together; a failure goes to the log as an unobserved error. It
    // shares the event, so a downloader dropped early leaves nothing dangling.
    static engine::Task<> WaitAllDownload(std::vector<engine::Task<>> tasks, std::shared_ptr<engine::Event<>> complete);

private:
    std::shared_ptr<engine::Event<>> complete_ = std::make_shared<engine::Event<>>();
    engine::Event<float> progress_;
    std::vector<engine::Task<>> tasks_;
    int doneTasks_ = 0;
};
