/*
 * Plays the game's audio through three sources, for one-shots, music and ambience, and sets their
 * loudness in the main mixer. Awake adds the mixer groups and sources, so it has to run before a
 * play or stop call, which mostly use the sources unchecked. Requests by name or by clip end in a
 * lookup in soundTypes, where the first match wins. The player's switches arrive through the
 * subscription made in Inject and become decibel levels, so they change what is heard without
 * starting or stopping a source.
 */
#include "game/puzzle/level/SoundBase.h"

#include "game/player/IUserService.h"
#include "game/player/UserData.h"

#include "engine/assets/AssetCodecs.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/TypeBuilder.h"
#include "engine/scene/SceneCodecs.h"

#include <algorithm>

using engine::AudioClip;
using engine::AudioMixer;
using engine::AudioSource;

TILVARO_DEFINE_RECORD(SoundType)
void SoundType::Describe(engine::TypeBuilder<SoundType>& t) {
    t.Field("Name", &SoundType::Name).Field("audio", &SoundType::audio).Field("soundVolume", &SoundType::soundVolume);
}

// A clip that is already set wins over the audio name. The loaded clip is kept in the entry, so
// later calls return it without asking Resources again. With neither a clip nor a name the result
// is null.
AudioClip* SoundType::Clip() {
    if (!clip && !audio.Empty()) clip = engine::Resources::Load<AudioClip>(audio.name);
    return clip;
}

TILVARO_DEFINE_TYPE(SoundBase)
void SoundBase::Describe(engine::TypeBuilder<SoundBase>& t) {
    // PlayOneShot and PlayLimitSound are overloaded, so a cast picks the version that takes a
    // name.
    t.Field("soundVolume", &SoundBase::soundVolume)
        .Field("musicVolume", &SoundBase::musicVolume)
        .Field("ambientVolume", &SoundBase::ambientVolume)
        .Field("backgroundMainSceneMusic", &SoundBase::backgroundMainSceneMusic)
        .Field("backgroundMatch2Music", &SoundBase::backgroundMatch2Music)
        .Field("ambientMusic", &SoundBase::ambientMusic)
        .Field("soundTypes", &SoundBase::soundTypes)
        .Field("audioSourceMusic", &SoundBase::audioSourceMusic)
        .Field("audioSourceAmbient", &SoundBase::audioSourceAmbient)
        .Operation("PlayOneShot", static_cast<void (SoundBase::*)(const std::string&)>(&SoundBase::PlayOneShot))
        .Operation("PlayLimitSound", static_cast<void (SoundBase::*)(const std::string&)>(&SoundBase::PlayLimitSound))
        .Operation("PlayMainSceneMusic", &SoundBase::PlayMainSceneMusic)
        .Operation("StopMainSceneMusic", &SoundBase::StopMainSceneMusic)
        .Operation("PlayMatch2Music", &SoundBase::PlayMatch2Music)
        .Operation("StopMatch2Music", &SoundBase::StopMatch2Music)
        .Operation("StopAllShots", &SoundBase::StopAllShots)
        .Operation("MuteMusic", &SoundBase::MuteMusic);
}

void SoundBase::Awake() {
    // A duplicate leaves before it touches Instance or the mixer, so the first player's groups and
    // sources stay as they are.
    if (Instance.Get() && Instance.Get() != this) {
        engine::Runtime::Current().Destroy(&GetEntity());
        return;
    }
    Instance = this;
    // The main mixer returns to its first shape with every runtime, so the player's own groups go in here: the
    // ambience under the master beside the music, and a mute stage under the music.
    AudioMixer& mixer = AudioMixer::Main();
    mixer.ExposeParameter(kAmbientParameter, mixer.AddGroup("Ambient", mixer.FindGroup("Master")));
    mixer.ExposeParameter(kMusicMuteParameter, mixer.AddGroup("MusicMute", mixer.FindGroup("Music")));

    audioSource = GetEntity().GetComponent<AudioSource>();
    if (!audioSource) audioSource = GetEntity().AddComponent<AudioSource>();
    audioSource->output = "Sound";
    // The music enters at MusicMute, which sits under Music, so the mute level and the switch
    // level both act on it.
    MakeSource(audioSourceMusic, "Music", "MusicMute");
    MakeSource(audioSourceAmbient, "Ambient", "Ambient");
}

void SoundBase::OnDestroy() {
    // A destroyed duplicate also comes through here, and the check keeps it from clearing the
    // first player's Instance.
    if (Instance.Get() == this) Instance = nullptr;
}

AudioSource* SoundBase::MakeSource(engine::Ref<AudioSource>& slot, const char* name, const char* output) {
    // A source supplied by the template is kept, but its output and loop setting are overwritten
    // like those of a new one.
    if (!slot) slot = engine::Runtime::Current().CreateEntity(name, &GetEntity())->AddComponent<AudioSource>();
    slot->output = output;
    slot->loop = true;
    return slot.Get();
}

SoundType* SoundBase::FindByName(const std::string& name) {
    auto it = std::ranges::find(soundTypes, name, &SoundType::Name);
    return it == soundTypes.end() ? nullptr : &*it;
}

// Compares by clip rather than by name, and Clip() may load the audio of the entries it passes on
// the way to a match.
SoundType* SoundBase::FindByClip(AudioClip* clip) {
    for (SoundType& entry : soundTypes) {
        if (entry.Clip() == clip) return &entry;
    }
    return nullptr;
}

void SoundBase::PlayOneShot(const std::string& audioClipName) {
    if (audioClipName.empty()) return;
    SoundType* entry = FindByName(audioClipName);
    if (!entry) {
        engine::Log::Error("Sound: no sound named \"{}\" in the table", audioClipName);
        return;
    }
    if (AudioClip* clip = entry->Clip()) audioSource->PlayOneShot(clip, entry->soundVolume);
}

void SoundBase::PlayOneShot(AudioClip* audioClip, float volume) {
    if (!audioClip) return;
    if (volume == 0) {
        SoundType* entry = FindByClip(audioClip);
        if (entry) {
            volume = entry->soundVolume;
        } else {
            engine::Log::Error("Sound: Wrong audioClip {}", audioClip->Name());
            volume = 1;
        }
    }
    audioSource->PlayOneShot(audioClip, volume);
}

void SoundBase::PlayLimitSound(const std::string& audioClipName) {
    if (audioClipName.empty()) return;
    SoundType* entry = FindByName(audioClipName);
    if (!entry) {
        engine::Log::Error("Sound: no sound named \"{}\" in the table", audioClipName);
        return;
    }
    // Only the clip is handed on, so the volume is looked up again by clip: when two names share
    // one clip, the first entry's volume is used.
    if (AudioClip* clip = entry->Clip()) PlayLimitSound(clip);
}

void SoundBase::PlayLimitSound(AudioClip* clip) {
    if (!clip || IsGuarded(clip)) return;
    // The guard entry goes in before the sound starts and its timer takes it out. A refused call
    // does not extend it: with requests at 0.00, 0.15 and 0.25 s, the first and third play.
    clipsPlaying_.push_back(clip);
    PlayOneShot(clip, 0);
    StartRoutine(WaitForCompleteSound(clip));
}

bool SoundBase::IsGuarded(AudioClip* clip) const {
    return std::ranges::find(clipsPlaying_, clip) != clipsPlaying_.end();
}

engine::Routine SoundBase::WaitForCompleteSound(AudioClip* clip) {
    co_await engine::Seconds(kLimitSeconds);
    std::erase(clipsPlaying_, clip);
}

void SoundBase::PlaySoundsRandom(const std::vector<std::string>& clips) {
    if (clips.empty()) return;
    // The upper bound is exclusive, so three names give an index of 0, 1 or 2.
    PlayOneShot(clips[static_cast<size_t>(engine::Random::Visual().Range(0, static_cast<int>(clips.size())))]);
}

void SoundBase::PlaySoundsRandom(const std::vector<AudioClip*>& clips) {
    if (clips.empty()) return;
    PlayOneShot(clips[static_cast<size_t>(engine::Random::Visual().Range(0, static_cast<int>(clips.size())))], 0);
}

std::string SoundBase::FindFirstName(AudioClip* audioClip) {
    if (SoundType* entry = FindByClip(audioClip)) return entry->Name;
    engine::Log::Error("None Sound");
    return {};
}

void SoundBase::PlayOn(AudioSource* source, SoundType& entry) {
    if (!source) return;  // a sound player made without its template has no channels to play on
    AudioClip* clip = entry.Clip();
    // A request for the clip already playing changes nothing, not even the volume. A stopped
    // source or another clip gets the entry's volume and a new start.
    if (source->clip == clip && source->IsPlaying()) return;
    source->clip = clip;
    source->volume = entry.soundVolume;
    source->Play();
}

void SoundBase::PlayMainSceneMusic() {
    PlayOn(audioSourceMusic.Get(), backgroundMainSceneMusic);
    if (ambientMusic.empty()) return;
    size_t pick = static_cast<size_t>(engine::Random::Visual().Range(0, static_cast<int>(ambientMusic.size())));
    // The pick is made even while the music simply goes on, so a repeated request can switch the
    // ambience to another track.
    PlayOn(audioSourceAmbient.Get(), ambientMusic[pick]);
}

void SoundBase::StopMainSceneMusic() {
    // Lobby and puzzle music share one source. The clip comparison lets a late stop of the lobby
    // music leave puzzle music that has already taken over.
    if (audioSourceMusic->clip && audioSourceMusic->clip == backgroundMainSceneMusic.Clip()) audioSourceMusic->Stop();
    if (audioSourceAmbient->clip) audioSourceAmbient->Stop();
}

void SoundBase::PlayMatch2Music() {
    PlayOn(audioSourceMusic.Get(), backgroundMatch2Music);
    audioSourceAmbient->Stop();
    audioSourceAmbient->clip = nullptr;
}

void SoundBase::StopMatch2Music() {
    if (audioSourceMusic->clip && audioSourceMusic->clip == backgroundMatch2Music.Clip()) audioSourceMusic->Stop();
}

// Music and ambience run on other sources and go on. The repeat guard is not cleared either, so a
// clip just stopped can still be refused until its 0.2 s are over.
void SoundBase::StopAllShots() { audioSource->Stop(); }

void SoundBase::ApplySwitches(bool soundState, bool musicState) {
    AudioMixer& mixer = AudioMixer::Main();
    // With the default levels, music switched on gets -6 dB and switched off gets the silent
    // level. The source keeps running meanwhile, so switching back on does not restart the track.
    mixer.SetFloat("soundVolume", soundState ? static_cast<float>(soundVolume) : AudioMixer::kSilentDb);
    mixer.SetFloat("musicVolume", musicState ? static_cast<float>(musicVolume) : AudioMixer::kSilentDb);
    mixer.SetFloat(kAmbientParameter, soundState ? static_cast<float>(ambientVolume) : AudioMixer::kSilentDb);
}

void SoundBase::MuteMusic(bool mute) {
    // At 0 dB this stage passes the music unchanged. Lifting the mute therefore does not bring
    // back music that the player's switch has silenced.
    AudioMixer::Main().SetFloat(kMusicMuteParameter, mute ? AudioMixer::kSilentDb : 0);
}

void SoundBase::Inject(Injection& in) {
    in(userService);
    // The subscription reads userService, so it waits in Then until the injection has filled it. A
    // notice without a record leaves the levels as they were.
    in.Then([this] {
        if (userService)
            userService->ProfileUpdated().Add(this, [this](UserData* user) {
                if (user) UpdateSettings(*user);
            });
    });
}
