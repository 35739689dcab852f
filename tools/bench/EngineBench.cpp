// Measures the cost of the frame loop itself: a frame with thousands of idle objects, no drawing.
#include "engine/anim/AnimTypes.h"
#include "engine/core/TypeBuilder.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneTypes.h"

#include <fmt/format.h>

#include <chrono>

namespace {

// Adds a field and no behaviour of its own, so the frames measured below have no work of its to
// run.
class IdleBehaviour : public engine::Component {
    TILVARO_TYPE(IdleBehaviour, engine::Component)
public:
    int hits = 0;
};
TILVARO_DEFINE_TYPE(IdleBehaviour)
void IdleBehaviour::Describe(engine::TypeBuilder<IdleBehaviour>& t) { t.Field("hits", &IdleBehaviour::hits); }

}  // namespace

int main() {
    engine::RegisterSceneTypes();
    engine::RegisterAnimTypes();
    engine::Runtime runtime;
    constexpr int kObjects = 3000;
    engine::Entity* root = runtime.CreateEntity("root");
    for (int i = 0; i < kObjects; ++i) {
        // The first pass hangs object0 on root, so Child(0) exists from the second pass on. One
        // object in ten goes to root and the rest under object0: 300 and 2700.
        engine::Entity* e = runtime.CreateEntity(fmt::format("object{}", i), i % 10 ? root->Child(0) : root);
        e->AddComponent<IdleBehaviour>();
        e->SetLocalPosition({static_cast<float>(i % 60), static_cast<float>(i / 60), 0});
    }
    // Frames run before the clock starts, so one-time work in the first ones stays out of the
    // average.
    for (int i = 0; i < 30; ++i) runtime.Frame(1 / 30.0);
    constexpr int kFrames = 3000;
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kFrames; ++i) runtime.Frame(1 / 30.0);
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / kFrames;
    fmt::print("{{\"objects\":{},\"frame_ms\":{:.5f}}}\n", runtime.EntityCount(), ms);
    return 0;
}
