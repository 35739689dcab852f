/*
 * Returns the secret found in the data folder, or makes one when the file cannot be opened or its
 * text fails the check. A new secret is written to a temporary file, flushed and then renamed into
 * place, and the caller gets it only after all of that succeeded, so a returned secret is one the
 * next run can read back.
 */
#include "platform/documents/DeviceSecret.h"

#include "engine/core/Log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <random>

namespace platform {

namespace {

// Counted in hex digits of 4 bits each, so 64 digits carry 256 bits.
constexpr size_t kSecretLength = 64;

bool Valid(const std::string& secret) {
    if (secret.size() != kSecretLength) return false;
    for (char c : secret) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

std::string NewSecret() {
    std::random_device source;  // the kernel's random source
    static const char* hex = "0123456789abcdef";
    std::string secret;
    while (secret.size() < kSecretLength) {
        uint32_t word = source();
        // Each 32-bit word gives eight digits, lowest four bits first: a word ending in 0x1f
        // starts with "f1". Eight words make exactly 64 digits.
        for (int i = 0; i < 8; ++i, word >>= 4) secret += hex[word & 15];
    }
    return secret;
}

std::optional<std::string> Read(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return std::nullopt;
    struct stat info {};
    if (::fstat(fd, &info) == 0 && (info.st_mode & 077) != 0) {
        engine::Log::Warning("The document secret's file could be read by others; it is made private");
        ::fchmod(fd, 0600);
    }
    // One byte beyond the secret and its newline, so a first line that is too long reads as more
    // than 64 characters and fails Valid instead of being cut to fit.
    char buffer[kSecretLength + 2] = {};
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    ::close(fd);
    // An empty or unreadable file gives an empty text, not nullopt, so LoadOrMake logs that the
    // file held no secret.
    if (n <= 0) return std::string();
    std::string text(buffer, static_cast<size_t>(n));
    return text.substr(0, text.find_first_of("\r\n"));
}

}  // namespace

std::optional<std::string> DeviceSecret::LoadOrMake(const std::string& dataFolder) {
    std::error_code ec;
    std::filesystem::create_directories(dataFolder, ec);
    std::string path = (std::filesystem::path(dataFolder) / kFileName).string();
    if (auto stored = Read(path)) {
        if (Valid(*stored)) return stored;
        // A file that holds no secret cannot have signed anyone in; a new one replaces it.
        engine::Log::Warning("The document secret's file holds no secret; a new one is made");
    }
    std::string secret = NewSecret();
    // A leftover from an interrupted run is removed first, because O_EXCL refuses a file that
    // exists.
    std::string temporary = path + ".new";
    ::unlink(temporary.c_str());
    // Private from the start: no moment in which the secret lies in a file others can read.
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    bool ok = fd >= 0;
    std::string text = secret + "\n";
    if (ok) ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) && ::fsync(fd) == 0;
    if (fd >= 0) ::close(fd);
    if (ok) ok = ::rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok) {
        engine::Log::Error("The document secret cannot be kept in {}: {}", dataFolder, std::strerror(errno));
        ::unlink(temporary.c_str());
        return std::nullopt;
    }
    return secret;
}

}  // namespace platform
