#pragma once
// The fishing event's timing game and the pieces of the lake that follow it:
//   MetronomeUI             the needle that swings over the half-circle dial; a cast stops it and the prize zone
//                           under it names the crate that is caught. It lives on the fishing screen's dial.
//   MoveTargetWithMetronome places a target between two points as the needle swings (the float over the water).
//   RotateWithMetronome     turns the rod about the up axis with the needle; its first instance also hosts the
//                           cast's timed wait, so the wait ends with the lake it belongs to.
//   FishingRodCast          the rod's flag that a cast is under way; while it is set no second cast starts.
//   LineRendererConnector   keeps a two-point line between two objects (the fishing line).
//   SemiCircleGenerator     draws a dial's colour bands into a picture, for whoever paints a new dial.
// The fishing screen owns the flow around them: tickets, the cast press, the camera and the prize crates.
#include "engine/core/Color.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Runtime.h"

#include <glm/vec3.hpp>

#include <optional>
#include <string>
#include <vector>

namespace engine {
class Entity;
class LineRenderer;
}  // namespace engine

class MetronomeUI : public engine::Component {
    TILVARO_TYPE(MetronomeUI, engine::Component)

public:
    // A prize zone: every needle angle from -stoppedAngle to +stoppedAngle degrees. Zones nest; the narrowest one
    // holding the stop wins.
    struct Prize {
        TILVARO_RECORD(Prize)
    public:
        float stoppedAngle = 0;
        // Index into the fishing event's crates.
        int fishingCrateNumber = 0;
        engine::Color color = engine::Color::White();
    };

    std::vector<Prize> prizes;
    engine::Ref<engine::Entity> needle;
    float speed = 100;       // degrees per second
    float targetAngle = 45;  // the swing turns this far either side of upright
    bool movingRight = true;
    bool isStopped = false;
    // Across the dial: 0 with the needle at +90 degrees, 0.5 upright, 1 at -90 degrees.
    float NeedleValue = 0;

    void Update() override;

    // Stops the needle and scores the throw: the zone under it, the widest when it stopped outside them all, or
    // none when it is already stopped (a second cast is not scored before the needle is released) or has no zones.
    std::optional<Prize> StopNeedle();
    // The narrowest zone holding `currentAngle` (both ends included), the first in list order on a tie.
    std::optional<Prize> GetLandedSegmentPrize(float currentAngle) const;

    // The needle's angle in degrees, above -180 and up to 180.
    float NeedleAngle() const;
    // An angle brought into the range above -180 and up to 180.
    static float Normalize(float degrees);
};

class MoveTargetWithMetronome : public engine::Component {
    TILVARO_TYPE(MoveTargetWithMetronome, engine::Component)

public:
    engine::Ref<MetronomeUI> metronome;
    engine::Ref<engine::Entity> target;
    engine::Ref<engine::Entity> leftPoint;
    engine::Ref<engine::Entity> rightPoint;

    void Update() override;
};

class RotateWithMetronome : public engine::Component {
    TILVARO_TYPE(RotateWithMetronome, engine::Component)

public:
    // The first instance started; it hosts the cast's routines.
    static inline engine::Static<RotateWithMetronome*> instance;

    // Set by the fishing screen when its view is made.
    engine::Ref<MetronomeUI> metronome;
    // How far the turn follows the needle: 45 x scale degrees either side.
    float scale = 1;
    glm::vec3 startRotation{0};

    // Runs a routine on the host; an empty handle when there is none.
    static engine::RoutineHandle Coroutine(engine::Routine routine);

    void Start() override;
    void Update() override;
    void OnDestroy() override;
};

class FishingRodCast : public engine::Component {
    TILVARO_TYPE(FishingRodCast, engine::Component)

public:
    bool isCasting = false;

    // Plays the cast's sound and holds the flag for four seconds of game time.
    engine::Routine Cast();
};

class LineRendererConnector : public engine::Component {
    TILVARO_TYPE(LineRendererConnector, engine::Component)

public:
    engine::Ref<engine::Entity> startPoint;
    engine::Ref<engine::Entity> endPoint;

    void Start() override;
    void LateUpdate() override;

private:
    engine::Ref<engine::LineRenderer> lineRenderer;
};

class SemiCircleGenerator : public engine::Component {
    TILVARO_TYPE(SemiCircleGenerator, engine::Component)

public:
    struct ColorPercentage {
        TILVARO_RECORD(ColorPercentage)
    public:
        engine::Color color = engine::Color::White();
        // A share of the half circle, from its right end.
        float percentage = 0;
    };

    int textureWidth = 512;
    int textureHeight = 512;
    std::vector<ColorPercentage> colorPercentages;

    // RGBA pixels, top row first: the half circle standing on the bottom edge, each pixel coloured by the band its
    // angle falls in, clear outside it.
    std::vector<uint8_t> Pixels() const;
    // Writes the picture as "target.png" into the data folder.
    void Generate();
};

void RegisterFishingGameTypes();
