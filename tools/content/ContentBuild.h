#pragma once
// The content build: reads the sources under a content folder and packs them into the folder the run time mounts.
// YAML templates and records are expanded and checked against the type registry, SVGs become atlas pages, scores
// become Ogg sounds, fonts are copied. Work that the external tools do is cached by the hash of its inputs and the
// tools' versions, so a one-file change redoes only that file. Register the types first.
#include <filesystem>
#include <string>
#include <vector>

namespace content {

struct BuildOptions {
    std::filesystem::path source;  // the content folder
    std::filesystem::path out;     // the packed folder
    std::filesystem::path cache;   // kept between builds
    // For an overlay build: the packed folder it is laid over. Its templates may be used, its items referenced.
    std::filesystem::path base;
    int jobs = 8;
};

struct BuildReport {
    bool ok = false;
    std::vector<std::string> errors;  // "content/ui/Popup.yaml: children[2].Button.onClick[0].operation: ..."
    int items = 0;
    int rasterised = 0;  // SVGs drawn in this build (not from the cache)
    int encoded = 0;     // scores rendered in this build
    int written = 0;     // packed files that changed
};

// On a fault the packed folder loses its index, so the run time never mounts half a build.
BuildReport BuildContent(const BuildOptions& options);

}  // namespace content
