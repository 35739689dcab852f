#pragma once
// Web requests for the connectivity probe, the web time and the document server. A request never blocks a frame:
// it is stepped in the platform phase and its answer arrives there on a later frame, on the main thread. The
// platform owns the client.
#include "engine/core/Routine.h"

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace platform {

struct HttpResponse {
    int status = 0;  // the HTTP status, 0 when no answer came
    std::string body;
    std::string error;  // empty on success; set for a failed connection, a timeout and a status of 400 or more
    bool Succeeded() const { return error.empty(); }
};

// A request of any method, for the document server.
struct HttpRequest {
    std::string method = "GET";
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    // Basic authentication when `user` is set. The password is handed to the connection only, never logged.
    std::string user;
    std::string password;
    double timeoutSeconds = 10;
    // A longer answer is cut off and fails.
    size_t maxBodyBytes = 4 << 20;
};

class HttpClient {
public:
    virtual ~HttpClient() = default;
    // Never fails the task: a failure is an answer with its error set.
    virtual engine::Task<HttpResponse> Get(std::string url, double timeoutSeconds) = 0;
};

}  // namespace platform
