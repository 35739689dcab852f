/*
 * Plays mixer chunks on a fixed set of channels and lets callers steer a sound only while its
 * channel is still theirs. One shared state holds the open and paused flags, the token last given
 * to each channel and the names of started clips. PlayChunk stamps a channel with a fresh token
 * and returns both as a Voice; the other voice functions compare that token before they touch the
 * channel. Open must succeed before anything can be heard, while the list of names works without a
 * device.
 */
#include "engine/audio/AudioDevice.h"

#include "engine/core/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr int kChannels = 32;

struct DeviceState {
    bool open = false;
    bool paused = false;
    // Starts at 1 because 0 in owners marks a channel that no voice holds.
    uint64_t nextToken = 1;
    std::vector<uint64_t> owners;  // the token of the sound each channel was last given
    std::vector<std::string> started;
};

DeviceState& State() {
    static DeviceState state;
    return state;
}

// If a voice got channel 3 with token 7 and a later sound took that channel with token 9, the old
// voice no longer matches and calls on it do nothing.
bool Owns(const detail::Voice& voice) {
    auto& s = State();
    return s.open && voice.channel >= 0 && voice.channel < static_cast<int>(s.owners.size()) &&
           s.owners[static_cast<size_t>(voice.channel)] == voice.token;
}

// The sound library of the desktop prints its own complaints to the standard error when it finds no card; the
// game says it once, in its own words, so those are held back while the device opens.
class QuietStandardError {
public:
    QuietStandardError() : saved_(dup(STDERR_FILENO)) {
        int null = open("/dev/null", O_WRONLY);
        if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
        if (null >= 0) close(null);
    }
    ~QuietStandardError() {
        // Without a saved descriptor nothing was redirected, so there is nothing to restore.
        if (saved_ < 0) return;
        dup2(saved_, STDERR_FILENO);
        close(saved_);
    }

private:
    int saved_;
};

// A gain of 0.5 becomes 64 of 128; gains outside 0 to 1 are clamped first.
int ToMixVolume(float gain) { return static_cast<int>(std::lround(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

}  // namespace

bool AudioDevice::Open() {
    auto& s = State();
    if (s.open) return true;
    std::string failure;
    {
        // The block ends before the log call below, so standard error is restored by then.
        QuietStandardError quiet;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            failure = SDL_GetError();
        } else {
            Mix_Init(MIX_INIT_OGG);
            if (Mix_OpenAudio(48000, AUDIO_S16SYS, 2, 1024) != 0) {
                failure = Mix_GetError();
                Mix_Quit();
                SDL_QuitSubSystem(SDL_INIT_AUDIO);
            }
        }
    }
    if (!failure.empty()) {
        Log::Info("No audio device ({}): the game runs silent", failure);
        return false;
    }
    Mix_AllocateChannels(kChannels);
    s.owners.assign(kChannels, 0);
    s.open = true;
    s.paused = false;
    return true;
}

void AudioDevice::Close() {
    auto& s = State();
    if (!s.open) return;
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    // nextToken is not reset, so a voice from before Close cannot match a channel after the device
    // is opened again.
    s.open = false;
    s.owners.clear();
}

bool AudioDevice::HasDevice() { return State().open; }

void AudioDevice::SetPaused(bool paused) {
    auto& s = State();
    if (!s.open || s.paused == paused) return;
    s.paused = paused;
    if (paused)
        Mix_Pause(-1);
    else
        Mix_Resume(-1);
}

std::vector<std::string> AudioDevice::TakeStarted() {
    std::vector<std::string> out;
    out.swap(State().started);
    return out;
}

void AudioDevice::NoteStarted(const std::string& clipName) { State().started.push_back(clipName); }

namespace detail {

Voice PlayChunk(void* chunk, bool loop, float gain) {
    auto& s = State();
    if (!s.open || !chunk) return {};
    int channel = Mix_PlayChannel(-1, static_cast<Mix_Chunk*>(chunk), loop ? -1 : 0);
    // The caller gets an empty voice, which the other voice functions ignore.
    if (channel < 0 || channel >= static_cast<int>(s.owners.size())) return {};  // every channel is busy
    Mix_Volume(channel, ToMixVolume(gain));
    // A sound started while the whole device is held must wait with the rest.
    if (s.paused) Mix_Pause(channel);
    Voice voice{channel, s.nextToken++};
    s.owners[static_cast<size_t>(channel)] = voice.token;
    return voice;
}

void SetVoiceGain(const Voice& voice, float gain) {
    if (Owns(voice)) Mix_Volume(voice.channel, ToMixVolume(gain));
}

void PauseVoice(const Voice& voice, bool paused) {
    if (!Owns(voice)) return;
    // Resuming one voice is held back while the whole device is paused.
    if (paused)
        Mix_Pause(voice.channel);
    else if (!State().paused)
        Mix_Resume(voice.channel);
}

void StopVoice(Voice& voice) {
    if (Owns(voice)) {
        Mix_HaltChannel(voice.channel);
        State().owners[static_cast<size_t>(voice.channel)] = 0;
    }
    // Cleared even when the channel has passed to another sound, so the caller's voice is empty
    // afterwards.
    voice = {};
}

}  // namespace detail
}  // namespace engine
