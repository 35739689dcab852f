#pragma once
// What tests and development tools make go wrong on purpose. The platform owns one plan; every service reads its
// own entry when it is asked for something, so a test can delay, fail or cut off a service between two frames.
#include <cstdint>
#include <string>

namespace platform {

struct ServiceFaults {
    // Completions are held back this many real seconds, as a slow network would.
    double delaySeconds = 0;
    // Every request fails with this message.
    bool fail = false;
    std::string failMessage = "the service refused the request";
    // The service behaves as though it had no network, whatever the rest of the device does.
    bool disconnected = false;
};

struct FaultPlan {
    // The whole device is without a network: reachability says so, requests fail, documents work offline. The
    // connectivity switch of the development tools sets this.
    bool networkDown = false;
    ServiceFaults documents;
    ServiceFaults http;
    ServiceFaults analytics;
    // Loads of advertisements (initialising the client always works).
    ServiceFaults ads;
    // The consent information update, and the loading of the consent form.
    ServiceFaults consent;
    ServiceFaults consentForm;
    // App events of the social client.
    ServiceFaults social;
    // The disk fills up once the save file reaches this size; 0 for no limit.
    int64_t saveFileLimitBytes = 0;
};

}  // namespace platform
