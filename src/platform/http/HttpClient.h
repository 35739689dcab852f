#pragma once
// Web requests for the connectivity probe and the web time. A request never blocks a frame: it is stepped in the
// platform phase and its answer arrives there on a later frame, on the main thread. The platform owns the client.
#include "engine/core/Routine.h"

#include <string>

namespace platform {

struct HttpResponse {
    int status = 0;  // the HTTP status, 0 when no answer came
    std::string body;
    std::string error;  // empty on success; set for a failed connection, a timeout and a status of 400 or more
    bool Succeeded() const { return error.empty(); }
};

class HttpClient {
public:
    virtual ~HttpClient() = default;
    // Never fails the task: a failure is an answer with its error set.
    virtual engine::Task<HttpResponse> Get(std::string url, double timeoutSeconds) = 0;
};

}  // namespace platform
