#pragma once
// Registers the UI module's types and enums, and its work in every runtime's frame: pointer dispatch in the input
// phase, layout in the layout phase. The app, the tests and the content build call it once at start-up.
namespace engine {
void RegisterUiTypes();
}
