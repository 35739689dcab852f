/*
 * Holds answers back until a later frame and runs them on the caller of Run, keeping the posting
 * order among those that fall due together.
 */
#include "platform/Completions.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <exception>

namespace platform {

void Completions::Post(std::function<void()> completion, double delaySeconds) {
    queue_.push_back(
        Entry{std::move(completion), engine::Time::FrameCount(), engine::Time::UnscaledPrecise() + delaySeconds});
}

void Completions::Run() {
    int64_t frame = engine::Time::FrameCount();
    double now = engine::Time::UnscaledPrecise();
    std::vector<Entry> due;
    std::vector<Entry> waiting;
    for (auto& entry : queue_) {
        // Both must hold: an entry posted in frame 10 without delay runs in frame 11 at the
        // earliest.
        if (entry.frame < frame && entry.dueAt <= now)
            due.push_back(std::move(entry));
        else
            waiting.push_back(std::move(entry));
    }
    // Put back before anything runs, since a completion may itself post to the queue.
    queue_ = std::move(waiting);
    for (auto& entry : due) {
        try {
            entry.run();
        } catch (const std::exception& e) {
            engine::Log::Error("ExceptionType: platform completion Message: {}", e.what());
        }
    }
}

}  // namespace platform
