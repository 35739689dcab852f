/*
 * Keeps the playing state of a source by the clock and treats the device voice as an optional
 * companion to it. Play records the start time and asks for a channel; Update then passes on gain
 * changes and ends what has run its length. Since state and time never depend on the voice, a
 * source without a channel behaves the same, only silently.
 */
#include "engine/audio/AudioSource.h"

#include "engine/assets/AssetCodecs.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
// As for timed waits: a sound ends on the first frame at or past its length, whatever the rounding of frame times.
constexpr double kTimeTolerance = 1e-6;
}  // namespace

TILVARO_DEFINE_TYPE(AudioSource)
void AudioSource::Describe(TypeBuilder<AudioSource>& t) {
    t.Field("clip", &AudioSource::clipName)
        .Field("volume", &AudioSource::volume)
        .Field("loop", &AudioSource::loop)
        .Field("mute", &AudioSource::mute)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("output", &AudioSource::output)
        .Operation("Play", &AudioSource::Play)
        .Operation("Stop", &AudioSource::Stop);
}

// Looked up by name at each call, so no pointer to a group outlives the mixer that owns it.
AudioMixerGroup* AudioSource::OutputGroup() const { return AudioMixer::Main().FindGroup(output); }

// An output that names no group plays at the source's own volume.
float AudioSource::Gain() const {
    if (mute) return 0;
    AudioMixerGroup* group = OutputGroup();
    return std::clamp(volume, 0.0f, 1.0f) * (group ? group->Gain() : 1.0f);
}

double AudioSource::Elapsed() const {
    if (state_ == State::Paused) return pausedElapsed_;
    if (state_ == State::Playing) return engine::Time::UnscaledPrecise() - startedAt_;
    return 0;
}

void AudioSource::Play() {
    // The old voice is let go first, so a restart does not leave the earlier sound running beside
    // the new one.
    detail::StopVoice(voice_);
    state_ = State::Stopped;
    if (!clip && !clipName.Empty()) clip = Resources::Load<AudioClip>(clipName.name);
    // The clip and its loop flag are remembered apart from the public fields, so changing those
    // during play does not alter the timing of the current sound.
    playing_ = clip;
    if (!clip) return;
    playingLoops_ = loop;
    state_ = State::Playing;
    startedAt_ = engine::Time::UnscaledPrecise();
    voice_ = detail::PlayChunk(clip->DeviceChunk(), loop, Gain());
    AudioDevice::NoteStarted(clip->Name());
}

void AudioSource::Stop() {
    detail::StopVoice(voice_);
    state_ = State::Stopped;
    for (Shot& shot : shots_) detail::StopVoice(shot.voice);
    shots_.clear();
}

// Acts on the main clip alone; one-shots run on.
void AudioSource::Pause() {
    if (state_ != State::Playing) return;
    pausedElapsed_ = Elapsed();
    state_ = State::Paused;
    detail::PauseVoice(voice_, true);
}

void AudioSource::UnPause() {
    if (state_ != State::Paused) return;
    state_ = State::Playing;
    // The start is moved so that the pause does not count: paused at 3 s and resumed at clock time
    // 100, it becomes 97 and Elapsed gives 3 again.
    startedAt_ = engine::Time::UnscaledPrecise() - pausedElapsed_;
    detail::PauseVoice(voice_, false);
}

void AudioSource::PlayOneShot(AudioClip* oneShot, float volumeScale) {
    if (!oneShot) return;
    float scale = std::max(0.0f, volumeScale);
    detail::Voice voice = detail::PlayChunk(oneShot->DeviceChunk(), false, Gain() * scale);
    // Recorded even when the voice is empty; Update drops it at its end time. The scale is kept so
    // that Update can apply later gain changes to it.
    shots_.push_back({voice, engine::Time::UnscaledPrecise() + oneShot->Length(), scale});
    AudioDevice::NoteStarted(oneShot->Name());
}

bool AudioSource::IsPlaying() const {
    if (state_ != State::Playing || !playing_) return false;
    return playingLoops_ || Elapsed() < playing_->Length() - kTimeTolerance;
}

float AudioSource::Time() const {
    if (state_ == State::Stopped || !playing_ || playing_->Length() <= 0) return 0;
    double elapsed = Elapsed();
    // 25 s into a looping clip of 10 s gives 5.
    if (playingLoops_) return static_cast<float>(std::fmod(elapsed, playing_->Length()));
    return static_cast<float>(std::min(elapsed, playing_->Length()));
}

void AudioSource::Update() {
    // Follows the mixer and this source's volume, and lets go of channels whose sound has run its length.
    double now = engine::Time::UnscaledPrecise();
    float gain = Gain();
    if (state_ == State::Playing && !IsPlaying()) {
        detail::StopVoice(voice_);
        state_ = State::Stopped;
    }
    if (voice_) detail::SetVoiceGain(voice_, gain);
    // StopVoice checks the token, so a finished shot whose channel was already given to a newer
    // sound does not cut that one off.
    std::erase_if(shots_, [&](Shot& shot) {
        if (now >= shot.endsAt - kTimeTolerance) {
            detail::StopVoice(shot.voice);
            return true;
        }
        detail::SetVoiceGain(shot.voice, gain * shot.scale);
        return false;
    });
}

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

// Stopping a source that is already stopped changes nothing, so it may follow OnDisable.
void AudioSource::OnDestroy() { Stop(); }

}  // namespace engine
