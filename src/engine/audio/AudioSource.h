#pragma once
// Plays clips from a scene object: one clip at a time (music, ambience, a voice) that may loop without a gap, and
// any number of one-shots over it. Its sounds go into a group of the main mixer ("Sound" unless told otherwise).
// Time is kept by the frame clock in real seconds, so whether it plays follows the clip's length with or without
// a device, and stops while the application is paused. Owned by its object; the clip belongs to the resources.
#include "engine/assets/Resources.h"
#include "engine/audio/AudioDevice.h"
#include "engine/scene/Component.h"

#include <string>
#include <vector>

namespace engine {

class AudioClip;
class AudioMixerGroup;

class AudioSource : public Component {
    TILVARO_TYPE(AudioSource, Component)

public:
    AudioClip* clip = nullptr;
    // A template names its clip; it is loaded when first played, unless `clip` is set.
    SoundName clipName;
    float volume = 1;  // 0 to 1
    bool loop = false;
    bool mute = false;
    bool playOnAwake = false;
    std::string output = "Sound";  // a group of the main mixer

    // Starts the clip from its beginning (a playing one restarts).
    void Play();
    void Stop();
    void Pause();
    void UnPause();
    // Plays a clip once at `volumeScale` times the source's volume, beside whatever else plays. Stop ends it too.
    void PlayOneShot(AudioClip* oneShot, float volumeScale = 1);
    // The main clip is playing: false while paused or stopped, and once a clip that does not loop has run its
    // length. One-shots do not count.
    bool IsPlaying() const;
    // Seconds into the clip, looping back for a looping clip; kept while paused, 0 when stopped.
    float Time() const;
    // The group its sounds go into, or null when `output` names none.
    AudioMixerGroup* OutputGroup() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

private:
    struct Shot {
        detail::Voice voice;
        double endsAt;
        float scale;
    };
    enum class State { Stopped, Playing, Paused };
    double Elapsed() const;
    float Gain() const;

    State state_ = State::Stopped;
    detail::Voice voice_;
    AudioClip* playing_ = nullptr;
    bool playingLoops_ = false;
    double startedAt_ = 0;
    double pausedElapsed_ = 0;
    std::vector<Shot> shots_;
};

}  // namespace engine
