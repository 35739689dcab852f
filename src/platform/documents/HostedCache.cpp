/*
 * Stores a hosted document client's local state in SQLite tables and works out from them what the
 * game sees. Answers from the server go in through WriteBase and ForgetBase, while the game's own
 * writes go in through AddWrite and never touch the server copies. View joins the two by replaying
 * a document's outbox rows over its server copy, and Collection does so for each member. The
 * sender takes rows with Head, loads each with Write and deletes it with RemoveWrite once it is
 * settled, so a row left in the outbox still counts in every view.
 */
#include "platform/documents/HostedCache.h"

#include "engine/core/Log.h"
#include "platform/documents/DocumentStore.h"
#include "platform/documents/DocumentValues.h"
#include "platform/documents/DocumentWrites.h"
#include "platform/documents/ServerProtocol.h"
#include "platform/save/SaveFile.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace platform {

using engine::Json;

namespace {

bool IsNull(const SqlValue& value) { return std::holds_alternative<std::monostate>(value); }

}  // namespace

// Runs on each opening of the save file. A table that already exists is left as it is, so changing
// a column here does not change files made earlier.
HostedCache::HostedCache(SaveFile& file) : file_(file) {
    // A row without data is a document known to be missing; its revision is the deletion's.
    file_.Execute(
        "CREATE TABLE IF NOT EXISTS hosted_documents(path TEXT PRIMARY KEY, parent TEXT NOT NULL, id TEXT NOT "
        "NULL, revision TEXT NOT NULL, data TEXT, writes TEXT)");
    file_.Execute("CREATE INDEX IF NOT EXISTS hosted_documents_by_parent ON hosted_documents(parent, id)");
    file_.Execute("CREATE TABLE IF NOT EXISTS hosted_collections(path TEXT PRIMARY KEY)");
    // AUTOINCREMENT keeps a seq from being used again, even after the outbox has emptied. The
    // hosted store takes a write as landed when the document's mark is at or above its seq, so a
    // reused number would drop a new write unsent.
    file_.Execute(
        "CREATE TABLE IF NOT EXISTS hosted_outbox(seq INTEGER PRIMARY KEY AUTOINCREMENT, kind TEXT NOT NULL, path "
        "TEXT NOT NULL, parent TEXT NOT NULL, data TEXT)");
    file_.Execute("CREATE INDEX IF NOT EXISTS hosted_outbox_by_path ON hosted_outbox(path, seq)");
    file_.Execute("CREATE INDEX IF NOT EXISTS hosted_outbox_by_parent ON hosted_outbox(parent)");
    file_.Execute("CREATE TABLE IF NOT EXISTS hosted_state(key TEXT PRIMARY KEY, value TEXT NOT NULL)");
}

// An absent key and an empty value read the same. The hosted store relies on empty meaning "not
// yet" for its writer name, its feed places and the adoption of embedded documents.
std::string HostedCache::State(const std::string& key) {
    auto rows = file_.Query("SELECT value FROM hosted_state WHERE key = ?", {key});
    return rows.empty() ? std::string() : SqlText(rows[0][0]);
}
void HostedCache::SetState(const std::string& key, const std::string& value) {
    file_.Execute("INSERT OR REPLACE INTO hosted_state(key, value) VALUES(?, ?)", {key, value});
}

std::optional<HostedCache::MaybeJson> HostedCache::ReadBase(const std::string& path, std::string* revision,
                                                            Json* writes) {
    auto rows = file_.Query("SELECT revision, data, writes FROM hosted_documents WHERE path = ?", {path});
    if (rows.empty()) return std::nullopt;
    if (revision) *revision = SqlText(rows[0][0]);
    // Absent or unreadable marks become an empty object, so callers can look up and set members
    // without checking.
    if (writes) {
        *writes = IsNull(rows[0][2]) ? Json::object() : engine::ParseJsonText(SqlText(rows[0][2]));
        if (!writes->is_object()) *writes = Json::object();
    }
    // The outer optional is set and the inner one empty: known to be missing, unlike the plain
    // nullopt of a document never seen.
    if (IsNull(rows[0][1])) return MaybeJson{};
    // A copy that no longer reads as a document is as good as none: the server's is read again.
    Json data = engine::ParseJsonText(SqlText(rows[0][1]));
    if (!data.is_object()) {
        engine::Log::Error("This device's copy of {} is damaged; it is read from the server again", path);
        return std::nullopt;
    }
    return MaybeJson{std::move(data)};
}

// Only a strictly higher kept generation blocks the write: with "5-a" kept, "4-b" is turned away
// unless evenIfOlder is set, while "5-b" replaces it. A damaged copy reads as none, so whatever
// arrives replaces it. The result decides whether listeners are told.
bool HostedCache::WriteBase(const std::string& path, const std::string& revision, const MaybeJson& data,
                            const Json& writes, bool evenIfOlder) {
    std::string kept;
    auto current = ReadBase(path, &kept);
    if (current && !evenIfOlder && server::RevisionGeneration(kept) > server::RevisionGeneration(revision))
        return false;
    if (current && kept == revision && *current == data) return false;
    file_.Execute(
        "INSERT OR REPLACE INTO hosted_documents(path, parent, id, revision, data, writes) VALUES(?, ?, ?, ?, ?, ?)",
        {path, ParentOf(path), IdOf(path), revision, data ? SqlValue(data->dump()) : SqlValue(),
         SqlValue(writes.dump())});
    return true;
}

// The row stays, with its revision and marks, and only its data becomes NULL; a second call then
// finds nothing to change and returns false. A document never seen gets "0-", whose generation is
// below that of any real revision, so the next server copy replaces it.
bool HostedCache::ForgetBase(const std::string& path) {
    std::string revision;
    Json writes;
    if (ReadBase(path, &revision, &writes)) return WriteBase(path, revision, std::nullopt, writes, true);
    return WriteBase(path, "0-", std::nullopt, Json::object(), true);
}

// `present` holds full paths, not ids. Rows already known missing are skipped, so they are not
// forgotten again.
std::vector<std::string> HostedCache::BaseMembersBut(const std::string& collection,
                                                     const std::set<std::string>& present) {
    std::vector<std::string> gone;
    for (auto& row :
         file_.Query("SELECT path FROM hosted_documents WHERE parent = ? AND data IS NOT NULL", {collection})) {
        if (!present.count(SqlText(row[0]))) gone.push_back(SqlText(row[0]));
    }
    return gone;
}

std::optional<HostedCache::MaybeJson> HostedCache::View(const std::string& path, bool missingWhenUnseen) {
    std::optional<MaybeJson> view = ReadBase(path);
    if (!view && missingWhenUnseen) view = MaybeJson{};
    // Order matters, since each write is applied to the result of the one before: a create
    // followed by an update shows the updated document.
    auto rows = file_.Query("SELECT kind, data FROM hosted_outbox WHERE path = ? ORDER BY seq", {path});
    for (auto& row : rows) {
        WriteKind kind = WriteKindFromName(SqlText(row[0]));
        Json data = IsNull(row[1]) ? Json::object() : engine::ParseJsonText(SqlText(row[1]));
        if (!data.is_object()) continue;  // a damaged write, dropped when it comes to be sent
        // Without a server copy, a write other than an update starts from a missing document, so
        // the view is built from the outbox alone.
        if (!view) {
            if (kind == WriteKind::Update) continue;  // the server may have it; this device cannot tell
            view = MaybeJson{};
        }
        if (kind == WriteKind::Update && !*view) continue;  // it will fail; what is seen stays
        *view = ApplyWrite(kind, path, *view, data);
    }
    return view;
}

std::vector<DocumentSnapshot> HostedCache::Collection(const std::string& path, bool fromCache) {
    std::set<std::string> paths;
    for (auto& row : file_.Query("SELECT path FROM hosted_documents WHERE parent = ?", {path}))
        paths.insert(SqlText(row[0]));
    // Adds documents that so far exist only as unsent writes, such as one created offline. The set
    // keeps a path found in both tables from being listed twice.
    for (auto& row : file_.Query("SELECT path FROM hosted_outbox WHERE parent = ?", {path}))
        paths.insert(SqlText(row[0]));
    std::vector<std::pair<std::string, Json>> found;
    for (const auto& member : paths) {
        // With false, a member known only by an unsent update stays unknown and is left out.
        auto view = View(member, false);
        if (view && *view) found.emplace_back(member, **view);
    }
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return IdOf(a.first) < IdOf(b.first); });
    std::vector<DocumentSnapshot> documents;
    for (auto& [member, data] : found)
        documents.emplace_back(member, std::make_shared<const Json>(std::move(data)), fromCache);
    return documents;
}

// Lets an offline read tell a collection known to be empty from one never listed, which has to
// fail.
bool HostedCache::CollectionSeen(const std::string& path) {
    return !file_.Query("SELECT 1 FROM hosted_collections WHERE path = ?", {path}).empty();
}
void HostedCache::MarkCollectionSeen(const std::string& path) {
    file_.Execute("INSERT OR IGNORE INTO hosted_collections(path) VALUES(?)", {path});
}

int64_t HostedCache::AddWrite(WriteKind kind, const std::string& path, const Json& data) {
    file_.Execute(
        "INSERT INTO hosted_outbox(kind, path, parent, data) VALUES(?, ?, ?, ?)",
        {WriteKindName(kind), path, ParentOf(path), kind == WriteKind::Delete ? SqlValue() : SqlValue(data.dump())});
    // SQLite keeps this value per connection, so no other insert may come between. The seq
    // returned is the key of the write's promise and later its mark on the document.
    return std::get<int64_t>(file_.Query("SELECT last_insert_rowid()")[0][0]);
}

// Oldest first, without the bodies; Write loads and checks those one at a time.
std::vector<std::pair<int64_t, std::string>> HostedCache::Head(int limit) {
    std::vector<std::pair<int64_t, std::string>> head;
    for (auto& row : file_.Query("SELECT seq, path FROM hosted_outbox ORDER BY seq LIMIT ?", {int64_t{limit}}))
        head.emplace_back(std::get<int64_t>(row[0]), SqlText(row[1]));
    return head;
}

// False means there is nothing to send. The outputs are untouched when the row is gone, but
// already filled when it was damaged.
bool HostedCache::Write(int64_t seq, WriteKind& kind, std::string& path, Json& data) {
    auto rows = file_.Query("SELECT kind, path, data FROM hosted_outbox WHERE seq = ?", {seq});
    if (rows.empty()) return false;
    kind = WriteKindFromName(SqlText(rows[0][0]));
    path = SqlText(rows[0][1]);
    data = IsNull(rows[0][2]) ? Json::object() : engine::ParseJsonText(SqlText(rows[0][2]));
    if (!data.is_object()) {
        // Sending it could only wipe the document with something that is not one.
        engine::Log::Error("A write of {} kept on this device is damaged and is dropped: {}", path,
                           SqlText(rows[0][2]).substr(0, 120));
        // Left in place, the row would come back at the head of every later batch.
        RemoveWrite(seq);
        return false;
    }
    return true;
}

void HostedCache::RemoveWrite(int64_t seq) { file_.Execute("DELETE FROM hosted_outbox WHERE seq = ?", {seq}); }

int64_t HostedCache::Unsent() { return std::get<int64_t>(file_.Query("SELECT COUNT(*) FROM hosted_outbox")[0][0]); }

std::vector<std::pair<std::string, std::string>> HostedCache::EmbeddedDocuments(const std::string& deviceId) {
    std::vector<std::pair<std::string, std::string>> documents;
    // A save file the embedded store never used lacks this table, and selecting from it would
    // fail.
    if (file_.Query("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'server_documents'").empty())
        return documents;
    std::string own = "users/" + deviceId;
    // The slash before the wildcard keeps "users/ab" from also taking "users/abc". Ordering by
    // path queues a document ahead of those beneath it.
    for (auto& row : file_.Query("SELECT path, data FROM server_documents WHERE path = ? OR path LIKE ? ORDER BY path",
                                 {own, own + "/%"}))
        documents.emplace_back(SqlText(row[0]), SqlText(row[1]));
    return documents;
}

// The text is queued unparsed; if it is damaged, Write drops it when its turn comes. Each call
// adds another row, so the caller must adopt a document only once.
void HostedCache::AddCreate(const std::string& path, const std::string& data) {
    file_.Execute("INSERT INTO hosted_outbox(kind, path, parent, data) VALUES('create', ?, ?, ?)",
                  {path, ParentOf(path), data});
}

}  // namespace platform
