#include "engine/audio/AudioTypes.h"

#include "engine/assets/Resources.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Type.h"

namespace engine {

void RegisterAudioTypes() {
    TypeRegistry::Add(AudioSource::StaticType());
    // A packed sound is named by its path, such as "clickUI".
    Resources::RegisterKind("AudioClip", [](const std::string& path, const std::string& file) -> std::shared_ptr<void> {
        std::unique_ptr<AudioClip> clip = AudioClip::Load(file);
        if (!clip) return nullptr;
        clip->SetName(path.substr(path.find_last_of('/') + 1));
        return std::shared_ptr<AudioClip>(std::move(clip));
    });
}

}  // namespace engine
