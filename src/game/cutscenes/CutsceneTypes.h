#pragma once
// The registry of action kinds for authoring (the kinds a cutscene may list, in a fixed order), and the
// registration of the cutscene module's types.
#include "game/cutscenes/ICutsceneAction.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class TypeInfo;
}

class CutsceneActionFactory {
public:
    using Creator = std::function<std::shared_ptr<ICutsceneAction>()>;
    // Each registered class's creator of a new action with its default fields.
    static const std::map<const engine::TypeInfo*, Creator>& Factories();
    static const std::vector<const engine::TypeInfo*>& Types();
    static const std::vector<std::string>& TypeNames();
};

void RegisterCutsceneTypes();
