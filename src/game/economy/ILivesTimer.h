#pragma once
// The countdown of infinite lives, for the screens with a lives widget.
#include "engine/core/DateTime.h"
#include "engine/core/Event.h"

class ILivesTimer {
public:
    virtual ~ILivesTimer() = default;
    // Seconds left, at the start and once a real-time second.
    virtual engine::Event<float>& InfinityLivesRemain() = 0;
    virtual engine::Event<>& InfinityLivesEnded() = 0;
    // The seconds left as of the last tick.
    virtual float InfinityLivesTimeLeft() const = 0;
    // (Re)starts the countdown towards `time`, a local time.
    virtual void UpdateInfinityLivesTimer(engine::DateTime time) = 0;
};
