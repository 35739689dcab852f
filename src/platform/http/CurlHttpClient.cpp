#include "platform/http/CurlHttpClient.h"

#include "platform/Completions.h"
#include "platform/FaultPlan.h"

#include <curl/curl.h>
#include <fmt/format.h>

#include <map>
#include <mutex>

namespace platform {

namespace {

size_t Append(char* data, size_t size, size_t count, void* user) {
    static_cast<std::string*>(user)->append(data, size * count);
    return size * count;
}

void StartCurl() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

struct CurlHttpClient::Impl {
    Completions& completions;
    const FaultPlan& faults;
    CURLM* multi = nullptr;
    struct Transfer {
        engine::Promise<HttpResponse> promise;
        std::string body;
        char error[CURL_ERROR_SIZE] = {};
    };
    std::map<CURL*, std::unique_ptr<Transfer>> transfers;

    Impl(Completions& c, const FaultPlan& f) : completions(c), faults(f) {
        StartCurl();
        multi = curl_multi_init();
    }
    ~Impl() {
        for (auto& [easy, transfer] : transfers) {
            curl_multi_remove_handle(multi, easy);
            curl_easy_cleanup(easy);
        }
        curl_multi_cleanup(multi);
    }

    void Answer(engine::Promise<HttpResponse> promise, HttpResponse response) {
        completions.Post([promise, response]() mutable { promise.SetResult(std::move(response)); },
                         faults.http.delaySeconds);
    }
};

CurlHttpClient::CurlHttpClient(Completions& completions, const FaultPlan& faults)
    : impl_(std::make_unique<Impl>(completions, faults)) {}
CurlHttpClient::~CurlHttpClient() = default;

size_t CurlHttpClient::Running() const { return impl_->transfers.size(); }

engine::Task<HttpResponse> CurlHttpClient::Get(std::string url, double timeoutSeconds) {
    engine::Promise<HttpResponse> promise;
    auto task = promise.GetTask();
    const ServiceFaults& faults = impl_->faults.http;
    if (impl_->faults.networkDown || faults.disconnected) {
        impl_->Answer(promise, HttpResponse{0, {}, "Cannot connect to destination host: the network is down"});
        return task;
    }
    if (faults.fail) {
        impl_->Answer(promise, HttpResponse{0, {}, faults.failMessage});
        return task;
    }
    CURL* easy = curl_easy_init();
    auto transfer = std::make_unique<Impl::Transfer>();
    transfer->promise = promise;
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(timeoutSeconds * 1000));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Append);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer->body);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->error);
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "Tilvaro");
    impl_->transfers.emplace(easy, std::move(transfer));
    curl_multi_add_handle(impl_->multi, easy);
    return task;
}

void CurlHttpClient::Step() {
    if (impl_->transfers.empty()) return;
    int running = 0;
    curl_multi_perform(impl_->multi, &running);
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(impl_->multi, &queued)) {
        if (message->msg != CURLMSG_DONE) continue;
        CURL* easy = message->easy_handle;
        CURLcode result = message->data.result;
        auto found = impl_->transfers.find(easy);
        if (found == impl_->transfers.end()) continue;
        auto transfer = std::move(found->second);
        impl_->transfers.erase(found);
        HttpResponse response;
        long status = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        response.status = static_cast<int>(status);
        response.body = std::move(transfer->body);
        if (result != CURLE_OK) {
            response.error = transfer->error[0] ? transfer->error : curl_easy_strerror(result);
        } else if (status >= 400) {
            response.error = fmt::format("HTTP/1.1 {}", status);
        }
        curl_multi_remove_handle(impl_->multi, easy);
        curl_easy_cleanup(easy);
        impl_->Answer(transfer->promise, std::move(response));
    }
}

}  // namespace platform
