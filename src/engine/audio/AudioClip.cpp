#include "engine/audio/AudioClip.h"

#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

namespace engine {
namespace {

uint32_t ReadU32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}
uint64_t ReadU64(const uint8_t* p) { return ReadU32(p) | static_cast<uint64_t>(ReadU32(p + 4)) << 32; }

struct OggInfo {
    int frequency = 0;
    int channels = 0;
    uint64_t samples = 0;
};

// Reads what an Ogg Vorbis stream says of itself: the identification header on the first page gives the rate and
// channels, and the granule position of the last page the number of samples per channel.
bool ReadOggInfo(const std::vector<uint8_t>& data, OggInfo& info) {
    constexpr size_t kPageHeader = 27;
    if (data.size() < kPageHeader || std::memcmp(data.data(), "OggS", 4) != 0) return false;
    size_t segments = data[26];
    size_t packet = kPageHeader + segments;
    if (data.size() < packet + 16 || data[packet] != 1 || std::memcmp(&data[packet + 1], "vorbis", 6) != 0) {
        return false;
    }
    info.channels = data[packet + 11];
    info.frequency = static_cast<int>(ReadU32(&data[packet + 12]));
    if (info.channels <= 0 || info.frequency <= 0) return false;
    for (size_t at = data.size() - kPageHeader + 1; at-- > 0;) {
        if (std::memcmp(&data[at], "OggS", 4) == 0 && data[at + 4] == 0) {
            uint64_t granule = ReadU64(&data[at + 6]);
            if (granule == ~uint64_t{0}) continue;  // a page on which no packet ends
            info.samples = granule;
            return true;
        }
    }
    return false;
}

}  // namespace

std::unique_ptr<AudioClip> AudioClip::Load(const std::string& filePath) {
    std::ifstream file(filePath, std::ios::binary | std::ios::ate);
    if (!file) {
        Log::Error("Sound file not found: {}", filePath);
        return nullptr;
    }
    std::vector<uint8_t> data(static_cast<size_t>(std::max<std::streamoff>(0, file.tellg())));
    file.seekg(0);
    if (!file.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(data.size()))) data.clear();
    OggInfo info;
    if (!ReadOggInfo(data, info)) {
        Log::Error("Not an Ogg Vorbis sound: {}", filePath);
        return nullptr;
    }
    std::unique_ptr<AudioClip> clip(new AudioClip());
    clip->name_ = std::filesystem::path(filePath).stem().string();
    clip->frequency_ = info.frequency;
    clip->channels_ = info.channels;
    clip->length_ = static_cast<double>(info.samples) / info.frequency;
    if (AudioDevice::HasDevice()) {
        SDL_RWops* source = SDL_RWFromConstMem(data.data(), static_cast<int>(data.size()));
        Mix_Chunk* chunk = Mix_LoadWAV_RW(source, 1);
        if (!chunk) {
            Log::Error("Sound could not be decoded: {}: {}", filePath, Mix_GetError());
            return nullptr;
        }
        clip->chunk_ = chunk;
    }
    return clip;
}

AudioClip::~AudioClip() {
    // Freeing a chunk halts the channels that play it; it is also safe after the device closed.
    if (chunk_) Mix_FreeChunk(static_cast<Mix_Chunk*>(chunk_));
}

}  // namespace engine
