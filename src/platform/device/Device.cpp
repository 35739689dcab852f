/*
 * Gives the platform a lasting device id, small named files in the data folder, the clipboard and
 * the opening of links. The id is itself one of those files, read on first use and then held in
 * memory. Clipboard and link calls go to the installed hooks; without them the clipboard lives in
 * a member and an opened address is only logged and recorded.
 */
#include "platform/device/Device.h"

#include "engine/core/Log.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

namespace platform {

namespace fs = std::filesystem;

namespace {

// Four 32-bit draws, each padded to eight hex digits (0xab becomes "000000ab"), give the 32
// lowercase characters that `ValidId` expects.
std::string NewId() {
    std::random_device source;
    std::string id;
    for (int i = 0; i < 4; ++i) id += fmt::format("{:08x}", source());
    return id;
}

bool ValidId(const std::string& id) {
    if (id.size() != 32) return false;
    for (char c : id) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

}  // namespace

Device::Device(std::string dataFolder) : dataFolder_(std::move(dataFolder)) {
    // File names are appended directly, so "saves" becomes "saves/". An empty folder stays empty,
    // which keeps names relative to the working directory instead of the root.
    if (!dataFolder_.empty() && dataFolder_.back() != '/') dataFolder_ += '/';
}

const std::string& Device::UniqueId() {
    if (!id_.empty()) return id_;
    auto stored = ReadFile(kIdFileName);
    if (stored) {
        // Only the first line counts, which drops the newline written after the id below.
        std::string id = stored->substr(0, stored->find_first_of("\r\n"));
        if (ValidId(id)) return id_ = id;
        engine::Log::Warning("The device id file holds no id; a new id is made");
    }
    id_ = NewId();
    if (!WriteFile(kIdFileName, id_ + "\n")) engine::Log::Warning("The device id is kept for this run only");
    return id_;
}

// Writes a temporary file beside the target and renames it over the target only once complete, so
// a failure part way leaves the previous content in place.
bool Device::WriteFile(const std::string& name, const std::string& text) const {
    std::error_code ec;
    fs::create_directories(dataFolder_, ec);
    std::string path = dataFolder_ + name;
    std::string temporary = path + ".new";
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    bool ok = fd >= 0;
    for (size_t done = 0; ok && done < text.size();) {
        // A write may take only part of the text: if 6 of 10 bytes go through, the next pass
        // starts at offset 6 with 4 left.
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n <= 0)
            ok = false;
        else
            done += static_cast<size_t>(n);
    }
    if (fd >= 0) {
        // Flushed to the disk before the rename, so the final name does not come to stand for data
        // that was never stored.
        ok = ok && ::fsync(fd) == 0;
        // `close` stands first so that it runs even when an earlier step failed.
        ok = ::close(fd) == 0 && ok;
    }
    if (ok) {
        fs::rename(temporary, path, ec);
        ok = !ec;
    }
    if (!ok) {
        fs::remove(temporary, ec);
        engine::Log::Warning("Could not write {}", path);
    }
    return ok;
}

// No value means the file could not be opened; an existing empty file gives an empty text instead.
std::optional<std::string> Device::ReadFile(const std::string& name) const {
    std::ifstream in(dataFolder_ + name, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void Device::DeleteFile(const std::string& name) const {
    std::error_code ec;
    fs::remove(dataFolder_ + name, ec);
}

std::string Device::Clipboard() const { return getClipboard ? getClipboard() : clipboardFallback_; }

void Device::SetClipboard(const std::string& text) const {
    if (setClipboard)
        setClipboard(text);
    else
        clipboardFallback_ = text;
}

void Device::OpenUrl(const std::string& url) const {
    std::string address = url;
    if (!url.empty() && url.find("://") == std::string::npos) address = "file://" + shippedFolder + url;
    engine::Log::Info("Opening {}", address);
    opened_.push_back(address);
    if (openUrl) openUrl(address);
}

}  // namespace platform
