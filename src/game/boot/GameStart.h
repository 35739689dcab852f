#pragma once
// How a run of the game begins, shared by the executable and the playtest harness: the game's types are registered
// once, then the one scene is built in the runtime.
#include "game/GameTypes.h"

namespace engine {
class Runtime;
}
namespace platform {
class Platform;
}

// Builds the main scene on the given platform (open and installed in the runtime). False (with the reason in the
// log) when the content lacks it.
bool StartGame(engine::Runtime& runtime, platform::Platform& platform);
