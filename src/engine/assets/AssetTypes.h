#pragma once
// Registers the asset module's types and its codecs' checks with the type registry. The app and the content build
// call it once at start-up.
namespace engine {
void RegisterAssetTypes();
}
