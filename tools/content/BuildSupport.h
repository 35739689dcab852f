#pragma once
// Small helpers of the content build: files, content hashes and running the external tools.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace content {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& file);
// Writes only when the bytes differ, so that unchanged outputs keep their time stamps. True when it wrote.
bool WriteIfChanged(const fs::path& file, const std::string& bytes);

// A 64-bit FNV-1a hash as 16 hex digits; Hasher mixes several parts.
class Hasher {
public:
    Hasher& Add(const std::string& bytes);
    Hasher& Add(double value);
    std::string Hex() const;

private:
    uint64_t value_ = 1469598103934665603ull;
};

struct ProcessResult {
    int status = -1;     // the exit status; -1 when it could not start
    std::string output;  // standard output and error together
};
ProcessResult Run(const std::vector<std::string>& argv);

// The first line that `tool args` prints, for cache keys; cached for the run.
std::string ToolVersion(const std::string& tool, const std::string& versionFlag);

// A path under `root` with forward slashes.
std::string Relative(const fs::path& file, const fs::path& root);
std::string WithoutExtension(const std::string& path);

}  // namespace content
