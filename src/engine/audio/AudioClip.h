#pragma once
// A sound, decoded to memory when a device is open, so that a looping clip (music, ambience) repeats without a gap.
// Loaded from an Ogg Vorbis file; the resources module owns the clips it loads and hands out one per path. Without
// a device only its length is read.
#include <memory>
#include <string>

namespace engine {

class AudioClip {
public:
    // Null, with an error in the log, when the file is missing or not Ogg Vorbis.
    static std::unique_ptr<AudioClip> Load(const std::string& filePath);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    // The file's name without folder and extension, until the owner names it.
    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    double Length() const { return length_; }
    int Frequency() const { return frequency_; }
    int Channels() const { return channels_; }
    // The decoded samples on the device; null without a device.
    void* DeviceChunk() const { return chunk_; }

private:
    AudioClip() = default;
    std::string name_;
    double length_ = 0;
    int frequency_ = 0;
    int channels_ = 0;
    void* chunk_ = nullptr;
};

}  // namespace engine
