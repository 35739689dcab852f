#pragma once
// A curve of keyframes with tangents, evaluated as cubic Hermite segments and clamped outside its keys.
#include <vector>

namespace engine {

class Curve {
public:
    struct Key {
        float time = 0;
        float value = 0;
        float inTangent = 0;
        float outTangent = 0;
    };

    Curve() = default;
    explicit Curve(std::vector<Key> keys);
    // A straight line from (t0, v0) to (t1, v1).
    static Curve Linear(float t0, float v0, float t1, float v1);
    // Eases in and out between the two points.
    static Curve EaseInOut(float t0, float v0, float t1, float v1);
    static Curve Constant(float value) { return Curve({{0, value, 0, 0}}); }

    float Evaluate(float time) const;
    const std::vector<Key>& Keys() const { return keys_; }
    bool Empty() const { return keys_.empty(); }
    float Duration() const { return keys_.empty() ? 0 : keys_.back().time - keys_.front().time; }

private:
    std::vector<Key> keys_;
};

}  // namespace engine
