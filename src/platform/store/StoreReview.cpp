/*
 * Puts off opening the store link to a posted completion. A shared flag guards that completion, so
 * one still queued when the object is destroyed counts nothing, opens nothing and skips `done`.
 */
#include "platform/store/StoreReview.h"

#include "platform/Completions.h"
#include "platform/device/Device.h"

namespace platform {

LocalStoreReview::LocalStoreReview(Completions& completions, Device& device, std::string storeLink)
    : completions_(completions), device_(device), storeLink_(std::move(storeLink)) {}

void LocalStoreReview::RequestReview(std::function<void()> done) {
    std::weak_ptr<bool> alive = alive_;
    completions_.Post([this, alive, done = std::move(done)] {
        // Has to come before any member is touched, since `this` may be gone by now.
        if (alive.expired() || !*alive.lock()) return;
        ++*requests_;
        device_.OpenUrl(storeLink_);
        if (done) done();
    });
}

}  // namespace platform
