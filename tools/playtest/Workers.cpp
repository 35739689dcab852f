#include "playtest/Workers.h"

#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <thread>
#include <vector>

namespace playtest {

bool RunInWorkers(size_t jobs, int workers, const std::function<engine::Json(size_t)>& run,
                  const std::function<void(const engine::Json&)>& onLine) {
    if (workers <= 0) workers = static_cast<int>(std::thread::hardware_concurrency());
    if (workers < 1) workers = 1;
    std::vector<FILE*> pipes;
    std::vector<pid_t> pids;
    for (int w = 0; w < workers; ++w) {
        int fds[2];
        if (pipe(fds) != 0) return false;
        pid_t pid = fork();
        if (pid == 0) {
            close(fds[0]);
            FILE* sink = fdopen(fds[1], "w");
            engine::Log::SetPrintLevel(engine::LogLevel::Error);
            for (size_t i = static_cast<size_t>(w); i < jobs; i += static_cast<size_t>(workers)) {
                std::string text = run(i).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
                std::fputs(text.c_str(), sink);
                std::fflush(sink);
            }
            std::fclose(sink);
            _exit(0);
        }
        close(fds[1]);
        pipes.push_back(fdopen(fds[0], "r"));
        pids.push_back(pid);
    }
    for (FILE* in : pipes) {
        std::string line;
        char buffer[8192];
        while (std::fgets(buffer, sizeof buffer, in)) {
            line += buffer;
            if (line.empty() || line.back() != '\n') continue;  // a long line arrives in pieces
            engine::Json parsed = engine::Json::parse(line, nullptr, false);
            line.clear();
            if (!parsed.is_discarded()) onLine(parsed);
        }
        std::fclose(in);
    }
    bool clean = true;
    for (pid_t pid : pids) {
        int code = 0;
        waitpid(pid, &code, 0);
        if (!WIFEXITED(code) || WEXITSTATUS(code) != 0) clean = false;
    }
    return clean;
}

}  // namespace playtest
