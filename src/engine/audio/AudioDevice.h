#pragma once
// The sound output: the default audio device through the mixer library, opened once by the app shell. Without a
// device the game runs silent: sources still keep time, so whether a sound plays follows its clip's length.
// Also keeps the names of the clips started, for the playtest harness.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class AudioDevice {
public:
    // Opens the default device; false, with one info line, when there is none (the game then runs silent).
    static bool Open();
    static void Close();
    static bool HasDevice();
    // Holds every channel while the application is in the background.
    static void SetPaused(bool paused);

    // The names of the clips started since the last call, in order.
    static std::vector<std::string> TakeStarted();
    static void NoteStarted(const std::string& clipName);
};

namespace detail {
// One sound on a device channel. The token tells whether the channel still plays this sound and not a later one.
struct Voice {
    int channel = -1;
    uint64_t token = 0;
    explicit operator bool() const { return channel >= 0; }
};
Voice PlayChunk(void* chunk, bool loop, float gain);
void SetVoiceGain(const Voice& voice, float gain);
void PauseVoice(const Voice& voice, bool paused);
void StopVoice(Voice& voice);
}  // namespace detail

}  // namespace engine
