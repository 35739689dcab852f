/*
 * Keeps a list of entries and, at each delivery, shows every active one its document if it is new,
 * marked as changed, or the store went on or off line. Changed only collects paths; Deliver takes
 * them, asks the view for the state and calls the listener when the text differs from what it
 * heard last. Registrations share the entry's active flag, so stopping one needs no access to this
 * list.
 */
#include "platform/documents/DocumentListeners.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "platform/save/SaveFile.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace platform {

ListenerRegistration DocumentListeners::Add(std::string path, DocumentStore::Listener listener) {
    if (!IsDocumentPath(path)) throw std::invalid_argument("not a document path: " + path);
    auto entry = std::make_shared<Entry>();
    entry->path = std::move(path);
    entry->listener = std::move(listener);
    entry->active = std::make_shared<bool>(true);
    entry->frame = engine::Time::FrameCount();
    entries_.push_back(entry);
    return ListenerRegistration(entry->active);
}

std::vector<std::string> DocumentListeners::Followed() const {
    std::vector<std::string> paths;
    for (const auto& entry : entries_) {
        if (*entry->active) paths.push_back(entry->path);
    }
    return paths;
}

void DocumentListeners::Deliver(bool online, const View& view) {
    const bool switched = online != wasOnline_;
    wasOnline_ = online;
    // Taken out before any listener runs: a change marked during the walk lands in changed_ and
    // waits for the next delivery.
    std::set<std::string> due = std::move(changed_);
    changed_.clear();
    const int64_t frame = engine::Time::FrameCount();
    // A listener may add or stop listeners: walk a copy.
    auto current = entries_;
    for (auto& entry : current) {
        // An entry added in this frame is passed over, so a listener is not called in the frame
        // that added it.
        if (!*entry->active || entry->frame >= frame) continue;
        if (entry->delivered && !switched && !due.count(entry->path)) continue;
        std::optional<std::optional<Json>> seen;
        try {
            seen = view(entry->path);
        } catch (const SaveError& e) {
            engine::Log::Warning("A listener waits for the next frame: {}", e.what());
            // Marked again, since its mark was already taken out and the change would otherwise be
            // forgotten.
            changed_.insert(entry->path);
            continue;
        }
        if (!seen) continue;
        // Serialized JSON cannot begin with this control character, so a missing document differs
        // from every real one.
        std::string key = *seen ? (*seen)->dump() : std::string("\x01missing");
        if (entry->delivered && key == entry->lastKey) continue;
        // Recorded before the call, so a listener that throws is not called again with the same
        // content.
        entry->delivered = true;
        entry->lastKey = std::move(key);
        DocumentSnapshot snapshot(entry->path, *seen ? std::make_shared<const Json>(**seen) : nullptr, !online);
        try {
            entry->listener(snapshot);
        } catch (const std::exception& e) {
            engine::Log::Error("ExceptionType: document listener Message: {}", e.what());
        }
    }
    std::erase_if(entries_, [](const auto& entry) { return !*entry->active; });
}

}  // namespace platform
