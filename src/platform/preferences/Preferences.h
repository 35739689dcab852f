#pragma once
// The device's key-value preferences: integers, floats and texts by key. A key holds one kind at a time; reading
// it as another kind gives the fallback. Changes reach the disk with the frame's other saves; the game may wipe
// them all, which leaves the device id alone (it lives apart). The platform owns the one instance.
#include "engine/core/Json.h"

#include <string>
#include <string_view>

namespace platform {

class Preferences {
public:
    virtual ~Preferences() = default;

    virtual int GetInt(std::string_view key, int fallback = 0) const = 0;
    virtual float GetFloat(std::string_view key, float fallback = 0) const = 0;
    virtual std::string GetString(std::string_view key, std::string_view fallback = {}) const = 0;
    virtual void SetInt(std::string_view key, int value) = 0;
    virtual void SetFloat(std::string_view key, float value) = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    virtual bool HasKey(std::string_view key) const = 0;
    virtual void DeleteKey(std::string_view key) = 0;
    virtual void DeleteAll() = 0;
    // Writes what is pending now, when called between frames; during a frame the frame's commit does it.
    virtual void Save() = 0;

    // A JSON integer, number or text as that kind, for development tools; false for any other value.
    bool SetFromJson(std::string_view key, const engine::Json& value);
};

}  // namespace platform
