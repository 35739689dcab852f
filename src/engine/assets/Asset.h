#pragma once
// The base of data records loaded by path: settings, configs, level records. A record describes its fields like a
// component does, so the content build checks it and the loader fills it. One path gives one shared, mutable record
// for the whole run.
#include "engine/core/Handle.h"
#include "engine/core/Type.h"

#include <string>

namespace engine {

class Asset : public Trackable {
    TILVARO_ROOT_TYPE(Asset)

public:
    ~Asset() override = default;
    // The resource path it was loaded from, such as "Settings/GameSettings"; its last part is its name.
    const std::string& Path() const { return path_; }
    const std::string& Name() const { return name_; }
    void SetPath(std::string path);

    // Called once after the fields are read.
    virtual void OnLoaded() {}

private:
    std::string path_;
    std::string name_;
};

}  // namespace engine
