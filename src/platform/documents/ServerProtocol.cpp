/*
 * Maps strings to strings and keeps no state between calls. CheckAddress gets scheme and host from
 * HostOf and lets plain http through just for the hosts IsLoopbackHost accepts. Locate names the
 * device's database with UserDatabase, and PathOf leads from a database and id back to a path. Bad
 * input is reported through the return value: an empty host, false, nullopt, 0 or a reason in
 * words.
 */
#include "platform/documents/ServerProtocol.h"

#include <cctype>

namespace platform::server {

namespace {

// The host of an absolute URL, without brackets or port; empty when there is none.
std::string HostOf(const std::string& url, std::string& scheme) {
    size_t colon = url.find("://");
    if (colon == std::string::npos) return {};
    scheme = url.substr(0, colon);
    for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    size_t start = colon + 3;
    size_t end = url.find_first_of("/?#", start);
    std::string authority = url.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (authority.find('@') != std::string::npos) return {};  // credentials never go in the address
    if (!authority.empty() && authority[0] == '[') {
        size_t close = authority.find(']');
        return close == std::string::npos ? std::string() : authority.substr(1, close - 1);
    }
    return authority.substr(0, authority.find(':'));
}

}  // namespace

// Judges the text and looks no name up, so another name that resolves to this machine is not
// accepted.
bool IsLoopbackHost(const std::string& host) {
    if (host == "localhost" || host == "::1") return true;
    // 127.0.0.0/8, written as four decimal parts.
    if (host.rfind("127.", 0) != 0) return false;
    int parts = 0;
    size_t i = 0;
    while (i <= host.size()) {
        size_t dot = host.find('.', i);
        std::string part = host.substr(i, dot == std::string::npos ? std::string::npos : dot - i);
        if (part.empty() || part.size() > 3) return false;
        for (char c : part) {
            if (!std::isdigit(static_cast<unsigned char>(c))) return false;
        }
        if (std::stoi(part) > 255) return false;
        ++parts;
        if (dot == std::string::npos) break;
        i = dot + 1;
    }
    return parts == 4;
}

std::string CheckAddress(const std::string& url) {
    std::string scheme;
    std::string host = HostOf(url, scheme);
    if (host.empty()) return "\"" + url + "\" is not a server address (https://host[:port], no user or password)";
    if (scheme == "https") return {};
    if (scheme == "http") {
        if (IsLoopbackHost(host)) return {};
        return "plain http is refused for \"" + host + "\": the secret would cross the network in the clear; use https";
    }
    return "\"" + scheme + "\" is not a protocol the document server is reached by";
}

std::string Escape(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // Bytes are taken as unsigned so that c >> 4 stays within 0 to 15 for UTF-8 text too. A slash,
    // 0x2F, becomes "%2F".
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string UserDatabase(const std::string& userName) {
    static const char* hex = "0123456789abcdef";
    std::string out = "userdb-";
    // Two digits for a byte, the high half first: "ab" gives "userdb-6162".
    for (unsigned char c : userName) {
        out += hex[c >> 4];
        out += hex[c & 15];
    }
    return out;
}

std::optional<Location> Locate(const std::string& path, const std::string& deviceId) {
    const std::string own = "users/" + deviceId;
    if (path == own) return Location{UserDatabase(deviceId), "player"};
    // The slash in the prefix keeps the device "a1" from claiming "users/a12/x".
    if (path.rfind(own + "/", 0) == 0) return Location{UserDatabase(deviceId), path.substr(own.size() + 1)};
    // "settings/" is nine characters long, so a longer path leaves an id of at least one.
    if (path.rfind("settings/", 0) == 0 && path.size() > 9) return Location{"settings", path.substr(9)};
    return std::nullopt;
}

std::string PathOf(const std::string& database, const std::string& id, const std::string& deviceId) {
    if (database == "settings") return "settings/" + id;
    if (id == "player") return "users/" + deviceId;
    return "users/" + deviceId + "/" + id;
}

long RevisionGeneration(const std::string& revision) {
    size_t dash = revision.find('-');
    // Nine digits at most, so the sum below fits a 32-bit long. "12-ab" has its dash at 2 and
    // gives 1 * 10 + 2 = 12; "-ab" and "12" give 0.
    if (dash == 0 || dash == std::string::npos || dash > 9) return 0;
    long generation = 0;
    for (size_t i = 0; i < dash; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(revision[i]))) return 0;
        generation = generation * 10 + (revision[i] - '0');
    }
    return generation;
}

}  // namespace platform::server
