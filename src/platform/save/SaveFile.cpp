/*
 * Opens one SQLite database per folder under an exclusive lock and groups writes into
 * transactions. Open settles the lock, the access checks and the health check before it creates
 * the lasting connection, so a refusal leaves no database open. After that the first Execute
 * begins a transaction, later ones join it and Commit ends it. A failed write rolls the whole
 * transaction back and sets a flag that makes further writes throw until Commit clears it. Query
 * reads over the same connection, so it sees writes that are not yet committed.
 */
#include "platform/save/SaveFile.h"

#include "engine/core/DateTime.h"
#include "engine/core/Log.h"

#include <SQLiteCpp/SQLiteCpp.h>
#include <fcntl.h>
#include <fmt/format.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <unordered_map>

namespace platform {

namespace fs = std::filesystem;

// Holds the connection and what depends on it, so the SQLite types stay out of the header. db is
// null unless the file is open, while folder and path keep their last values after Close.
struct SaveFile::Impl {
    std::string folder;
    std::string path;
    int lockFd = -1;
    std::unique_ptr<SQLite::Database> db;
    // Keyed by the exact SQL text, so values belong in parameters: text with values pasted in adds
    // an entry for each variant. Declared after db so that it is destroyed first, as statements
    // must be finalised before their connection closes.
    std::unordered_map<std::string, std::unique_ptr<SQLite::Statement>> statements;
    bool inTransaction = false;
    // Set by a failed write and cleared by Commit; in between, brokenReason is the text each
    // refused Execute throws.
    bool frameBroken = false;
    std::string brokenReason;

    // Compiles a statement on first use and returns the kept one afterwards. The reference
    // survives growth of the map, which holds pointers. Callers must reset the statement when
    // done, since the next use of the same SQL gets the same object.
    SQLite::Statement& Prepare(std::string_view sql) {
        auto found = statements.find(std::string(sql));
        if (found != statements.end()) return *found->second;
        auto statement = std::make_unique<SQLite::Statement>(*db, std::string(sql));
        return *statements.emplace(std::string(sql), std::move(statement)).first->second;
    }
    static void Bind(SQLite::Statement& statement, const std::vector<SqlValue>& params) {
        for (size_t i = 0; i < params.size(); ++i) {
            // SQLite numbers parameters from 1, so params[0] goes to index 1.
            int index = static_cast<int>(i + 1);
            std::visit(
                [&](const auto& v) {
                    using V = std::decay_t<decltype(v)>;
                    // An empty value becomes NULL: bind with an index alone binds NULL.
                    if constexpr (std::is_same_v<V, std::monostate>)
                        statement.bind(index);
                    else if constexpr (std::is_same_v<V, int64_t>)
                        statement.bind(index, static_cast<int64_t>(v));
                    else
                        statement.bind(index, v);
                },
                params[i]);
        }
    }
    void RollBack() {
        // Autocommit is off only inside a transaction. SQLite can end a transaction by itself
        // after some errors, a full disk among them, and ROLLBACK would then fail, so the
        // connection is asked instead of inTransaction.
        if (db && !sqlite3_get_autocommit(db->getHandle())) {
            try {
                db->exec("ROLLBACK");
            } catch (const std::exception&) {
                // Nothing more can be undone; the file keeps its last committed state.
            }
        }
        inTransaction = false;
    }
    void ReleaseLock() {
        if (lockFd >= 0) {
            flock(lockFd, LOCK_UN);
            close(lockFd);
            // Makes a second call do nothing, so a refused Open and a later Close can both
            // release.
            lockFd = -1;
        }
    }
};

namespace {

bool IsPermissionError(int error) { return error == EACCES || error == EPERM || error == EROFS; }

std::string ReadOnlyMessage(const std::string& folder, const std::string& why) {
    return fmt::format(
        "The game cannot write to its save folder {} ({}). Nothing was changed. Give the game write access to the "
        "folder and start it again.",
        folder, why);
}

// Whether an existing file opens as a database and passes SQLite's own check.
bool Healthy(const std::string& path, std::string& why) {
    try {
        // Without OPEN_CREATE a missing file is an error, not a new empty database. This
        // connection closes on return, before Open renames anything.
        SQLite::Database db(path, SQLite::OPEN_READWRITE);
        SQLite::Statement check(db, "PRAGMA quick_check");
        if (!check.executeStep()) {
            why = "no answer to the check";
            return false;
        }
        std::string answer = check.getColumn(0).getString();
        // quick_check answers with the single row "ok" for a sound file and with problem
        // descriptions otherwise; the first one is enough for the log.
        if (answer != "ok") {
            why = answer;
            return false;
        }
        return true;
    } catch (const std::exception& e) {
        why = e.what();
        return false;
    }
}

std::string DamagedName(const std::string& folder) {
    engine::DateTime now = engine::DateTime::UtcNow().ToLocal();
    std::string base = fmt::format("{}.damaged-{:04}{:02}{:02}-{:02}{:02}{:02}", SaveFile::kFileName, now.Year(),
                                   now.Month(), now.Day(), now.Hour(), now.Minute(), now.Second());
    std::string name = base;
    // Two files set aside within one second would share a name, and the rename would replace the
    // earlier one. The second gets "-2", the third "-3".
    for (int n = 2; fs::exists(fs::path(folder) / name); ++n) name = fmt::format("{}-{}", base, n);
    return name;
}

}  // namespace

std::string SqlText(const SqlValue& value) {
    const std::string* text = std::get_if<std::string>(&value);
    return text ? *text : std::string();
}

SaveFile::SaveFile() : impl_(std::make_unique<Impl>()) {}
SaveFile::~SaveFile() { Close(); }

bool SaveFile::IsOpen() const { return impl_->db != nullptr; }
std::string SaveFile::Path() const { return impl_->path; }

SaveOpenResult SaveFile::Open(const std::string& folder, int64_t limitBytes) {
    // Reopening is allowed: pending writes to the previous file are committed and its lock dropped
    // first.
    Close();
    problem_.clear();
    SaveOpenResult result;
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        result.status = IsPermissionError(ec.value()) ? SaveStatus::ReadOnly : SaveStatus::Failed;
        result.message = ReadOnlyMessage(folder, ec.message());
        return result;
    }
    // The lock sits on a file of its own, so it holds while the database is renamed or created. A
    // leftover lock file does not block a start: only the flock counts, and the system drops that
    // when the process ends.
    std::string lockPath = (fs::path(folder) / kLockName).string();
    int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        int error = errno;
        result.status = IsPermissionError(error) ? SaveStatus::ReadOnly : SaveStatus::Failed;
        result.message = ReadOnlyMessage(folder, std::strerror(error));
        return result;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Copied before close, which may overwrite errno.
        int error = errno;
        ::close(fd);
        result.status = error == EWOULDBLOCK ? SaveStatus::Locked : SaveStatus::Failed;
        result.message = error == EWOULDBLOCK
                             ? fmt::format(
                                   "Tilvaro is already running with the save folder {}. Close the other "
                                   "copy and start the game again.",
                                   folder)
                             : fmt::format("The save folder {} cannot be locked ({}).", folder, std::strerror(error));
        return result;
    }
    impl_->lockFd = fd;
    impl_->folder = folder;
    impl_->path = (fs::path(folder) / kFileName).string();

    // The lock is held from here on, so each failing return goes through refuse, which gives it up
    // first.
    auto refuse = [&](SaveStatus status, std::string message) {
        impl_->ReleaseLock();
        result.status = status;
        result.message = std::move(message);
        return result;
    };
    // The folder itself must be writable too, because SQLite creates the -wal and -shm files
    // beside the database.
    if (access(folder.c_str(), W_OK) != 0)
        return refuse(SaveStatus::ReadOnly, ReadOnlyMessage(folder, std::strerror(errno)));
    for (const char* suffix : {"", "-wal", "-shm"}) {
        std::string part = impl_->path + suffix;
        if (fs::exists(part) && access(part.c_str(), R_OK | W_OK) != 0) {
            return refuse(SaveStatus::ReadOnly, ReadOnlyMessage(folder, part + ": " + std::strerror(errno)));
        }
    }

    result.status = SaveStatus::Opened;
    std::string why;
    // A missing file is not damage: it skips this block and is created below with the status
    // Opened.
    if (fs::exists(impl_->path) && !Healthy(impl_->path, why)) {
        std::string damaged = DamagedName(folder);
        // SQLite finds the write-ahead log by the database's name. Left behind, it would sit
        // beside the new database, and the damaged copy would lose commits held only in the log,
        // so the parts move under one new base name.
        for (const char* suffix : {"", "-wal", "-shm"}) {
            std::string part = impl_->path + suffix;
            if (!fs::exists(part)) continue;
            fs::rename(part, (fs::path(folder) / (damaged + suffix)), ec);
            if (ec) {
                return refuse(SaveStatus::Failed,
                              fmt::format("The saved game in {} is damaged and could not be set aside ({}). "
                                          "Nothing was changed.",
                                          folder, ec.message()));
            }
        }
        engine::Log::Error("Save file damaged ({}); kept as {}", why, damaged);
        result.status = SaveStatus::Recovered;
        result.message = fmt::format(
            "Your saved game could not be read, so a new one was started. The damaged file was kept as {} in {}.",
            damaged, folder);
    }

    try {
        impl_->db = std::make_unique<SQLite::Database>(impl_->path, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        // Write-ahead logging with normal syncing: a commit survives the process being killed at any moment.
        impl_->db->exec("PRAGMA journal_mode=WAL");
        impl_->db->exec("PRAGMA synchronous=NORMAL");
        // SQLite limits size in whole pages, rounded down here: 1,000,000 bytes with 4096-byte
        // pages gives 244 pages. A limit smaller than one page becomes 1, because 0 would leave
        // the maximum unchanged. Writes past the maximum fail with SQLITE_FULL, the code Fail
        // treats as a full disk.
        if (limitBytes > 0) {
            int64_t pageSize = impl_->db->execAndGet("PRAGMA page_size").getInt64();
            impl_->db->exec(fmt::format("PRAGMA max_page_count={}", std::max<int64_t>(1, limitBytes / pageSize)));
        }
    } catch (const SQLite::Exception& e) {
        // The connection goes before refuse gives up the lock, so no other copy can take the
        // folder while this one still has the file open.
        impl_->statements.clear();
        impl_->db.reset();
        int code = e.getErrorCode();
        bool readOnly = code == SQLITE_READONLY || code == SQLITE_CANTOPEN || code == SQLITE_PERM;
        return refuse(readOnly ? SaveStatus::ReadOnly : SaveStatus::Failed,
                      readOnly ? ReadOnlyMessage(folder, e.what())
                               : fmt::format("The saved game in {} cannot be opened ({}).", folder, e.what()));
    }
    return result;
}

void SaveFile::Close() {
    if (impl_->db) {
        // Commit reports a failure through problem_ instead of throwing, so closing carries on and
        // Problem() still gives the reason afterwards.
        Commit();
        impl_->statements.clear();
        try {
            impl_->db.reset();
        } catch (const std::exception&) {
            // A close that fails leaves the last commit on disk.
        }
    }
    impl_->ReleaseLock();
}

// Replaces any earlier message. Later successful frames do not clear it; the next Open does.
void SaveFile::Fail(const std::string& what, const std::exception& error) {
    auto* sqlite = dynamic_cast<const SQLite::Exception*>(&error);
    // Errors that do not come from SQLite have no code and take the general message.
    int code = sqlite ? sqlite->getErrorCode() : 0;
    if (code == SQLITE_FULL) {
        problem_ =
            "The disk is full, so the game could not save. Free some space; what happened since the last save "
            "is not kept.";
    } else if (code == SQLITE_READONLY || code == SQLITE_PERM || code == SQLITE_CANTOPEN) {
        problem_ = ReadOnlyMessage(impl_->folder, error.what());
    } else {
        problem_ = fmt::format("The game could not save ({}).", error.what());
    }
    engine::Log::Error("Save file: {} failed: {}", what, error.what());
}

namespace {
// Readies a statement that failed for its next use; a failing reset repeats the error already being handled.
void Release(SQLite::Statement* statement) {
    // Null when BEGIN or Prepare threw before there was a statement.
    if (!statement) return;
    try {
        statement->reset();
    } catch (const std::exception&) {
    }
    statement->clearBindings();
}
}  // namespace

void SaveFile::Execute(std::string_view sql, const std::vector<SqlValue>& params) {
    if (!impl_->db) throw SaveError("the save file is not open");
    if (impl_->frameBroken) throw SaveError(impl_->brokenReason);
    SQLite::Statement* statement = nullptr;
    try {
        // The transaction starts with the first write, so a frame without writes has nothing to
        // commit. IMMEDIATE takes the write lock here, not at the first change.
        if (!impl_->inTransaction) {
            impl_->db->exec("BEGIN IMMEDIATE");
            impl_->inTransaction = true;
        }
        statement = &impl_->Prepare(sql);
        Impl::Bind(*statement, params);
        // exec throws if the statement yields a row, so a SELECT belongs in Query.
        statement->exec();
        // The statement is kept for reuse: reset ends its run, and clearing drops the old values,
        // which reset alone would leave bound.
        statement->reset();
        statement->clearBindings();
    } catch (const std::exception& e) {
        Release(statement);
        // One failed write undoes the whole frame, so a payment is never kept without its goods.
        impl_->RollBack();
        impl_->frameBroken = true;
        impl_->brokenReason = fmt::format("the save file refused this frame's writes: {}", e.what());
        Fail("a write", e);
        throw SaveError(impl_->brokenReason);
    }
}

std::vector<SqlRow> SaveFile::Query(std::string_view sql, const std::vector<SqlValue>& params) {
    if (!impl_->db) throw SaveError("the save file is not open");
    std::vector<SqlRow> rows;
    SQLite::Statement* statement = nullptr;
    try {
        // Needs no transaction and ignores frameBroken, so reading still works after a failed
        // write.
        statement = &impl_->Prepare(sql);
        Impl::Bind(*statement, params);
        while (statement->executeStep()) {
            SqlRow row;
            for (int i = 0; i < statement->getColumnCount(); ++i) {
                SQLite::Column column = statement->getColumn(i);
                switch (column.getType()) {
                    case SQLITE_INTEGER: row.emplace_back(column.getInt64()); break;
                    case SQLITE_FLOAT: row.emplace_back(column.getDouble()); break;
                    case SQLITE_NULL: row.emplace_back(std::monostate{}); break;
                    // Text arrives here, and so does a blob, whose bytes are returned as a string.
                    default: row.emplace_back(column.getString()); break;
                }
            }
            rows.push_back(std::move(row));
        }
        statement->reset();
        statement->clearBindings();
    } catch (const std::exception& e) {
        // A failed read throws but leaves the frame's transaction and its earlier writes as they
        // were.
        Release(statement);
        throw SaveError(fmt::format("the save file could not be read: {}", e.what()));
    }
    return rows;
}

void SaveFile::Commit() {
    // Cleared before the early return, because a broken frame has already been rolled back and has
    // no transaction left. Its Commit sends nothing and just lets the next frame write.
    impl_->frameBroken = false;
    if (!impl_->db || !impl_->inTransaction) return;
    try {
        impl_->db->exec("COMMIT");
        impl_->inTransaction = false;
    } catch (const std::exception& e) {
        // A failed COMMIT can leave the transaction open, and the next BEGIN would then fail.
        // Unlike Execute, this does not throw; callers learn of the loss from Problem().
        impl_->RollBack();
        Fail("saving the frame", e);
    }
}

}  // namespace platform
