/*
 * Works out a document's next state from its current one and a write, without storing anything,
 * and converts write kinds to and from the names kept in storage. The caller stores the result,
 * where nullopt means the document is to be missing.
 */
#include "platform/documents/DocumentWrites.h"

#include "platform/documents/DocumentValues.h"

#include <nlohmann/json.hpp>

namespace platform {

// These names are saved with queued writes, so they must match WriteKindFromName; a name that one
// side does not know would come back as a set.
const char* WriteKindName(WriteKind kind) {
    switch (kind) {
        case WriteKind::Set: return "set";
        case WriteKind::Merge: return "merge";
        case WriteKind::Update: return "update";
        case WriteKind::Delete: return "delete";
        case WriteKind::Create: return "create";
    }
    return "set";
}

WriteKind WriteKindFromName(const std::string& name) {
    if (name == "merge") return WriteKind::Merge;
    if (name == "update") return WriteKind::Update;
    if (name == "delete") return WriteKind::Delete;
    if (name == "create") return WriteKind::Create;
    return WriteKind::Set;
}

std::optional<Json> ApplyWrite(WriteKind kind, const std::string& path, const std::optional<Json>& current,
                               const Json& data) {
    switch (kind) {
        case WriteKind::Set: return data;
        case WriteKind::Merge: {
            Json next = current ? *current : Json::object();
            MergeInto(next, data);
            return next;
        }
        case WriteKind::Update: {
            if (!current) throw DocumentError("not found: there is no document to update at " + path);
            Json next = *current;
            // Top-level fields only, each replaced whole: {"a":{"x":1}} updated with {"a":{"y":2}}
            // becomes {"a":{"y":2}}, where a merge would keep x.
            for (auto it = data.begin(); it != data.end(); ++it) next[it.key()] = it.value();
            return next;
        }
        case WriteKind::Delete: return std::nullopt;
        // An existing document is returned unchanged, and the caller sees no error.
        case WriteKind::Create: return current ? current : std::optional<Json>(data);
    }
    return current;
}

}  // namespace platform
