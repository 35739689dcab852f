// tilvaro-content: packs content/ into the folder the game mounts. Exits non-zero, with one line per fault naming the
// file and key, when a source is wrong.
#include "ContentBuild.h"

#include "engine/core/Log.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

namespace content {
// Generated from the list of register functions (see tools/content/CMakeLists.txt).
void RegisterContentTypes();
}  // namespace content

// Exit codes: 2 for a bad command line, 1 for a failed build, 0 for success. Options are read left
// to right, so a repeated one keeps its last value.
int main(int argc, char** argv) {
    content::BuildOptions options;
    // hardware_concurrency may return 0 when the count is unknown, so the default is held between
    // 1 and 8: 0 gives 1 job, 16 gives 8. An explicit -j replaces it, with no upper limit.
    options.jobs = static_cast<int>(std::min(8u, std::max(1u, std::thread::hardware_concurrency())));
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Takes the argument after the current option and moves the loop's i past it, so the value
        // isn't then read as an option itself.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "tilvaro-content: %s needs a value\n", arg.c_str());
                std::exit(2);
            }
            return argv[++i];
        };
        if (arg == "--source")
            options.source = value();
        else if (arg == "--out")
            options.out = value();
        else if (arg == "--cache")
            options.cache = value();
        else if (arg == "--base")
            options.base = value();
        else if (arg == "-j")
            options.jobs = std::max(1, std::atoi(value().c_str()));
        else {
            std::fprintf(stderr, "usage: tilvaro-content --source DIR --out DIR --cache DIR [--base DIR] [-j N]\n");
            return 2;
        }
    }
    // --base may be left out; the other three folders are required.
    if (options.source.empty() || options.out.empty() || options.cache.empty()) {
        std::fprintf(stderr, "usage: tilvaro-content --source DIR --out DIR --cache DIR [--base DIR] [-j N]\n");
        return 2;
    }
    engine::Log::SetPrintLevel(engine::LogLevel::Error);
    content::RegisterContentTypes();
    content::BuildReport report = content::BuildContent(options);
    // Errors go to stderr before the result is checked, and the summary below goes to stdout.
    for (const auto& error : report.errors) std::fprintf(stderr, "%s\n", error.c_str());
    if (!report.ok) {
        std::fprintf(stderr, "content: %zu error(s)\n", report.errors.size());
        return 1;
    }
    std::printf("content: %d items, %d pictures drawn, %d scores rendered, %d files changed\n", report.items,
                report.rasterised, report.encoded, report.written);
    return 0;
}
