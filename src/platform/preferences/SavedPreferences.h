#pragma once
// The preferences kept in the save file, in a table of their own.
#include "platform/preferences/Preferences.h"

namespace platform {

class SaveFile;

class SavedPreferences final : public Preferences {
public:
    explicit SavedPreferences(SaveFile& file);

    int GetInt(std::string_view key, int fallback = 0) const override;
    float GetFloat(std::string_view key, float fallback = 0) const override;
    std::string GetString(std::string_view key, std::string_view fallback = {}) const override;
    void SetInt(std::string_view key, int value) override;
    void SetFloat(std::string_view key, float value) override;
    void SetString(std::string_view key, std::string_view value) override;
    bool HasKey(std::string_view key) const override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    void Save() override;

    // Set by the platform while a frame runs, so Save knows whether the frame's commit will follow.
    void SetInFrame(bool inFrame) { inFrame_ = inFrame; }

private:
    SaveFile& file_;
    bool inFrame_ = false;
};

}  // namespace platform
