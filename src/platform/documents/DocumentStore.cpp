/*
 * Checks and builds document paths, and turns the convenience calls of the store and its
 * references into the one virtual Write. A path's kind follows from its number of segments, even
 * for a document and odd for a collection. The references check their path when built, so one that
 * exists holds a well-formed path, and each step down adds a segment and checks again.
 */
#include "platform/documents/DocumentStore.h"

#include <nlohmann/json.hpp>

namespace platform {

namespace {

// The number of segments, or -1 when one is empty.
int Segments(const std::string& path) {
    if (path.empty()) return -1;
    int count = 1;
    size_t start = 0;
    // Runs one step past the end so the last segment is closed by the same branch as the others.
    // "a/b" counts 2; "a//b" and "a/" give -1, because a segment would start and end at the same
    // place.
    for (size_t i = 0; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '/') {
            if (i == start) return -1;
            if (i < path.size()) ++count;
            start = i + 1;
        }
    }
    return count;
}

std::string LastSegment(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

const Json& EmptyObject() {
    // One shared object that lives for the whole run, so Data can return a reference even when the
    // snapshot holds no document.
    static const Json empty = Json::object();
    return empty;
}

}  // namespace

bool IsDocumentPath(const std::string& path) {
    int n = Segments(path);
    // A malformed path counts as -1 and fails both this test and the one for collections.
    return n > 0 && n % 2 == 0;
}
bool IsCollectionPath(const std::string& path) {
    int n = Segments(path);
    return n > 0 && n % 2 == 1;
}

DocumentSnapshot::DocumentSnapshot() = default;
DocumentSnapshot::DocumentSnapshot(std::string path, std::shared_ptr<const Json> data, bool fromCache)
    : path_(std::move(path)), data_(std::move(data)), fromCache_(fromCache) {}
std::string DocumentSnapshot::Id() const { return LastSegment(path_); }
const Json& DocumentSnapshot::Data() const { return data_ ? *data_ : EmptyObject(); }

engine::Task<> DocumentStore::Set(std::string path, Json data) {
    return Write(WriteKind::Set, std::move(path), std::move(data));
}
engine::Task<> DocumentStore::Merge(std::string path, Json data) {
    return Write(WriteKind::Merge, std::move(path), std::move(data));
}
engine::Task<> DocumentStore::Update(std::string path, Json fields) {
    return Write(WriteKind::Update, std::move(path), std::move(fields));
}
engine::Task<> DocumentStore::Delete(std::string path) {
    // The empty object is a filler: a delete has no data, but Write takes one signature for all
    // kinds.
    return Write(WriteKind::Delete, std::move(path), Json::object());
}

// The reference keeps a plain pointer to this store and does not own it, so it must not be used
// after the store is gone.
DocumentReference DocumentStore::Document(std::string path) { return DocumentReference(this, std::move(path)); }
CollectionReference DocumentStore::Collection(std::string path) { return CollectionReference(this, std::move(path)); }

DocumentReference::DocumentReference(DocumentStore* store, std::string path) : store_(store), path_(std::move(path)) {
    // Tests the member, because the parameter has already been moved from.
    if (!IsDocumentPath(path_)) throw std::invalid_argument("not a document path: " + path_);
}
std::string DocumentReference::Id() const { return LastSegment(path_); }
CollectionReference DocumentReference::Collection(const std::string& name) const {
    // "users/abc" with "VanSaves" becomes "users/abc/VanSaves", three segments and so a
    // collection; an empty name leaves an empty segment and the constructor throws.
    return CollectionReference(store_, path_ + "/" + name);
}
engine::Task<> DocumentReference::Set(Json data) const { return store_->Set(path_, std::move(data)); }
engine::Task<> DocumentReference::Merge(Json data) const { return store_->Merge(path_, std::move(data)); }
engine::Task<> DocumentReference::Update(Json fields) const { return store_->Update(path_, std::move(fields)); }

CollectionReference::CollectionReference(DocumentStore* store, std::string path)
    : store_(store), path_(std::move(path)) {
    if (!IsCollectionPath(path_)) throw std::invalid_argument("not a collection path: " + path_);
}
std::string CollectionReference::Id() const { return LastSegment(path_); }
DocumentReference CollectionReference::Document(const std::string& id) const {
    return DocumentReference(store_, path_ + "/" + id);
}

}  // namespace platform
