#pragma once
// How values that JSON lacks are stored in documents. A timestamp is the object {"$time": ticks}, the instant in
// 100 ns ticks from year 1 in universal time, so it keeps full precision and compares as a number; null is JSON
// null. Callers build and read fields with these helpers and never spell the encoding out.
#include "engine/core/DateTime.h"
#include "engine/core/Json.h"

#include <optional>

namespace platform {

// A time as a document value; a local or unspecified time is taken as local, and stored as its instant.
engine::Json TimestampValue(engine::DateTime time);
bool IsTimestamp(const engine::Json& value);
// The instant a timestamp value holds, in universal time; nullopt when the value is not a timestamp.
std::optional<engine::DateTime> ReadTimestamp(const engine::Json& value);

// Merges `patch` into `target` as a merge write does: maps merge key by key, anything else (timestamps,
// arrays, null) replaces.
void MergeInto(engine::Json& target, const engine::Json& patch);

}  // namespace platform
