#pragma once
// The hand-written form of a level (content/Levels/README.md): the board drawn as rows of short codes, goals and
// rewards as small maps. Reads them into a Level and checks the whole level once every field is read, failing
// through the load context with the file and key of the fault. Used only by Level's field readers.
#include "game/puzzle/level/Level.h"

#include <optional>
#include <string>
#include <string_view>

namespace engine {
class LoadContext;
}

// One code of the board's legend: the piece it makes and what may follow it.
struct PieceCode {
    std::string_view code;
    std::string_view name;  // the piece's template (pool) name, also its goal name
    BonusItemTypes kind;
    int maxHitPoints;  // 0: the code takes no number
    bool colored;      // the code takes a colour letter
    int footprint;     // cells per side
    bool overlay;      // written after "+" on a plain piece
    int goalYield;     // goal pieces one such piece gives when destroyed; -1 for one per hit point
};

class LevelText {
public:
    static const PieceCode* FindCode(std::string_view code, bool overlay);
    static const PieceCode* FindByName(std::string_view name);
    // The colour of a letter (r y g b p o) or a name (red ...); -1 for neither.
    static int ColorOfLetter(char letter);
    static int ColorOfName(std::string_view name);
    static const char* ColorName(int color);

    static void ReadBoard(Level& level, const engine::Json& value, engine::LoadContext& context);
    static void ReadGoals(Level& level, const engine::Json& value, engine::LoadContext& context);
    static void ReadRewards(Level& level, const engine::Json& value, engine::LoadContext& context);
    // Remembers where a field was read and arranges the whole-level check to run after the last field.
    static void Note(Level& level, const char* key, engine::LoadContext& context);
    static void Done(Level& level) { ++level.fieldsDone_; }
    static void Check(Level& level, engine::LoadContext& context);
};
