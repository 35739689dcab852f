#pragma once
// Whether each infinity booster's period runs, as of the last delivery of the record or the end of its countdown.
// The booster buttons of a level read the four in-level kinds.
#include "game/economy/RewardTypes.h"

class IBoostersService {
public:
    using Kind = InfinityBoosterType;

    virtual ~IBoostersService() = default;
    virtual bool IsInfinity(Kind kind) const = 0;
    virtual void SetIsInfinity(Kind kind, bool value) = 0;

    bool IsInfinityHammer() const { return IsInfinity(Kind::Hammer); }
    void SetIsInfinityHammer(bool value) { SetIsInfinity(Kind::Hammer, value); }
    bool IsInfinitySaw() const { return IsInfinity(Kind::Saw); }
    void SetIsInfinitySaw(bool value) { SetIsInfinity(Kind::Saw, value); }
    bool IsInfinityPaintRoller() const { return IsInfinity(Kind::PaintRoller); }
    void SetIsInfinityPaintRoller(bool value) { SetIsInfinity(Kind::PaintRoller, value); }
    bool IsInfinityWindmill() const { return IsInfinity(Kind::Windmill); }
    void SetIsInfinityWindmill(bool value) { SetIsInfinity(Kind::Windmill, value); }
};
