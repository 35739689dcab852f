/*
 * Runs one tutorial window from its description to its end. Fill copies the description,
 * ShowBeforeAnimation lifts the chosen pieces and cuts the hole in the fader, and PrepareTutorial
 * subscribes to taps and moves and places the finger. A tap, a press on the highlighted control or
 * a force skip leads to TutorialCompleted, which undoes the lifting and hides the window;
 * NextTutorial then advances or ends the tutorial. The flags prepared_, completed_, advanced_ and
 * ended_ let each stage happen once, although several events can report it. Three small helper
 * components for the finger and the booster picture follow at the end.
 */
#include "game/puzzle/tutorial/TutorialGamePopup.h"

#include "engine/anim/Animator.h"
#include "engine/assets/AssetCodecs.h"
#include "engine/assets/Resources.h"
#include "engine/core/Random.h"
#include "engine/core/TypeBuilder.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/scene/Entity.h"
#include "engine/scene/SceneCodecs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/puzzle/board/Field.h"
#include "game/puzzle/board/Square.h"
#include "game/puzzle/boosters/BoostButton.h"
#include "game/puzzle/level/CameraHandler.h"
#include "game/puzzle/level/CanvasExtensions.h"
#include "game/puzzle/level/GameManager.h"
#include "game/puzzle/level/GameSettings.h"
#include "game/puzzle/level/LevelEnums.h"
#include "game/puzzle/level/LevelManager.h"
#include "game/puzzle/level/PopupManager.h"
#include "game/puzzle/level/PuzzleSettingsEnums.h"
#include "game/puzzle/pieces/BonusItem.h"
#include "game/puzzle/pieces/OverlapItem.h"
#include "game/puzzle/tutorial/TutorialManager.h"

#include <algorithm>
#include <sstream>

namespace {
// Pieces are moved to this layer while a window points at them, and RestoreLayer brings them back.
constexpr const char* kLiftLayer = "Popups";

Field* Board() { return Field::Instance.Get(); }

// A piece listed under several entries of the field comes out once, at the place of its first
// entry, and nulls are dropped, so callers can use the result without checks. Without a field the
// list is empty.
std::vector<Item*> BoardPieces() {
    std::vector<Item*> out;
    if (Field* field = Board())
        for (Item* piece : field->items)
            if (piece && std::find(out.begin(), out.end(), piece) == out.end()) out.push_back(piece);
    return out;
}

// Null when the field, its camera handler or the camera is missing.
engine::Camera* PuzzleCamera() {
    Field* field = Board();
    CameraHandler* handler = field ? field->GetCameraHandler() : nullptr;
    return handler && handler->camera ? handler->camera.Get() : nullptr;
}

engine::Canvas* PopupCanvas() {
    PopupManager* manager = PopupManager::Instance.Get();
    return manager && manager->canvas ? manager->canvas.Get() : nullptr;
}

// A world point in the popup canvas's units, from its centre.
glm::vec2 ToCanvas(glm::vec3 world) {
    // Without a popup canvas the result is its centre, (0, 0), so callers need no check of their
    // own.
    engine::Canvas* canvas = PopupCanvas();
    return canvas ? CanvasExtensions::WorldToCanvas(*canvas, glm::vec2(world), PuzzleCamera()) : glm::vec2(0);
}

bool AnyBoosterSelected() {
    for (BoostButton* b : engine::Runtime::Current().FindObjectsOfType<BoostButton>())
        if (b->selected) return true;
    return false;
}

// The object an interface path names, parts separated by "/". Where several children share a part's name (a
// hidden icon of another pool, say), the one shown is taken.
engine::Entity* FindPath(const std::string& path) {
    // Takes the path one name at a time: "A/B/C" finds A through the runtime, then B among A's
    // children, then C among B's. A path without a slash skips the loop, and a missing part leaves
    // null, which ends it.
    size_t slash = path.find('/');
    engine::Entity* at = engine::Runtime::Current().Find(path.substr(0, slash));
    while (at && slash != std::string::npos) {
        const size_t from = slash + 1;
        slash = path.find('/', from);
        const std::string part = path.substr(from, slash == std::string::npos ? std::string::npos : slash - from);
        engine::Entity* named = nullptr;
        for (engine::Entity* child : at->Children()) {
            if (child->Name() != part) continue;
            if (child->ActiveInHierarchy()) {
                named = child;
                break;
            }
            // The first hidden namesake is only a fallback; a later child that is shown replaces
            // it.
            if (!named) named = child;
        }
        at = named;
    }
    return at;
}
}  // namespace

TILVARO_DEFINE_TYPE(TutorialGamePopup)
void TutorialGamePopup::Describe(engine::TypeBuilder<TutorialGamePopup>& t) {
    using P = TutorialGamePopup;
    t.Field("preLevel", &P::preLevel)
        .Field("IntroVanScreen", &P::IntroVanScreen)
        .Field("enableEndButton", &P::enableEndButton)
        .Field("TutorialEndButton", &P::TutorialEndButton)
        .Field("SetPositionToHighlightedObj", &P::SetPositionToHighlightedObj)
        .Field("Bubble", &P::Bubble)
        .Field("BubbleOffset", &P::BubbleOffset)
        .Field("textGUI", &P::textGUI)
        .Field("button", &P::button)
        .Field("finger", &P::finger)
        .Field("fingerOffset", &P::fingerOffset)
        .Field("mask", &P::mask)
        .Field("shouldCompleteTutorial", &P::shouldCompleteTutorial)
        .Field("selection", &P::selection)
        .Field("selectMatch", &P::selectMatch)
        .Field("condition", &P::condition)
        .Field("selectBonusItemType", &P::selectBonusItemType)
        .Field("selectAllItems", &P::selectAllItems)
        .Field("selectBlock", &P::selectBlock)
        .Field("selectRowColumn", &P::selectRowColumn)
        .Field("showNextWindowOn", &P::showNextWindowOn);
    // Operations are registered under text names, so renaming a method does not change the name it
    // is reached by.
    t.Operation("TutorialCompleted", &P::TutorialCompleted)
        .Operation("EndTutorialButton", &P::EndTutorialButton)
        .Operation("NextTutorial", &P::NextTutorial);
}

// Copies only the values that belong to the chosen selection type. The others keep what the
// window's template holds, and that matters: PrepareTutorial reads selectMatch,
// selectBonusItemType, selectAllItems, selectBlock and selectRowColumn whatever the type, to
// decide how taps are heard.
void TutorialGamePopup::Fill(const TutorialLevelDescription& window, bool isIntroTutorial, bool inLevel) {
    introTutorial = isIntroTutorial;
    inLevelTutorial = inLevel;
    SetText(window.description, window.showButton);
    const TutorialSelection& s = window.selection;
    selection = s.selectionTypes;
    switch (selection) {
        case SelectionTypes::SelectMatch:
            selectMatch = s.selectMatch;
            condition = s.condition;
            break;
        case SelectionTypes::SelectBonus: selectBonusItemType = s.selectBonusItemType; break;
        case SelectionTypes::SelectAllBlocks: selectAllItems = s.selectAllBlocks; break;
        case SelectionTypes::SelectBlock: selectBlock = s.selectBlock; break;
        case SelectionTypes::SelectItems: selectItems = s.selectItems; break;
        case SelectionTypes::SelectRow:
        case SelectionTypes::SelectColumn: selectRowColumn = s.selectRowColumn; break;
        case SelectionTypes::SelectBlocks:
            selectBlocks = s.selectBlocks;
            isUseAnotherMask = s.isUseAnotherMask;
            maskBlocks = s.maskBlocks;
            break;
        case SelectionTypes::DontSelectBlocks: break;
    }
    hideFaderOnEnd = window.hideFaderOnEnd;
    showNextWindowOn = window.showNextWindowOn;
    noFade = window.noFade;
    uiHighlightObject = window.uiHighlightObject;
    moveFingerAnim = window.fingerAnim;
    fingerOnAllBlocks = window.fingerOnAllBlocks;
}

// A finger left visible in the template would otherwise show before there is anything to point at.
void TutorialGamePopup::OnEnable() { HideFinger(); }

void TutorialGamePopup::Start() {
    popupsCameraSettings = engine::Resources::Load<PopupsCameraSettings>("Settings/PopupsCameraSettings");
    // This first search only hooks the press handler to the control. Raising the control and
    // placing the finger wait for PrepareTutorial, which searches again in its other mode if
    // nothing has been found by then.
    if (!uiHighlightObject.empty()) StartRoutine(SearchObject(false));
    GameManager* gm = GameManager::Instance.Get();
    // The flag records the registration so that UnsubscribeAll removes it exactly when it was
    // made.
    if (gm && !forceSkipSubscribed_) {
        gm->onTutorialStepForceSkip.Add(this, &TutorialGamePopup::TutorialCompleted);
        forceSkipSubscribed_ = true;
    }
    // The intro bubble waits for the van's interface. If that is already there the bubble shows at
    // once; otherwise the animator is stopped until VanUiReady calls EnableBubble, which starts it
    // again and shows the bubble.
    if (IntroVanScreen && Bubble) {
        Bubble->SetActive(false);
        if (gm && gm->VanUiSpawned) {
            Bubble->SetActive(true);
        } else if (gm) {
            if (animator) animator->SetEnabled(false);
            gm->VanUiReady.Add(this, &TutorialGamePopup::EnableBubble);
            bubbleSubscribed_ = true;
            gm->VanUiSpawned = false;
        }
    }
    if (TutorialEndButton && enableEndButton) StartRoutine(ShowEndButton());
}

engine::Routine TutorialGamePopup::ShowEndButton() {
    co_await engine::Seconds(1);
    // Tested again because the button can disappear during the one-second wait.
    if (!TutorialEndButton) co_return;
    TutorialEndButton->GetEntity().SetActive(true);
    TutorialEndButton->onClick.Add(this, &TutorialGamePopup::EndTutorialButton);
}

void TutorialGamePopup::Update() {
    // The finger stays on a control that moves, such as one on a tray that slides in.
    if (fingerOnControl_ && !completed_ && FingerShown()) PointAtHighlightedObject();
    // Any press ends the window, but only once it is prepared: the press that closed the window before must not
    // also close this one.
    if (showNextWindowOn != ShowNextTutorial::OnAnyPress || !prepared_ || anyPressFading_) return;
    if (!engine::Input::PointerPressedThisFrame()) return;
    // Set before the fade starts, so further presses while it runs do not start a second one.
    anyPressFading_ = true;
    // The fade calls back later, when the window may already be gone, so the callback holds a
    // reference it can test instead of a bare pointer.
    engine::Ref<engine::Entity> self(&GetEntity());
    auto destroy = [self] {
        // This way out destroys the window without going through Hide or TutorialCompleted;
        // OnDestroy then does the unsubscribing and calls EndTutorial.
        if (self) engine::Runtime::Current().Destroy(self.Get());
    };
    PopupManager* manager = PopupManager::Instance.Get();
    // Without a usable fader there is nothing to wait for, so the window is destroyed at once.
    if (manager && !manager->noFade && manager->fader)
        manager->FadeOut("", destroy);
    else
        destroy();
}

void TutorialGamePopup::OnDisable() {
    // Every subscription goes with the window, whatever ended it.
    UnsubscribeAll();
    // Runs whenever a window with this setting is disabled, whatever closed it.
    if (shouldCompleteTutorial)
        if (GameManager* gm = GameManager::Instance.Get()) gm->MarkTutorialAsComplete();
}

// OnDisable may have unsubscribed already and EndTutorial may have run. Both can be repeated: the
// counters and flags are cleared by then, and ended_ stops a second ending.
void TutorialGamePopup::OnDestroy() {
    UnsubscribeAll();
    EndTutorial();
}

void TutorialGamePopup::UnsubscribeAll() {
    // Subscribe can add the same handler more than once, so it is removed as many times as it was
    // added.
    for (; touchSubscriptions_ > 0; --touchSubscriptions_)
        LevelManager::OnItemTouched.Remove(this, &TutorialGamePopup::ItemTouched);
    if (afterMoveSubscribed_) {
        LevelManager::OnAfterMove.Remove(this, &TutorialGamePopup::NextTutorial);
        afterMoveSubscribed_ = false;
    }
    GameManager* gm = GameManager::Instance.Get();
    if (gm && forceSkipSubscribed_) gm->onTutorialStepForceSkip.Remove(this, &TutorialGamePopup::TutorialCompleted);
    if (gm && bubbleSubscribed_) gm->VanUiReady.Remove(this, &TutorialGamePopup::EnableBubble);
    // Cleared also when the manager is gone, as there is then nothing left to remove the handlers
    // from.
    forceSkipSubscribed_ = bubbleSubscribed_ = false;
}

void TutorialGamePopup::ShowBeforeAnimation() {
    // The fader darkens the board, but in a level's tutorial it never takes the taps: the window decides what they
    // do. Over the pregame popup it does, so that only the lifted control takes a press.
    if (PopupManager* manager = PopupManager::Instance.Get()) manager->SetFaderTakesTaps(preLevel);
    // Over the lobby nothing else holds a press back while a window comes in: the control it will point at
    // would act without the window hearing it, and the window would wait for a press already made.
    if (introTutorial)
        if (TutorialManager* tm = TutorialManager::instance.Get())
            tm->DelayTouchDisable(kAfterShowDelay + kPrepareMargin);
    // Everything from here on works on pieces, so a window shown where there is no board stops
    // here.
    if (!Board()) return;
    // Puts back pieces that an earlier window may have left lifted, before this window lifts its
    // own.
    for (Item* piece : BoardPieces()) piece->RestoreLayer();
    LevelManager* lm = LevelManager::Instance.Get();
    switch (selection) {
        case SelectionTypes::SelectMatch:
            // Only the first group that meets the size condition is shown; PrepareTutorial may
            // later pick another one for the finger, since it also looks at the mask.
            if (lm)
                for (const Matches& group : lm->matches)
                    if (MatchCondition(group)) {
                        UnmaskItems(group.items, true);
                        break;
                    }
            break;
        case SelectionTypes::SelectBonus: {
            std::vector<Item*> pieces = GetAllItems(selectBonusItemType);
            // Pieces lying over others are kept in a separate list, which is searched only when
            // the ordinary pieces have none of the kind.
            if (pieces.empty()) pieces = GetAllOverlapItems(selectBonusItemType);
            if (pieces.empty() || selectBonusItemType == BonusItemTypes::None) {
                // Nothing of that kind to show: the window closes, and the tutorial goes on without it rather
                // than leaving the level between two windows.
                EndTutorial();
                Hide();
                StartRoutine(SkipWindow());
                return;
            }
            // The hole surrounds only the first piece found, while all of that kind are lifted. No
            // lifting is asked of UnmaskItems, because the next line does it for the whole list.
            UnmaskItems({pieces.front()}, false);
            LiftItems(pieces);
            break;
        }
        case SelectionTypes::SelectAllBlocks: UnmaskItems(BoardPieces(), true); break;
        // An empty cell gives a null entry, which UnmaskItems drops; with nothing left it does not
        // touch the mask.
        case SelectionTypes::SelectBlock: UnmaskItems(GetAllBlocks({selectBlock}), true); break;
        case SelectionTypes::SelectRow: UnmaskItems(Board()->GetRow(selectRowColumn), true); break;
        case SelectionTypes::SelectColumn: UnmaskItems(Board()->GetColumn(selectRowColumn), true); break;
        case SelectionTypes::SelectItems: UnmaskItems(SelectedSpan(), true); break;
        // SelectBlocks gets its lifting and its hole only in PrepareTutorial.
        case SelectionTypes::DontSelectBlocks:
        case SelectionTypes::SelectBlocks: break;
    }
}

std::vector<Item*> TutorialGamePopup::SelectedSpan() const {
    Field* field = Board();
    if (!field) return {};
    // The sign of z picks the direction: (2, 5, -3) asks for a column span, (2, 5, 3) for a row
    // span, and zero counts as a row. The sign is passed on unchanged.
    auto span = selectItems.z < 0 ? field->GetItemsOnColumn(selectItems.x, selectItems.y, selectItems.z)
                                  : field->GetItemsOnRow(selectItems.x, selectItems.y, selectItems.z);
    // A span the field cannot give becomes an empty list, for which the callers neither cut a hole
    // nor show a finger.
    return span ? *span : std::vector<Item*>{};
}

void TutorialGamePopup::Subscribe(int touchCount) {
    for (int i = 0; i < touchCount; ++i) {
        LevelManager::OnItemTouched.Add(this, &TutorialGamePopup::ItemTouched);
        // Counts the registrations, so that UnsubscribeAll removes as many as were made here.
        ++touchSubscriptions_;
    }
}

// Makes the window respond. It looks the pieces up afresh instead of keeping those from
// ShowBeforeAnimation, so it points at what is on the board now. Subscriptions are made first,
// then the selection is shown, then the way to the next window is arranged.
void TutorialGamePopup::PrepareTutorial() {
    // A window that ended early, for example because no bonus piece was found, must not subscribe
    // or change the game state afterwards.
    if (completed_ || ended_) return;
    // From here on Update accepts a press that ends the window and HighlightedControlPressed lets
    // the control complete it.
    prepared_ = true;
    // A window with neither a group size nor a bonus kind hears taps only when it points at a row or a column.
    if (selectMatch < 1 && selectBonusItemType == BonusItemTypes::None) {
        hideByTouchItem = selectRowColumn > 0;
        if (hideByTouchItem) Subscribe(1);
    } else {
        hideByTouchItem = true;
        Subscribe(1);
    }
    // Comes on top of the registration above: selectMatch 3 with selectBlock (2, 4) registers
    // twice, while selectMatch 0 with no bonus kind, no row or column and selectAllItems set
    // registers only here. Cell (0, 0) stands for no block chosen.
    if (selectAllItems || selectBlock != glm::ivec2(0, 0)) Subscribe(1);

    LevelManager* lm = LevelManager::Instance.Get();
    Field* field = Board();
    switch (selection) {
        case SelectionTypes::SelectMatch: {
            if (!lm) break;
            const Matches* chosen = nullptr;
            for (const Matches& group : lm->matches) {
                if (!MatchCondition(group)) continue;
                // Without a mask any group of the right size will do. With one, at least one piece
                // of the group must have its centre inside the mask.
                bool inside = !mask;
                if (mask) {
                    // Half the size on either side of the centre: a mask at (100, 0) of size (200,
                    // 100) accepts x from 0 to 200 and y from -50 to 50. The pieces are converted
                    // to canvas units first, so both sides of the comparison match.
                    const glm::vec2 centre = mask->anchoredPosition, half = mask->Size() * 0.5f;
                    for (Item* piece : group.items) {
                        const glm::vec2 p = ToCanvas(piece->GetEntity().Position());
                        if (std::abs(p.x - centre.x) <= half.x && std::abs(p.y - centre.y) <= half.y) inside = true;
                    }
                }
                if (inside) {
                    chosen = &group;
                    break;
                }
            }
            // If no group qualifies the finger is left as it was, hidden since OnEnable.
            if (chosen && !chosen->items.empty()) ShowFinger(chosen->items.back());
            break;
        }
        case SelectionTypes::SelectBonus: {
            for (Item* piece : BoardPieces())
                if (piece->bonus && piece->bonus->type == selectBonusItemType) {
                    ShowFinger(piece);
                    break;
                }
            LiftItems(GetAllItems(selectBonusItemType));
            break;
        }
        case SelectionTypes::SelectAllBlocks: {
            std::vector<Item*> all = BoardPieces();
            UnmaskItems(all, true);
            if (fingerOnAllBlocks) EnableFInger(all);
            break;
        }
        case SelectionTypes::SelectBlock: {
            // The finger shows what to tap here too.
            std::vector<Item*> block = GetAllBlocks({selectBlock});
            UnmaskItems(block, true);
            // GetAllBlocks returns one entry per cell, so an empty cell gives null here and
            // ShowFinger hides the finger.
            ShowFinger(block.empty() ? nullptr : block.front());
            break;
        }
        case SelectionTypes::SelectRow:
        case SelectionTypes::SelectColumn: {
            if (!field) break;
            std::vector<Item*> line = selection == SelectionTypes::SelectRow ? field->GetRow(selectRowColumn)
                                                                             : field->GetColumn(selectRowColumn);
            EnableFInger(line);
            UnmaskItems(line, true);
            break;
        }
        case SelectionTypes::SelectItems: {
            std::vector<Item*> span = SelectedSpan();
            UnmaskItems(span, true);
            EnableFInger(span);
            break;
        }
        case SelectionTypes::SelectBlocks: {
            std::vector<Item*> lifted = GetAllBlocks(selectBlocks);
            LiftItems(lifted);
            // Something lying over a lifted piece has to rise with it. When the overlap item is
            // the piece itself, LiftItems has already moved it.
            for (Item* piece : lifted)
                if (piece)
                    if (OverlapItem* over = piece->overlapItem(); over && over != piece) over->SetLayer(1, kLiftLayer);
            // The hole can surround other cells than the lifted ones. The pieces in it are lifted
            // as well, because of the second argument.
            UnmaskItems(GetAllBlocks(isUseAnotherMask ? maskBlocks : selectBlocks), true);
            // The mask cells are appended, so with another mask in use the finger points at the
            // last of them, and otherwise at the last selected cell. If that cell is empty no
            // finger shows.
            std::vector<glm::ivec2> cells = selectBlocks;
            if (isUseAnotherMask) cells.insert(cells.end(), maskBlocks.begin(), maskBlocks.end());
            std::vector<Item*> pointed = GetAllBlocks(cells);
            ShowFinger(pointed.empty() ? nullptr : pointed.back());
            break;
        }
        case SelectionTypes::DontSelectBlocks: break;
    }

    if (!uiHighlightObject.empty()) {
        // The search begun in Start may have found the control already; if not, a second one waits
        // for it and then raises it.
        if (hightLightedUIObject)
            SetHighlightedObjectCanvas();
        else
            StartRoutine(SearchObject(true));
    }

    switch (showNextWindowOn) {
        case ShowNextTutorial::AfterFinishMove:
            // The end of the move and the hiding of the window can both call NextTutorial;
            // advanced_ lets only the first through.
            LevelManager::OnAfterMove.Add(this, &TutorialGamePopup::NextTutorial);
            afterMoveSubscribed_ = true;
            // A window waiting for the end of a move also advances when it is hidden, so it needs
            // the chained OnHide below.
            [[fallthrough]];
        case ShowNextTutorial::OnTouch:
        case ShowNextTutorial::None:
        case ShowNextTutorial::DontShowNext: {
            // An OnHide set by someone else is kept and runs first; replacing it would lose that
            // callback.
            std::function<void()> previous = OnHide;
            engine::Ref<TutorialGamePopup> self(this);
            OnHide = [previous, self] {
                if (previous) previous();
                if (self) self->NextTutorial();
            };
            break;
        }
        // Update handles this case, so nothing is chained to OnHide.
        case ShowNextTutorial::OnAnyPress: break;
    }
    // EndTutorial sets the state back to Playing, under the same inLevelTutorial condition.
    if (lm && inLevelTutorial) lm->SetGameState(GameState::Tutorial);
    // A window never waits for a control the player cannot press (a booster still locked on this level).
    if (engine::Entity* object = hightLightedUIObject.Get())
        if (auto* control = object->GetComponent<engine::Button>(); control && !control->IsInteractable())
            TutorialCompleted();
}

// Decides whether a tapped piece ends the window. The tests run from the most specific to the
// broadest: the chosen block, the chosen list of blocks, and then a piece kind or any touch at
// all.
void TutorialGamePopup::ItemTouched(Item* item) {
    if (!item || completed_) return;
    // A bonus piece that cannot be matched counts only if it is a rocket, dynamite or colour bomb.
    // With a booster selected the filter is lifted, since the tap may then be the booster's
    // target.
    if (!item->matchable && !AnyBoosterSelected() && item->bonus) {
        const BonusItemTypes kind = item->bonus->type;
        if (kind != BonusItemTypes::Rocket && kind != BonusItemTypes::Dynamite && kind != BonusItemTypes::ColorBomb)
            return;
    }
    if (PopupManager* manager = PopupManager::Instance.Get(); manager && manager->unmask)
        manager->unmask->GetEntity().SetActive(false);
    const bool noBlock = selectBlock == glm::ivec2(0, 0);
    if (!noBlock && item->pos == selectBlock) {
        TutorialCompleted();
        return;
    }
    if (!selectBlocks.empty() && std::find(selectBlocks.begin(), selectBlocks.end(), item->pos) != selectBlocks.end()) {
        TutorialCompleted();
        return;
    }
    // With no block given, a SelectBlock window accepts any piece that gets this far, and so does
    // an OnTouch window. Otherwise the piece must be of the selected bonus kind.
    if ((noBlock && selection == SelectionTypes::SelectBlock) || item->itemType == selectBonusItemType ||
        showNextWindowOn == ShowNextTutorial::OnTouch)
        TutorialCompleted();
}

// The highlighted control ends the window only once the window is prepared: a press while it is still coming in
// is ignored by the control too, so the step is neither skipped nor left waiting for a press already made.
void TutorialGamePopup::HighlightedControlPressed() {
    if (prepared_) TutorialCompleted();
}

void TutorialGamePopup::TutorialCompleted() {
    // Completed once: a second tap in the same window, or a force skip after it, does nothing.
    if (completed_) return;
    completed_ = true;
    // Start may have stopped the animator to wait for the van, and a force skip can come during
    // that wait.
    if (animator) animator->SetEnabled(true);
    RestoreHighlightedObject();
    if (Board()) {
        for (Item* piece : BoardPieces()) piece->RestoreLayer();
        // Overlap items are restored from their own list, because they were lifted apart from the
        // pieces beneath them.
        for (OverlapItem* over : Board()->overlapItems)
            if (over) over->RestoreLayer();
    }
    // Gives back the colour saved when the control's image was made opaque.
    if (hightLightImage) hightLightImage->color = backupColor;
    HideFinger();
    // Only a window over the pregame popup fades the fader out here; for others EndTutorial
    // decides what becomes of it.
    if (preLevel)
        if (PopupManager* manager = PopupManager::Instance.Get()) manager->FadeOut("", nullptr);
    // Comes after the restoring above, because hiding can lead through OnHide to the next window,
    // which lifts pieces of its own.
    Hide();
    if (GameManager* gm = GameManager::Instance.Get()) gm->OnTutorialCompleted();
}

// Advances past a window that had nothing to show. PrepareTutorial returns early for such a window
// and never chains NextTutorial to OnHide, so this routine has to do it.
engine::Routine TutorialGamePopup::SkipWindow() {
    // One frame passes before the next window is asked for, so it is not opened from inside this
    // one's ShowBeforeAnimation.
    co_await engine::NextFrame();
    if (advanced_) co_return;
    advanced_ = true;
    if (TutorialManager* manager = TutorialManager::instance.Get()) manager->ShowNextTutorial();
}

void TutorialGamePopup::NextTutorial() {
    // Advances once: the end of the move and the hide may both report the same window.
    if (advanced_) return;
    advanced_ = true;
    // Later moves must not reach a window that has already advanced.
    if (afterMoveSubscribed_) {
        LevelManager::OnAfterMove.Remove(this, &TutorialGamePopup::NextTutorial);
        afterMoveSubscribed_ = false;
    }
    // These two settings finish the tutorial here; the remaining ones ask the manager for the next
    // window.
    if (showNextWindowOn == ShowNextTutorial::None || showNextWindowOn == ShowNextTutorial::DontShowNext) {
        EndTutorial();
        return;
    }
    if (TutorialManager* manager = TutorialManager::instance.Get()) manager->ShowNextTutorial();
}

void TutorialGamePopup::EndTutorial() {
    if (ended_) return;
    // Set first, so that a call coming back through the manager or OnDestroy returns at once and
    // other windows no longer count this one as open.
    ended_ = true;
    PopupManager* manager = PopupManager::Instance.Get();
    if (hideFaderOnEnd && manager && manager->fader) {
        // Another window still showing keeps the fader.
        bool others = false;
        for (TutorialGamePopup* other : engine::Runtime::Current().FindObjectsOfType<TutorialGamePopup>())
            if (other != this && !other->ended_ && !other->IsHiding()) others = true;
        if (!others) manager->fader->GetEntity().SetActive(false);
    }
    if (manager) {
        // Stricter than the fader test above: a window still hiding counts here until it has
        // ended, so the fader takes taps again only after the last window is through.
        bool others = false;
        for (TutorialGamePopup* other : engine::Runtime::Current().FindObjectsOfType<TutorialGamePopup>())
            if (other != this && !other->ended_) others = true;
        if (!others) manager->SetFaderTakesTaps(true);
    }
    LevelManager* lm = LevelManager::Instance.Get();
    // Leaves the state alone if something else has changed it since the window set Tutorial.
    if (lm && inLevelTutorial && lm->GetGameState() == GameState::Tutorial) lm->SetGameState(GameState::Playing);
    if (TutorialManager* tm = TutorialManager::instance.Get()) tm->CheckClosePopup(this);
}

// A repeated call returns at once, so the touch lock is not started anew while the window is
// already closing.
void TutorialGamePopup::Hide() {
    if (IsHiding()) return;
    if (TutorialManager* tm = TutorialManager::instance.Get())
        tm->DelayTouchDisable(TutorialManager::kTouchLockSeconds);
    HideFinger();
    Popup::Hide();
}

void TutorialGamePopup::SetText(const std::string& txt, bool showButton) {
    if (textGUI) textGUI->SetText(txt);
    if (button) button->SetActive(showButton);
}

// Compares the group's size with selectMatch, the size on the left: with selectMatch 5, More
// accepts 6 and up, while LessOrEquals accepts 5 and down.
bool TutorialGamePopup::MatchCondition(const Matches& group) const {
    const int count = static_cast<int>(group.items.size());
    switch (condition) {
        case Conditions::Equals: return count == selectMatch;
        case Conditions::MoreOrEquals: return count >= selectMatch;
        case Conditions::More: return count > selectMatch;
        case Conditions::Less: return count < selectMatch;
        case Conditions::LessOrEquals: return count <= selectMatch;
    }
    return false;
}

void TutorialGamePopup::UnmaskItems(std::vector<Item*> list, bool chLayer) {
    // Lists from GetAllBlocks hold null for empty cells. With nothing left after this, the hole
    // stays as it was.
    list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
    if (list.empty()) return;
    // The limits start far outside any board, so the first piece replaces both.
    glm::vec2 low(1e9f), high(-1e9f);
    for (Item* piece : list) {
        const glm::vec2 p(piece->GetEntity().Position());
        low = glm::min(low, p);
        high = glm::max(high, p);
    }
    Field* field = Board();
    glm::vec2 cell = field ? field->sqSize : glm::vec2(1);
    float offsetBase = 0;
    // The first existing square stands for the whole board; its offsetBase lowers the upper edge
    // of the hole.
    if (field)
        for (const auto& square : field->squares)
            if (square) {
                offsetBase = square->offsetBase;
                break;
            }
    itemRect = cell;
    // Positions are piece centres, so half a cell is added on each side. With cells of 1 by 1 and
    // offsetBase 0, pieces at (0, 0) and (2, 0) give the world corners (-0.5, 0.5) and (2.5,
    // -0.5), a hole of 3 by 1 before the change to canvas units.
    const glm::vec2 a = ToCanvas({low.x - cell.x / 2, high.y + cell.y / 2 - offsetBase, 0});
    const glm::vec2 b = ToCanvas({high.x + cell.x / 2, low.y - cell.y / 2, 0});
    if (chLayer) {
        LiftItems(list);
        for (Item* piece : list)
            if (OverlapItem* over = piece->overlapItem(); over && over != piece) over->SetLayer(1, kLiftLayer);
    }
    if (PopupManager* manager = PopupManager::Instance.Get())
        manager->SetUnMask((a.x + b.x) / 2, (a.y + b.y) / 2, std::abs(b.x - a.x), std::abs(b.y - a.y));
}

void TutorialGamePopup::LiftItems(const std::vector<Item*>& list) {
    for (Item* piece : list) {
        if (!piece) continue;
        // The layer has to be saved before it is changed, or RestoreLayer could not bring the
        // piece back to where it was.
        piece->BackupLayer();
        piece->SetLayer(1, kLiftLayer);
    }
}

// Points the finger at a random piece of the list that carries no bonus. If there is none, null
// reaches ShowFinger and the finger is hidden.
void TutorialGamePopup::EnableFInger(const std::vector<Item*>& list) {
    std::vector<Item*> plain;
    for (Item* piece : list)
        if (piece && !piece->bonus) plain.push_back(piece);
    ShowFinger(plain.empty()
                   ? nullptr
                   : plain[static_cast<size_t>(engine::Random::Visual().Range(0, static_cast<int>(plain.size())))]);
}

std::vector<Item*> TutorialGamePopup::GetAllItems(BonusItemTypes kind) const {
    std::vector<Item*> out;
    for (Item* piece : BoardPieces())
        if (piece->itemType == kind) out.push_back(piece);
    return out;
}

std::vector<Item*> TutorialGamePopup::GetAllOverlapItems(BonusItemTypes kind) const {
    std::vector<Item*> out;
    if (Field* field = Board())
        for (OverlapItem* over : field->overlapItems)
            if (over && over->itemType == kind && std::find(out.begin(), out.end(), over) == out.end())
                out.push_back(over);
    return out;
}

// The result has one entry per cell, in the order given, with null where no piece has that
// position. Callers depend on this: front and back mean the first and last cell, not the first and
// last piece found. For cells (1, 1) and (9, 9) with only the first filled, it returns the piece
// and then null.
std::vector<Item*> TutorialGamePopup::GetAllBlocks(const std::vector<glm::ivec2>& cells) const {
    std::vector<Item*> out;
    const std::vector<Item*> pieces = BoardPieces();
    for (glm::ivec2 cell : cells) {
        auto it = std::find_if(pieces.begin(), pieces.end(), [cell](const Item* p) { return p->pos == cell; });
        out.push_back(it != pieces.end() ? *it : nullptr);
    }
    return out;
}

void TutorialGamePopup::EnableBubble() {
    // Without an animator the bubble is left as it is.
    if (!animator) return;
    animator->SetEnabled(true);
    if (Bubble) Bubble->SetActive(true);
}

bool TutorialGamePopup::FingerShown() const { return finger && finger->GetEntity().ActiveSelf(); }

void TutorialGamePopup::ShowFinger(Item* piece) {
    // Kept even when no finger is shown, because the animation is off for this window.
    fingerTarget_ = piece;
    // Nothing to point at: no finger in the air.
    if (!piece || !moveFingerAnim) {
        HideFinger();
        fingerTarget_ = piece;
        return;
    }
    const glm::vec3 p = piece->GetEntity().Position();
    // The offset is added in world units, before the change to canvas units: a piece at (2, 3)
    // with a zero fingerOffset puts the finger at the world point (2.5, 2.5).
    ShowFingerAtCanvas(ToCanvas({p.x + fingerOffset.x + 0.5f, p.y + fingerOffset.y - 0.5f, 0}));
}

void TutorialGamePopup::ShowFingerAtCanvas(glm::vec2 canvasPoint) {
    if (!finger) return;
    // Moved before it is shown, so it does not appear at its previous place.
    finger->SetAnchoredPosition(canvasPoint);
    finger->GetEntity().SetActive(true);
}

void TutorialGamePopup::HideFinger() {
    if (finger) finger->GetEntity().SetActive(false);
}

// Waits for the named control and then does one of two jobs: Start's search hooks its press
// handler, PrepareTutorial's search raises it and places the finger. Both share
// hightLightedUIObject, so whichever finds the control first ends the other's wait too.
engine::Routine TutorialGamePopup::SearchObject(bool prepareMode) {
    // A control that is not shown yet (a tray still on its way) is waited for.
    while (!hightLightedUIObject) {
        // A control that exists but is hidden does not count as found, so the search goes on frame
        // after frame until it is shown.
        if (engine::Entity* found = FindPath(uiHighlightObject); found && found->ActiveInHierarchy())
            hightLightedUIObject = found;
        co_await engine::EndOfFrame();
    }
    co_await engine::NextFrame();
    if (prepareMode)
        SetHighlightedObjectCanvas();
    else
        SetHighlightedObjectBoostButton();
}

void TutorialGamePopup::SetHighlightedObjectBoostButton() {
    engine::Entity* object = hightLightedUIObject.Get();
    auto* control = object ? object->GetComponent<engine::Button>() : nullptr;
    // An object without a button can still be highlighted; it just gets no press handler.
    if (!control) return;
    if (auto* booster = object->GetComponent<BoostButton>()) {
        GameManager* gm = GameManager::Instance.Get();
        // Tops the booster up to three so that the player has some to use: a count of 1 adds 2.
        // The button's own count is set as well, before UpdateText shows it.
        if (booster->count <= 2 && gm) {
            gm->AddBooster(booster->boostType, 3 - booster->count);
            booster->count = 3;
        }
        if (booster->selected) booster->SpendBoost();
        booster->UpdateText();
    }
    // RestoreHighlightedObject removes this handler again.
    control->onClick.Add(this, &TutorialGamePopup::HighlightedControlPressed);
}

void TutorialGamePopup::SetHighlightedObjectCanvas() {
    engine::Entity* object = hightLightedUIObject.Get();
    if (!object) return;
    auto* rect = object->GetComponent<engine::RectTransform>();
    if (SetPositionToHighlightedObj && Bubble) {
        Bubble->SetPosition(object->Position() + BubbleOffset);
        Bubble->SetActive(true);
    }
    // A canvas of its own lets the control sort apart from the interface around it. An object that
    // already has one keeps it untouched, and highlightAddedCanvas_ stays false so that the
    // clean-up does not destroy it.
    if (!object->GetComponent<engine::Canvas>()) {
        auto* canvas = object->AddComponent<engine::Canvas>();
        canvas->overrideSorting = true;
        const bool play = object->Name() == "ButtonPlay";
        if (popupsCameraSettings) canvas->SetSortingLayer(popupsCameraSettings->SortingLayerHightLightedUIObject);
        // Only the object named "ButtonPlay" takes its order from the settings; any other control
        // gets 0.
        canvas->SetSortingOrder(play && popupsCameraSettings ? popupsCameraSettings->SortingOrderHightLightedUIObject
                                                             : 0);
        if (!object->GetComponent<engine::UiRaycaster>()) object->AddComponent<engine::UiRaycaster>();
        highlightAddedCanvas_ = true;
    }
    if (auto* image = object->GetComponent<engine::Image>()) {
        hightLightImage = image;
        // Saved before the alpha is raised to 1, for TutorialCompleted to put back.
        backupColor = image->color;
        image->color.a = 1;
    }
    if (moveFingerAnim && rect && finger) {
        // Makes Update place the finger again each frame while it is visible, so it follows a
        // moving control.
        fingerOnControl_ = true;
        PointAtHighlightedObject();
    }
}

void TutorialGamePopup::PointAtHighlightedObject() {
    engine::Entity* object = hightLightedUIObject.Get();
    auto* rect = object ? object->GetComponent<engine::RectTransform>() : nullptr;
    if (!rect) return;
    glm::vec3 corners[4];
    rect->GetWorldCorners(corners);
    // Corners 0 and 2 are taken as opposite ones, so their average is the middle of the control.
    const glm::vec3 centre = (corners[0] + corners[2]) * 0.5f;
    engine::Canvas* own = PopupCanvas();
    engine::Canvas* theirs = rect->DrivingCanvas();
    // Both canvases fill the same screen: a point of the object's root canvas is the same point of the popups'.
    glm::vec2 at(centre);
    if (theirs && own) {
        engine::Canvas* root = theirs->RootCanvas();
        if (auto* rootRect = root ? root->GetComponent<engine::RectTransform>() : nullptr) {
            glm::vec3 rc[4];
            rootRect->GetWorldCorners(rc);
            // The centre becomes a fraction of the root canvas and then a distance from the popup
            // canvas's middle. With a root from (0, 0) to (1920, 1080), the point (480, 810) gives
            // (0.25, 0.75); on a popup canvas of 1000 by 500 that is (-250, 125).
            const glm::vec2 rel = (glm::vec2(centre) - glm::vec2(rc[0])) / (glm::vec2(rc[2]) - glm::vec2(rc[0]));
            at = (rel - 0.5f) * own->Size();
        }
    }
    // Here the offset is in canvas units, unlike in ShowFinger, where it is added in world units.
    ShowFingerAtCanvas(at + glm::vec2(fingerOffset));
}

void TutorialGamePopup::RestoreHighlightedObject() {
    if (uiHighlightObject.empty()) return;
    // The object lifted, also when it was hidden in the meantime.
    engine::Entity* object = hightLightedUIObject ? hightLightedUIObject.Get() : FindPath(uiHighlightObject);
    if (!object) return;
    // The handler comes off even if no canvas was added, since the two are set up by separate
    // searches.
    if (auto* control = object->GetComponent<engine::Button>())
        control->onClick.Remove(this, &TutorialGamePopup::HighlightedControlPressed);
    // Only a canvas this window added is taken away again, and only once.
    if (!highlightAddedCanvas_) return;
    highlightAddedCanvas_ = false;
    // The raycaster goes before the canvas it was added to accompany, the reverse of how they were
    // set up.
    if (auto* raycaster = object->GetComponent<engine::UiRaycaster>()) engine::Runtime::Current().Destroy(raycaster);
    if (auto* canvas = object->GetComponent<engine::Canvas>()) engine::Runtime::Current().Destroy(canvas);
}

TILVARO_DEFINE_TYPE(FingerAnimation)
void FingerAnimation::Describe(engine::TypeBuilder<FingerAnimation>& t) {
    t.Field("trigger", &FingerAnimation::trigger);
}

void FingerAnimation::Start() {
    // An empty trigger leaves the animator in its own starting state.
    if (trigger.empty()) return;
    if (auto* animator = GetComponent<engine::Animator>()) animator->SetTrigger(trigger);
}

TILVARO_DEFINE_TYPE(FingerTutorial)
void FingerTutorial::Describe(engine::TypeBuilder<FingerTutorial>& t) {
    t.Field("animator", &FingerTutorial::animator);
}

void FingerTutorial::Start() {
    if (animator) animator->SetEnabled(true);
}

TILVARO_DEFINE_TYPE(BoostTutorialIcon)
void BoostTutorialIcon::Describe(engine::TypeBuilder<BoostTutorialIcon>& t) {
    t.Field("popup", &BoostTutorialIcon::popup).Field("image", &BoostTutorialIcon::image);
}

void BoostTutorialIcon::Start() { StartRoutine(WaitForObject()); }

engine::Routine BoostTutorialIcon::WaitForObject() {
    while (popup && !popup->hightLightedUIObject) co_await engine::NextFrame();
    // The wait also ends when the window goes away, so both references are tested again.
    if (!popup || !image) co_return;
    engine::Entity* object = popup->hightLightedUIObject.Get();
    const auto& children = object->Children();
    // The picture is expected as the first child of the control's third child; a control built
    // differently gets no copy.
    if (children.size() < 3 || children[2]->Children().empty()) co_return;
    engine::Entity* picture = children[2]->Children().front();
    // The picture is copied as a picture: an image of the same sprite and colour, half as large again.
    auto* source = picture->GetComponent<engine::Image>();
    if (!source) co_return;
    engine::Entity* copy = engine::Runtime::Current().CreateEntity(picture->Name(), image.Get());
    auto* rect = copy->AddComponent<engine::RectTransform>();
    // Takes the source's actual size, so the copy does not depend on how the original was
    // anchored.
    if (auto* from = picture->GetComponent<engine::RectTransform>()) rect->SetSizeDelta(from->Size());
    auto* shown = copy->AddComponent<engine::Image>();
    shown->sprite = source->sprite;
    shown->color = source->color;
    shown->preserveAspect = source->preserveAspect;
    // The copy is only for show and must not take presses meant for a control.
    shown->raycastTarget = false;
    copy->SetLocalPosition({0, 0, 0});
    copy->SetLocalScale({1.5f, 1.5f, 1.5f});
}
