/*
 * Stores preferences as rows of key, kind and value in the save file. Setters go through Write,
 * typed getters through Read, which hands back a value only when the row has the wanted kind. A
 * SaveError in these calls is logged and swallowed, so reads give the fallback and a failed write
 * leaves the game running. Save commits the file, unless a frame is running.
 */
#include "platform/preferences/SavedPreferences.h"

#include "engine/core/Log.h"
#include "platform/save/SaveFile.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

namespace platform {

namespace {
// These numbers are stored in the file, so changing one would make existing rows unreadable.
enum Kind : int64_t { kInt = 0, kFloat = 1, kText = 2 };
}

bool Preferences::SetFromJson(std::string_view key, const engine::Json& value) {
    // Integers are tested first because is_number holds for them too: 3 is stored as an integer,
    // 3.0 as a float.
    if (value.is_number_integer()) {
        auto v = value.get<int64_t>();
        // 2147483648 is turned down here and not stored as a float.
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
        SetInt(key, static_cast<int>(v));
    } else if (value.is_number()) {
        SetFloat(key, value.get<float>());
    } else if (value.is_string()) {
        SetString(key, value.get<std::string>());
    } else {
        return false;
    }
    return true;
}

SavedPreferences::SavedPreferences(SaveFile& file) : file_(file) {
    // The value column has no type, so it holds integers, floats, texts and null alike.
    file_.Execute("CREATE TABLE IF NOT EXISTS preferences(key TEXT PRIMARY KEY, kind INTEGER NOT NULL, value)");
}

namespace {
// The stored value of a key when it has the wanted kind.
std::optional<SqlValue> Read(SaveFile& file, std::string_view key, int64_t kind) {
    try {
        auto rows = file.Query("SELECT kind, value FROM preferences WHERE key = ?", {std::string(key)});
        if (rows.empty()) return std::nullopt;
        // A row of another kind, or of no kind the file knows (a damaged row), is not this key's value.
        const auto* stored = std::get_if<int64_t>(&rows[0][0]);
        // A float asked for as an integer ends here, which gives the caller its fallback.
        if (!stored || *stored != kind) return std::nullopt;
        return rows[0][1];
    } catch (const SaveError& e) {
        engine::Log::Warning("Preference {} could not be read: {}", key, e.what());
        return std::nullopt;
    }
}
}  // namespace

int SavedPreferences::GetInt(std::string_view key, int fallback) const {
    auto v = Read(file_, key, kInt);
    // The kind column alone does not prove what the value column holds, so the type is checked as
    // well.
    if (!v || !std::holds_alternative<int64_t>(*v)) return fallback;
    // Only what SetInt can have written: a value past 32 bits is a damaged row.
    const int64_t stored = std::get<int64_t>(*v);
    if (stored < std::numeric_limits<int>::min() || stored > std::numeric_limits<int>::max()) return fallback;
    return static_cast<int>(stored);
}

float SavedPreferences::GetFloat(std::string_view key, float fallback) const {
    auto v = Read(file_, key, kFloat);
    if (!v) return fallback;
    // SQLite keeps a whole float as an integer. A value no float holds is a damaged row.
    double stored = 0;
    if (auto* d = std::get_if<double>(&*v))
        stored = *d;
    else if (auto* i = std::get_if<int64_t>(&*v))
        stored = static_cast<double>(*i);
    else
        return fallback;
    // Tested before the cast, because converting a double beyond float's range is undefined: 1e39
    // gives the fallback.
    if (!std::isfinite(stored) || std::abs(stored) > std::numeric_limits<float>::max()) return fallback;
    return static_cast<float>(stored);
}

std::string SavedPreferences::GetString(std::string_view key, std::string_view fallback) const {
    auto v = Read(file_, key, kText);
    if (!v || !std::holds_alternative<std::string>(*v)) return std::string(fallback);
    return std::get<std::string>(*v);
}

namespace {
void Write(SaveFile& file, std::string_view key, int64_t kind, SqlValue value) {
    try {
        // The key is the primary key, so a new value replaces the old row, kind included. After
        // SetInt and then SetString on one key, GetInt gives its fallback.
        file.Execute("INSERT OR REPLACE INTO preferences(key, kind, value) VALUES(?, ?, ?)",
                     {std::string(key), kind, std::move(value)});
    } catch (const SaveError& e) {
        engine::Log::Warning("Preference {} was not saved: {}", key, e.what());
    }
}
}  // namespace

void SavedPreferences::SetInt(std::string_view key, int value) { Write(file_, key, kInt, static_cast<int64_t>(value)); }
void SavedPreferences::SetFloat(std::string_view key, float value) {
    // SQLite keeps no NaN: it is stored as null and reads back as the fallback.
    Write(file_, key, kFloat, std::isnan(value) ? SqlValue() : SqlValue(static_cast<double>(value)));
}
void SavedPreferences::SetString(std::string_view key, std::string_view value) {
    Write(file_, key, kText, std::string(value));
}

// Looks at the key alone, whatever its kind, so it can be true where a getter still gives the
// fallback, as after storing a NaN.
bool SavedPreferences::HasKey(std::string_view key) const {
    try {
        return !file_.Query("SELECT 1 FROM preferences WHERE key = ?", {std::string(key)}).empty();
    } catch (const SaveError&) {
        return false;
    }
}

// Deleting a key that is not there changes nothing.
void SavedPreferences::DeleteKey(std::string_view key) {
    try {
        file_.Execute("DELETE FROM preferences WHERE key = ?", {std::string(key)});
    } catch (const SaveError& e) {
        engine::Log::Warning("Preference {} was not deleted: {}", key, e.what());
    }
}

void SavedPreferences::DeleteAll() {
    try {
        // Empties this table alone; whatever else the save file holds stays.
        file_.Execute("DELETE FROM preferences");
    } catch (const SaveError& e) {
        engine::Log::Warning("Preferences were not deleted: {}", e.what());
    }
}

void SavedPreferences::Save() {
    // Inside a frame the call does nothing, since the frame's own commit follows and takes these
    // changes with it.
    if (!inFrame_) file_.Commit();
}

}  // namespace platform
