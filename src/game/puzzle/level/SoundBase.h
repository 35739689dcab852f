#pragma once
// The single sound player of the whole game: one-shot sounds by name from its table, the lobby music with a random
// ambient track, the puzzle music, a restart guard for sounds that would pile up, and the mixer volumes that follow
// the player's sound and music switches. A scene service made from its template at start-up and bound by its
// class; reached by injection or through Instance. The first one made stays; a later one destroys itself.
#include "engine/assets/Resources.h"
#include "engine/scene/Component.h"
#include "engine/scene/Runtime.h"
#include "game/framework/DiContainer.h"

#include <string>
#include <vector>

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

// One entry of the sound table.
struct SoundType {
    TILVARO_RECORD(SoundType)
public:
    std::string Name;
    engine::SoundName audio;
    float soundVolume = 1;
    // The clip: set directly, or loaded by `audio` when first asked for.
    engine::AudioClip* Clip();
    engine::AudioClip* clip = nullptr;
};

class IUserService;

class SoundBase : public engine::Component {
    TILVARO_TYPE(SoundBase, engine::Component)

public:
    static inline engine::Static<SoundBase*> Instance;

    // Mixer levels in decibels while the matching switch is on; -80 is off.
    int soundVolume = 0;
    int musicVolume = -6;
    int ambientVolume = -12;
    SoundType backgroundMainSceneMusic;
    SoundType backgroundMatch2Music;
    // The lobby's ambient tracks, one picked at random each time the lobby music is asked for; never empty.
    std::vector<SoundType> ambientMusic;
    std::vector<SoundType> soundTypes;

    // The sources: one-shots on this object, music and ambience on children made when the template has none.
    engine::Ref<engine::AudioSource> audioSourceMusic;
    engine::Ref<engine::AudioSource> audioSourceAmbient;
    engine::Ref<engine::AudioSource> audioSource;

    static constexpr float kLimitSeconds = 0.2f;
    static constexpr const char* kAmbientParameter = "ambientVolume";
    static constexpr const char* kMusicMuteParameter = "musicMuteVolume";

    void Awake() override;
    void OnDestroy() override;
    // The record's switches reach the mixer on every notice of a changed record.
    void Inject(Injection& in);

    // A table sound once, at its table volume. An empty name plays nothing; a name not in the table is logged.
    void PlayOneShot(const std::string& audioClipName);
    // A clip once; a volume of 0 means the clip's table volume (1, logged, when it is not in the table).
    void PlayOneShot(engine::AudioClip* audioClip, float volume);
    // Once, unless the same clip started less than 0.2 s of game time ago.
    void PlayLimitSound(const std::string& audioClipName);
    void PlayLimitSound(engine::AudioClip* clip);
    void PlaySoundsRandom(const std::vector<std::string>& clips);
    void PlaySoundsRandom(const std::vector<engine::AudioClip*>& clips);
    // The name of the first table entry with this clip; empty, logged, when none has it.
    std::string FindFirstName(engine::AudioClip* audioClip);

    // Music asked for while it already plays goes on; music that was stopped starts again.
    void PlayMainSceneMusic();
    void StopMainSceneMusic();
    void PlayMatch2Music();
    void StopMatch2Music();
    void StopAllShots();

    // The three mixer levels from the player's record: sound effects and the ambience follow the sound switch, the
    // music the music switch.
    template <typename Record>
    void UpdateSettings(const Record& userData) {
        ApplySwitches(userData.SoundState, userData.MusicState);
    }
    void ApplySwitches(bool soundState, bool musicState);
    // Silences the music on top of its switch, or lets it through again.
    void MuteMusic(bool mute);

    bool IsGuarded(engine::AudioClip* clip) const;

private:
    IUserService* userService = nullptr;
    engine::Routine WaitForCompleteSound(engine::AudioClip* clip);
    SoundType* FindByName(const std::string& name);
    SoundType* FindByClip(engine::AudioClip* clip);
    engine::AudioSource* MakeSource(engine::Ref<engine::AudioSource>& slot, const char* name, const char* output);
    static void PlayOn(engine::AudioSource* source, SoundType& entry);
    std::vector<engine::AudioClip*> clipsPlaying_;
};
