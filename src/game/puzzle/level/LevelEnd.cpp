// The end of a level: the per-frame end test, the waits from PreWin and Prefailed, the reshuffle of a board without
// moves, the end-of-level bonus show and the placement of the pre-level boosters when play begins.
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/Entity.h"
#include "engine/ui/CanvasGroup.h"
#include "game/framework/LinqUtils.h"
#include "game/puzzle/board/Field.h"
#include "game/puzzle/level/GUICounter.h"
#include "game/puzzle/level/GameManager.h"
#include "game/puzzle/level/LevelEnums.h"
#include "game/puzzle/level/LevelManager.h"
#include "game/puzzle/level/SoundBase.h"
#include "game/puzzle/pieces/BonusItem.h"
#include "game/puzzle/pieces/ColorComponent.h"
#include "game/puzzle/pieces/PieceParts.h"

#include <algorithm>
#include <utility>

namespace {
// The lookup is by tag over the whole running scene, so a single tagged object still present is
// enough to hold back the end test.
bool AnyAnimatedTarget() { return engine::Runtime::Current().FindWithTag("AnimatedTarget") != nullptr; }

void Play(const std::string& name) {
    if (SoundBase* sound = SoundBase::Instance.Get()) sound->PlayOneShot(name);
}
}  // namespace

// Every condition must hold at the moment of the call; nothing is remembered between calls. Any
// state but Playing counts as not quiet, which also stops CheckMovesAndTargets from judging a
// second time once it has set PreWin or Prefailed.
bool LevelManager::BoardQuiet() const {
    if (gameState_ != GameState::Playing) return false;
    // A goal sprite in flight may still decide the level either way.
    if (AnyAnimatedTarget()) return false;
    if (fallingAnimation) return false;
    if (pendingBonusFinishes > 0 || pendingBoosterHits > 0) return false;
    if (EffectsRunning()) return false;
    // The flag alone does not block: it counts only for the first half second after the start
    // time. An animation begun at 10.0 holds the level until 10.5, even if the flag is still set
    // then.
    if (BonusItem::doubleBonusAnimating.Get() &&
        engine::Time::Now() < BonusItem::doubleBonusAnimateStartTime.Get() + 0.5f)
        return false;
    return true;
}

// Goals are judged before moves, so a level whose last goal falls on the last move is won. An
// empty goal list counts as not done here, and such a level leaves play only when its moves run
// out.
void LevelManager::CheckMovesAndTargets() {
    const bool allDone = AllTargetsDone(false);
    if (!BoardQuiet()) {
        // Each call on an unquiet board arms the full half second again, so the verdict needs 0.5
        // seconds of unbroken quiet. The call that brings the cooldown to zero still returns; the
        // next one judges.
        cooldown = 0.5f;
        return;
    }
    if (cooldown > 0) {
        cooldown -= engine::Time::DeltaTime();
        return;
    }
    if (allDone) {
        Play("all_goals_complete");
        SetGameState(GameState::PreWin);
        // The earlier setting is remembered so that a canvas group that was already blocked is not
        // switched on by the win.
        const bool wasInteractable = mainCanvasGroup && mainCanvasGroup->interactable;
        if (mainCanvasGroup) mainCanvasGroup->interactable = false;
        // PreWin has no entry action in RunStateEntry, so this one-second wait is what carries the
        // level on to Win.
        StartRoutine(WaitAction(1, [this, wasInteractable] {
            if (GameManager* gm = GameManager::Instance.Get()) gm->HideGamePopups();
            SetGameState(GameState::Win);
            if (wasInteractable && mainCanvasGroup) mainCanvasGroup->interactable = true;
        }));
        return;
    }
    if (moves && moves->GetValue() > 0) return;
    SetGameState(GameState::Prefailed);
}

// Holds the action back until no activated bonus is falling and no effect runs. The falling test
// is made again after the effects, because a bonus may have started to fall while they were still
// sweeping the board.
engine::Routine LevelManager::WinAnimationWait(std::function<void()> action) {
    auto firedFalling = [this] {
        if (!field) return false;
        return std::any_of(field->items.begin(), field->items.end(),
                           [](const Item* p) { return p && p->falling && p->bonus && p->bonus->activated; });
    };
    co_await engine::While(firedFalling);
    co_await engine::While([this] { return EffectsRunning(); });
    co_await engine::While(firedFalling);
    if (action) action();
}

void LevelManager::DoRegenLevel(float time, bool isShowText) { StartRoutine(RegenLevel(time, isShowText)); }

engine::Routine LevelManager::RegenLevel(float time, bool isShowText) {
    if (gameState_ != GameState::Prepare) {
        if (regenText) regenText->SetActive(true);
    } else {
        // During Prepare the squeeze takes no time and the text stays hidden, so the board is
        // shuffled at once.
        time = 0;
    }
    Play("shuffling");
    // The list is gathered anew at each use: pieces can go while the routine waits, and plain
    // pointers kept across the wait could dangle.
    auto reshuffled = [this] {
        std::vector<Item*> out;
        if (!field) return out;
        for (Item* piece : field->AllItems())
            if (piece->GetEntity().Tag() == "Item" && !piece->colorComponent.empty()) out.push_back(piece);
        return out;
    };
    for (Item* piece : reshuffled()) piece->SqueezeAnimation({}, {}, time);
    co_await engine::Seconds(time);
    // Colours are drawn again until the field no longer reports a board without matches, at most
    // 25 times. After the last pass the routine goes on whatever the field reports, so the loop
    // cannot hang on a board that random colours do not solve.
    for (int pass = 0; pass < 25 && field && field->NoMatchCondition(); ++pass) {
        for (Item* piece : reshuffled())
            if (ColorComponent* colour = piece->colorComponent.front().Get()) colour->RandomizeColor({});
        field->CheckMatches(2);
        const std::string* state = engine::EnumTraits<GameState>::Info().NameOf(static_cast<int>(gameState_));
        engine::Log::Info("Field state after reshuffle: {} {} | {}", state ? *state : std::string(),
                          field->NoMatchCondition() ? "True" : "False", matches.size());
    }
    if (regenText) regenText->SetActive(false);
    FinishDestroy();
    for (Item* piece : reshuffled()) piece->UnSqueezeAnimation({}, time);
    // A level that has meanwhile been won or lost stays so.
    if (gameState_ == GameState::Playing || gameState_ == GameState::Regen) SetGameState(GameState::Playing);
}

// Sends trails to random pieces, which LaunchTrail turns into dynamites, then sets off the bonuses
// on the board and waits for the pieces to settle before Win. Pieces and bonuses are held as
// references and tested after each wait, since an earlier blast may have removed them.
engine::Routine LevelManager::PreWinAnimation() {
    std::vector<PieceRef> picked;
    if (field)
        for (Item* piece : field->GetRandomItems(5, true, true)) picked.emplace_back(piece);
    for (const PieceRef& ref : picked) {
        if (!ref) continue;
        LaunchTrail(ref);
        co_await engine::Seconds(0.3);
    }
    // Each trail takes one move on arrival; whatever the counter still holds after the launches is
    // dropped here in one step.
    if (moves) moves->value = 0;
    co_await engine::Seconds(1);
    // The list is taken once, after the one-second wait, so dynamites from trails that have landed
    // are in it, while bonuses created by the blasts are not.
    std::vector<engine::Ref<BonusItem>> bonuses;
    for (BonusItem* b : engine::Runtime::Current().FindObjectsOfType<BonusItem>()) bonuses.emplace_back(b);
    for (const auto& b : bonuses) {
        if (!b || !b->GetEntity().ActiveInHierarchy()) continue;
        b->ActivateBonus(false, {});
        co_await engine::Seconds(0.1);
    }
    FinishDestroy();
    co_await engine::While([this] { return field && field->AnyPieceFalling(); });
    // 100 is the speed set by a tap or by SkipWin during the show; any other time scale is left as
    // it is.
    if (engine::Time::TimeScale() == 100) engine::Time::SetTimeScale(1);
    SetGameState(GameState::Win);
}

engine::Routine LevelManager::SetBoosts() {
    // Set before any early exit, so that entering Playing again, for instance after a reshuffle,
    // does not place boosters a second time.
    boostSetup = true;
    GameManager* gm = GameManager::Instance.Get();
    if (!gm || !field) co_return;
    // The chosen boosters are taken now: a booster button that empties the list during the placement takes none
    // of them back.
    const std::vector<BoostType> chosen = std::exchange(gm->boostTypes, {});
    std::vector<PieceRef> candidates;
    // Pieces that already carry a bonus, or have no ItemTypeChanger to convert them, are passed
    // over, so fewer candidates than the ten asked for may remain.
    for (Item* piece : field->GetRandomItems(10, true, true))
        if (!piece->bonus && piece->GetEntity().GetComponent<ItemTypeChanger>()) candidates.emplace_back(piece);
    std::vector<PieceRef> order;
    for (const PieceRef& ref : LinqUtils::Randomize(candidates)) order.push_back(ref);
    size_t next = 0;
    for (BoostType kind : chosen) {
        while (next < order.size() && !order[next]) ++next;
        // With no piece left to convert, the boosters not yet placed are dropped; the manager's
        // list was already emptied above.
        if (next >= order.size()) break;
        ItemTypeChanger* changer = order[next]->GetEntity().GetComponent<ItemTypeChanger>();
        bool used = true;
        switch (kind) {
            case BoostType::Rocket: changer->SetRocket(true); break;
            case BoostType::Dynamite: changer->SetBomb(true); break;
            case BoostType::ColorBomb: changer->SetPinwheel(true); break;
            default: used = false; break;
        }
        // A kind without a case leaves its piece to the next booster. For Rocket, an unhandled
        // kind and Dynamite, the first piece becomes a rocket and the second a dynamite.
        if (used) ++next;
        co_await engine::Seconds(0.2);
    }
}

// Asks for a reshuffle when no group is recorded. One bonus piece anywhere on the board prevents
// it, since a tap on it is still a move. Setting Regen starts RegenLevel through the state's entry
// action, and that returns the level to Playing.
void LevelManager::CheckNoMatches() {
    if (!field || !matches.empty() || gameState_ != GameState::Playing) return;
    for (Item* piece : field->AllItems())
        if (piece->bonus) return;
    SetGameState(GameState::Regen);
}
