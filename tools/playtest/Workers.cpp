#include "playtest/Workers.h"

#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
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
            // Each job in a process of its own, forked from one that has run nothing yet, so that no job sees
            // what an earlier one left behind and a job run again alone does just what it did here.
            int status = 0;
            for (size_t i = static_cast<size_t>(w); i < jobs; i += static_cast<size_t>(workers)) {
                std::fflush(sink);
                const pid_t job = fork();
                if (job == 0) {
                    std::string text = run(i).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
                    std::fputs(text.c_str(), sink);
                    std::fflush(sink);
                    _exit(0);
                }
                int code = 0;
                if (job < 0 || waitpid(job, &code, 0) < 0 || !WIFEXITED(code) || WEXITSTATUS(code) != 0) {
                    status = 1;
                    // A job that died wrote no answer: its line says which job and how, so that it can be found.
                    const std::string how = job < 0             ? "not started"
                                            : WIFSIGNALED(code) ? "signal " + std::to_string(WTERMSIG(code))
                                            : WIFEXITED(code)   ? "exit " + std::to_string(WEXITSTATUS(code))
                                                                : "lost";
                    const std::string line = engine::Json{{"job", i}, {"died", how}}.dump() + "\n";
                    std::fputs(line.c_str(), sink);
                }
            }
            std::fclose(sink);
            _exit(status);
        }
        close(fds[1]);
        pipes.push_back(fdopen(fds[0], "r"));
        pids.push_back(pid);
    }
    // Lines are taken from whichever worker has one, so that no worker waits on a full pipe for another.
    std::vector<std::string> partial(pipes.size());
    std::vector<pollfd> open;
    for (FILE* in : pipes) open.push_back({fileno(in), POLLIN, 0});
    size_t left = open.size();
    while (left > 0) {
        if (poll(open.data(), open.size(), -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        for (size_t w = 0; w < open.size(); ++w) {
            if (open[w].fd < 0 || !(open[w].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            char buffer[8192];
            const ssize_t got = read(open[w].fd, buffer, sizeof buffer);
            if (got <= 0) {
                open[w].fd = -1;
                --left;
                continue;
            }
            partial[w].append(buffer, static_cast<size_t>(got));
            for (size_t end; (end = partial[w].find('\n')) != std::string::npos;) {
                engine::Json parsed = engine::Json::parse(partial[w].substr(0, end), nullptr, false);
                partial[w].erase(0, end + 1);
                if (!parsed.is_discarded()) onLine(parsed);
            }
        }
    }
    for (FILE* in : pipes) std::fclose(in);
    bool clean = true;
    for (pid_t pid : pids) {
        int code = 0;
        waitpid(pid, &code, 0);
        if (!WIFEXITED(code) || WEXITSTATUS(code) != 0) clean = false;
    }
    return clean;
}

}  // namespace playtest
