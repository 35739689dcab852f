#pragma once
// The mixer: a tree of groups, each with a volume in decibels, and parameters exposed by name that set a group's
// volume (-80 dB and below is silence). Every source plays into a group; what it hears is its own volume times the
// gain of its group and of every group above. The main mixer holds "Master" with "Music" and "Sound" under it,
// exposed as "masterVolume", "musicVolume" and "soundVolume"; the game may add groups and parameters. The main
// mixer is class-wide state: it returns to that shape, at 0 dB, with every new runtime.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioMixerGroup {
public:
    const std::string& Name() const { return name_; }
    AudioMixerGroup* Parent() const { return parent_; }
    float Volume() const { return volumeDb_; }
    void SetVolume(float decibels) { volumeDb_ = decibels; }
    // The linear gain this group and every group above give a source (0 to 1 for volumes up to 0 dB).
    float Gain() const;

private:
    friend class AudioMixer;
    std::string name_;
    AudioMixerGroup* parent_ = nullptr;
    float volumeDb_ = 0;
};

class AudioMixer {
public:
    static constexpr float kSilentDb = -80.0f;

    // An empty mixer; add its groups.
    AudioMixer() = default;
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    static AudioMixer& Main();

    // Adds a group under `parent` (null for a top group); returns the existing group of that name instead.
    AudioMixerGroup* AddGroup(std::string name, AudioMixerGroup* parent = nullptr);
    AudioMixerGroup* FindGroup(std::string_view name) const;
    // Names a group's volume for SetFloat and GetFloat.
    void ExposeParameter(std::string name, AudioMixerGroup* group);

    // False, changing nothing, for a name that is not exposed.
    bool SetFloat(std::string_view parameter, float decibels);
    bool GetFloat(std::string_view parameter, float& decibels) const;

    static float DecibelsToGain(float decibels);
    // At or below -80 dB for silence.
    static float GainToDecibels(float gain);

private:
    struct Parameter {
        std::string name;
        AudioMixerGroup* group;
    };
    std::vector<std::unique_ptr<AudioMixerGroup>> groups_;
    std::vector<Parameter> parameters_;
};

}  // namespace engine
