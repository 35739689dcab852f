#pragma once
// Registers every engine module: its described types, its enums and the systems each runtime installs. Call once
// at start-up, before the first runtime and before content is loaded.
namespace engine {
void RegisterEngineTypes();
}
