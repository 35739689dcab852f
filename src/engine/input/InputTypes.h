#pragma once
// Registers the input module: every new runtime starts with no input held and makes the queued events the frame's
// at the start of its input phase.
namespace engine {
void RegisterInputTypes();
}
