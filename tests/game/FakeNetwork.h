#pragma once
// A web client whose answers the test gives, one request at a time, and a network switch: what the monitor and the
// time source see of the network, without one.
#include "platform/http/HttpClient.h"
#include "platform/http/Reachability.h"

#include <deque>

class FakeHttp : public platform::HttpClient {
public:
    struct Request {
        std::string url;
        double timeout;
        engine::Promise<platform::HttpResponse> answer;
    };
    engine::Task<platform::HttpResponse> Get(std::string url, double timeoutSeconds) override {
        pending.push_back({std::move(url), timeoutSeconds, {}});
        ++sent;
        return pending.back().answer.GetTask();
    }
    // Answers the oldest request still waiting.
    void Answer(platform::HttpResponse response) {
        Request request = std::move(pending.front());
        pending.pop_front();
        request.answer.SetResult(std::move(response));
    }
    void Fail(std::string error = "Timeout was reached") { Answer({0, "", std::move(error)}); }
    void Succeed(std::string body = "") { Answer({200, std::move(body), ""}); }

    std::deque<Request> pending;
    int sent = 0;
};

class FakeReachability : public platform::Reachability {
public:
    platform::NetworkReachability Status() const override { return status; }
    platform::NetworkReachability status = platform::NetworkReachability::ReachableViaLocalAreaNetwork;
};
