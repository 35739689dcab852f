#pragma once
// The HTTP client on libcurl's multi interface, polled without waiting once a frame.
#include "platform/http/HttpClient.h"

#include <memory>

namespace platform {

class Completions;
struct FaultPlan;

class CurlHttpClient final : public HttpClient {
public:
    CurlHttpClient(Completions& completions, const FaultPlan& faults);
    ~CurlHttpClient() override;

    engine::Task<HttpResponse> Get(std::string url, double timeoutSeconds) override;
    // Any method, with headers and a body. Servers are verified over TLS; redirects are not followed. Never fails
    // the task, as Get.
    engine::Task<HttpResponse> Send(HttpRequest request);
    // The platform phase: moves the transfers on and answers the finished ones.
    void Step();
    size_t Running() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
