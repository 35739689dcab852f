#pragma once
// Registers the goal records, the goal panel and widgets, the score bar and the star timeline track. Called by
// RegisterPuzzleTypes.
void RegisterGoalTypes();
