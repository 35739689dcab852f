#pragma once
// Registers the game's described types (its components and records) together with the engine's. Called once at
// start-up by the executable, the playtest tool and the content build, which checks content against them.
void RegisterGameTypes();
