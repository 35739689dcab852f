#pragma once
// Calls and trigger names written in content. A button's onClick or a timeline signal lists OperationCalls: an
// object of the same template by path ("." for the root, as for Ref fields) and the name of an operation that one of
// its components describes. A TriggerName names a trigger of the animator on the object that holds the field.
// Both are resolved when the template is built, so a misspelt name fails the content build with its file and key.
#include "engine/core/Handle.h"
#include "engine/core/Json.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Component;
class Entity;
struct OperationInfo;

struct OperationCall {
    std::string target = ".";
    std::string operation;
    std::shared_ptr<const Json> argument;  // null when the operation takes none

    // Set when the template is built.
    Ref<Component> component;
    const OperationInfo* info = nullptr;

    // Calls the operation; does nothing when its object is gone.
    void Invoke() const;
};

struct TriggerName {
    std::string name;
    bool Empty() const { return name.empty(); }
    bool operator==(const TriggerName& other) const { return name == other.name; }
};

class Bindings {
public:
    // The component of `target` that describes the operation, first in component order; null when none does.
    static Component* FindOperation(const Entity& target, std::string_view operation, const OperationInfo** info);

    // Something on an object that takes triggers, such as its animator. A source adds the trigger names it knows
    // for the object and answers whether it has anything there. The animation module adds one at start-up.
    using TriggerSource = std::function<bool(const Entity& object, std::vector<std::string>& triggers)>;
    static void AddTriggerSource(TriggerSource source);
    // False when no source has anything on the object.
    static bool TriggersOf(const Entity& object, std::vector<std::string>& triggers);
};

}  // namespace engine
