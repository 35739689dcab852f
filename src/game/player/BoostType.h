#pragma once
// The booster kinds, numbered 0 to 7 in this order: three chosen before a level (turned into bonus pieces when play
// begins) and four armed during one. The fan is called "Windmill" in the infinity flags and the record's fields.
enum class BoostType { Rocket, Dynamite, ColorBomb, Hammer, Saw, PaintRoller, FanRandom, None };
