#pragma once
// The document database as the game sees it: collections of documents addressed by slash-separated paths
// ("users/abc", "users/abc/VanSaves/van1"), each document a JSON object. The game keeps one store for the run
// (the platform owns it) and reaches documents through references.
//
// What callers rely on:
// - No completion or snapshot arrives inside the call that asked; all arrive on the main thread, in the platform
//   phase of a later frame.
// - A one-time read reports whether the document exists, or fails. Offline it answers from what this device has
//   seen; with no cached copy it fails with "offline" in its message and never reports a missing document.
// - Merge creates the document and merges maps into maps; set replaces the document; update fails on a missing
//   document and replaces each named field whole (a map included); delete removes the document only, not the
//   collections under it. Collections read in the order of their document ids.
// - A listener gets the current document once, then one snapshot for each frame in which the document changed,
//   also for this device's own writes made offline. Every snapshot holds all earlier writes; a write that changes
//   nothing delivers nothing; a deleted document is delivered as missing.
// - Timestamps (see DocumentValues.h) and null survive a round trip.
#include "engine/core/DateTime.h"
#include "engine/core/Json.h"
#include "engine/core/Routine.h"

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace platform {

using engine::Json;

// A failed read or write. Its message says "offline" when the device had no copy to answer from.
class DocumentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class DocumentSnapshot {
public:
    DocumentSnapshot();
    DocumentSnapshot(std::string path, std::shared_ptr<const Json> data, bool fromCache);

    const std::string& Path() const { return path_; }
    std::string Id() const;
    bool Exists() const { return data_ != nullptr; }
    // The document's fields; an empty object when it does not exist.
    const Json& Data() const;
    // Answered from this device's copy, without the server.
    bool FromCache() const { return fromCache_; }

private:
    std::string path_;
    std::shared_ptr<const Json> data_;
    bool fromCache_ = false;
};

// Stops a listener. Copies share the registration; stopping twice does nothing. Letting it go out of scope does
// not stop the listener.
class ListenerRegistration {
public:
    ListenerRegistration() = default;
    explicit ListenerRegistration(std::shared_ptr<bool> active) : active_(std::move(active)) {}
    void Stop() {
        if (active_) *active_ = false;
    }
    bool Active() const { return active_ && *active_; }

private:
    std::shared_ptr<bool> active_;
};

class DocumentReference;
class CollectionReference;

// Set replaces a document, merge merges maps into maps (creating the document), update replaces named fields of an
// existing document, delete removes it; create makes it only when it is missing.
enum class WriteKind { Set, Merge, Update, Delete, Create };

class DocumentStore {
public:
    using Listener = std::function<void(const DocumentSnapshot&)>;

    virtual ~DocumentStore() = default;

    virtual engine::Task<DocumentSnapshot> Get(std::string path) = 0;
    virtual engine::Task<std::vector<DocumentSnapshot>> GetCollection(std::string path) = 0;
    engine::Task<> Set(std::string path, Json data);
    engine::Task<> Merge(std::string path, Json data);
    engine::Task<> Update(std::string path, Json fields);
    engine::Task<> Delete(std::string path);
    // A document path, and for every kind but delete a JSON object (else std::invalid_argument).
    virtual engine::Task<> Write(WriteKind kind, std::string path, Json data) = 0;
    virtual ListenerRegistration Listen(std::string path, Listener listener) = 0;
    // The current timestamp, in universal time.
    virtual engine::DateTime Now() const = 0;

    // Whether the store reaches its server now.
    virtual bool Online() const = 0;

    // The server's side, for development tools: merges into a document as another client would (this device sees
    // it through its listeners, as it would a change made elsewhere), and reads the server's copy, bypassing this
    // device's cache. Absent documents read as null.
    virtual void ServerMerge(const std::string& path, const Json& data) = 0;
    virtual Json ServerGet(const std::string& path) = 0;

    DocumentReference Document(std::string path);
    CollectionReference Collection(std::string path);
};

class DocumentReference {
public:
    DocumentReference(DocumentStore* store, std::string path);
    const std::string& Path() const { return path_; }
    std::string Id() const;
    CollectionReference Collection(const std::string& name) const;

    engine::Task<DocumentSnapshot> Get() const { return store_->Get(path_); }
    engine::Task<> Set(Json data) const;
    engine::Task<> Merge(Json data) const;
    engine::Task<> Update(Json fields) const;
    engine::Task<> Delete() const { return store_->Delete(path_); }
    ListenerRegistration Listen(DocumentStore::Listener listener) const {
        return store_->Listen(path_, std::move(listener));
    }

private:
    DocumentStore* store_;
    std::string path_;
};

class CollectionReference {
public:
    CollectionReference(DocumentStore* store, std::string path);
    const std::string& Path() const { return path_; }
    std::string Id() const;
    DocumentReference Document(const std::string& id) const;
    engine::Task<std::vector<DocumentSnapshot>> Get() const { return store_->GetCollection(path_); }

private:
    DocumentStore* store_;
    std::string path_;
};

// Path rules: segments are non-empty and contain no slash; a document path has an even number of them, a
// collection path an odd number. A malformed path is a programming error (std::invalid_argument).
bool IsDocumentPath(const std::string& path);
bool IsCollectionPath(const std::string& path);

}  // namespace platform
