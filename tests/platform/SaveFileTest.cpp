/*
 * Checks the save file by what the next opening reads back: after a relaunch, a lock conflict,
 * damaged bytes, a size limit, an unwritable folder and a kill. SetUp has already opened the
 * fixture's platform on the folder, so a test that alters the files or opens another Platform to
 * use them calls Stop first; the one that doesn't is the test of the lock itself. Writes go to
 * disk when a frame runs, or through Save or Commit where no frame does.
 */
#include "PlatformFixture.h"
#include "platform/device/Device.h"
#include "platform/documents/DocumentStore.h"
#include "platform/preferences/Preferences.h"

#include <SQLiteCpp/SQLiteCpp.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <random>
#include <sstream>

namespace platform::test {
namespace {

namespace fs = std::filesystem;
using engine::Json;

// Binary mode keeps each byte as it is on disk, so results can be compared for damage or change. A
// file that cannot be opened gives an empty string, the same as an empty file.
std::string Contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Directory iteration has no promised order; sorting lets two listings be compared with ==. Only
// names directly in the folder are listed, and a folder that cannot be read throws.
std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class SaveFileTest : public PlatformTest {};

TEST_F(SaveFileTest, PreferencesKeepTheirKindAndOutliveARelaunch) {
    Preferences& prefs = platform.Prefs();
    prefs.SetInt("lives", 4);
    prefs.SetFloat("LifeTime", 1234.5f);
    prefs.SetString("VansSave", "{\"van\":1}");
    EXPECT_EQ(prefs.GetInt("lives"), 4);
    EXPECT_EQ(prefs.GetString("lives", "none"), "none") << "another kind reads as the fallback";
    EXPECT_EQ(prefs.GetInt("missing", -1), -1);
    std::string id = platform.ThisDevice().UniqueId();
    Frames(1);
    Relaunch();
    Preferences& again = platform.Prefs();
    EXPECT_EQ(again.GetInt("lives"), 4);
    // 1234.5 has an exact binary form, so the values can be compared without a tolerance.
    EXPECT_EQ(again.GetFloat("LifeTime"), 1234.5f);
    EXPECT_EQ(again.GetString("VansSave"), "{\"van\":1}");

    again.DeleteKey("lives");
    EXPECT_FALSE(again.HasKey("lives"));
    again.DeleteAll();
    EXPECT_FALSE(again.HasKey("VansSave"));
    Frames(1);
    Relaunch();
    // LifeTime was not deleted by name, so its absence after reopening shows that DeleteAll
    // reached the disk and not just the values in memory.
    EXPECT_FALSE(platform.Prefs().HasKey("LifeTime"));
    EXPECT_EQ(platform.ThisDevice().UniqueId(), id) << "wiping the preferences keeps the device id";
    EXPECT_EQ(id.size(), 32u);
}

TEST_F(SaveFileTest, WritesBetweenFramesReachTheDiskOnSave) {
    platform.Prefs().SetInt("Exit", 1);
    // No frame runs in this test, so Save alone has to commit the value.
    platform.Prefs().Save();
    // Read the file from a second connection, as a process that starts after a kill would.
    SQLite::Database db((fs::path(folder) / SaveFile::kFileName).string(), SQLite::OPEN_READONLY);
    // A missing row makes execAndGet throw, which fails the test as a wrong value would.
    EXPECT_EQ(db.execAndGet("SELECT value FROM preferences WHERE key = 'Exit'").getInt(), 1);
}

TEST_F(SaveFileTest, ASecondCopyOnTheSameFolderIsRefusedUntilTheFirstCloses) {
    Platform second;
    auto refused = second.Open(folder);
    EXPECT_EQ(refused.status, SaveStatus::Locked);
    EXPECT_NE(refused.message.find("already running"), std::string::npos);
    EXPECT_FALSE(second.IsOpen());
    // Releases the folder for `second`, which may try again after its refusal. TearDown calls Stop
    // once more, so Close has to accept a platform that is already closed.
    Stop();
    EXPECT_TRUE(second.Open(folder).Usable());
}

TEST_F(SaveFileTest, ADamagedFileIsSetAsideAndThePlayerIsTold) {
    Run(platform.Documents().Set("users/me", {{"Coins", 10}}));
    Stop();
    fs::path file = fs::path(folder) / SaveFile::kFileName;
    // `apply` captures the local `file` by reference, so the list must not outlive this test.
    struct Damage {
        const char* what;
        std::function<void()> apply;
    };
    std::vector<Damage> damages = {
        {"not a database", [&] { std::ofstream(file, std::ios::binary | std::ios::trunc) << "saved game, honest"; }},
        {"pages overwritten",
         [&] {
             std::string bytes = Contents(file);
             // Leaves the first 100 bytes, the SQLite header, as they were: the file still looks
             // like a database and the damage shows only once its pages are read. Bytes 100, 107,
             // 114 and so on are overwritten.
             for (size_t i = 100; i < bytes.size(); i += 7) bytes[i] = static_cast<char>(0xA5);
             std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
         }},
    };
    for (const auto& damage : damages) {
        SCOPED_TRACE(damage.what);
        {
            // Each round starts from a healthy file with known content. No runtime is installed,
            // so Commit takes the place of a frame, and the end of this scope destroys the writer
            // before the file is touched.
            Platform writer;
            ASSERT_TRUE(writer.Open(folder).Usable());
            writer.Documents().Set("users/me", {{"Coins", 10}});
            writer.Commit();
        }
        // A leftover write-ahead log can hold good copies of pages, which SQLite would read in
        // place of the damaged ones. Removing a name that does not exist is no error.
        for (const char* suffix : {"-wal", "-shm"}) fs::remove(file.string() + suffix);
        damage.apply();
        std::string damagedBytes = Contents(file);

        Platform reader;
        auto result = reader.Open(folder);
        ASSERT_EQ(result.status, SaveStatus::Recovered) << result.message;
        EXPECT_EQ(reader.SaveMessage(), result.message);
        std::string keptAs;
        for (const auto& name : FilesIn(folder)) {
            // Matches by content as well as by name: the main file must be kept byte for byte, and
            // a side file set aside with it does not count.
            if (name.find(".damaged-") != std::string::npos && name.find("-wal") == std::string::npos &&
                name.find("-shm") == std::string::npos && Contents(fs::path(folder) / name) == damagedBytes) {
                keptAs = name;
            }
        }
        ASSERT_FALSE(keptAs.empty()) << "the damaged bytes are kept";
        EXPECT_NE(result.message.find(keptAs), std::string::npos) << result.message;
        EXPECT_TRUE(reader.Documents().ServerGet("users/me").is_null()) << "a new file was started";
        reader.Close();
        // Leaves only the newly started file, so the next round cannot mistake this round's kept
        // copy for its own.
        fs::remove(fs::path(folder) / keptAs);
    }
}

TEST_F(SaveFileTest, AFullDiskUndoesTheWholeFrameAndSaysSo) {
    Run(platform.Documents().Set("users/me", {{"Coins", 10}, {"Crystals", 5}}));
    platform.Prefs().SetInt("paid", 0);
    Frames(1);
    Stop();
    // Set while the platform is closed, so the limit is in place when Start opens the file. The
    // first documents were written without it.
    platform.Faults().saveFileLimitBytes = 64 * 1024;
    Start();
    // A payment and its goods in one frame; the goods do not fit.
    platform.Documents().Update("users/me", {{"Crystals", 0}});
    platform.Prefs().SetInt("paid", 1);
    platform.Documents().Merge("users/me/VanSaves/van1", {{"save", std::string(256 * 1024, 'x')}});
    // The 256 KiB text alone is four times the 64 KiB limit, so this frame's commit cannot
    // succeed.
    Frames(2);
    EXPECT_NE(platform.SaveMessage().find("disk is full"), std::string::npos) << platform.SaveMessage();
    Stop();
    // Lifts the limit and reopens, so the checks below read what the disk holds and not what was
    // left in memory.
    platform.Faults().saveFileLimitBytes = 0;
    Start();
    // Crystals is 5 again, not 0, and paid is 0, not 1: the two small writes went back together
    // with the large one that did not fit.
    EXPECT_EQ(platform.Documents().ServerGet("users/me"), Json({{"Coins", 10}, {"Crystals", 5}}));
    EXPECT_EQ(platform.Prefs().GetInt("paid"), 0);
    EXPECT_TRUE(platform.SaveMessage().empty());
}

// Opens the platform as an unprivileged user in a child process, as root writes anywhere; the exit code is the
// status and the message goes through a pipe.
std::pair<int, std::string> OpenAsNobody(const std::string& folder) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return {-1, "no pipe"};
    pid_t child = fork();
    if (child == 0) {
        close(pipeFds[0]);
        // The group goes first, since a process that has given up root may no longer change it. A
        // test run by an ordinary user skips this and stays that user.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(100);
        Platform platform;
        auto result = platform.Open(folder);
        if (write(pipeFds[1], result.message.data(), result.message.size()) < 0) _exit(101);
        // _exit leaves without running destructors or exit handlers, so the child does not finish
        // the test program it was copied from or flush its buffered output a second time.
        _exit(static_cast<int>(result.status));
    }
    // While the parent holds a write end too, read never reports the end of the pipe and the loop
    // below would wait forever.
    close(pipeFds[1]);
    std::string message;
    char buffer[512];
    // Reads to the end before waiting for the child: a child blocked on a full pipe would never
    // exit. A death by signal is returned as -1.
    for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;) message.append(buffer, static_cast<size_t>(n));
    close(pipeFds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, message};
}

TEST_F(SaveFileTest, AReadOnlyFolderGivesAClearMessageAndChangesNothing) {
    Run(platform.Documents().Set("users/me", {{"Coins", 10}}));
    Stop();
    fs::path file = fs::path(folder) / SaveFile::kFileName;
    std::string before = Contents(file);
    auto namesBefore = FilesIn(folder);
    // 0555 forbids creating or renaming files here, yet lets other users in. mkdtemp makes the
    // folder for its owner alone, and the unprivileged child could not reach the file otherwise.
    chmod(folder.c_str(), 0555);
    for (const auto& name : namesBefore) chmod((fs::path(folder) / name).c_str(), 0444);

    auto [status, message] = OpenAsNobody(folder);
    EXPECT_EQ(status, static_cast<int>(SaveStatus::ReadOnly)) << message;
    EXPECT_NE(message.find("cannot write"), std::string::npos) << message;
    EXPECT_EQ(Contents(file), before);
    EXPECT_EQ(FilesIn(folder), namesBefore);

    // TearDown needs a writable folder to delete what is in it.
    chmod(folder.c_str(), 0755);
    for (const auto& name : namesBefore) chmod((fs::path(folder) / name).c_str(), 0644);
}

// A child writes frame after frame (five documents and a preference a frame) until it is killed at a random
// moment. Reopened, the file passes its check and each frame's writes are all there or all absent, in order.
TEST_F(SaveFileTest, AKillAtAnyMomentLeavesWholeFrames) {
    // The child needs the folder unlocked, and an open SQLite connection must not be carried
    // across a fork.
    Stop();
    // A fixed seed gives the same delays on each run; where in a frame the kill lands still
    // depends on scheduling.
    std::mt19937 random(7);
    int lastSeen = -1;
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        pid_t child = fork();
        if (child == 0) {
            engine::Runtime runtime;
            Platform writer;
            if (!writer.Open(folder).Usable()) _exit(3);
            writer.Install(runtime);
            // Continues after the last committed frame: with 41 stored it starts at 42, and with
            // nothing stored at 0. A frame lost to the kill is written again, so the numbers have
            // no gaps across rounds.
            for (int frame = writer.Prefs().GetInt("frame", -1) + 1;; ++frame) {
                for (int part = 0; part < 5; ++part) {
                    // Zero padding makes the order of names the order of frames: 000009-4 comes
                    // before 000010-0. The check by index below relies on it.
                    writer.Documents().Set(fmt::format("frames/{:06}-{}", frame, part),
                                           {{"frame", frame}, {"pad", std::string(2000, 'p')}});
                }
                writer.Prefs().SetInt("frame", frame);
                runtime.Frame(1.0 / 30);
            }
        }
        usleep(std::uniform_int_distribution<int>(20'000, 150'000)(random));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        // SIGKILL cannot be caught, so a normal exit means the child ended before it, for example
        // with 3 when the folder did not open.
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped on its own with " << status;

        Platform reader;
        auto result = reader.Open(folder);
        ASSERT_EQ(result.status, SaveStatus::Opened) << result.message;
        {
            SQLite::Database db((fs::path(folder) / SaveFile::kFileName).string(), SQLite::OPEN_READONLY);
            EXPECT_EQ(db.execAndGet("PRAGMA integrity_check").getString(), "ok");
        }
        int frame = reader.Prefs().GetInt("frame", -1);
        EXPECT_GE(frame, lastSeen) << "committed frames stay";
        lastSeen = frame;
        auto task = reader.Documents().GetCollection("frames");
        reader.Commit();
        engine::Runtime runtime;
        reader.Install(runtime);
        for (int i = 0; i < 3 && !task.IsDone(); ++i) runtime.Frame(1.0 / 30);
        ASSERT_TRUE(task.IsDone());
        const auto& docs = task.Result();
        // The preference tells how many documents must exist: frame 41 means 42 * 5 = 210. A kill
        // before the first commit leaves -1, and so 0 documents.
        ASSERT_EQ(docs.size(), static_cast<size_t>((frame + 1) * 5)) << "every part of frames 0 to " << frame;
        // Indexes 0 to 4 belong to frame 0 and 5 to 9 to frame 1, so a missing or misplaced part
        // shows up as a wrong number.
        for (size_t i = 0; i < docs.size(); ++i) EXPECT_EQ(docs[i].Data()["frame"], static_cast<int>(i / 5));
        // Closes while the runtime it was installed in still exists, the order the fixture's Stop
        // keeps; at the end of the scope the runtime would go first.
        reader.Close();
    }
    EXPECT_GT(lastSeen, 0) << "the writer got some frames done";
}

}  // namespace
}  // namespace platform::test
