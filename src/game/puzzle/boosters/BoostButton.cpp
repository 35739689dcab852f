/*
 * Keeps a booster button's count, lock and selection in step with the game manager and tells the
 * template about each change through bound calls. Enabling clears the selection and reads the
 * count again; UpdateState then settles the lock and ends in UpdateText, which reports count and
 * selection. Presses arrive by two routes: SpendBoost changes this button alone, while
 * SpendBoostGame also enters it in the game manager's boostTypesGame list. With nothing to spend,
 * both turn to RequestPurchase. The shop at the end pays first and adds the boosters afterwards.
 */
#include "game/puzzle/boosters/BoostButton.h"

#include "engine/assets/AssetCodecs.h"
#include "engine/assets/BindingCodecs.h"
#include "engine/assets/Resources.h"
#include "engine/core/TypeBuilder.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneCodecs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/economy/BoostersService.h"
#include "game/economy/BoostersTimer.h"
#include "game/puzzle/boosters/BoostSettings.h"
#include "game/puzzle/level/GameManager.h"
#include "game/puzzle/level/LevelManager.h"
#include "game/puzzle/level/PuzzleSettingsEnums.h"
#include "game/puzzle/level/SoundBase.h"

#include <algorithm>
#include <string>

namespace {
bool IsPreLevel(BoostType kind) {
    return kind == BoostType::Rocket || kind == BoostType::Dynamite || kind == BoostType::ColorBomb;
}

void PlayClick() {
    if (SoundBase* sound = SoundBase::Instance.Get()) sound->PlayOneShot("clickUI");
}

// Takes this button out of the armed list and, in the same pass, drops references that have become
// null.
void RemoveArmed(BoostButton* button) {
    GameManager* gm = GameManager::Instance.Get();
    if (!gm) return;
    auto& armed = gm->boostTypesGame;
    armed.erase(std::remove_if(armed.begin(), armed.end(),
                               [button](const engine::Ref<BoostButton>& b) { return !b || b.Get() == button; }),
                armed.end());
}
}  // namespace

TILVARO_DEFINE_TYPE(BoostButton)
void BoostButton::Describe(engine::TypeBuilder<BoostButton>& t) {
    using B = BoostButton;
    t.Field("colorTint", &B::colorTint)
        .Field("backgroundImage", &B::backgroundImage)
        .Field("bgSprite", &B::bgSprite)
        .Field("infinitySprite", &B::infinitySprite)
        .Field("boostType", &B::boostType)
        .Field("guiCounter", &B::guiCounter)
        .Field("infinityTimer", &B::infinityTimer)
        .Field("countBackground", &B::countBackground)
        .Field("freeLabel", &B::freeLabel)
        .Field("icon", &B::icon)
        .Field("lockObject", &B::lockObject)
        .Field("OnZeroCount", &B::OnZeroCount)
        .Field("OnMoreThanZeroCount", &B::OnMoreThanZeroCount)
        .Field("OnSelected", &B::OnSelected)
        .Field("OnUnSelected", &B::OnUnSelected)
        .Field("OnShowBooster", &B::OnShowBooster)
        .Field("OnBlockedBooster", &B::OnBlockedBooster)
        .Field("OnUnblockedBooster", &B::OnUnblockedBooster)
        .Field("button", &B::button);
    t.Operation("SpendBoost", &B::SpendBoost)
        .Operation("SpendBoostGame", &B::SpendBoostGame)
        .Operation("ForceDeselect", &B::ForceDeselect)
        .Operation("Unselect", &B::Unselect)
        .Operation("UpdateState", &B::UpdateState);
}

void BoostButton::Awake() {
    if (!button) button = GetComponent<engine::Button>();
    // The settings are taken before the first enabling refreshes the button, which needs the unlock level.
    LoadParameters();
}

void BoostButton::LoadParameters() {
    // Awake and Start both come here; once an entry is found, the second call returns at once.
    if (parameters) return;
    auto* settings = engine::Resources::Load<BoostSettings>("Settings/BoostSettings");
    parameters = settings ? settings->Find(boostType) : nullptr;
}

void BoostButton::Start() {
    LoadParameters();
    UpdateState();
    // A chosen infinite pre-level booster is let go when its period ends.
    engine::Event<>* ended = nullptr;
    // For any other kind `ended` stays null and nothing is subscribed.
    if (boostType == BoostType::Rocket) ended = &BoostersTimer::InfinityRocketEnded;
    if (boostType == BoostType::Dynamite) ended = &BoostersTimer::InfinityDynamiteEnded;
    if (boostType == BoostType::ColorBomb) ended = &BoostersTimer::InfinityColorBombEnded;
    if (ended) ended->Add(this, &BoostButton::ForceDeselect);
}

void BoostButton::OnDestroy() {
    // Start does not record which event it chose, so the handler is taken off all three.
    for (engine::Event<>* ended : {static_cast<engine::Event<>*>(&BoostersTimer::InfinityRocketEnded),
                                   static_cast<engine::Event<>*>(&BoostersTimer::InfinityDynamiteEnded),
                                   static_cast<engine::Event<>*>(&BoostersTimer::InfinityColorBombEnded)}) {
        ended->Remove(this, &BoostButton::ForceDeselect);
    }
}

void BoostButton::OnEnable() {
    SetBackground(engine::Color::White());
    selected = false;
    // Lets an infinite pre-level booster choose itself again on the first Update after each
    // enabling.
    defaultedToSelected = false;
    // The in-level buttons are named 1 to 4 in the order hammer, saw, paint roller, fan; enabling never clears the
    // flag, which the first use spends.
    static constexpr InfinityBoosterType kBySuffix[] = {InfinityBoosterType::Hammer, InfinityBoosterType::Saw,
                                                        InfinityBoosterType::PaintRoller,
                                                        InfinityBoosterType::Windmill};
    const std::string& name = GetEntity().Name();
    if (BoostersService* boosters = BoostersService::Instance.Get(); boosters && !name.empty()) {
        const char last = name.back();
        // Only the last character counts: a name ending in 3 gives index 2, PaintRoller. The
        // empty-name test above must come first, because back() on an empty string is undefined.
        if (last >= '1' && last <= '4' && boosters->IsInfinity(kBySuffix[last - '1'])) infinity = true;
    }
    // Read before UpdateState, whose UpdateText picks its events and counter text from count.
    if (GameManager* gm = GameManager::Instance.Get()) count = gm->GetBoosterCount(boostType);
    UpdateState();
}

void BoostButton::Update() {
    // SpendBoost is a toggle, so without defaultedToSelected the choice would flip on every frame.
    // The flag also lets a player's own deselection stand until the next enabling.
    if (infinity && !defaultedToSelected && IsPreLevel(boostType)) {
        SpendBoost();
        defaultedToSelected = true;
    }
    if (!countBackground) return;
    // The order matters: a chosen infinite booster shows the ordinary background, because
    // UpdateText shows its number then, and infinitySprite is left for the unchosen state. A
    // button matching no case keeps the sprite it has.
    if (infinity && selected)
        countBackground->SetSprite(bgSprite);
    else if (boostType == BoostType::FanRandom)
        countBackground->SetSprite(bgSprite);
    else if (infinity && infinitySprite)
        countBackground->SetSprite(infinitySprite);
}

void BoostButton::SetCount(int value) {
    count = value;
    if (GameManager* gm = GameManager::Instance.Get()) gm->SetBooster(boostType, value);
    UpdateState();
}

// Refreshes only the number held here; the counter text changes at the next UpdateText or
// UpdateState.
void BoostButton::UpdateCount() {
    if (GameManager* gm = GameManager::Instance.Get()) count = gm->GetBoosterCount(boostType);
}

void BoostButton::UpdateState() {
    Raise(OnShowBooster);
    GameManager* gm = GameManager::Instance.Get();
    // Stages replay levels under lower numbers; a booster unlocked on the way stays unlocked there.
    const int level = gm ? gm->GetCurrentLevel() : 0;
    // With openLevel 5, level 4 locks and level 5 unlocks. A kind without a settings entry, or a
    // scene without a game manager, counts as unlocked.
    if (parameters && gm && !gm->PlaysStages() && level < parameters->openLevel)
        Lock();
    else
        Unlock();
    UpdateText();
}

// BoostPanel calls this too, so locked_ does not always mean that the level is too low; the next
// UpdateState decides it again from the level.
void BoostButton::Lock() {
    locked_ = true;
    if (lockObject) lockObject->SetActive(true);
    Raise(OnBlockedBooster);
    if (button) button->SetInteractable(false);
    if (icon) icon->GetEntity().SetActive(false);
}

void BoostButton::Unlock() {
    locked_ = false;
    if (button) button->SetInteractable(true);
    if (lockObject) lockObject->SetActive(false);
    Raise(OnUnblockedBooster);
    if (icon) icon->GetEntity().SetActive(true);
}

// Reports one of three states: chosen, unchosen with something to spend, or unchosen and empty. An
// infinite booster with count 0 falls in the second.
void BoostButton::UpdateText() {
    if (count > 0 || infinity) {
        if (selected) {
            Raise(OnSelected);
        } else {
            Raise(OnMoreThanZeroCount);
            Raise(OnUnSelected);
        }
    } else if (selected) {
        Raise(OnSelected);
    } else {
        // OnZeroCount comes after OnUnSelected, so the template's empty look is applied last.
        Raise(OnUnSelected);
        Raise(OnZeroCount);
    }
    // An unchosen infinite booster shows the free label and a blank counter; once chosen it shows
    // its count, even 0. The count's background is switched only on buttons that have a free
    // label.
    const bool showCount = !infinity || selected;
    if (guiCounter) guiCounter->SetText(showCount ? std::to_string(count) : std::string());
    if (freeLabel) {
        freeLabel->GetEntity().SetActive(!showCount);
        if (countBackground) countBackground->GetEntity().SetActive(showCount);
    }
}

void BoostButton::SpendBoost() {
    PlayClick();
    // Tested before the count, so a chosen button can be let go even when its count is 0. Neither
    // direction changes count.
    if (selected) {
        selected = false;
        SetBackground(engine::Color::White());
        Raise(OnUnSelected);
    } else if (count <= 0 && !infinity) {
        RequestPurchase();
    } else {
        selected = true;
        SetBackground(colorTint);
        Raise(OnSelected);
    }
}

// Relies on SpendBoost taking its deselecting branch while selected is true; without the test it
// would choose an idle button or open a purchase.
void BoostButton::ForceDeselect() {
    if (selected) SpendBoost();
}

void BoostButton::SpendBoostGame() {
    // An in-level booster is taken up only while the board is in play or a tutorial step stands ready: a press
    // while the level is still being set out, or while a tutorial window is still coming in, would arm it unseen by
    // the step that asks for it, which would then wait for good.
    if (LevelManager* lm = LevelManager::Instance.Get()) {
        const GameState state = lm->GetGameState();
        if (state != GameState::Playing && state != GameState::Tutorial) return;
    }
    PlayClick();
    if (LevelManager* lm = LevelManager::Instance.Get()) lm->UnselectLevelBoosters(this);
    GameManager* gm = GameManager::Instance.Get();
    if (count > 0 || infinity) {
        if (!selected) {
            selected = true;
            // The list is emptied before this button is added, so arming one replaces whatever was
            // armed before.
            if (gm) gm->boostTypesGame.clear();
            // This kind needs no tapped piece, so it is applied at once and never waits in the
            // armed list. Clearing infinity here uses up the free turn.
            if (boostType == BoostType::FanRandom) {
                ProceedBoost(this, nullptr);
                infinity = false;
            } else if (gm) {
                gm->boostTypesGame.emplace_back(this);
            }
            UpdateText();
        } else {
            selected = false;
            RemoveArmed(this);
            UpdateText();
        }
        return;
    }
    // Nothing to spend: the button is disarmed before the purchase is requested, so no empty
    // booster stays in the list.
    selected = false;
    RemoveArmed(this);
    RequestPurchase();
    UpdateText();
}

void BoostButton::Unselect() {
    selected = false;
    if (GameManager* gm = GameManager::Instance.Get()) {
        // A placement under way has taken the chosen pre-level boosters already; emptying the list takes none back.
        gm->boostTypes.clear();
        gm->boostTypesGame.clear();
    }
    Raise(OnUnSelected);
    UpdateState();
}

void BoostButton::Raise(const std::vector<engine::OperationCall>& calls) const {
    // A bound call may reach back and change the list being run; looping over a copy keeps the
    // iteration valid.
    const auto copy = calls;
    for (const engine::OperationCall& call : copy) call.Invoke();
}

void BoostButton::RequestPurchase() {
    GameManager* gm = GameManager::Instance.Get();
    if (!gm) return;
    // The request is a local, so the pointer passed on is good only until ShowBuyBoosters returns.
    BoosterParameter request(parameters, icon ? icon->sprite : nullptr, this);
    gm->ShowBuyBoosters(&request);
}

void BoostButton::SetBackground(const engine::Color& color) {
    if (backgroundImage) backgroundImage->color = color;
}

// `action` is taken by value so that the coroutine keeps its own copy across the wait; a reference
// could outlive the caller's function object.
engine::Routine BoostButton::WaitFor(float sec, std::function<void()> action) {
    co_await engine::Seconds(sec);
    if (action) action();
}

TILVARO_DEFINE_TYPE(BoostPanel)
void BoostPanel::Describe(engine::TypeBuilder<BoostPanel>& t) {
    t.Field("buttons", &BoostPanel::buttons)
        .Operation("Selected", &BoostPanel::Selected)
        .Operation("UnSelected", &BoostPanel::UnSelected);
}

// The chosen button must have `selected` set before this runs, or it is locked with the rest.
void BoostPanel::Selected() {
    for (auto& b : buttons)
        if (b && !b->selected) b->Lock();
}

void BoostPanel::UnSelected() {
    for (auto& b : buttons)
        if (b) b->Unlock();
}

TILVARO_DEFINE_TYPE(BoostShop)
void BoostShop::Describe(engine::TypeBuilder<BoostShop>& t) {
    t.Field("iconTransform", &BoostShop::iconTransform)
        .Field("cost", &BoostShop::cost)
        .Field("boostDescription", &BoostShop::boostDescription)
        .Field("title", &BoostShop::title)
        .Operation("BuyBoost", &BoostShop::BuyOperation);
}

void BoostShop::SetBoost(const BoosterParameter& boost) {
    parameters = boost.parameters;
    if (iconTransform && boost.icon) iconTransform->SetSprite(boost.icon);
    // Without an entry the old texts stay, and BuyBoost then returns false.
    if (!parameters) return;
    if (cost) cost->SetText(std::to_string(parameters->cost));
    if (boostDescription) boostDescription->SetText(parameters->description);
    if (title) title->SetText(parameters->name);
}

bool BoostShop::BuyBoost() {
    GameManager* gm = GameManager::Instance.Get();
    // Purchasing stands last in the test, so payment is tried only when there is an entry to buy.
    // One payment of cost adds purchasingAmount boosters: with the record's defaults, 10 buys 10.
    if (!gm || !parameters || !gm->Purchasing(parameters->cost)) return false;
    gm->AddBooster(parameters->boostType, parameters->purchasingAmount);
    return true;
}
