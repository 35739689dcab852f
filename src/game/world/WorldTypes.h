#pragma once
// Registers the world's types: the camera views, the free-look and orbit controls and the look target.
void RegisterWorldTypes();
