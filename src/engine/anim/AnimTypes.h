#pragma once
// Registers the animation module: the tween, animator and timeline phases of every runtime, and its types.
namespace engine {
void RegisterAnimTypes();
}
