#pragma once
// The store's review request: the game asks the store to let the player rate it. A desktop has no store sheet, so
// the stand-in opens the game's store page (the platform settings' "store" link) in the browser, on a later frame,
// and counts the requests. The platform owns the one instance.
#include <functional>
#include <memory>
#include <string>

namespace platform {

class Completions;
class Device;

class StoreReview {
public:
    virtual ~StoreReview() = default;
    // `done` runs once the request has been handed over (the player may or may not rate).
    virtual void RequestReview(std::function<void()> done = {}) = 0;
};

class LocalStoreReview final : public StoreReview {
public:
    LocalStoreReview(Completions& completions, Device& device, std::string storeLink);
    ~LocalStoreReview() override { *alive_ = false; }

    void RequestReview(std::function<void()> done = {}) override;
    // Requests handed over so far, for development tools.
    int Requests() const { return *requests_; }

private:
    Completions& completions_;
    Device& device_;
    std::string storeLink_;
    std::shared_ptr<int> requests_ = std::make_shared<int>(0);
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace platform
