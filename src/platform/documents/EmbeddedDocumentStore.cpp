/*
 * Plays both the server and the device's cache in tables of one save file, with the fault plan
 * deciding whether the store counts as online. Online, reads and writes go to the server table and
 * are copied to the cache; offline, they use the cache, and writes are also queued. Step must run
 * each frame: it sends the queue once online and then delivers to listeners. Results are worked
 * out inside the call but reach the caller later, through the posted completions.
 */
#include "platform/documents/EmbeddedDocumentStore.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "platform/Completions.h"
#include "platform/FaultPlan.h"
#include "platform/documents/DocumentListeners.h"
#include "platform/documents/DocumentWrites.h"
#include "platform/save/SaveFile.h"

#include <nlohmann/json.hpp>

#include <map>
#include <optional>

namespace platform {

namespace {

using MaybeJson = std::optional<Json>;

// A stored document's text as a document: nullopt when it is no JSON object (a damaged save file's row).
MaybeJson AsDocument(const SqlValue& stored) {
    // Text that does not parse comes back as a discarded value, which is treated like valid JSON
    // of another type, such as an array.
    Json parsed = engine::ParseJsonText(SqlText(stored));
    if (parsed.is_discarded() || !parsed.is_object()) return std::nullopt;
    return parsed;
}

}  // namespace

// Holds references to the save file, the completions and the fault plan, so all three must outlive
// the store. The fault plan is read afresh at each call, so a change in it takes effect at once.
struct EmbeddedDocumentStore::Impl {
    SaveFile& file;
    Completions& completions;
    const FaultPlan& faults;

    // A starting value only; the constructor replaces it with the real state.
    DocumentListeners listeners{true};
    // Completions of writes made offline, by their place in the queue of kept writes.
    std::map<int64_t, engine::Promise<void>> pendingPromises;

    Impl(SaveFile& f, Completions& c, const FaultPlan& p) : file(f), completions(c), faults(p) {
        file.Execute(
            "CREATE TABLE IF NOT EXISTS server_documents(path TEXT PRIMARY KEY, parent TEXT NOT NULL, id TEXT NOT "
            "NULL, data TEXT NOT NULL)");
        // Serves the collection reads, which select by parent and order by id.
        file.Execute("CREATE INDEX IF NOT EXISTS server_documents_by_parent ON server_documents(parent, id)");
        // A row with no data is a document this device knows to be missing.
        file.Execute(
            "CREATE TABLE IF NOT EXISTS cached_documents(path TEXT PRIMARY KEY, parent TEXT NOT NULL, id TEXT NOT "
            "NULL, data TEXT)");
        file.Execute("CREATE INDEX IF NOT EXISTS cached_documents_by_parent ON cached_documents(parent, id)");
        // Records which collections were read while online, so that offline an empty collection
        // can be told from one never read.
        file.Execute("CREATE TABLE IF NOT EXISTS cached_collections(path TEXT PRIMARY KEY)");
        // Stored texts that could not be read as documents, kept as they were found (see SetAside).
        file.Execute(
            "CREATE TABLE IF NOT EXISTS damaged_documents(seq INTEGER PRIMARY KEY AUTOINCREMENT, path TEXT NOT NULL, "
            "copy TEXT NOT NULL, data, found TEXT NOT NULL)");
        // AUTOINCREMENT does not reuse the number of a deleted row, so a number in pendingPromises
        // cannot come to mean a later write. The data is null for a delete.
        file.Execute(
            "CREATE TABLE IF NOT EXISTS kept_writes(seq INTEGER PRIMARY KEY AUTOINCREMENT, kind TEXT NOT NULL, path "
            "TEXT NOT NULL, data TEXT)");
        // Starting from the present state keeps the first delivery from looking like a switch
        // between online and offline.
        listeners = DocumentListeners(Online());
    }

    // Either fault alone takes the store offline.
    bool Online() const { return !faults.networkDown && !faults.documents.disconnected; }
    double Delay() const { return faults.documents.delaySeconds; }

    // What was set aside since opening, for the player; empty while every document read well.
    std::string problem;

    // A stored text that is no document is moved out of the way, byte for byte, into damaged_documents: the
    // document then reads as missing, so the game goes on (a new player's record, a van or an event not begun)
    // without ever writing over what was there, and the player is told. `copy` names the table it came from.
    void SetAside(const std::string& path, const char* copy, const SqlValue& data) {
        engine::Log::Error("The stored document {} is damaged; it is kept aside and reads as missing", path);
        file.Execute("INSERT INTO damaged_documents(path, copy, data, found) VALUES(?, ?, ?, ?)",
                     {path, std::string(copy), data, engine::DateTime::UtcNow().ToString()});
        // Several damaged texts still give the player a single message.
        if (problem.empty()) {
            problem =
                "Part of your saved game could not be read, so that part starts afresh. What could not be read was "
                "kept in the save file.";
        }
    }

    MaybeJson ReadServer(const std::string& path) {
        auto rows = file.Query("SELECT data FROM server_documents WHERE path = ?", {path});
        if (rows.empty()) return std::nullopt;
        MaybeJson document = AsDocument(rows[0][0]);
        if (!document) {
            // The text is copied aside before its row is deleted, so a failure between the two
            // steps cannot lose it.
            SetAside(path, "server", rows[0][0]);
            file.Execute("DELETE FROM server_documents WHERE path = ?", {path});
        }
        return document;
    }
    void WriteServer(const std::string& path, const MaybeJson& data) {
        if (data) {
            file.Execute("INSERT OR REPLACE INTO server_documents(path, parent, id, data) VALUES(?, ?, ?, ?)",
                         {path, ParentOf(path), IdOf(path), data->dump()});
        } else {
            file.Execute("DELETE FROM server_documents WHERE path = ?", {path});
        }
    }
    // The cached state: nullopt when this device has never seen the document; else its data or missing.
    std::optional<MaybeJson> ReadCache(const std::string& path) {
        auto rows = file.Query("SELECT data FROM cached_documents WHERE path = ?", {path});
        if (rows.empty()) return std::nullopt;
        // The inner nullopt says "known to be missing", while the outer one, returned above for no
        // row, says "never seen". Callers depend on the difference, so the two must not be merged.
        if (std::holds_alternative<std::monostate>(rows[0][0])) return MaybeJson{};
        MaybeJson document = AsDocument(rows[0][0]);
        if (!document) {
            // This device's copy only: it is forgotten, as though never seen, and the server's copy counts.
            SetAside(path, "cache", rows[0][0]);
            file.Execute("DELETE FROM cached_documents WHERE path = ?", {path});
            return std::nullopt;
        }
        return MaybeJson{std::move(document)};
    }
    void WriteCache(const std::string& path, const MaybeJson& data) {
        // Unlike the server table, a missing document keeps a row here, with null data, so the
        // device remembers that it is missing.
        file.Execute("INSERT OR REPLACE INTO cached_documents(path, parent, id, data) VALUES(?, ?, ?, ?)",
                     {path, ParentOf(path), IdOf(path), data ? SqlValue(data->dump()) : SqlValue()});
    }
    // What a listener sees now: the server's copy online, this device's copy offline (nullopt: nothing known).
    std::optional<MaybeJson> Visible(const std::string& path) {
        if (!Online()) return ReadCache(path);
        MaybeJson server = ReadServer(path);
        auto cached = ReadCache(path);
        // The cache is written only when it differs, and a document never cached is recorded even
        // if the server lacks it. That is how a change made on the server's side reaches the cache
        // of a followed document.
        if (!cached || *cached != server) WriteCache(path, server);
        return server;
    }

    void Succeed(engine::Promise<void> promise) {
        // Posted rather than set here, so the caller has its task in hand before the result
        // arrives.
        completions.Post([promise]() mutable { promise.SetResult(); }, Delay());
    }
    template <typename T>
    void Fail(engine::Promise<T> promise, std::string message) {
        completions.Post(
            [promise, message]() mutable { promise.SetError(std::make_exception_ptr(DocumentError(message))); },
            Delay());
    }

    engine::Task<> Write(WriteKind kind, std::string path, Json data) {
        // A malformed call throws at once; failures of the store itself come through the task.
        if (!IsDocumentPath(path)) throw std::invalid_argument("not a document path: " + path);
        if (kind != WriteKind::Delete && !data.is_object()) {
            throw std::invalid_argument("a document is a JSON object: " + path);
        }
        engine::Promise<void> promise;
        auto task = promise.GetTask();
        // A planned failure ends the write before anything is stored or queued.
        if (faults.documents.fail) {
            Fail(promise, faults.documents.failMessage);
            return task;
        }
        try {
            if (Online()) {
                // An update of a missing document throws here, before either table is touched.
                MaybeJson next = ApplyWrite(kind, path, ReadServer(path), data);
                WriteServer(path, next);
                WriteCache(path, next);
                Succeed(promise);
            } else {
                auto cached = ReadCache(path);
                // With a known state the write is applied to the cache at once, and an update of a
                // document known to be missing throws and is not queued. For a document never
                // seen, an update leaves the cache alone, since there are no fields to change, and
                // is still queued for the server to decide. Other kinds start from nothing: a
                // merge of {"a":1} caches just {"a":1} until the server's copy replaces it.
                if (cached)
                    WriteCache(path, ApplyWrite(kind, path, *cached, data));
                else if (kind != WriteKind::Update)
                    WriteCache(path, ApplyWrite(kind, path, std::nullopt, data));
                file.Execute(
                    "INSERT INTO kept_writes(kind, path, data) VALUES(?, ?, ?)",
                    {WriteKindName(kind), path, kind == WriteKind::Delete ? SqlValue() : SqlValue(data.dump())});
                // Must directly follow the insert, since another insert would change the answer.
                auto seq = file.Query("SELECT last_insert_rowid()");
                // The caller's task stays open until the queue is sent; going offline does not
                // fail it.
                pendingPromises[std::get<int64_t>(seq[0][0])] = promise;
            }
            // Reached only when the write was applied or queued, so a failed write wakes no
            // listener.
            listeners.Changed(path);
        } catch (const DocumentError& e) {
            Fail(promise, e.what());
        } catch (const SaveError& e) {
            Fail(promise, e.what());
        }
        return task;
    }

    // Applies the writes kept while offline, in the order made.
    void SendKeptWrites() {
        // Order matters: a set that creates a document followed by an update of it would fail if
        // the update went first.
        auto rows = file.Query("SELECT seq, kind, path, data FROM kept_writes ORDER BY seq");
        for (auto& row : rows) {
            int64_t seq = std::get<int64_t>(row[0]);
            std::string path = SqlText(row[2]);
            WriteKind kind = WriteKindFromName(SqlText(row[1]));
            // A delete was stored with null data and gets an empty object back; null here is not
            // damage.
            MaybeJson kept =
                std::holds_alternative<std::monostate>(row[3]) ? MaybeJson{Json::object()} : AsDocument(row[3]);
            if (!kept) {
                SetAside(path, "write", row[3]);
                file.Execute("DELETE FROM kept_writes WHERE seq = ?", {seq});
                continue;
            }
            Json data = std::move(*kept);
            std::optional<engine::Promise<void>> promise;
            // Promises live in memory only, so a write queued in an earlier run has none and is
            // applied with nobody waiting.
            if (auto found = pendingPromises.find(seq); found != pendingPromises.end()) {
                promise = found->second;
                pendingPromises.erase(found);
            }
            try {
                MaybeJson next = ApplyWrite(kind, path, ReadServer(path), data);
                WriteServer(path, next);
                WriteCache(path, next);
                if (promise) Succeed(*promise);
            } catch (const DocumentError& e) {
                // The server's state refused the write, so the cache, which may show it as done,
                // goes back to the server's copy.
                WriteCache(path, ReadServer(path));
                if (promise)
                    Fail(*promise, e.what());
                else
                    engine::Log::Warning("A write kept while offline failed: {}", e.what());
            }
            // Removed only after the result is stored. If storing throws SaveError, the loop ends
            // with this row and the later ones still queued, and the next Step starts again from
            // here.
            file.Execute("DELETE FROM kept_writes WHERE seq = ?", {seq});
            // Also after a refused write, because the listener may have been shown the state that
            // was just undone.
            listeners.Changed(path);
        }
    }

    void Step() {
        const bool online = Online();
        try {
            // Sent before delivery: online, listeners are shown the server's copy, and looking at
            // it also overwrites the cache. The other way round they would briefly see their
            // offline writes vanish.
            if (online) SendKeptWrites();
        } catch (const SaveError& e) {
            engine::Log::Warning("Writes kept while offline wait for the next frame: {}", e.what());
        }
        listeners.Deliver(online, [this](const std::string& path) { return Visible(path); });
    }
};

EmbeddedDocumentStore::EmbeddedDocumentStore(SaveFile& file, Completions& completions, const FaultPlan& faults)
    : impl_(std::make_unique<Impl>(file, completions, faults)) {}
// Defined here because destroying the unique_ptr needs the complete Impl, which the header does
// not have.
EmbeddedDocumentStore::~EmbeddedDocumentStore() = default;

engine::Task<DocumentSnapshot> EmbeddedDocumentStore::Get(std::string path) {
    if (!IsDocumentPath(path)) throw std::invalid_argument("not a document path: " + path);
    engine::Promise<DocumentSnapshot> promise;
    auto task = promise.GetTask();
    Impl& s = *impl_;
    if (s.faults.documents.fail) {
        s.Fail(promise, s.faults.documents.failMessage);
        return task;
    }
    try {
        DocumentSnapshot snapshot;
        if (s.Online()) {
            MaybeJson server = s.ReadServer(path);
            // A missing document is cached as missing too, so a later offline update of it fails
            // at once.
            s.WriteCache(path, server);
            snapshot = DocumentSnapshot(path, server ? std::make_shared<const Json>(*server) : nullptr, false);
        } else {
            auto cached = s.ReadCache(path);
            // Never seen and known to be missing both fail, so an offline read does not report a
            // document as absent.
            if (!cached || !*cached) {
                s.Fail(promise, "offline: this device has no copy of " + path);
                return task;
            }
            snapshot = DocumentSnapshot(path, std::make_shared<const Json>(**cached), true);
        }
        // The snapshot is fixed now; a write made during the delay does not change what this read
        // returns.
        s.completions.Post([promise, snapshot]() mutable { promise.SetResult(snapshot); }, s.Delay());
    } catch (const SaveError& e) {
        s.Fail(promise, e.what());
    }
    return task;
}

engine::Task<std::vector<DocumentSnapshot>> EmbeddedDocumentStore::GetCollection(std::string path) {
    if (!IsCollectionPath(path)) throw std::invalid_argument("not a collection path: " + path);
    engine::Promise<std::vector<DocumentSnapshot>> promise;
    auto task = promise.GetTask();
    Impl& s = *impl_;
    if (s.faults.documents.fail) {
        s.Fail(promise, s.faults.documents.failMessage);
        return task;
    }
    try {
        std::vector<DocumentSnapshot> documents;
        bool online = s.Online();
        if (online) {
            auto rows = s.file.Query("SELECT path, data FROM server_documents WHERE parent = ? ORDER BY id", {path});
            // Recorded even when there are no rows, so that the empty collection can be answered
            // offline later.
            s.file.Execute("INSERT OR IGNORE INTO cached_collections(path) VALUES(?)", {path});
            for (auto& row : rows) {
                // Read again one by one, so that a damaged row is set aside, cached as missing and
                // left out of the result, while the other documents still arrive.
                MaybeJson data = s.ReadServer(SqlText(row[0]));
                s.WriteCache(SqlText(row[0]), data);
                if (data)
                    documents.emplace_back(SqlText(row[0]), std::make_shared<const Json>(std::move(*data)), false);
            }
        } else {
            auto rows = s.file.Query(
                "SELECT path, data FROM cached_documents WHERE parent = ? AND data IS NOT NULL ORDER BY id", {path});
            bool seen = !s.file.Query("SELECT 1 FROM cached_collections WHERE path = ?", {path}).empty();
            // A collection that was read online and is empty gives an empty list. One never read
            // as a whole gives the documents cached singly, if there are some, and fails only when
            // there are none.
            if (!seen && rows.empty()) {
                s.Fail(promise, "offline: this device has no copy of " + path);
                return task;
            }
            for (auto& row : rows) {
                // Goes through ReadCache so a damaged copy is set aside and skipped.
                auto cached = s.ReadCache(SqlText(row[0]));
                if (cached && *cached)
                    documents.emplace_back(SqlText(row[0]), std::make_shared<const Json>(std::move(**cached)), true);
            }
        }
        s.completions.Post([promise, documents]() mutable { promise.SetResult(documents); }, s.Delay());
    } catch (const SaveError& e) {
        s.Fail(promise, e.what());
    }
    return task;
}

engine::Task<> EmbeddedDocumentStore::Write(WriteKind kind, std::string path, Json data) {
    return impl_->Write(kind, std::move(path), std::move(data));
}

ListenerRegistration EmbeddedDocumentStore::Listen(std::string path, Listener listener) {
    // Add checks the path and throws on a malformed one; the first snapshot comes from a later
    // Step.
    return impl_->listeners.Add(std::move(path), std::move(listener));
}

const std::string& EmbeddedDocumentStore::Problem() const { return impl_->problem; }

engine::DateTime EmbeddedDocumentStore::Now() const { return engine::DateTime::UtcNow(); }
bool EmbeddedDocumentStore::Online() const { return impl_->Online(); }

void EmbeddedDocumentStore::ServerMerge(const std::string& path, const Json& data) {
    if (!IsDocumentPath(path)) throw std::invalid_argument("not a document path: " + path);
    MaybeJson next = ApplyWrite(WriteKind::Merge, path, impl_->ReadServer(path), data);
    // The cache is left alone here, as for a change made by another client; it catches up at the
    // next online read or when a listener's document is delivered.
    impl_->WriteServer(path, next);
    impl_->listeners.Changed(path);
}

Json EmbeddedDocumentStore::ServerGet(const std::string& path) {
    if (!IsDocumentPath(path)) throw std::invalid_argument("not a document path: " + path);
    MaybeJson server = impl_->ReadServer(path);
    // A missing document becomes JSON null, which no stored document can be, as each is an object.
    return server ? *server : Json();
}

void EmbeddedDocumentStore::Seed(const std::string& path, const Json& data) {
    // An existing document is kept, so seeding again at each start does not undo changes. Neither
    // the cache nor the listeners are told.
    if (!impl_->ReadServer(path)) impl_->WriteServer(path, data);
}

void EmbeddedDocumentStore::Step() { impl_->Step(); }

}  // namespace platform
