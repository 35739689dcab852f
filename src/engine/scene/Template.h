#pragma once
// A stored template of scene objects: the packed form of a content file, fully expanded by the content build.
// Instantiate it through Runtime::Instantiate. Templates are resources: one path gives one shared template.
#include "engine/core/Json.h"

#include <memory>
#include <string>

namespace engine {

class Template {
public:
    Template(std::string path, Json data);
    ~Template();
    Template(const Template&) = delete;

    const std::string& Path() const { return path_; }
    // The root object's name.
    const std::string& Name() const { return name_; }
    bool ActiveSelf() const;
    const Json& Data() const { return *data_; }

private:
    std::string path_;
    std::string name_;
    std::unique_ptr<Json> data_;
};

}  // namespace engine
