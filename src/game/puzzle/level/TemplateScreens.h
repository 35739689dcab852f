#pragma once
// The puzzle template's own screens, kept as puzzle popups for templates that carry them: the out-of-moves offer,
// the short pre-complete pause, the lives and coin shops, a reward, the end-of-level menu, a paged tutorial, the
// start menu, a daily bonus wheel and a daily coin reward. The game's own flows use the meta game's screens
// instead; nothing in the code opens these. Each is owned by its object, and its parts are template fields.
#include "engine/assets/Asset.h"
#include "engine/core/Routine.h"
#include "game/player/AdsSettings.h"
#include "game/puzzle/level/Level.h"
#include "game/puzzle/level/Popup.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Button;
class Text;
}  // namespace engine

// Offers moves for crystals when the moves ran out: a continue adds the settings' moves and plays on; cancelling
// (also the back button) ends the level as lost.
class OutOfMoves : public Popup {
    TILVARO_TYPE(OutOfMoves, Popup)

public:
    engine::Ref<engine::Text> priceText;
    void ShowBeforeAnimation() override;
    // False, and the popup stays, when the crystals are short.
    bool Continue();
    void Cancel();
    void BackButton() override { Cancel(); }

private:
    void ContinueOperation() { Continue(); }
};

// Holds for a second, then starts the end-of-level bonus show and hides.
class PreComplete : public Popup {
    TILVARO_TYPE(PreComplete, Popup)

public:
    static constexpr float kHoldSeconds = 1;
    void ShowBeforeAnimation() override;
};

// Refills the lives for crystals, or for watching a rewarded advertisement of `adPlace`.
class LifeShop : public Popup {
    TILVARO_TYPE(LifeShop, Popup)

public:
    engine::Ref<engine::Text> priceText;
    GamePlaceAds adPlace = GamePlaceAds::WinReward;
    void ShowBeforeAnimation() override;
    bool BuyLife();
    // False, and nothing given, when no advertisement is ready to be watched.
    bool WatchAd();

private:
    void BuyOperation() { BuyLife(); }
    void WatchAdOperation() { WatchAd(); }
};

// One product of the coin shop as its settings name it.
struct ShopItemEditor {
    TILVARO_RECORD(ShopItemEditor)
public:
    std::string productID;
    int coins = 0;
};

// The coin shop's products, "Settings/ShopSettings".
class ShopSettings : public engine::Asset {
    TILVARO_TYPE(ShopSettings, engine::Asset)

public:
    std::vector<ShopItemEditor> shopItems;
};

// A product row of the coin shop: its product, the coins it gives and its price. Buying goes through the store,
// which the template leaves out, so Buy does nothing here.
class ShopItem : public engine::Component {
    TILVARO_TYPE(ShopItem, engine::Component)

public:
    std::string productID;
    engine::Ref<engine::Text> coinsCounter;
    engine::Ref<engine::Text> prices;
    void Buy() {}
};

// The coin shop: one row per product of "Settings/ShopSettings", made from itemTemplate under content when it
// first shows, and the game settings' coinsReward for watching a rewarded advertisement of `adPlace`.
class ShopPopup : public Popup {
    TILVARO_TYPE(ShopPopup, Popup)

public:
    const engine::Template* itemTemplate = nullptr;
    engine::Ref<engine::Entity> content;
    GamePlaceAds adPlace = GamePlaceAds::WinReward;
    void ShowBeforeAnimation() override;
    // False, and nothing given, when no advertisement is ready to be watched.
    bool WatchAd();

private:
    void WatchAdOperation() { WatchAd(); }
    bool built_ = false;
};

struct RewardDescription {
    TILVARO_RECORD(RewardDescription)
public:
    LevelHandle::RewardType rewardType = LevelHandle::RewardType::Coins;
    engine::Ref<engine::Entity> gameObject;
    std::string description;
};

// Shows one reward: the picture of its kind and its description.
class RewardPopup : public Popup {
    TILVARO_TYPE(RewardPopup, Popup)

public:
    std::vector<RewardDescription> rewards;
    engine::Ref<engine::Text> text;
    void ShowReward(LevelHandle::RewardType type);
};

// The end-of-level menu: the level's score and the stars it earned.
class MenuComplete : public Popup {
    TILVARO_TYPE(MenuComplete, Popup)

public:
    engine::Ref<engine::Text> scoreText;
    std::vector<engine::Ref<engine::Entity>> stars;
    void ShowBeforeAnimation() override;
};

// A tutorial told in pages of text; the last page's next hides it.
class TutorialPopup : public Popup {
    TILVARO_TYPE(TutorialPopup, Popup)

public:
    std::vector<std::string> pages;
    engine::Ref<engine::Text> text;
    int page = 0;
    void ShowBeforeAnimation() override;
    void Next();
    void Previous();

private:
    void ShowPage();
};

// The start menu: plays by the settings' map type, the level grid ("grid"), the scrolling map ("map"), or, with no
// map, the pre-level popup (play1) or the game itself.
class MainMenu : public Popup {
    TILVARO_TYPE(MainMenu, Popup)

public:
    void Play();
};

class BoostButton;

// The template's pre-level popup: its play spends the chosen booster buttons (one each, unless infinite), queues
// their bonus pieces for the board and opens the scene "game".
class PlayMenu : public Popup {
    TILVARO_TYPE(PlayMenu, Popup)

public:
    std::vector<engine::Ref<BoostButton>> boostButtons;
    void Play();
};

// A prize on the bonus wheel.
class RewardIcon : public engine::Component {
    TILVARO_TYPE(RewardIcon, engine::Component)

public:
    LevelHandle::RewardType rewardType = LevelHandle::RewardType::Coins;
    int count = 0;
    engine::Ref<engine::Text> text;
    void Start() override;
};

// The wheel: its prizes sit round it in order, the first at the top. A spin turns it several times and stops with
// a prize drawn at random under the pointer.
class RewardWheel : public engine::Component {
    TILVARO_TYPE(RewardWheel, engine::Component)

public:
    std::vector<engine::Ref<RewardIcon>> icons;
    float spinSeconds = 4;
    int turns = 5;
    bool Spinning() const { return spinning_; }
    void Spin(std::function<void(RewardIcon*)> done);
    // The prize under the pointer at the wheel's present angle.
    int IndexAt(float degrees) const;

private:
    bool spinning_ = false;
};

// The pointer over the wheel: it flicks back each time a prize boundary passes under it.
class Tongue : public engine::Component {
    TILVARO_TYPE(Tongue, engine::Component)

public:
    engine::Ref<RewardWheel> wheel;
    float kick = 24;
    void LateUpdate() override;
};

// The daily bonus wheel: one spin a day, remembered under "Spinned" as the day's date; the prize is granted as a
// level reward.
class BonusSpin : public Popup {
    TILVARO_TYPE(BonusSpin, Popup)

public:
    static constexpr const char* kSpinnedKey = "Spinned";
    engine::Ref<RewardWheel> wheel;
    engine::Ref<engine::Button> spinButton;
    engine::Ref<engine::Text> resultText;
    void ShowBeforeAnimation() override;
    bool CanSpin() const;
    void Spin();
};

// The spin button of the bonus wheel.
class BonusSpinButton : public engine::Component {
    TILVARO_TYPE(BonusSpinButton, engine::Component)

public:
    engine::Ref<BonusSpin> spin;
    void Awake() override;

private:
    void Clicked();
};

// One day of the daily reward: its coins and whether it is collected.
class DayReward : public engine::Component {
    TILVARO_TYPE(DayReward, engine::Component)

public:
    int day = 0;
    int coins = 0;
    engine::Ref<engine::Text> coinsText;
    engine::Ref<engine::Entity> collectedMark;
    void Start() override;
};

// The daily coin reward: the day after the last collected one (under "LatestDay"), at most once a date (under
// "DateReward"); collecting adds the coins and says "You got N coins".
class DailyReward : public Popup {
    TILVARO_TYPE(DailyReward, Popup)

public:
    static constexpr const char* kLatestDayKey = "LatestDay";
    static constexpr const char* kDateKey = "DateReward";
    std::vector<engine::Ref<DayReward>> days;
    engine::Ref<engine::Text> text;
    void ShowBeforeAnimation() override;
    // The day to collect today, or -1 when today's is collected.
    int DayToCollect() const;
    void Collect();
};
