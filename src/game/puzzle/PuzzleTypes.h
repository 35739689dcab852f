#pragma once
// Registers the puzzle's described types: the level record and its parts, the puzzle's settings records, the object
// pool and the board's cells. Called by RegisterGameTypes.
void RegisterPuzzleTypes();
