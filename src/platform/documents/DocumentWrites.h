#pragma once
// What the two stores share about a write: its kind by name (as the outboxes keep it), what it does to a
// document, and the parts of a document's path.
#include "platform/documents/DocumentStore.h"

#include <optional>
#include <string>

namespace platform {

const char* WriteKindName(WriteKind kind);
// Unknown names read as a set.
WriteKind WriteKindFromName(const std::string& name);

// One write applied to a document's state (nullopt: missing): merge merges maps into maps, update replaces each
// named field and fails (DocumentError) on a missing document, create makes it only when missing.
std::optional<Json> ApplyWrite(WriteKind kind, const std::string& path, const std::optional<Json>& current,
                               const Json& data);

// "users/abc/VanSaves/van1": "users/abc/VanSaves" and "van1".
inline std::string ParentOf(const std::string& path) { return path.substr(0, path.rfind('/')); }
inline std::string IdOf(const std::string& path) { return path.substr(path.rfind('/') + 1); }

}  // namespace platform
