#include "engine/audio/AudioTypes.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Type.h"

namespace engine {

void RegisterAudioTypes() { TypeRegistry::Add(AudioSource::StaticType()); }

}  // namespace engine
