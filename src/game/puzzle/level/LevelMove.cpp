// The player's move: a tapped piece destroys its recorded group (or fires, for a bonus piece), the move is counted,
// a large group leaves a bonus piece, queued bonus pieces fire, and once the board has settled it falls and
// refills. Moves are not queued: a tap during a running move starts a second one beside it.
#include "engine/anim/Animator.h"
#include "engine/anim/Tween.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/Entity.h"
#include "game/puzzle/board/BonusMatchesSettings.h"
#include "game/puzzle/board/Field.h"
#include "game/puzzle/level/GUICounter.h"
#include "game/puzzle/level/GameManager.h"
#include "game/puzzle/level/LevelManager.h"
#include "game/puzzle/level/SoundBase.h"
#include "game/puzzle/pieces/BonusItem.h"
#include "game/puzzle/pieces/OverlapItem.h"

#include <algorithm>
#include <memory>

namespace {
// How long a tapped bonus piece may take to report the end of its activation before the move gives up on it.
constexpr float kBonusFinishBound = 15.f;

bool AnyAnimatedTarget() { return engine::Runtime::Current().FindWithTag("AnimatedTarget") != nullptr; }
}  // namespace

void LevelManager::ActivateItem(Item* itemMatching, bool byPlayer) {
    if (!itemMatching) return;
    OnItemTouched.Raise(itemMatching);
    GameManager* gm = GameManager::Instance.Get();
    if (byPlayer && gm && !gm->boostTypesGame.empty()) {
        ApplyArmedBooster(itemMatching);
        return;
    }
    if (!moves || moves->GetValue() < 1 || !itemMatching->canTouch) return;
    // A fired bonus piece, or a piece already flying onto its group's new bonus, starts nothing.
    if (itemMatching->bonus && itemMatching->bonus->activated) return;
    if (itemMatching->inMove) return;
    StartRoutine(ActivateItemAndMatch(PieceRef(itemMatching)));
}

void LevelManager::AddMatches() {
    if (matchedSquares.empty()) return;
    // A group is the same as a recorded one when its flood began inside it; groups may share a foam-covered or
    // any-colour piece and each stays tappable.
    Item* start = matchedSquares.front();
    for (const Matches& group : matches)
        if (std::find(group.items.begin(), group.items.end(), start) != group.items.end()) return;
    bool anyTouchable = std::any_of(matchedSquares.begin(), matchedSquares.end(), [](const Item* piece) {
        const OverlapItem* over = piece->overlapItem();
        return over ? over->canBeTouch : piece->canTouch;
    });
    if (!anyTouchable) return;
    matches.push_back(Matches{matchedSquares});
}

void LevelManager::FinishDestroy() {
    if (field) field->FallAndGenerateItems();
    destroyingBonusesList.clear();
}

void LevelManager::EndMove() {
    // Nothing may be left waiting for a fall that never comes.
    if (!field || !field->AnyPieceFalling()) fallingAnimation = false;
}

engine::Routine LevelManager::ActivateItemAndMatch(PieceRef itemMatching) {
    Item* item = itemMatching.Get();
    if (!item) co_return;
    OnStartMove.Raise();
    fallingAnimation = true;
    item = itemMatching.Get();
    if (!item) {
        EndMove();
        co_return;
    }
    if (item->matchable) {
        struct Member {
            PieceRef piece;
            glm::ivec2 cell;
        };
        std::vector<Member> matched;
        auto findGroup = [&] {
            for (const Matches& group : matches)
                if (std::find(group.items.begin(), group.items.end(), item) != group.items.end()) {
                    for (Item* piece : group.items) matched.push_back({PieceRef(piece), piece->pos});
                    return;
                }
        };
        findGroup();
        // The groups were searched before the last pieces landed at the end of the previous frame: a piece that
        // has just come to rest is searched again rather than refused.
        if (matched.empty() && field) {
            field->CheckMatches(2);
            findGroup();
        }
        if (!matched.empty()) {
            ++moveCounter;
            if (moves) moves->DecrementValue(1);
        } else {
            engine::Log::Info("Combination Not found.{}", item->GetEntity().Name());
            if (item->animator) item->animator->SetTrigger("wrong");
        }
        // A piece without a group (one that was falling, say) keeps a stale number: it makes no bonus.
        const int bonusNumber = matched.empty() ? 0 : item->bonusNum;
        if (bonusNumber >= 1) animatingBonusAppearances = 0.4f;
        const int savedIndex = item->index;
        const glm::ivec2 savedPos = item->pos;
        const int savedColor = item->Color();
        const glm::vec3 tapped = item->GetEntity().Position();
        for (const Member& member : matched) {
            Item* piece = member.piece.Get();
            OverlapItem* over =
                piece ? piece->overlapItem() : (field ? field->GetOverlap(member.cell.x, member.cell.y) : nullptr);
            if (over && over != piece && over->Hp() >= 1) {
                over->DestroyItemStart();
                continue;
            }
            if (!piece) continue;
            if (bonusNumber != 0) {
                piece->inMove = true;
                PieceRef ref(piece);
                engine::Tween::Move(&piece->GetEntity(), tapped, 0.1f).SetOwner(piece).OnComplete([ref] {
                    if (Item* flown = ref.Get()) flown->DestroyItemStart(false, 0, true, "", true);
                });
            } else {
                piece->DestroyItemStart(false, 0, false, "", true);
            }
        }
        const int rules = bonusMatch ? static_cast<int>(bonusMatch->BonusMatches.size()) : 0;
        if (bonusNumber >= 1 && bonusNumber < rules) {
            co_await engine::Seconds(0.1);
            if (characterAnimator) characterAnimator->SetTrigger("happy");
            if (const BonusMatch* rule = bonusMatch->RuleFor(bonusNumber); rule && field) {
                Item* made = field->CreateItem(rule->prefab, savedIndex, savedPos, false, 0);
                if (made && made->bonus && made->bonus->type == BonusItemTypes::ColorBomb) made->SetColor(savedColor);
            }
            co_await engine::Seconds(0.3);
        }
        if (SoundBase* sound = SoundBase::Instance.Get()) {
            if (bonusNumber > 0 || matched.size() >= 2)
                sound->PlaySoundsRandom({"match_1", "match_2", "match_3"});
            else
                sound->PlayOneShot("click");
        }
        if (matched.empty()) {
            EndMove();
            co_return;
        }
    } else {
        if (!item->bonus) {
            EndMove();
            co_return;
        }
        auto done = std::make_shared<bool>(false);
        ++pendingBonusFinishes;
        item->bonus->ActivateBonus(true, [done] { *done = true; });
        const float until = engine::Time::Now() + kBonusFinishBound;
        co_await engine::Until([done, until] { return *done || engine::Time::Now() > until; });
        --pendingBonusFinishes;
        if (!*done) engine::Log::Error("A bonus piece did not report the end of its activation");
        if (Item* fired = itemMatching.Get()) fired->DestroyItemFinish(0, false, "", false);
    }
    if (!wasFirstMove) {
        wasFirstMove = true;
        FirstMoveEnded.Raise();
    }
    for (size_t i = 0; i < destroyingBonusesList.size(); ++i) {
        Item* queued = destroyingBonusesList[i].Get();
        if (!queued || !queued->bonus || !queued->GetEntity().ActiveInHierarchy()) continue;
        queued->bonus->ActivateBonus(false, {});
        co_await engine::Seconds(0.5);
    }
    co_await engine::Seconds(0.5);
    OnAfterMove.Raise();
    co_await engine::FixedStep();
    co_await engine::While([this] { return field && field->AnyPieceFalling(); });
    co_await engine::While([] { return AnyAnimatedTarget(); });
    ++moveAfterCounter;
    co_await engine::Seconds(0.5);
    FinishDestroy();
    EndMove();
}
