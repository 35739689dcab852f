#pragma once
// Registers the render module's component and record types with the type registry; the app calls it at start-up.
namespace engine {
void RegisterRenderTypes();
}
