/*
 * Turns named volume settings in decibels into the linear gain that sources apply. SetFloat finds
 * a parameter and writes the volume of its group; Gain later multiplies the factors from that
 * group up to the root. Nothing is cached, so a change counts at the next call of Gain.
 */
#include "engine/audio/AudioMixer.h"

#include "engine/scene/Runtime.h"

#include <cmath>

namespace engine {
namespace {

void BuildMain(AudioMixer& mixer) {
    AudioMixerGroup* master = mixer.AddGroup("Master");
    mixer.ExposeParameter("masterVolume", master);
    mixer.ExposeParameter("musicVolume", mixer.AddGroup("Music", master));
    mixer.ExposeParameter("soundVolume", mixer.AddGroup("Sound", master));
}

}  // namespace

// With "Music" at -20 dB under "Master" at -20 dB the result is 0.1 * 0.1 = 0.01; one silent group
// anywhere on the way up makes it 0.
float AudioMixerGroup::Gain() const {
    float gain = 1;
    for (const AudioMixerGroup* g = this; g; g = g->parent_) gain *= AudioMixer::DecibelsToGain(g->volumeDb_);
    return gain;
}

AudioMixer& AudioMixer::Main() {
    static std::unique_ptr<AudioMixer> instance = [] {
        // The callback replaces the mixer and frees its groups, so a group pointer must not be
        // kept across it; find the group by name again.
        StaticRegistry::Add([] {
            instance = std::make_unique<AudioMixer>();
            BuildMain(*instance);
        });
        auto mixer = std::make_unique<AudioMixer>();
        BuildMain(*mixer);
        return mixer;
    }();
    return *instance;
}

AudioMixerGroup* AudioMixer::AddGroup(std::string name, AudioMixerGroup* parent) {
    // The existing group keeps its parent; the one passed in is ignored.
    if (AudioMixerGroup* existing = FindGroup(name)) return existing;
    auto group = std::make_unique<AudioMixerGroup>();
    group->name_ = std::move(name);
    group->parent_ = parent;
    // Groups are held by pointer so that their addresses, used as parents and by parameters,
    // survive growth of the vector.
    groups_.push_back(std::move(group));
    return groups_.back().get();
}

AudioMixerGroup* AudioMixer::FindGroup(std::string_view name) const {
    for (const auto& group : groups_) {
        if (group->Name() == name) return group.get();
    }
    return nullptr;
}

void AudioMixer::ExposeParameter(std::string name, AudioMixerGroup* group) {
    for (auto& parameter : parameters_) {
        if (parameter.name == name) {
            parameter.group = group;
            return;
        }
    }
    parameters_.push_back({std::move(name), group});
}

bool AudioMixer::SetFloat(std::string_view parameter, float decibels) {
    for (auto& p : parameters_) {
        if (p.name == parameter) {
            p.group->SetVolume(decibels);
            return true;
        }
    }
    return false;
}

bool AudioMixer::GetFloat(std::string_view parameter, float& decibels) const {
    for (const auto& p : parameters_) {
        if (p.name == parameter) {
            decibels = p.group->Volume();
            return true;
        }
    }
    return false;
}

float AudioMixer::DecibelsToGain(float decibels) {
    // The formula would still give 0.0001 at -80 dB; this makes it true silence.
    if (decibels <= kSilentDb) return 0;
    return std::pow(10.0f, decibels / 20.0f);
}

float AudioMixer::GainToDecibels(float gain) {
    if (gain <= 1e-4f) return kSilentDb;  // -80 dB
    return 20.0f * std::log10(gain);
}

}  // namespace engine
