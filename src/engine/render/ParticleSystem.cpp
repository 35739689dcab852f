/*
 * Simulates a pool of particles on the CPU and draws them as textured quads. Play starts a cycle,
 * and Update passes the frame time to Simulate, which ages and moves the live particles before
 * emitting new ones from bursts and the steady rate. Emission goes through Emit, which enforces
 * the particle limit, and EmitOne, which draws the random starting values. Stopping emission and
 * finishing are separate states: onFinished is raised once emission has ended and the pool is
 * empty. Draw reads the pool without changing it.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/assets/AssetCodecs.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/render/RenderCodecs.h"
#include "engine/scene/Entity.h"

#include <glm/gtc/constants.hpp>
#include <glm/trigonometric.hpp>

#include <algorithm>
#include <cmath>

TILVARO_ENUM(engine::ParticleSystem::Shape, "ParticleShape", {"Point", 0}, {"Circle", 1}, {"Box", 2}, {"Cone", 3});
TILVARO_ENUM(engine::ParticleSystem::SimulationSpace, "SimulationSpace", {"Local", 0}, {"World", 1});

namespace engine {

TILVARO_DEFINE_RECORD(ParticleBurst)
void ParticleBurst::Describe(TypeBuilder<ParticleBurst>& t) {
    t.Field("time", &ParticleBurst::time).Field("count", &ParticleBurst::count);
}

TILVARO_DEFINE_TYPE(ParticleSystem)
void ParticleSystem::Describe(TypeBuilder<ParticleSystem>& t) {
    t.Field("sprite", &ParticleSystem::sprite);
    t.Field("duration", &ParticleSystem::duration)
        .Field("loop", &ParticleSystem::loop)
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("startLifetime", &ParticleSystem::startLifetime)
        .Field("startSpeed", &ParticleSystem::startSpeed)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("startRotation", &ParticleSystem::startRotation)
        .Field("angularVelocity", &ParticleSystem::angularVelocity)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("startColorAlt", &ParticleSystem::startColorAlt)
        .Field("gravity", &ParticleSystem::gravity)
        .Field("rate", &ParticleSystem::rate)
        .Field("bursts", &ParticleSystem::bursts)
        .Field("shape", &ParticleSystem::shape)
        .Field("radius", &ParticleSystem::radius)
        .Field("boxSize", &ParticleSystem::boxSize)
        .Field("coneAngle", &ParticleSystem::coneAngle)
        .Field("emitFromEdge", &ParticleSystem::emitFromEdge)
        .Field("simulationSpace", &ParticleSystem::simulationSpace)
        .Field("sizeOverLifetime", &ParticleSystem::sizeOverLifetime)
        .Field("colorOverLifetime", &ParticleSystem::colorOverLifetime)
        .Field("maxParticles", &ParticleSystem::maxParticles)
        .Custom(
            "blend", FieldKind::Enum, "Blend",
            [](ParticleSystem& p, const Json& v, LoadContext& c) { FieldCodec<Blend>::Read(p.material.blend, v, c); })
        .Operation("Play", &ParticleSystem::Play)
        .Operation("Clear", &ParticleSystem::Clear)
        .Operation("Emit", &ParticleSystem::Emit);
}

// Built once, on first use, and shared by the systems that have no sprite texture.
const std::shared_ptr<Texture>& ParticleSystem::DefaultTexture() {
    static std::shared_ptr<Texture> texture = [] {
        constexpr int n = 32;
        std::vector<uint8_t> pixels(n * n * 4);
        for (int y = 0; y < n; ++y) {
            for (int x = 0; x < n; ++x) {
                float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
                float d = std::sqrt(dx * dx + dy * dy);
                // Opaque up to two thirds of the radius, then fading linearly to 0 at the rim: d =
                // 0.8 gives 0.6. The pixels are white so that the particle colour alone decides
                // the tint.
                float a = std::clamp((1 - d) * 3.f, 0.f, 1.f);
                uint8_t* p = &pixels[(y * n + x) * 4];
                p[0] = p[1] = p[2] = 255;
                p[3] = static_cast<uint8_t>(a * 255);
            }
        }
        return Texture::FromPixels(n, n, pixels.data());
    }();
    return texture;
}

// The clamp keeps a negative limit from turning into a huge unsigned size.
void ParticleSystem::Awake() { particles_.reserve(static_cast<size_t>(std::max(maxParticles, 0))); }

void ParticleSystem::OnEnable() {
    if (playOnAwake) Play();
}

// Clears the state directly, so switching the system off does not raise onFinished.
void ParticleSystem::OnDisable() {
    playing_ = false;
    emitting_ = false;
    particles_.clear();
}

// Restarts the cycle, but particles still alive from an earlier one are kept.
void ParticleSystem::Play() {
    time_ = 0;
    emitDebt_ = 0;
    playing_ = true;
    emitting_ = true;
    // Bursts at the very start of the cycle come out at once.
    for (const auto& burst : bursts) {
        // Simulate's time window leaves out its own start, so bursts at 0 would otherwise be
        // missed.
        if (burst.time <= 0) Emit(burst.count);
    }
}

// Without `clear`, the living particles go on until they expire, and onFinished follows in
// Simulate.
void ParticleSystem::Stop(bool clear) {
    emitting_ = false;
    if (clear) particles_.clear();
}

void ParticleSystem::Clear() { particles_.clear(); }

// Whatever exceeds maxParticles is dropped, not postponed. A call works without Play, too.
void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
    Random& random = Random::Visual();
    auto range = [&](glm::vec2 r) { return r.x == r.y ? r.x : random.Range(r.x, r.y); };
    glm::vec2 position{0}, direction{0, 1};
    float angle = random.Range(0.f, glm::two_pi<float>());
    switch (shape) {
        case Shape::Point: direction = {std::cos(angle), std::sin(angle)}; break;
        case Shape::Circle: {
            // The square root spreads particles evenly over the area: a random value of 0.25 gives
            // half the radius, and that inner disc holds a quarter of the area.
            float r = emitFromEdge ? radius : radius * std::sqrt(random.Value());
            direction = {std::cos(angle), std::sin(angle)};
            position = direction * r;
            break;
        }
        case Shape::Box:
            position = {random.Range(-0.5f, 0.5f) * boxSize.x, random.Range(-0.5f, 0.5f) * boxSize.y};
            break;
        case Shape::Cone: {
            float spread = glm::radians(random.Range(-coneAngle, coneAngle));
            // The spread is measured from +y, so 0 degrees gives (0, 1) and 90 degrees gives (-1,
            // 0).
            direction = {-std::sin(spread), std::cos(spread)};
            position = {random.Range(-1.f, 1.f) * radius, 0};
            break;
        }
    }
    Particle p;
    p.position = {position, 0};
    p.velocity = glm::vec3(direction, 0) * range(startSpeed);
    // In world space the entity's matrix is applied once, at birth, so later movement of the
    // entity leaves the particle behind. The w of 0 keeps the translation out of the velocity.
    // Local particles are transformed in Draw instead.
    if (simulationSpace == SimulationSpace::World) {
        const glm::mat4& world = GetEntity().WorldMatrix();
        p.position = glm::vec3(world * glm::vec4(p.position, 1));
        p.velocity = glm::vec3(world * glm::vec4(p.velocity, 0));
    }
    p.age = 0;
    // The lower limit keeps the division by lifetime in Draw valid.
    p.lifetime = std::max(range(startLifetime), 1e-3f);
    p.size = range(startSize);
    p.rotation = range(startRotation);
    p.angularVelocity = range(angularVelocity);
    p.color = startColor == startColorAlt ? startColor : Color::Lerp(startColor, startColorAlt, random.Value());
    particles_.push_back(p);
}

void ParticleSystem::Update() { Simulate(Time::DeltaTime()); }

void ParticleSystem::Simulate(float seconds) {
    if (seconds < 0) return;
    // Age and move; the dead leave by swapping with the last, which keeps the pool's storage.
    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += seconds;
        if (p.age >= p.lifetime) {
            // The index is not advanced, because the particle moved into this slot still has to be
            // aged in this step.
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        p.velocity.y -= gravity * seconds;
        p.position += p.velocity * seconds;
        p.rotation += p.angularVelocity * seconds;
        ++i;
    }
    if (emitting_) {
        float from = time_, to = time_ + seconds;
        // Loops wrap; a single cycle ends at its duration.
        while (true) {
            float end = std::min(to, duration);
            for (const auto& burst : bursts) {
                // The start is excluded and the end included, so a burst on the border between two
                // steps fires once.
                if (burst.time > from && burst.time <= end) Emit(burst.count);
            }
            emitDebt_ += rate * (end - from);
            // Whole particles are emitted and the fraction is carried over. At a rate of 10 and
            // steps of 0.016 seconds the debt grows by 0.16, so the first particle comes on the
            // seventh step.
            int count = static_cast<int>(emitDebt_);
            emitDebt_ -= static_cast<float>(count);
            Emit(count);
            if (to < duration) {
                time_ = to;
                break;
            }
            // Without the test for a zero duration, a looping system would never get past this
            // point, as `to` would not shrink.
            if (!loop || duration <= 0) {
                time_ = duration;
                emitting_ = false;
                break;
            }
            from = 0;
            to -= duration;
            for (const auto& burst : bursts) {
                if (burst.time <= 0) Emit(burst.count);
            }
        }
    }
    if (playing_ && !emitting_ && particles_.empty()) {
        // Cleared before the event is raised, so a listener that calls Play does not have its new
        // state overwritten.
        playing_ = false;
        onFinished.Raise();
    }
}

void ParticleSystem::Draw(DrawList2D& out) {
    if (particles_.empty()) return;
    const Texture* texture = sprite && sprite->texture ? sprite->texture.get() : DefaultTexture().get();
    glm::vec4 uv = sprite ? sprite->uv : glm::vec4(0, 0, 1, 1);
    bool local = simulationSpace == SimulationSpace::Local;
    const glm::mat4& world = GetEntity().WorldMatrix();
    // Taken from the length of the world x axis alone, so one factor scales both sides of the
    // quad.
    float scale = local ? glm::length(glm::vec3(world[0])) : 1.f;
    std::vector<Vertex2D> vertices;
    std::vector<uint16_t> indices;
    vertices.reserve(particles_.size() * 4);
    indices.reserve(particles_.size() * 6);
    for (const Particle& p : particles_) {
        float t = p.age / p.lifetime;
        float size = p.size * scale * (sizeOverLifetime.Empty() ? 1.f : sizeOverLifetime.Evaluate(t)) * 0.5f;
        Color color = colorOverLifetime.Empty() ? p.color : p.color * colorOverLifetime.Evaluate(t);
        glm::vec3 center = local ? glm::vec3(world * glm::vec4(p.position, 1)) : p.position;
        float r = glm::radians(p.rotation);
        // Half-axes of the quad, with ay a quarter turn from ax. They lie in the world's XY plane,
        // and the entity's own rotation does not turn them.
        glm::vec3 ax(std::cos(r) * size, std::sin(r) * size, 0), ay(-ax.y, ax.x, 0);
        uint32_t rgba = ToRgba8(color);
        auto base = static_cast<uint16_t>(vertices.size());
        vertices.push_back({center - ax - ay, {uv.x, uv.w}, rgba});
        vertices.push_back({center + ax - ay, {uv.z, uv.w}, rgba});
        vertices.push_back({center + ax + ay, {uv.z, uv.y}, rgba});
        vertices.push_back({center - ax + ay, {uv.x, uv.y}, rgba});
        for (uint16_t k : {0, 1, 2, 0, 2, 3}) indices.push_back(static_cast<uint16_t>(base + k));
        // Indices are 16-bit, so a batch is sent off at 65000 vertices, which is 16250 particles,
        // before `base` could overflow. Clearing the arrays starts the next batch at 0.
        if (vertices.size() >= 65000) {
            out.Add(texture, vertices, indices, material);
            vertices.clear();
            indices.clear();
        }
    }
    out.Add(texture, vertices, indices, material);
}

}  // namespace engine
