/*
 * Drives the screens around a level: out of moves, win, shops, tutorial, main menu, bonus wheel,
 * daily reward and the menu that starts play. Popups generally fill themselves in
 * ShowBeforeAnimation, and their button operations then charge, reward or change the game state.
 * Managers are looked up at the moment of use and may be absent, in which case a screen does
 * nothing or falls back to a default. The wheel and the daily reward limit themselves by storing
 * the date of the last claim in the preferences.
 */
#include "game/puzzle/level/TemplateScreens.h"

#include "engine/anim/Tween.h"
#include "engine/assets/AssetCodecs.h"
#include "engine/assets/Resources.h"
#include "engine/core/DateTime.h"
#include "engine/core/Random.h"
#include "engine/core/TypeBuilder.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneCodecs.h"
#include "engine/scene/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/player/AdsEnums.h"
#include "game/player/AdsManager.h"
#include "game/player/IUserNetHandler.h"
#include "game/puzzle/boosters/BoostButton.h"
#include "game/puzzle/boosters/BoostSettings.h"
#include "game/puzzle/level/GUICounter.h"
#include "game/puzzle/level/GameManager.h"
#include "game/puzzle/level/GameSettings.h"
#include "game/puzzle/level/LevelEnums.h"
#include "game/puzzle/level/LevelManager.h"
#include "game/puzzle/level/PopupManager.h"
#include "platform/Platform.h"
#include "platform/preferences/Preferences.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace {
// Existence is tested before loading, so missing settings give null, and callers have to check for
// it.
GameSettings* Settings() {
    return engine::Resources::Exists<GameSettings>("Settings/GameSettings")
               ? engine::Resources::Load<GameSettings>("Settings/GameSettings")
               : nullptr;
}

// Null until the platform is open. The once-a-day screens then treat the day as unclaimed and
// store nothing.
platform::Preferences* Prefs() {
    platform::Platform* p = platform::Platform::Current();
    return p && p->IsOpen() ? &p->Prefs() : nullptr;
}

void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (text) text->SetText(value);
}

// Shows a rewarded advertisement of the place when one is ready; the caller gives the reward right after, as every
// screen with an advertisement does.
bool ShowReadyAd(GamePlaceAds place) {
    AdsManager* ads = AdsManager::Instance.Get();
    if (!ads || !ads->ActivateAds || !ads->CheckRewardedAd(place)) return false;
    ads->ShowRewardedAd(place);
    return true;
}

// The local date as text, the key of "once a day".
std::string Today() { return engine::DateTime::Now().Date().ToString().substr(0, 10); }
}  // namespace

TILVARO_DEFINE_TYPE(OutOfMoves)
void OutOfMoves::Describe(engine::TypeBuilder<OutOfMoves>& t) {
    t.Field("priceText", &OutOfMoves::priceText);
    t.Operation("Continue", &OutOfMoves::ContinueOperation).Operation("Cancel", &OutOfMoves::Cancel);
}

void OutOfMoves::ShowBeforeAnimation() {
    if (GameSettings* settings = Settings()) SetText(priceText, std::to_string(settings->continuePrice));
}

bool OutOfMoves::Continue() {
    GameSettings* settings = Settings();
    GameManager* game = GameManager::Instance;
    LevelManager* level = LevelManager::Instance;
    // The purchase stands last in the condition, so nothing is charged when the level or the
    // settings are missing. A refused purchase leaves the popup open with the state unchanged.
    if (!settings || !game || !level || !game->Purchasing(settings->continuePrice)) return false;
    // The moves are added before the state returns to Playing, so the level does not resume with
    // an empty counter.
    if (level->moves) level->moves->IncrementValue(settings->movesContinue);
    level->SetGameState(GameState::Playing);
    Hide();
    return true;
}

void OutOfMoves::Cancel() {
    if (LevelManager* level = LevelManager::Instance) level->SetGameState(GameState::GameOver);
    Hide();
}

TILVARO_DEFINE_TYPE(PreComplete)
void PreComplete::Describe(engine::TypeBuilder<PreComplete>&) {}

void PreComplete::ShowBeforeAnimation() {
    // The level keeps its current state for kHoldSeconds, and PreWinAnimation is set just before
    // the popup hides. Without a level the popup still hides.
    engine::Tween::DelayedCall(
        kHoldSeconds,
        [this] {
            if (LevelManager* level = LevelManager::Instance) level->SetGameState(GameState::PreWinAnimation);
            Hide();
        },
        this);
}

TILVARO_DEFINE_TYPE(LifeShop)
void LifeShop::Describe(engine::TypeBuilder<LifeShop>& t) {
    t.Field("priceText", &LifeShop::priceText).Field("adPlace", &LifeShop::adPlace);
    t.Operation("BuyLife", &LifeShop::BuyOperation).Operation("WatchAd", &LifeShop::WatchAdOperation);
}

void LifeShop::ShowBeforeAnimation() {
    if (GameSettings* settings = Settings()) SetText(priceText, std::to_string(settings->refillLifeCost));
}

bool LifeShop::BuyLife() {
    GameSettings* settings = Settings();
    GameManager* game = GameManager::Instance;
    // Paying comes after the checks, so coins are not spent when there is no lives counter to
    // refill.
    if (!settings || !game || !game->lives || !game->Purchasing(settings->refillLifeCost)) return false;
    game->lives->RestoreDefault();
    Hide();
    return true;
}

bool LifeShop::WatchAd() {
    GameManager* game = GameManager::Instance;
    // The advertisement is the last condition, so none is shown unless there are lives to restore.
    if (!game || !game->lives || !ShowReadyAd(adPlace)) return false;
    game->lives->RestoreDefault();
    Hide();
    return true;
}

TILVARO_DEFINE_RECORD(ShopItemEditor)
void ShopItemEditor::Describe(engine::TypeBuilder<ShopItemEditor>& t) {
    t.Field("productID", &ShopItemEditor::productID).Field("coins", &ShopItemEditor::coins);
}

TILVARO_DEFINE_TYPE(ShopSettings)
void ShopSettings::Describe(engine::TypeBuilder<ShopSettings>& t) { t.Field("shopItems", &ShopSettings::shopItems); }

TILVARO_DEFINE_TYPE(ShopItem)
void ShopItem::Describe(engine::TypeBuilder<ShopItem>& t) {
    t.Field("productID", &ShopItem::productID)
        .Field("coinsCounter", &ShopItem::coinsCounter)
        .Field("prices", &ShopItem::prices);
    t.Operation("Buy", &ShopItem::Buy);
}

TILVARO_DEFINE_TYPE(ShopPopup)
void ShopPopup::Describe(engine::TypeBuilder<ShopPopup>& t) {
    t.Field("itemTemplate", &ShopPopup::itemTemplate)
        .Field("content", &ShopPopup::content)
        .Field("adPlace", &ShopPopup::adPlace);
    t.Operation("WatchAd", &ShopPopup::WatchAdOperation);
}

bool ShopPopup::WatchAd() {
    GameSettings* settings = Settings();
    GameManager* game = GameManager::Instance;
    // Unlike the life shop, this popup stays open after the reward, so another advertisement can
    // be watched once one is ready.
    if (!settings || !game || !game->userNetHandler || !ShowReadyAd(adPlace)) return false;
    game->userNetHandler->AddCoins(settings->coinsReward);
    return true;
}

void ShopPopup::ShowBeforeAnimation() {
    // The rows are made on the first show that finds the template, the content and the settings.
    // The flag is set only after these checks, so an incomplete show is tried again, while later
    // shows do not add the rows twice.
    if (built_ || !itemTemplate || !content || !engine::Resources::Exists<ShopSettings>("Settings/ShopSettings"))
        return;
    built_ = true;
    for (const ShopItemEditor& product : engine::Resources::Load<ShopSettings>("Settings/ShopSettings")->shopItems) {
        engine::Entity* row = engine::Runtime::Current().Instantiate(*itemTemplate, content.Get());
        // The item may sit on the row itself or below it. Only the product id and the coin text
        // are filled here; the prices keep what the template holds.
        if (auto* item = row->GetComponentInChildren<ShopItem>()) {
            item->productID = product.productID;
            SetText(item->coinsCounter, std::to_string(product.coins));
        }
    }
}

TILVARO_DEFINE_RECORD(RewardDescription)
void RewardDescription::Describe(engine::TypeBuilder<RewardDescription>& t) {
    t.Field("rewardType", &RewardDescription::rewardType)
        .Field("gameObject", &RewardDescription::gameObject)
        .Field("description", &RewardDescription::description);
}

TILVARO_DEFINE_TYPE(RewardPopup)
void RewardPopup::Describe(engine::TypeBuilder<RewardPopup>& t) {
    t.Field("rewards", &RewardPopup::rewards).Field("text", &RewardPopup::text);
    t.Operation("ShowReward", &RewardPopup::ShowReward);
}

void RewardPopup::ShowReward(LevelHandle::RewardType type) {
    // The loop goes on after a match because the other rewards' objects have to be switched off. A
    // type without an entry hides them all and leaves the text as it was.
    for (const RewardDescription& reward : rewards) {
        bool shown = reward.rewardType == type;
        if (reward.gameObject) reward.gameObject->SetActive(shown);
        if (shown) SetText(text, reward.description);
    }
}

TILVARO_DEFINE_TYPE(MenuComplete)
void MenuComplete::Describe(engine::TypeBuilder<MenuComplete>& t) {
    t.Field("scoreText", &MenuComplete::scoreText).Field("stars", &MenuComplete::stars);
}

void MenuComplete::ShowBeforeAnimation() {
    LevelManager* level = LevelManager::Instance;
    int score = level && level->score ? level->score->GetValue() : 0;
    int earned = level ? level->EarnedStars(score) : 0;
    SetText(scoreText, std::to_string(score));
    for (size_t i = 0; i < stars.size(); ++i) {
        // The first stars light up: with 2 earned out of 3, indexes 0 and 1 are active and 2 is
        // not. Without a level the score is 0 and they all go dark.
        if (stars[i]) stars[i]->SetActive(static_cast<int>(i) < earned);
    }
}

TILVARO_DEFINE_TYPE(TutorialPopup)
void TutorialPopup::Describe(engine::TypeBuilder<TutorialPopup>& t) {
    t.Field("pages", &TutorialPopup::pages).Field("text", &TutorialPopup::text);
    t.Operation("Next", &TutorialPopup::Next).Operation("Previous", &TutorialPopup::Previous);
}

void TutorialPopup::ShowBeforeAnimation() {
    // A tutorial opened again starts from its first page, not from where it was left.
    page = 0;
    ShowPage();
}

void TutorialPopup::Next() {
    // On the last page the button closes the popup: with three pages, page 2 gives 2 + 1 >= 3. An
    // empty list closes on the first press.
    if (page + 1 >= static_cast<int>(pages.size())) {
        Hide();
        return;
    }
    ++page;
    ShowPage();
}

void TutorialPopup::Previous() {
    if (page > 0) --page;
    ShowPage();
}

void TutorialPopup::ShowPage() {
    // The check matters for an empty list, where page is 0 but there is no text to read.
    if (page < static_cast<int>(pages.size())) SetText(text, pages[page]);
}

TILVARO_DEFINE_TYPE(MainMenu)
void MainMenu::Describe(engine::TypeBuilder<MainMenu>& t) { t.Operation("Play", &MainMenu::Play); }

void MainMenu::Play() {
    GameSettings* settings = Settings();
    // Missing settings count as no map. Play then opens the play1 menu if the popup manager has
    // one, and otherwise goes straight to the game.
    MapTypes map = settings ? settings->mapType : MapTypes::NoMap;
    if (map == MapTypes::ScrollingsMap) {
        OpenScene("map");
    } else if (map == MapTypes::GridLevels) {
        OpenScene("grid");
    } else if (PopupManager* popups = PopupManager::Instance; popups && popups->play1) {
        ShowMenu("play1");
    } else {
        OpenScene("game");
    }
}

TILVARO_DEFINE_TYPE(RewardIcon)
void RewardIcon::Describe(engine::TypeBuilder<RewardIcon>& t) {
    t.Field("rewardType", &RewardIcon::rewardType).Field("count", &RewardIcon::count).Field("text", &RewardIcon::text);
}

void RewardIcon::Start() { SetText(text, std::to_string(count)); }

TILVARO_DEFINE_TYPE(RewardWheel)
void RewardWheel::Describe(engine::TypeBuilder<RewardWheel>& t) {
    t.Field("icons", &RewardWheel::icons)
        .Field("spinSeconds", &RewardWheel::spinSeconds)
        .Field("turns", &RewardWheel::turns);
}

// Tells which prize is under the pointer for a given rotation, or -1 for a wheel without icons.
// Half a sector is added so that a prize owns the span around its centre. With 8 icons a sector is
// 45: at -90 degrees, 90 + 22.5 = 112.5, and 112.5 / 45 gives index 2; at +45 the sum is -22.5,
// which wraps to 337.5 and gives index 7.
int RewardWheel::IndexAt(float degrees) const {
    if (icons.empty()) return -1;
    float sector = 360.f / static_cast<float>(icons.size());
    // A wheel turned clockwise (negative degrees) brings the later prizes under the pointer at the top.
    float turned = std::fmod(-degrees + sector / 2, 360.f);
    if (turned < 0) turned += 360;
    // Adding 360 to a tiny negative angle can round to exactly 360, and the remainder brings that
    // index back to 0.
    return static_cast<int>(turned / sector) % static_cast<int>(icons.size());
}

void RewardWheel::Spin(std::function<void(RewardIcon*)> done) {
    if (spinning_ || icons.empty()) return;
    spinning_ = true;
    // The prize is settled before the wheel moves; the animation only brings it under the pointer.
    int pick = engine::Random::Rules().Range(0, static_cast<int>(icons.size()));
    float sector = 360.f / static_cast<float>(icons.size());
    float start = GetEntity().LocalEulerAngles().z;
    // Removing the remainder of the start angle makes the prize independent of where the last spin
    // ended. With 8 icons, 3 turns, a start of 30 and pick 2, the target is 30 - 30 - 1080 - 90 =
    // -1170, which IndexAt reads as index 2.
    float target =
        start - std::fmod(start, 360.f) - 360.f * static_cast<float>(turns) - sector * static_cast<float>(pick);
    engine::Tween::RotateLocal(&GetEntity(), {0, 0, target}, spinSeconds)
        .SetEase(engine::Ease::OutCubic)
        .OnComplete([this, pick, done] {
            // The flag is cleared before the callback, so the callback may start another spin.
            spinning_ = false;
            if (done) done(icons[pick].Get());
        });
}

TILVARO_DEFINE_TYPE(Tongue)
void Tongue::Describe(engine::TypeBuilder<Tongue>& t) { t.Field("wheel", &Tongue::wheel).Field("kick", &Tongue::kick); }

void Tongue::LateUpdate() {
    if (!wheel || wheel->icons.empty()) return;
    float sector = 360.f / static_cast<float>(wheel->icons.size());
    // The wheel's position inside the current sector, from 0 up to 1, sets the deflection. With 8
    // icons and an angle of 56.25, the rest is 11.25, so within is 0.25 and the tongue stands at
    // 0.75 of kick. It returns to 0 when the wheel rests.
    float within = std::fmod(std::fabs(wheel->GetEntity().LocalEulerAngles().z), sector) / sector;
    GetEntity().SetLocalEulerAngles({0, 0, wheel->Spinning() ? kick * (1 - within) : 0});
}

TILVARO_DEFINE_TYPE(BonusSpin)
void BonusSpin::Describe(engine::TypeBuilder<BonusSpin>& t) {
    t.Field("wheel", &BonusSpin::wheel)
        .Field("spinButton", &BonusSpin::spinButton)
        .Field("resultText", &BonusSpin::resultText);
    t.Operation("Spin", &BonusSpin::Spin);
}

bool BonusSpin::CanSpin() const {
    platform::Preferences* prefs = Prefs();
    return !prefs || prefs->GetString(kSpinnedKey) != Today();
}

void BonusSpin::ShowBeforeAnimation() {
    if (spinButton) spinButton->SetInteractable(CanSpin());
    SetText(resultText, "");
}

void BonusSpin::Spin() {
    // The limits are checked again here because calls arrive from both the Spin operation and
    // BonusSpinButton, whatever state the button shows.
    if (!wheel || wheel->Spinning() || !CanSpin()) return;
    if (platform::Preferences* prefs = Prefs()) {
        // The day is marked as used and saved before the wheel turns, so closing the game during
        // the spin does not give a second one.
        prefs->SetString(kSpinnedKey, Today());
        prefs->Save();
    }
    if (spinButton) spinButton->SetInteractable(false);
    engine::Ref<BonusSpin> self = this;
    // The callback runs when the wheel stops, by which time the popup may be gone, so it tests its
    // reference before using it.
    wheel->Spin([self](RewardIcon* prize) {
        if (!self || !prize) return;
        if (GameManager* game = GameManager::Instance) game->AddReward({{prize->rewardType, prize->count}});
        SetText(self->resultText, "You won " + std::to_string(prize->count) + "!");
    });
}

TILVARO_DEFINE_TYPE(BonusSpinButton)
void BonusSpinButton::Describe(engine::TypeBuilder<BonusSpinButton>& t) { t.Field("spin", &BonusSpinButton::spin); }

void BonusSpinButton::Awake() {
    // The click leads through Clicked to BonusSpin::Spin, which makes the checks; without a Button
    // on the object nothing is connected.
    if (auto* button = GetComponent<engine::Button>()) button->onClick.Add(this, &BonusSpinButton::Clicked);
}

void BonusSpinButton::Clicked() {
    if (spin) spin->Spin();
}

TILVARO_DEFINE_TYPE(DayReward)
void DayReward::Describe(engine::TypeBuilder<DayReward>& t) {
    t.Field("day", &DayReward::day)
        .Field("coins", &DayReward::coins)
        .Field("coinsText", &DayReward::coinsText)
        .Field("collectedMark", &DayReward::collectedMark);
}

void DayReward::Start() { SetText(coinsText, std::to_string(coins)); }

TILVARO_DEFINE_TYPE(DailyReward)
void DailyReward::Describe(engine::TypeBuilder<DailyReward>& t) {
    t.Field("days", &DailyReward::days).Field("text", &DailyReward::text);
    t.Operation("Collect", &DailyReward::Collect);
}

// Gives the index of the day that can be collected now, or -1 when there are no days or today's is
// taken. Only equality with today's date counts, so missed days do not reset the row. With 7 days,
// a latest of -1 gives 0, 2 gives 3, and 6 gives 7 % 7 = 0.
int DailyReward::DayToCollect() const {
    platform::Preferences* prefs = Prefs();
    if (days.empty() || (prefs && prefs->GetString(kDateKey) == Today())) return -1;
    int latest = prefs ? prefs->GetInt(kLatestDayKey, -1) : -1;
    return (latest + 1) % static_cast<int>(days.size());
}

void DailyReward::ShowBeforeAnimation() {
    platform::Preferences* prefs = Prefs();
    int latest = prefs ? prefs->GetInt(kLatestDayKey, -1) : -1;
    // After the last day a new round begins with nothing collected.
    bool newRound = DayToCollect() == 0;
    // With 7 days and the last one taken today, DayToCollect is -1 and all the marks stay on. The
    // next day it is 0, and they all go off.
    for (size_t i = 0; i < days.size(); ++i) {
        if (days[i] && days[i]->collectedMark)
            days[i]->collectedMark->SetActive(!newRound && static_cast<int>(i) <= latest);
    }
    SetText(text, "");
}

void DailyReward::Collect() {
    // The day is worked out again at the press, so once the date is stored a second press that day
    // gives nothing.
    int day = DayToCollect();
    if (day < 0 || !days[day]) return;
    int coins = days[day]->coins;
    if (GameManager* game = GameManager::Instance; game && game->coins) game->coins->IncrementValue(coins);
    if (platform::Preferences* prefs = Prefs()) {
        // Day and date go in before the one Save, as DayToCollect needs both to find the next day.
        prefs->SetInt(kLatestDayKey, day);
        prefs->SetString(kDateKey, Today());
        prefs->Save();
    }
    if (days[day]->collectedMark) days[day]->collectedMark->SetActive(true);
    SetText(text, "You got " + std::to_string(coins) + " coins");
}

TILVARO_DEFINE_TYPE(PlayMenu)
void PlayMenu::Describe(engine::TypeBuilder<PlayMenu>& t) {
    t.Field("boostButtons", &PlayMenu::boostButtons).Operation("Play", &PlayMenu::Play);
}

void PlayMenu::Play() {
    GameManager* game = GameManager::Instance;
    for (auto& boost : boostButtons) {
        if (!boost || !boost->selected) continue;
        if (!boost->infinity) {
            // The manager's count is preferred to the one on the button, which is used only
            // without a manager. Infinite boosters skip the charge.
            const int held = game ? game->GetBoosterCount(boost->boostType) : boost->count;
            boost->SetCount(std::max(0, held - 1));
        }
        boost->UpdateState();
        // One booster spent can put several pieces in the list: a countItems of 3 adds its type
        // three times. Without parameters it adds one.
        const int pieces = boost->parameters ? boost->parameters->countItems : 1;
        if (game)
            for (int i = 0; i < pieces; ++i) game->boostTypes.push_back(boost->boostType);
    }
    // The scene opens last, so the chosen boosters are already in GameManager when the game scene
    // is requested.
    OpenScene("game");
}
