#pragma once
// The current date and time as the game stores it at exit: the web time service's answer when there is one, the
// device clock otherwise, advanced by the frame time in between. It never holds a time older than the device's
// at creation or at a resume, so a stale or year-1 value cannot become the date of exit. A scene service made from
// its template at start-up and bound by its class; the first one made stays, a later one destroys itself.
#include "engine/core/DateTime.h"
#include "engine/scene/Component.h"
#include "engine/scene/Runtime.h"
#include "game/framework/DiContainer.h"

#include <string>

namespace platform {
class HttpClient;
struct PlatformConfig;
}  // namespace platform

class ServerTime : public engine::Component {
    TILVARO_TYPE(ServerTime, engine::Component)

public:
    static inline engine::Static<ServerTime*> THIS;
    // Raised after each answer or fallback, one frame after it was set.
    static inline engine::StaticEvent<> OnDateReceived;

    engine::DateTime serverTime;
    bool dateReceived = false;

    platform::HttpClient* http = nullptr;
    platform::PlatformConfig* config = nullptr;
    void Inject(Injection& in);

    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    // A resume sets the device clock at once and asks the service again.
    void OnApplicationPause(bool paused) override;

    // Asks the time service; the loading window calls it once it shows.
    void GetServerTime();
    engine::Routine GetTimeAsync();
};

// The answer of the time service; only `datetime` is read. Kept for the record it describes.
struct RealTime {
    TILVARO_RECORD(RealTime)
public:
    std::string abbreviation;
    std::string client_ip;
    std::string datetime;
    int day_of_week = 0;
    int day_of_year = 0;
    bool dst = false;
    int dst_offset = 0;
    int raw_offset = 0;
    std::string timezone;
    int unixtime = 0;
    std::string utc_datetime;
    std::string utc_offset;
    int week_number = 0;
};
