#pragma once
// Gathers loading tasks, reports progress as its owner marks them done, and says once when all have finished.
#include "engine/core/Event.h"
#include "engine/core/Routine.h"

class IContentDownloader {
public:
    virtual ~IContentDownloader() = default;
    // Raised once every task given before StartDownload has finished; not raised when one of them fails.
    virtual engine::Event<>& Complete() = 0;
    // The fraction of the tasks the owner has reported done.
    virtual engine::Event<float>& Progress() = 0;
    virtual void AddTask(engine::Task<> task) = 0;
    // Begins waiting for the tasks added so far and returns at once.
    virtual void StartDownload() = 0;
    // The owner reports one task done.
    virtual void CompleteTask() = 0;
};
