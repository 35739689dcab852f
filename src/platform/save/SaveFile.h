#pragma once
// The one file that holds this device's saves: the embedded document server, this device's document cache and
// the preferences. All writes of one frame are one transaction, committed in the commit phase, so a kill at any
// moment leaves each frame's writes all there or all absent. Opening takes a lock on the folder (a second copy of
// the game is refused), sets a damaged file aside under a dated name instead of overwriting it, and turns a
// read-only folder or a full disk into a message for the player. The platform owns it; the services that keep
// their state in it hold a reference.
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform {

using SqlValue = std::variant<std::monostate, int64_t, double, std::string>;
using SqlRow = std::vector<SqlValue>;

// A column's text; empty for a column that holds none.
std::string SqlText(const SqlValue& value);

// A write that did not reach the file. The frame's other writes are undone with it.
class SaveError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class SaveStatus {
    Opened,
    Recovered,  // the old file was damaged and set aside; a new one was started
    ReadOnly,   // the folder or the file cannot be written; nothing was touched
    Locked,     // another copy of the game has the folder
    Failed,     // anything else that keeps the file from opening
};

struct SaveOpenResult {
    SaveStatus status = SaveStatus::Failed;
    std::string message;  // for the player; empty when the file opened cleanly
    bool Usable() const { return status == SaveStatus::Opened || status == SaveStatus::Recovered; }
};

class SaveFile {
public:
    static constexpr const char* kFileName = "tilvaro.db";
    static constexpr const char* kLockName = "tilvaro.lock";

    SaveFile();
    ~SaveFile();
    SaveFile(const SaveFile&) = delete;
    SaveFile& operator=(const SaveFile&) = delete;

    // `limitBytes` above 0 makes the disk look full past that size.
    SaveOpenResult Open(const std::string& folder, int64_t limitBytes = 0);
    // Commits what is pending and releases the file and the lock.
    void Close();
    bool IsOpen() const;
    std::string Path() const;

    // Runs one statement inside this frame's transaction (begun by the first write of the frame). Throws SaveError
    // when it fails; the frame's earlier writes are then undone and its later ones refused until the next frame.
    void Execute(std::string_view sql, const std::vector<SqlValue>& params = {});
    std::vector<SqlRow> Query(std::string_view sql, const std::vector<SqlValue>& params = {});

    // Ends the frame's transaction. A failure (a full disk) undoes the frame and sets the problem message.
    void Commit();
    // What went wrong since opening, for the player; empty while all is well.
    const std::string& Problem() const { return problem_; }

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::string problem_;
    void Fail(const std::string& what, const std::exception& error);
};

}  // namespace platform
