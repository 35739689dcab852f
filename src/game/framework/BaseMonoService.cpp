/*
 * Runs a scene service's first-frame steps in a fixed order, with Initialize last so that it sees
 * the cleaned name.
 */
#include "game/framework/BaseMonoService.h"

#include "engine/core/TypeBuilder.h"
#include "engine/scene/Entity.h"

TILVARO_DEFINE_TYPE(BaseMonoService)
void BaseMonoService::Describe(engine::TypeBuilder<BaseMonoService>&) {}

std::string WithoutCloneSuffix(std::string name) {
    static constexpr std::string_view kClone = "(Clone)";
    // Searches from the start after each removal, so repeated suffixes all go:
    // "Shop(Clone)(Clone)" becomes "Shop".
    for (size_t at; (at = name.find(kClone)) != std::string::npos;) name.erase(at, kClone.size());
    return name;
}

void BaseMonoService::Start() {
    MonoInjectionExtension::Inject(this);
    const std::string& name = GetEntity().Name();
    if (name.find("(Clone)") != std::string::npos) GetEntity().SetName(WithoutCloneSuffix(name));
    Initialize();
}
