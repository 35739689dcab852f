#pragma once
// Registers the audio module's types.
namespace engine {
void RegisterAudioTypes();
}
