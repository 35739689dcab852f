/*
 * Turns a swinging needle into a fishing prize and moves the scene along with it. MetronomeUI
 * turns the needle and publishes its place as NeedleValue, which slides a target between two
 * points and swings the rod. StopNeedle freezes the needle and converts its angle into a prize
 * zone. Other components time the cast, keep a line joined to its two ends and paint a coloured
 * half disc into a PNG file.
 */
#include "game/economy/FishingGame.h"

#include "engine/assets/AssetCodecs.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/render/Graphics.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/Entity.h"
#include "engine/scene/SceneCodecs.h"
#include "game/framework/IO.h"
#include "game/puzzle/level/SoundBase.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace {

// Degrees in one radian: dividing by it gives radians, multiplying gives degrees.
constexpr float kDegrees = 57.29578f;

// Euler angles in degrees as the engine applies them: Z, then X, then Y.
glm::quat FromEuler(const glm::vec3& degrees) {
    glm::vec3 r = degrees / kDegrees;
    // The rightmost factor of a quaternion product acts first, so the order reads backwards: z is
    // written last.
    return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

}  // namespace

TILVARO_DEFINE_TYPE(MetronomeUI::Prize)
void MetronomeUI::Prize::Describe(engine::TypeBuilder<Prize>& t) {
    t.Field("stoppedAngle", &Prize::stoppedAngle)
        .Field("fishingCrateNumber", &Prize::fishingCrateNumber)
        .Field("color", &Prize::color);
}

TILVARO_DEFINE_TYPE(MetronomeUI)
void MetronomeUI::Describe(engine::TypeBuilder<MetronomeUI>& t) {
    t.Field("prizes", &MetronomeUI::prizes)
        .Field("needle", &MetronomeUI::needle)
        .Field("speed", &MetronomeUI::speed)
        .Field("targetAngle", &MetronomeUI::targetAngle)
        .Field("movingRight", &MetronomeUI::movingRight)
        .Field("isStopped", &MetronomeUI::isStopped);
}

float MetronomeUI::Normalize(float degrees) {
    // fmod keeps the sign and stays within one turn, so a single correction is enough. The result
    // is above -180 and at most 180: 350 becomes -10, -190 becomes 170 and -180 becomes 180.
    float a = std::fmod(degrees, 360.f);
    if (a > 180) a -= 360;
    if (a <= -180) a += 360;
    return a;
}

float MetronomeUI::NeedleAngle() const {
    engine::Entity* hand = needle.Get();
    // The swing limits and prize zones compare signed angles, so a needle at 350 has to read as
    // -10. Without a needle the angle is 0.
    return hand ? Normalize(hand->LocalEulerAngles().z) : 0.f;
}

void MetronomeUI::Update() {
    engine::Entity* hand = needle.Get();
    if (isStopped || !hand) return;
    // Multiplying by the frame time makes speed degrees per second, independent of the frame rate.
    float step = speed * engine::Time::DeltaTime() * (movingRight ? 1.f : -1.f);
    // The turn is about the needle's own z axis, whatever else its pose holds.
    hand->SetLocalRotation(hand->LocalRotation() * glm::angleAxis(step / kDegrees, glm::vec3(0, 0, 1)));
    float angle = NeedleAngle();
    // Runs against the angle: 90 degrees gives 0, upright gives 0.5 and -90 gives 1. Angles beyond
    // 90 either way leave the 0 to 1 range, which is why the readers clamp it.
    NeedleValue = (90 - angle) / 180;
    // Testing the direction too keeps an overshoot from turning the needle back and forth. With a
    // limit of 80, a needle reaching 82 turns round once; at 81 on the way back it is still past
    // the limit, but that limit no longer applies to its direction.
    if (movingRight && angle >= targetAngle)
        movingRight = false;
    else if (!movingRight && angle <= -targetAngle)
        movingRight = true;
}

std::optional<MetronomeUI::Prize> MetronomeUI::StopNeedle() {
    // A needle already at rest gives nothing, so one stop cannot yield two prizes.
    if (isStopped) return std::nullopt;
    float angle = NeedleAngle();
    isStopped = true;
    if (std::optional<Prize> landed = GetLandedSegmentPrize(angle)) return landed;
    // Past every zone the cast still lands the widest one's crate: a cast that caught nothing would leave the rod
    // casting for good.
    const Prize* widest = nullptr;
    // With zones of 10, 30 and 60, a stop at 75 gives the 60 zone. Equal widths keep the earlier
    // entry.
    for (const Prize& zone : prizes) {
        if (!widest || zone.stoppedAngle > widest->stoppedAngle) widest = &zone;
    }
    // Reached only when the dial has no zones at all.
    if (!widest) return std::nullopt;
    return *widest;
}

std::optional<MetronomeUI::Prize> MetronomeUI::GetLandedSegmentPrize(float currentAngle) const {
    const Prize* best = nullptr;
    for (const Prize& zone : prizes) {
        // A zone covers its angle on both sides of zero, edges included, so zones overlap around
        // the centre and the narrowest one containing the needle wins. With zones of 10, 30 and
        // 60, an angle of -20 lies in the last two and gives the 30 zone. List order matters only
        // between equal widths.
        if (currentAngle < -zone.stoppedAngle || currentAngle > zone.stoppedAngle) continue;
        if (!best || zone.stoppedAngle < best->stoppedAngle) best = &zone;
    }
    if (!best) return std::nullopt;
    return *best;
}

TILVARO_DEFINE_TYPE(MoveTargetWithMetronome)
void MoveTargetWithMetronome::Describe(engine::TypeBuilder<MoveTargetWithMetronome>& t) {
    t.Field("metronome", &MoveTargetWithMetronome::metronome)
        .Field("target", &MoveTargetWithMetronome::target)
        .Field("leftPoint", &MoveTargetWithMetronome::leftPoint)
        .Field("rightPoint", &MoveTargetWithMetronome::rightPoint);
}

void MoveTargetWithMetronome::Update() {
    MetronomeUI* dial = metronome.Get();
    engine::Entity *moved = target.Get(), *left = leftPoint.Get(), *right = rightPoint.Get();
    if (!dial || !moved || !left || !right) return;
    float t = std::clamp(dial->NeedleValue, 0.f, 1.f);
    // 0 is the left point and 1 the right. A needle at 45 degrees gives 0.25, a quarter of the way
    // across.
    moved->SetPosition(left->Position() + (right->Position() - left->Position()) * t);
}

TILVARO_DEFINE_TYPE(RotateWithMetronome)
void RotateWithMetronome::Describe(engine::TypeBuilder<RotateWithMetronome>& t) {
    t.Field("metronome", &RotateWithMetronome::metronome).Field("scale", &RotateWithMetronome::scale);
}

// Runs a routine on the rod held in instance, so the caller needs no component of its own to start
// it. Without a rod it logs an error and returns an empty handle, which callers have to expect.
engine::RoutineHandle RotateWithMetronome::Coroutine(engine::Routine routine) {
    RotateWithMetronome* host = instance.Get();
    if (!host) {
        engine::Log::Error("Fishing: no rod to run the cast on");
        return {};
    }
    return host->StartRoutine(std::move(routine));
}

void RotateWithMetronome::Start() {
    // The first rod to start keeps the place; a later one does not displace it, and OnDestroy
    // clears it only for the rod that holds it.
    if (!instance.Get()) instance = this;
    startRotation = GetEntity().LocalEulerAngles();
}

void RotateWithMetronome::OnDestroy() {
    if (instance.Get() == this) instance = nullptr;
}

void RotateWithMetronome::Update() {
    MetronomeUI* dial = metronome.Get();
    // Once the needle stops, the rod keeps the pose it had.
    if (!dial || dial->isStopped) return;
    // glm's quaternion lerp accepts only factors from 0 to 1.
    float t = std::clamp(dial->NeedleValue, 0.f, 1.f);
    // The swing is 45 degrees times scale to each side of the starting y angle: from a start of 10
    // with scale 1 it runs from -35 to 55.
    glm::vec3 swing(0, 45 * scale, 0);
    glm::quat from = FromEuler(startRotation - swing), to = FromEuler(startRotation + swing);
    // A linear blend of two rotations comes out shorter than unit length, so it is normalized
    // before use.
    GetEntity().SetRotation(glm::normalize(glm::lerp(from, to, t)));
}

TILVARO_DEFINE_TYPE(FishingRodCast)
void FishingRodCast::Describe(engine::TypeBuilder<FishingRodCast>& t) {
    t.Field("isCasting", &FishingRodCast::isCasting);
}

engine::Routine FishingRodCast::Cast() {
    if (SoundBase* sound = SoundBase::Instance.Get()) sound->PlayOneShot("close_window");
    // The flag stays up through the four-second wait and drops only when the routine resumes, so
    // the host has to keep running it until then.
    isCasting = true;
    co_await engine::Seconds(4);
    isCasting = false;
}

TILVARO_DEFINE_TYPE(LineRendererConnector)
void LineRendererConnector::Describe(engine::TypeBuilder<LineRendererConnector>& t) {
    t.Field("startPoint", &LineRendererConnector::startPoint).Field("endPoint", &LineRendererConnector::endPoint);
}

void LineRendererConnector::Start() {
    lineRenderer = GetComponent<engine::LineRenderer>();
    if (engine::LineRenderer* line = lineRenderer.Get()) line->positions.resize(2);
    // Places the line at once instead of leaving its authored points until the first LateUpdate.
    LateUpdate();
}

void LineRendererConnector::LateUpdate() {
    engine::LineRenderer* line = lineRenderer.Get();
    engine::Entity *from = startPoint.Get(), *to = endPoint.Get();
    if (!line || !from || !to) return;
    // The writes below index directly, so the size is restored each time in case other code
    // changed the list.
    line->positions.resize(2);
    line->positions[0] = from->Position();
    line->positions[1] = to->Position();
}

TILVARO_DEFINE_TYPE(SemiCircleGenerator::ColorPercentage)
void SemiCircleGenerator::ColorPercentage::Describe(engine::TypeBuilder<ColorPercentage>& t) {
    t.Field("color", &ColorPercentage::color).Field("percentage", &ColorPercentage::percentage);
}

TILVARO_DEFINE_TYPE(SemiCircleGenerator)
void SemiCircleGenerator::Describe(engine::TypeBuilder<SemiCircleGenerator>& t) {
    t.Field("textureWidth", &SemiCircleGenerator::textureWidth)
        .Field("textureHeight", &SemiCircleGenerator::textureHeight)
        .Field("colorPercentages", &SemiCircleGenerator::colorPercentages)
        .Operation("Generate", &SemiCircleGenerator::Generate);
}

std::vector<uint8_t> SemiCircleGenerator::Pixels() const {
    const int w = std::max(textureWidth, 0), h = std::max(textureHeight, 0);
    // Every pixel starts transparent, and only those inside a band are painted. Widening to size_t
    // first keeps the product out of int arithmetic.
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4, 0);
    // Both the radius and the centre's x: the disc sits on the middle of the bottom edge. A height
    // of half the width fits it; a smaller one cuts off the top.
    const float c = w / 2.f;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            float dx = x - c, dy = static_cast<float>(y);
            if (dx * dx + dy * dy > c * c) continue;
            // dy is never negative, so the angle spans half a turn and f goes from 0 at the right
            // through 0.5 straight up to 1 at the left.
            float f = std::atan2(dy, dx) * kDegrees / 180;
            float from = 0;
            for (const ColorPercentage& band : colorPercentages) {
                // Percentages are fractions of the half turn, laid end to end from the right:
                // bands of 0.25 and 0.5 cover 0 to 0.25 and 0.25 to 0.75. The search stops at the
                // first match, so a shared edge goes to the earlier band. Anything past the last
                // band stays transparent.
                if (f >= from && f <= from + band.percentage) {
                    // y counts from the bottom row; the picture is stored top row first.
                    uint8_t* p = &rgba[(static_cast<size_t>(h - 1 - y) * w + x) * 4];
                    // Clamping first keeps the scaled value within a byte; 0.5 becomes 128.
                    p[0] = static_cast<uint8_t>(std::lround(std::clamp(band.color.r, 0.f, 1.f) * 255));
                    p[1] = static_cast<uint8_t>(std::lround(std::clamp(band.color.g, 0.f, 1.f) * 255));
                    p[2] = static_cast<uint8_t>(std::lround(std::clamp(band.color.b, 0.f, 1.f) * 255));
                    p[3] = static_cast<uint8_t>(std::lround(std::clamp(band.color.a, 0.f, 1.f) * 255));
                    break;
                }
                from += band.percentage;
            }
        }
    }
    return rgba;
}

void SemiCircleGenerator::Generate() {
    // The file name is appended as it is, so the directory path has to end with its separator.
    std::string path = IO::PersistentDataPath() + "target.png";
    std::vector<uint8_t> rgba = Pixels();
    if (!engine::SavePng(path, textureWidth, textureHeight, rgba.data()))
        engine::Log::Error("Could not write {}", path);
}

void RegisterFishingGameTypes() {
    using engine::TypeRegistry;
    // Prize and ColorPercentage have descriptions of their own, so they are listed beside the
    // components that use them.
    for (const engine::TypeInfo* type :
         {&MetronomeUI::Prize::StaticType(), &MetronomeUI::StaticType(), &MoveTargetWithMetronome::StaticType(),
          &RotateWithMetronome::StaticType(), &FishingRodCast::StaticType(), &LineRendererConnector::StaticType(),
          &SemiCircleGenerator::ColorPercentage::StaticType(), &SemiCircleGenerator::StaticType()}) {
        TypeRegistry::Add(*type);
    }
}
