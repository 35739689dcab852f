/*
 * Expands a seed into two state words and steps them with xorshift128+. Other draws scale Next, so
 * their order decides the results.
 */
#include "engine/core/Random.h"

namespace engine {
namespace {
uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
}  // namespace

void Random::Seed(uint64_t seed) {
    // Each call moves seed on, so the two words differ and are never both zero, a state Next could
    // not leave.
    state_[0] = SplitMix(seed);
    state_[1] = SplitMix(seed);
}

// xorshift128+
uint32_t Random::Next() {
    uint64_t s1 = state_[0];
    const uint64_t s0 = state_[1];
    state_[0] = s0;
    s1 ^= s1 << 23;
    state_[1] = s1 ^ s0 ^ (s1 >> 17) ^ (s0 >> 26);
    return static_cast<uint32_t>((state_[1] + s0) >> 32);
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    uint32_t span = static_cast<uint32_t>(max - min);
    // Takes the product's high half: span 6 and a draw of 0x80000000 give 3.
    return min + static_cast<int>(static_cast<uint64_t>(Next()) * span >> 32);
}

// A float holds 24 bits exactly, so the largest result stays below 1.
float Random::Value() { return static_cast<float>(Next() >> 8) * (1.0f / 16777216.0f); }

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

Random& Random::Rules() {
    static Random r(1);
    return r;
}
Random& Random::Visual() {
    static Random r(2);
    return r;
}
void Random::SeedAll(uint64_t seed) {
    Rules().Seed(seed);
    Visual().Seed(seed * 31 + 7);
}

}  // namespace engine
