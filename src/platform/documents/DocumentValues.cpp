/*
 * Encodes times as one-key objects, recognises and decodes them, and merges JSON maps without
 * taking such an object for a map. The merge relies on IsTimestamp for that distinction, so the
 * encoding and the test must change together.
 */
#include "platform/documents/DocumentValues.h"

#include <nlohmann/json.hpp>

namespace platform {

namespace {
constexpr const char* kTimeKey = "$time";
}

engine::Json TimestampValue(engine::DateTime time) {
    int64_t ticks = time.Ticks();
    // The minimum date-time means "never" and stays itself whatever the time zone.
    if (ticks != 0) {
        // A time of unspecified kind is labelled local first, so the conversion treats it as local
        // time.
        if (time.Kind() == engine::DateTimeKind::Unspecified)
            time = engine::DateTime(ticks, engine::DateTimeKind::Local);
        ticks = time.ToUniversal().Ticks();
    }
    return engine::Json{{kTimeKey, ticks}};
}

bool IsTimestamp(const engine::Json& value) {
    return value.is_object() && value.size() == 1 && value.contains(kTimeKey) && value[kTimeKey].is_number_integer();
}

std::optional<engine::DateTime> ReadTimestamp(const engine::Json& value) {
    if (!IsTimestamp(value)) return std::nullopt;
    int64_t ticks = value[kTimeKey].get<int64_t>();
    // Ticks outside the range of a date-time give nullopt, although IsTimestamp accepts the value.
    if (ticks < 0 || ticks > engine::DateTime::kMaxTicks) return std::nullopt;
    return engine::DateTime(ticks, engine::DateTimeKind::Utc);
}

void MergeInto(engine::Json& target, const engine::Json& patch) {
    if (!target.is_object()) target = engine::Json::object();
    for (auto it = patch.begin(); it != patch.end(); ++it) {
        const engine::Json& value = it.value();
        if (value.is_object() && !IsTimestamp(value)) {
            engine::Json& into = target[it.key()];
            // A key that was absent has just been created as null and becomes a map here. A
            // timestamp is replaced too; merged into, it would keep its time key among the new
            // fields.
            if (!into.is_object() || IsTimestamp(into)) into = engine::Json::object();
            // Merging {"a":{"y":2}} into {"a":{"x":1}} leaves {"a":{"x":1,"y":2}}; an empty map in
            // the patch removes nothing.
            MergeInto(into, value);
        } else {
            target[it.key()] = value;
        }
    }
}

}  // namespace platform
