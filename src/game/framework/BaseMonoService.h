#pragma once
// The base of scene services: a component instantiated from its template by the container and injected inside its
// binding. On its first frame it asks for scene injection (which finds nothing), drops "(Clone)" from its object's
// name and runs Initialize.
#include "engine/scene/Component.h"

// A marker for services; it declares nothing.
class IService {
public:
    virtual ~IService() = default;
};

class BaseMonoService : public engine::Component, public IService {
    TILVARO_TYPE(BaseMonoService, engine::Component)

public:
    virtual void Dispose() {}
    void Start() override;

protected:
    virtual void Initialize() {}
};

// Scene-level injection: the boot context registers its container for none, so this leaves a component unchanged.
class MonoInjectionExtension {
public:
    static void Inject(engine::Component* component) {}
};

// Removes every "(Clone)" from a name, as objects made from templates carry it.
std::string WithoutCloneSuffix(std::string name);
