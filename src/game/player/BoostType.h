#pragma once
// The booster kinds: three chosen before a level (turned into bonus pieces when play begins) and four armed during
// one. The fan is called "Windmill" in the infinity flags and the record's field names.
enum class BoostType { Rocket = 0, Dynamite = 1, ColorBomb = 2, Hammer = 3, Saw = 4, PaintRoller = 5, FanRandom = 6, None = 7 };
