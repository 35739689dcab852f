#pragma once
// Seedable random numbers. The rules draw from Rules(), the visuals from Visual(), so that effects never change
// how a level plays out for a given seed.
#include <cstdint>

namespace engine {

class Random {
public:
    explicit Random(uint64_t seed = 1) { Seed(seed); }
    void Seed(uint64_t seed);

    uint32_t Next();
    // [min, max) for whole numbers, as the game's range draws expect.
    int Range(int min, int max);
    // [min, max] for real numbers.
    float Range(float min, float max);
    float Value();  // [0, 1)
    bool Chance(float probability) { return Value() < probability; }

    static Random& Rules();
    static Random& Visual();
    // Seeds both generators: the rules with `seed`, the visuals with a value derived from it.
    static void SeedAll(uint64_t seed);

private:
    uint64_t state_[2];
};

}  // namespace engine
