#pragma once
// The queue through which every platform service answers. A completion never runs inside the call that asked for
// it: it runs on the main thread in the platform phase of a later frame, once its delay has passed, in the order
// posted. The platform owns one queue and runs it each frame.
#include <cstdint>
#include <functional>
#include <vector>

namespace platform {

class Completions {
public:
    void Post(std::function<void()> completion, double delaySeconds = 0);
    // Runs the completions posted before this frame whose time has come. Those posted while it runs wait for the
    // next frame.
    void Run();
    size_t Pending() const { return queue_.size(); }

private:
    struct Entry {
        std::function<void()> run;
        int64_t frame;
        double dueAt;
    };
    std::vector<Entry> queue_;
};

}  // namespace platform
