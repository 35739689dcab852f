#pragma once
// This device: its stable unique id (made once and kept in a file of its own beside the saves, so wiping the
// preferences keeps it), the per-user data folder, small files in that folder, and the clipboard and link opening,
// which go through hooks the app fills with the desktop's own; without them the clipboard is kept here and a link
// is only logged. A link without a scheme ("legal/privacy.html") names a page shipped with the game, in
// `shippedFolder`. Every link opened is kept in order, for development tools. The platform owns it.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class Device {
public:
    static constexpr const char* kIdFileName = "device-id";

    explicit Device(std::string dataFolder);

    // Made at the first call of the first run, the same ever after.
    const std::string& UniqueId();
    // Ends in a slash.
    const std::string& DataFolder() const { return dataFolder_; }

    // Text files in the data folder. A write replaces the file whole (written beside it, then renamed), so a
    // kill leaves the old or the new text. False or nullopt on a failure, which is logged.
    bool WriteFile(const std::string& name, const std::string& text) const;
    std::optional<std::string> ReadFile(const std::string& name) const;
    void DeleteFile(const std::string& name) const;

    std::function<std::string()> getClipboard;
    std::function<void(const std::string&)> setClipboard;
    std::function<void(const std::string&)> openUrl;
    // Where the pages shipped with the game lie, ending in a slash; the app sets it.
    std::string shippedFolder;
    std::string Clipboard() const;
    void SetClipboard(const std::string& text) const;
    // Opens the link, a shipped page as a file address.
    void OpenUrl(const std::string& url) const;
    const std::vector<std::string>& OpenedLinks() const { return opened_; }

private:
    std::string dataFolder_;
    std::string id_;
    mutable std::string clipboardFallback_;  // the clipboard when the app gave none
    mutable std::vector<std::string> opened_;
};

}  // namespace platform
