// Particle effects end by themselves, once, and play again when a pooled object is enabled again.
#include "engine/core/Random.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Runtime.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {
struct Counter {
    int finished = 0;
    void OnFinished() { ++finished; }
};

// Frames of 1/30 s until the effect has ended, at most `limit` of them; returns how many it took.
int RunUntilDead(Runtime& runtime, ParticleSystem* effect, int limit) {
    int frames = 0;
    while (effect->IsAlive() && frames < limit) {
        runtime.Frame(1 / 30.0);
        ++frames;
    }
    return frames;
}
}  // namespace

TEST(ParticleTest, BurstEndsByItselfRaisesFinishedOnceAndReplaysWhenEnabledAgain) {
    Random::SeedAll(7);
    Runtime runtime;
    Entity* e = runtime.CreateEntity("burst");
    e->SetActive(false);
    auto* effect = e->AddComponent<ParticleSystem>();
    effect->duration = 0.5f;
    effect->rate = 0;
    effect->bursts = {{0, 30}, {0.2f, 30}};
    effect->maxParticles = 40;
    effect->startLifetime = {0.3f, 0.6f};
    effect->shape = ParticleSystem::Shape::Circle;
    effect->simulationSpace = ParticleSystem::SimulationSpace::World;
    Counter counter;
    effect->onFinished.Add(&counter, [&counter] { counter.OnFinished(); });
    e->SetActive(true);  // plays on awake
    EXPECT_EQ(effect->ParticleCount(), 30);
    int peak = 0;
    for (int i = 0; i < 10; ++i) {
        runtime.Frame(1 / 30.0);
        peak = std::max(peak, effect->ParticleCount());
    }
    EXPECT_EQ(peak, 40);  // the second burst is capped by the pool
    int frames = RunUntilDead(runtime, effect, 300);
    EXPECT_LT(frames, 300);
    EXPECT_EQ(counter.finished, 1);
    for (int i = 0; i < 30; ++i) runtime.Frame(1 / 30.0);
    EXPECT_EQ(counter.finished, 1);

    // Back from the pool: plays again and finishes once more.
    e->SetActive(false);
    e->SetActive(true);
    EXPECT_TRUE(effect->IsPlaying());
    RunUntilDead(runtime, effect, 300);
    EXPECT_EQ(counter.finished, 2);
}

TEST(ParticleTest, LoopingEffectFinishesOnlyAfterStopAndItsLastParticle) {
    Runtime runtime;
    auto* effect = runtime.CreateEntity("smoke")->AddComponent<ParticleSystem>();
    effect->loop = true;
    effect->duration = 0.3f;
    effect->rate = 50;
    effect->startLifetime = {0.5f, 0.5f};
    Counter counter;
    effect->onFinished.Add(&counter, [&counter] { counter.OnFinished(); });
    for (int i = 0; i < 60; ++i) runtime.Frame(1 / 30.0);
    EXPECT_TRUE(effect->IsEmitting());
    EXPECT_GT(effect->ParticleCount(), 10);
    EXPECT_EQ(counter.finished, 0);
    effect->Stop();
    runtime.Frame(1 / 30.0);
    EXPECT_EQ(counter.finished, 0);  // its particles are still out
    RunUntilDead(runtime, effect, 100);
    EXPECT_EQ(counter.finished, 1);
}
