#pragma once
// The secret this device signs in to the document server with. The device id is shown to the player (and so to
// anyone looking over a shoulder), so it names the account but never proves it: the proof is a random secret,
// made once and kept in a file of its own that only its owner may read. It is never logged.
#include <optional>
#include <string>

namespace platform {

class DeviceSecret {
public:
    static constexpr const char* kFileName = "document-secret";

    // The secret kept in `dataFolder`, made on the first call. A file others may read is made private first.
    // nullopt when no secret can be kept (the folder cannot be written); the reason is logged.
    static std::optional<std::string> LoadOrMake(const std::string& dataFolder);
};

}  // namespace platform
