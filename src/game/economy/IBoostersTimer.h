#pragma once
// The infinity-booster countdowns, one per kind, for the pregame popup: seconds left at the start and once a
// real-time second, and the end of each. The ends of the three pre-level kinds are class-wide events of
// BoostersTimer; InfinityEnded gives them too.
#include "engine/core/DateTime.h"
#include "engine/core/Event.h"
#include "game/economy/RewardTypes.h"

class IBoostersTimer {
public:
    using Kind = InfinityBoosterType;

    virtual ~IBoostersTimer() = default;
    virtual engine::Event<float>& InfinityRemain(Kind kind) = 0;
    virtual engine::Event<>& InfinityEnded(Kind kind) = 0;
    // The seconds told last.
    virtual float InfinityTimeLeft(Kind kind) const = 0;
    // Starts the kind's countdown towards `time`, a local time, unless a level is being played or it runs already.
    virtual void UpdateInfinityTimer(Kind kind, engine::DateTime time) = 0;

    engine::Event<float>& InfinityRocketRemain() { return InfinityRemain(Kind::Rocket); }
    engine::Event<float>& InfinityDynamiteRemain() { return InfinityRemain(Kind::Dynamite); }
    engine::Event<float>& InfinityColorBombRemain() { return InfinityRemain(Kind::ColorBomb); }
    engine::Event<float>& InfinityHammerRemain() { return InfinityRemain(Kind::Hammer); }
    engine::Event<float>& InfinitySawRemain() { return InfinityRemain(Kind::Saw); }
    engine::Event<float>& InfinityPaintRollerRemain() { return InfinityRemain(Kind::PaintRoller); }
    engine::Event<float>& InfinityWindmillRemain() { return InfinityRemain(Kind::Windmill); }
    engine::Event<>& InfinityHammerEnded() { return InfinityEnded(Kind::Hammer); }
    engine::Event<>& InfinitySawEnded() { return InfinityEnded(Kind::Saw); }
    engine::Event<>& InfinityPaintRollerEnded() { return InfinityEnded(Kind::PaintRoller); }
    engine::Event<>& InfinityWindmillEnded() { return InfinityEnded(Kind::Windmill); }
    float InfinityRocketTimeLeft() const { return InfinityTimeLeft(Kind::Rocket); }
    float InfinityDynamiteTimeLeft() const { return InfinityTimeLeft(Kind::Dynamite); }
    float InfinityColorBombTimeLeft() const { return InfinityTimeLeft(Kind::ColorBomb); }
    float InfinityHammerTimeLeft() const { return InfinityTimeLeft(Kind::Hammer); }
    float InfinitySawTimeLeft() const { return InfinityTimeLeft(Kind::Saw); }
    float InfinityPaintRollerTimeLeft() const { return InfinityTimeLeft(Kind::PaintRoller); }
    float InfinityWindmillTimeLeft() const { return InfinityTimeLeft(Kind::Windmill); }
    void UpdateInfinityRocketTimer(engine::DateTime time) { UpdateInfinityTimer(Kind::Rocket, time); }
    void UpdateInfinityDynamiteTimer(engine::DateTime time) { UpdateInfinityTimer(Kind::Dynamite, time); }
    void UpdateInfinityColorBombTimer(engine::DateTime time) { UpdateInfinityTimer(Kind::ColorBomb, time); }
    void UpdateInfinityHammerTimer(engine::DateTime time) { UpdateInfinityTimer(Kind::Hammer, time); }
    void UpdateInfinitySawTimer(engine::DateTime time) { UpdateInfinityTimer(Kind::Saw, time); }
    void UpdateInfinityPaintRollerTimer(engine::DateTime time) { UpdateInfinityTimer(Kind::PaintRoller, time); }
    void UpdateInfinityWindmillTimer(engine::DateTime time) { UpdateInfinityTimer(Kind::Windmill, time); }
};
