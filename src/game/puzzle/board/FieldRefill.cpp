// The board's running routines: the group search every frame, the refill tick, the no-move watcher and the
// debug auto-play. Each step reads the grids afresh: moves, effects and these routines interleave at every wait.
#include "engine/core/Random.h"
#include "engine/scene/Entity.h"
#include "game/puzzle/board/Field.h"
#include "game/puzzle/level/LevelManager.h"
#include "game/puzzle/pieces/BonusItem.h"
#include "game/puzzle/pieces/OverlapItem.h"

#include <algorithm>

namespace {
// Looked up anew at each use and may be null, so callers test it before going on.
LevelManager* Controller() { return LevelManager::Instance.Get(); }

bool AnyAnimatedTarget() { return engine::Runtime::Current().FindWithTag("AnimatedTarget") != nullptr; }
}  // namespace

// The groups are rebuilt before CheckMovesAndTargets, so that call runs with this frame's matches
// rather than the last frame's.
void Field::Update() {
    LevelManager* lm = Controller();
    if (!lm || !lm->levelLoaded) return;
    CheckMatches(2);
    lm->CheckMovesAndTargets();
}

// Rebuilds the level manager's matches from nothing, row by row from the top. A piece whose own
// search returns at least matchAmount leads to AddMatches; Update passes 2.
void Field::CheckMatches(int matchAmount) {
    LevelManager* lm = Controller();
    if (!lm) return;
    lm->matches.clear();
    for (int y = 0; y < size.y; ++y)
        for (int x = 0; x < size.x; ++x) {
            Item* piece = GetItem(x, y);
            // A falling piece is passed over entirely: it starts no search, and its bonus icon is
            // not reset here either.
            if (!piece || piece->falling) continue;
            if (piece->matchable && !piece->inMove) {
                if (piece->CheckMatches() >= matchAmount) lm->AddMatches();
            } else {
                piece->ResetBonusIcon();
            }
        }
}

// Relies on the matches left by the latest CheckMatches. Even without a group, one bonus piece
// that is not yet activated counts as a move, unless its overlay cannot be touched.
bool Field::NoMatchCondition() const {
    LevelManager* lm = Controller();
    if (lm && !lm->matches.empty()) return false;
    for (Item* piece : AllItems()) {
        if (!piece->bonus || piece->bonus->activated) continue;
        OverlapItem* over = overlapItems[static_cast<size_t>(piece->index)];
        if (!over || over->canBeTouch) return false;
    }
    return true;
}

// Pieces already on the board get their chance to drop before new ones are generated.
void Field::FallAndGenerateItems() {
    PrepareFallItems();
    GenItems(true);
}

void Field::PrepareFallItems() {
    LevelManager* lm = Controller();
    const float base = lm ? lm->speed : 20.f;
    // Every column's speed is drawn again on each call, from base to base + 5, so 20 to 25 when
    // there is no level manager.
    for (float& s : speedColumns) s = engine::Random::Visual().Range(base, base + 5);
    for (int x = 0; x < size.x; ++x) {
        if (IsColumnBlocked(x)) continue;
        // Runs from the bottom up, so a lower piece is handled before those above it.
        for (int y = size.y - 1; y >= 0; --y) {
            Item* piece = GetItem(x, y);
            // A piece covering several cells is handled only at its pos cell, otherwise CheckBelow
            // would run once for each cell.
            if (!piece || piece->pos != glm::ivec2(x, y)) continue;
            if (piece->fixedPosition || piece->IsOverlapFixed()) continue;
            // A falling piece ends the column for this call, and whatever is above it waits for a
            // later tick. A fixed piece is merely skipped, so those above it are still checked.
            if (piece->falling) break;
            piece->CheckBelow(x, y);
        }
    }
}

void Field::FallItems() {
    for (Item* piece : AllItems())
        if (piece->falling) piece->MoveTo();
}

bool Field::AnyPieceFalling() const {
    return std::any_of(items.begin(), items.end(), [](const Item* p) { return p && p->falling; });
}

// Lets pieces fall and refills the board, except while a new bonus piece is still appearing.
engine::Routine Field::RefillTick() {
    for (;;) {
        // Waiting at the top of the loop means the continue below also passes through a wait and
        // cannot spin.
        co_await engine::Seconds(kRefillPeriod);
        LevelManager* lm = Controller();
        if (!lm) continue;
        // Counts down in seconds: 0.25 goes to 0.15, 0.05, then below zero, so the third tick sets
        // it to 0 and refills.
        float& appearing = lm->animatingBonusAppearances;
        if (appearing > 0) appearing -= kRefillPeriod;
        if (appearing <= 0) {
            appearing = 0;
            FallAndGenerateItems();
        }
    }
}

// Confirms over several checks that no move is left, then reshuffles the board or ends the level.
engine::Routine Field::NoMoveWatcher() {
    auto state = [] {
        LevelManager* lm = Controller();
        // Without a level manager the state reads as Prepare, which keeps the watcher idling.
        return lm ? lm->GetGameState() : GameState::Prepare;
    };
    for (;;) {
        GameState now = state();
        if (now == GameState::GameOver || now == GameState::Prepare || !NoMatchCondition()) {
            co_await engine::Seconds(0.1);
            continue;
        }
        co_await engine::Seconds(0.5);
        // Makes up to five checks half a second apart, each after falling pieces and animated
        // targets have finished, so a board still changing is not judged stuck. A move turning up
        // ends the checks early.
        for (int checks = 0;;) {
            co_await engine::While([this] { return AnyPieceFalling(); });
            co_await engine::While([] { return AnyAnimatedTarget(); });
            if (!NoMatchCondition()) break;
            if (++checks >= 5) break;
            co_await engine::Seconds(0.5);
        }
        // Only a level in play is reshuffled or lost; a won or failing level is left to its own end.
        now = state();
        LevelManager* lm = Controller();
        if (lm && (now == GameState::Playing || now == GameState::Tutorial)) {
            // Asked again because the loop above ends both when a move appears and when the checks
            // run out.
            if (!NoMatchCondition()) {
                noMatchConditionCount = 0;
            } else if (noMatchConditionCount > 2) {
                lm->SetGameState(GameState::GameOver);
                noMatchConditionCount = 0;
            } else {
                lm->DoRegenLevel(0.3f, false);
                ++noMatchConditionCount;
            }
        }
        co_await engine::Seconds(0.1);
    }
}

void Field::SetAI(bool value) {
    ai = value;
    if (value) {
        // Switching on twice keeps the routine already running instead of starting a second one
        // that would play alongside it.
        if (!aiCoroutine.Running()) aiCoroutine = StartRoutine(AIPlay(0.5f));
    } else {
        aiCoroutine.Stop();
    }
}

// Plays one action per wait, preferring a random bonus piece to a group. The first pass never
// restarts the level, and the routine ends if the level manager is gone.
engine::Routine Field::AIPlay(float wait) {
    for (bool first = true;; first = false) {
        LevelManager* lm = Controller();
        if (!lm) co_return;
        GameState state = lm->GetGameState();
        if (!first && (state == GameState::Prefailed || state == GameState::PreWin)) lm->RestartLevel();
        std::vector<Item*> bonuses;
        for (Item* piece : AllItems())
            if (piece->bonus) bonuses.push_back(piece);
        auto& random = engine::Random::Visual();
        if (!bonuses.empty()) {
            bonuses[static_cast<size_t>(random.Range(0, static_cast<int>(bonuses.size())))]->ActivateItem();
        } else if (!lm->matches.empty() && state == GameState::Playing) {
            // Sorting a copy leaves the order of the shared matches alone.
            std::vector<Matches> groups = lm->matches;
            std::stable_sort(groups.begin(), groups.end(),
                             [](const Matches& a, const Matches& b) { return a.items.size() > b.items.size(); });
            // Picks one of the two largest groups: with sizes 7, 5 and 4, the 7 or the 5.
            const Matches& pick = groups[static_cast<size_t>(random.Range(0, std::min<int>(2, groups.size())))];
            std::vector<Item*> touchable;
            for (Item* piece : pick.items)
                if (piece->touchable) touchable.push_back(piece);
            // A group without a touchable piece means no action until the next turn.
            if (!touchable.empty())
                touchable[static_cast<size_t>(random.Range(0, static_cast<int>(touchable.size())))]->ActivateItem();
        }
        co_await engine::Seconds(wait);
    }
}
