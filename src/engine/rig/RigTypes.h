#pragma once
// Registers the camera rig: its types and its work in every runtime (the pointer axes in the input phase; carts,
// orbits, virtual cameras and brains, in that order, in the camera brain phase).
namespace engine {
void RegisterRigTypes();
}
