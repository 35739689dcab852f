/*
 * Keeps a running local time in one shared instance: it starts from the device clock, advances
 * with each frame and is replaced when a web time request ends. Requests start through the
 * GetServerTime operation or on return from a pause, not in Awake. Listeners of OnDateReceived are
 * told after each request, whether or not it brought a time.
 */
#include "game/puzzle/level/ServerTime.h"

#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "platform/PlatformConfig.h"
#include "platform/http/HttpClient.h"
#include "platform/http/WebTime.h"

TILVARO_DEFINE_TYPE(ServerTime)
void ServerTime::Describe(engine::TypeBuilder<ServerTime>& t) {
    t.Operation("GetServerTime", &ServerTime::GetServerTime);
}

TILVARO_DEFINE_RECORD(RealTime)
void RealTime::Describe(engine::TypeBuilder<RealTime>& t) {
    t.Field("abbreviation", &RealTime::abbreviation)
        .Field("client_ip", &RealTime::client_ip)
        .Field("datetime", &RealTime::datetime)
        .Field("day_of_week", &RealTime::day_of_week)
        .Field("day_of_year", &RealTime::day_of_year)
        .Field("dst", &RealTime::dst)
        .Field("dst_offset", &RealTime::dst_offset)
        .Field("raw_offset", &RealTime::raw_offset)
        .Field("timezone", &RealTime::timezone)
        .Field("unixtime", &RealTime::unixtime)
        .Field("utc_datetime", &RealTime::utc_datetime)
        .Field("utc_offset", &RealTime::utc_offset)
        .Field("week_number", &RealTime::week_number);
}

void ServerTime::Inject(Injection& in) {
    in(http);
    in(config);
}

void ServerTime::Awake() {
    // A second instance removes its whole object, not just this component, and the first stays in
    // place.
    if (THIS.Get() && THIS.Get() != this) {
        engine::Runtime::Current().Destroy(&GetEntity());
        return;
    }
    THIS = this;
    serverTime = engine::DateTime::Now();
}

void ServerTime::OnDestroy() {
    // The check keeps a destroyed duplicate from clearing the pointer to the instance still in
    // use.
    if (THIS.Get() == this) THIS = nullptr;
}

void ServerTime::Update() { serverTime = serverTime.AddSeconds(engine::Time::DeltaTime()); }

void ServerTime::OnApplicationPause(bool paused) {
    if (paused) return;
    // Sets the device time first, so serverTime is already current while the new request runs.
    serverTime = engine::DateTime::Now();
    GetServerTime();
}

// Each call starts its own routine; overlapping ones each set the time and raise the signal.
void ServerTime::GetServerTime() { StartRoutine(GetTimeAsync()); }

engine::Routine ServerTime::GetTimeAsync() {
    platform::WebTimeAnswer answer;
    // Without http or config the answer stays empty and takes the same fallback as a failed
    // request.
    if (http && config) answer = co_await platform::RequestWebTime(http, config->timeUrl);
    // A failed or malformed answer falls back to the device clock.
    serverTime = answer.time ? answer.time->ToLocal() : engine::DateTime::Now();
    // Puts the signal at least one frame after the call, even when no request was made.
    // dateReceived is set before raising, so listeners already see it true.
    co_await engine::NextFrame{};
    dateReceived = true;
    OnDateReceived.Raise();
}
