/*
 * Backs the build steps with file access, cache keys and child processes. ReadFile and
 * WriteIfChanged throw when they cannot open a file, while Run reports through its result, so its
 * callers have to look at the status. ToolVersion sits on top of Run and shares one table between
 * threads; the other free functions keep no state.
 */
#include "BuildSupport.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

extern char** environ;

namespace content {

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

bool WriteIfChanged(const fs::path& file, const std::string& bytes) {
    std::error_code ec;
    if (fs::exists(file, ec) && fs::file_size(file, ec) == bytes.size() && ReadFile(file) == bytes) return false;
    fs::create_directories(file.parent_path());
    // The bytes go to a sibling file and the rename puts them in place, so a run that dies midway
    // leaves the old file whole. The inner block closes the stream, and so flushes it, before the
    // rename.
    fs::path temp = file;
    temp += ".part";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) throw std::runtime_error("cannot write " + file.string());
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    fs::rename(temp, file);
    return true;
}

Hasher& Hasher::Add(const std::string& bytes) {
    for (unsigned char c : bytes) {
        value_ ^= c;
        value_ *= 1099511628211ull;
    }
    // A separator, so that ("ab", "c") and ("a", "bc") differ.
    value_ ^= 0xff;
    value_ *= 1099511628211ull;
    return *this;
}

Hasher& Hasher::Add(double value) {
    std::ostringstream text;
    // 17 significant digits tell different doubles apart; with the default of 6, 0.1234567 and
    // 0.1234568 would hash alike.
    text.precision(17);
    text << value;
    return Add(text.str());
}

std::string Hasher::Hex() const {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value_));
    return text;
}

ProcessResult Run(const std::vector<std::string>& argv) {
    ProcessResult result;
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return result;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 2);
    posix_spawn_file_actions_addclose(&actions, pipeFds[1]);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's copy of the write end must go, or the read below would never see the end of the
    // output.
    close(pipeFds[1]);
    if (spawned != 0) {
        close(pipeFds[0]);
        result.output = argv[0] + ": " + std::strerror(spawned);
        return result;
    }
    // Drain the pipe before waiting: a child that fills it blocks, and waitpid would then never
    // return.
    char buffer[4096];
    ssize_t n;
    while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0) result.output.append(buffer, static_cast<size_t>(n));
    close(pipeFds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    // A child ended by a signal also gives -1.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

std::string ToolVersion(const std::string& tool, const std::string& versionFlag) {
    static std::mutex mutex;
    static std::map<std::string, std::string> versions;
    std::lock_guard lock(mutex);
    // Keyed by the tool alone, so the flag of the first call counts. The lock is held while the
    // tool runs, so threads that ask at once start it once.
    auto it = versions.find(tool);
    if (it != versions.end()) return it->second;
    ProcessResult r = Run({tool, versionFlag});
    std::string line = r.output.substr(0, r.output.find('\n'));
    return versions[tool] = line;
}

std::string Relative(const fs::path& file, const fs::path& root) { return fs::relative(file, root).generic_string(); }

std::string WithoutExtension(const std::string& path) {
    size_t slash = path.rfind('/');
    size_t dot = path.rfind('.');
    // A dot in a folder name is no extension: "v1.2/intro" comes back whole, "ui/Popup.yaml" gives
    // "ui/Popup".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path;
    return path.substr(0, dot);
}

}  // namespace content
