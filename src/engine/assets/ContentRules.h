#pragma once
// Checks that span several pieces of content, such as a list in a record that must fit the slots of the view that
// shows it. A module adds its rules when it registers its types; the content build runs every rule once each file
// has passed its own checks, with the packed content mounted, and fails on the first message of any. A rule adds
// one message per fault, naming the content it read.
#include <functional>
#include <string>
#include <vector>

namespace engine {

class ContentRules {
public:
    using Rule = std::function<void(std::vector<std::string>& errors)>;

    // A rule of the same name replaces the one before, so registering twice adds nothing.
    static void Add(const std::string& name, Rule rule);
    static void Run(std::vector<std::string>& errors);
    static void Clear();
};

}  // namespace engine
