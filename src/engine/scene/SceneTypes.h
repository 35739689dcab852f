#pragma once
// Registers the scene module: its component types and the physics phases of every runtime.
namespace engine {
void RegisterSceneTypes();
}
