/*
 * Writes coins, crystals, lives and reward counts into text elements. The coin and crystal
 * counters fill themselves from the current user record in Awake, and later values come in through
 * their setters; the lives counter and the reward item show only what they are given. Text and
 * image references may be unset, and the setters skip those that are.
 */
#include "game/ui/framework/CounterWidgets.h"

#include "engine/assets/Resources.h"
#include "engine/core/TypeBuilder.h"
#include "engine/scene/Entity.h"
#include "engine/scene/SceneCodecs.h"
#include "game/player/IUserService.h"
#include "game/player/UserData.h"
#include "game/puzzle/level/GameManager.h"
#include "game/puzzle/level/GameSettings.h"

namespace {
// The record the counters show on creation, once there is one.
UserData* CurrentRecord() {
    // Null if the manager, its user service or the current user is absent, so callers must check
    // the result.
    GameManager* manager = GameManager::Instance.Get();
    return manager && manager->userService ? manager->userService->CurrentUser() : nullptr;
}
}  // namespace

TILVARO_DEFINE_TYPE(CoinsContainerView)
void CoinsContainerView::Describe(engine::TypeBuilder<CoinsContainerView>& t) {
    t.Field("coinText", &CoinsContainerView::coinText)
        .Field("button", &CoinsContainerView::button)
        .Field("m_shouldStatic", &CoinsContainerView::m_shouldStatic);
    t.Operation("OnClick", &CoinsContainerView::OnClick);
}

void CoinsContainerView::Awake() {
    // The press goes through OnClick, which is virtual here, so a derived counter can replace what
    // a click does.
    if (button) button->onClick.Add(this, [this] { OnClick(); });
    if (m_shouldStatic) Instance = this;
    // Until the first record arrives the counter shows 0, never a guess.
    UserData* user = CurrentRecord();
    SetCoinData(user ? user->Coins : 0);
}

void CoinsContainerView::OnDestroy() {
    // Clears the registration only if it is still this counter's. If A and then B registered,
    // destroying A leaves B in place.
    if (Instance.Get() == this) Instance = nullptr;
}

// Changes the displayed text only; the user record is not touched.
void CoinsContainerView::SetCoinData(int coins) {
    if (coinText) coinText->SetText(std::to_string(coins));
}

TILVARO_DEFINE_TYPE(CrystalsContainerView)
void CrystalsContainerView::Describe(engine::TypeBuilder<CrystalsContainerView>& t) {
    t.Field("crystalText", &CrystalsContainerView::crystalText)
        .Field("button", &CrystalsContainerView::button)
        .Field("m_shouldStatic", &CrystalsContainerView::m_shouldStatic);
    t.Operation("OnClick", &CrystalsContainerView::OnClick);
}

void CrystalsContainerView::Awake() {
    if (button) button->onClick.Add(this, [this] { OnClick(); });
    if (m_shouldStatic) Instance = this;
    UserData* user = CurrentRecord();
    SetCrystalsData(user ? user->Crystals : 0);
}

void CrystalsContainerView::OnDestroy() {
    // A counter that registered later must survive the destruction of this one.
    if (Instance.Get() == this) Instance = nullptr;
}

void CrystalsContainerView::SetCrystalsData(int crystals) {
    if (crystalText) crystalText->SetText(std::to_string(crystals));
}

TILVARO_DEFINE_TYPE(HeartContainerView)
void HeartContainerView::Describe(engine::TypeBuilder<HeartContainerView>& t) {
    t.Field("heartCount", &HeartContainerView::heartCount)
        .Field("heartTimeText", &HeartContainerView::heartTimeText)
        .Field("infinityLivesImage", &HeartContainerView::infinityLivesImage)
        .Field("plusImage", &HeartContainerView::plusImage)
        .Field("m_shouldStatic", &HeartContainerView::m_shouldStatic);
}

// Tries the sources in order: the running manager's cap, then the cap in the settings asset, then
// the built-in starting lives. The manager comes first because its cap can differ from the
// asset's.
int HeartContainerView::MaxHealthCount() {
    if (GameManager* manager = GameManager::Instance.Get()) return manager->Cap();
    // Checked before loading, so that a missing asset leads to the constant below.
    if (engine::Resources::Exists<GameSettings>("Settings/GameSettings"))
        return engine::Resources::Load<GameSettings>("Settings/GameSettings")->CapOfLife;
    return GameManager::kStartLives;
}

void HeartContainerView::Start() {
    // Registers in Start, not in Awake as the coin and crystal counters do, so Instance is set
    // later here. No count is written until an owner calls SetHeartSettings.
    if (m_shouldStatic) Instance = this;
}

void HeartContainerView::OnDestroy() {
    if (Instance.Get() == this) Instance = nullptr;
}

// The cap is looked up again on each call, so a changed cap shows at the next one. With a cap of
// 5, a count of 4 shows the plus and the given time, and a count of 5 hides the plus and shows
// "Full".
void HeartContainerView::SetHeartSettings(int count, const std::string& time, bool isLivesInfinity) {
    const int cap = MaxHealthCount();
    if (plusImage) plusImage->GetEntity().SetActive(count < cap);
    if (infinityLivesImage) infinityLivesImage->GetEntity().SetActive(isLivesInfinity);
    if (heartCount) {
        heartCount->GetEntity().SetActive(!isLivesInfinity);
        // The number is written even while hidden, so it is right when the infinity mark goes
        // away.
        heartCount->SetText(std::to_string(count));
    }
    if (heartTimeText) heartTimeText->SetText(count == cap ? "Full" : time);
}

TILVARO_DEFINE_TYPE(LevelRewardItem)
void LevelRewardItem::Describe(engine::TypeBuilder<LevelRewardItem>& t) {
    t.Field("countText", &LevelRewardItem::countText);
    t.Operation("SetCount", &LevelRewardItem::SetCount);
}

void LevelRewardItem::SetCount(int value) {
    if (countText) countText->SetText(std::to_string(value));
}
