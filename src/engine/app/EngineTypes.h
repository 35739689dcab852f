#pragma once
// Registers every engine module's types and per-runtime systems; call once at start-up, before the runtime exists.
namespace engine {
void RegisterEngineTypes();
}
