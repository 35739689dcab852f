#pragma once
// The keys of the meta game's screens: full-screen windows and popups, as the views configuration stores them.
enum class WindowType { Company = 0, Loading = 1, Game = 2, Shop = 3, GameField = 4, Info = 5 };

enum class PopupType {
    Settings = 0,
    ChangeName = 1,
    DailyBonus = 2,
    Clients = 3,
    MoreLives = 4,
    Pregame = 5,
    LevelComplete = 6,
    OutOfMoves = 7,
    QuitMatch2 = 8,
    BuyBoosterts = 9,
    Customization = 10,
    LostConnection = 11,
    Cutscene = 12,
    Cheats = 13,
    DesignComplete = 14,
    Waiting = 15,
    RateUs = 16,
    GDPR = 17,
    DailyFreeIap = 18,
    FirstTimePurchase = 19,
    DeliveryEvent = 20,
    FishingEvent = 21,
    FishingStore = 22,
    FishingFreeTicket = 23,
    PiggyBank = 24,
    VIP = 25,
    VIPPurchase = 26,
};

// Kept with the others; no list holds it.
enum class TabType {
    Home = 0,
    Inventory = 1,
    Leaderboard = 2,
    Market = 3,
    Shop = 4,
    Pregame = 5,
    Contribution = 6,
    Settings = 7
};
