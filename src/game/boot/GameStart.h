#pragma once
// How a run of the game begins, shared by the executable and the playtest harness: the game's types are registered
// once, then the one scene is built in the runtime.
namespace engine {
class Runtime;
}

// Registers the game's described types with the engine's; call once before the first runtime.
void RegisterGameTypes();
// Builds the main scene. False (with the reason in the log) when the content lacks it.
bool StartGame(engine::Runtime& runtime);
