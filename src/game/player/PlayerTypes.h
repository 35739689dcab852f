#pragma once
// Registers the described types of the player's record and its back end (and the game manager that hosts their
// routines) with the engine's type registry; the game's register function calls it once at start-up.
void RegisterPlayerTypes();
