#pragma once
// The listeners of a store: the documents they follow, what each heard last, and which documents changed since
// the last delivery. A listener hears the current document on the first delivery after the frame it was added
// in, then once for each delivery in which its document changed (or the store went on or off line), never the
// same thing twice in a row.
#include "platform/documents/DocumentStore.h"

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace platform {

class DocumentListeners {
public:
    // What this device sees of a document: nullopt when nothing is known yet; else its data, or nullopt inside
    // when it is missing. May throw SaveError: that listener waits for the next delivery.
    using View = std::function<std::optional<std::optional<Json>>(const std::string& path)>;

    explicit DocumentListeners(bool online) : wasOnline_(online) {}

    ListenerRegistration Add(std::string path, DocumentStore::Listener listener);
    void Changed(const std::string& path) { changed_.insert(path); }
    // Every document that a listener follows.
    std::vector<std::string> Followed() const;

    void Deliver(bool online, const View& view);

private:
    struct Entry {
        std::string path;
        DocumentStore::Listener listener;
        std::shared_ptr<bool> active;
        int64_t frame = 0;
        bool delivered = false;
        std::string lastKey;
    };
    std::vector<std::shared_ptr<Entry>> entries_;
    std::set<std::string> changed_;
    bool wasOnline_;
};

}  // namespace platform
