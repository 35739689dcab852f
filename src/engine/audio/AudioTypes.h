#pragma once
// Registers the audio module: its component types, and how the resources make a sound from its packed file.
namespace engine {
void RegisterAudioTypes();
}
