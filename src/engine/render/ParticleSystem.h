#pragma once
// A 2D particle effect on its object: particles emitted from a shape at a rate and in bursts, moved by their speed
// and gravity, sized and coloured over their life, drawn as camera-facing quads in the object's sorting layer.
// Particles live in a pool of `maxParticles` made once; pooled effect objects play again when re-enabled. Random
// values come from Random::Visual(), so effects never change how a level plays out.
#include "engine/core/Curve.h"
#include "engine/core/Event.h"
#include "engine/render/Gradient.h"
#include "engine/render/Renderable2D.h"
#include "engine/render/Sprite.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <memory>
#include <vector>

namespace engine {

struct ParticleBurst {
    TILVARO_RECORD(ParticleBurst)
public:
    float time = 0;  // seconds into the cycle
    int count = 10;
};

class ParticleSystem : public Renderable2D {
    TILVARO_TYPE(ParticleSystem, Renderable2D)

public:
    enum class Shape : uint8_t {
        Point,   // from the centre, in every direction
        Circle,  // inside a circle of `radius` (or on its edge), outwards
        Box,     // inside a box of `boxSize`, along local +y
        Cone,    // from a base of `radius` across, within `coneAngle` of local +y
    };
    enum class SimulationSpace : uint8_t {
        Local,  // particles move with the object
        World,  // particles stay where they were emitted
    };

    // Timing.
    float duration = 1;  // seconds of one cycle
    bool loop = false;
    bool playOnAwake = true;
    // Each particle starts with values drawn from these ranges (min, max).
    glm::vec2 startLifetime{1, 1};
    glm::vec2 startSpeed{2, 2};
    glm::vec2 startSize{0.2f, 0.2f};
    glm::vec2 startRotation{0, 0};    // degrees
    glm::vec2 angularVelocity{0, 0};  // degrees per second
    Color startColor = Color::White();
    Color startColorAlt = Color::White();  // each particle takes a random blend of the two
    float gravity = 0;                     // world units per second squared, downwards
    // Emission.
    float rate = 10;  // particles per second while the cycle runs
    std::vector<ParticleBurst> bursts;
    Shape shape = Shape::Point;
    float radius = 0.5f;
    glm::vec2 boxSize{1, 1};
    float coneAngle = 25;  // degrees either side of local +y
    bool emitFromEdge = false;
    SimulationSpace simulationSpace = SimulationSpace::Local;
    // Over life (0 at birth, 1 at death): a size multiplier and a colour multiplier. Empty means unchanged.
    Curve sizeOverLifetime;
    Gradient colorOverLifetime;
    int maxParticles = 200;
    const Sprite* sprite = nullptr;  // null: a soft round dot
    Material2D material;

    // Raised once when a non-looping effect has finished its cycle and its last particle has died.
    Event<> onFinished;

    void Play();
    // Stops emitting; the living particles run out (or vanish with `clear`).
    void Stop(bool clear = false);
    void Clear();
    void Emit(int count);
    bool IsPlaying() const { return playing_; }
    bool IsEmitting() const { return emitting_; }
    // Playing or still showing particles.
    bool IsAlive() const { return playing_ || !particles_.empty(); }
    int ParticleCount() const { return static_cast<int>(particles_.size()); }
    float CycleTime() const { return time_; }
    // Advances the effect; Update calls it with the frame's scaled time.
    void Simulate(float seconds);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void Draw(DrawList2D& out) override;

    static const std::shared_ptr<Texture>& DefaultTexture();

private:
    struct Particle {
        glm::vec3 position;
        glm::vec3 velocity;
        float age;
        float lifetime;
        float size;
        float rotation;
        float angularVelocity;
        Color color;
    };
    void EmitOne();

    std::vector<Particle> particles_;
    float time_ = 0;
    float emitDebt_ = 0;
    bool playing_ = false;
    bool emitting_ = false;
};

}  // namespace engine
