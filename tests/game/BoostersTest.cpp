// The in-level boosters and the level tutorials as a player meets them: what each booster clears, a booster used
// with the last move gone, counts read from the player's record, and tutorial windows that point, wait for a tap
// and hand the level back.
#include "PuzzleFixture.h"

#include "engine/ui/Button.h"
#include "game/economy/BoostersService.h"
#include "game/economy/BoostersTimer.h"
#include "game/framework/ApplicationService.h"
#include "game/player/IUserNetHandler.h"
#include "game/player/IUserService.h"
#include "game/player/UserData.h"
#include "game/puzzle/boosters/BoostButton.h"
#include "game/puzzle/level/CanvasExtensions.h"
#include "game/puzzle/level/GameManager.h"
#include "game/puzzle/level/PopupManager.h"
#include "game/puzzle/pieces/ColorComponent.h"
#include "game/puzzle/tutorial/TutorialGamePopup.h"
#include "game/puzzle/tutorial/TutorialManager.h"

#include <map>
#include <set>
#include <sstream>

namespace {

using Cell = std::pair<int, int>;
using Cells = std::set<Cell>;

// w x h plain pieces with no two neighbours of one colour (yellow, green, blue), and the given codes at cells.
std::string Board(int w, int h, int moves, const std::map<Cell, std::string>& codes, const std::string& goals = "") {
    const char* letters[] = {"y", "g", "b"};
    std::ostringstream text;
    // The goals go in before the board because the board is the closing block of text and takes in
    // what follows it. A goals string must therefore end in its own newline, as "goals: {red:
    // 1}\n" does.
    text << "type: Level\nmoves: " << moves << "\ncolors: 4\n" << goals << "board: |\n";
    for (int y = 0; y < h; ++y) {
        text << " ";
        for (int x = 0; x < w; ++x) {
            auto it = codes.find({x, y});
            // Stepping right adds 1 to the index and stepping down adds 2, neither a multiple of
            // 3, so neighbours differ. At (1, 1) the index is 3 % 3 = 0, yellow; to its right 4 %
            // 3 = 1, green; below it 5 % 3 = 2, blue. Red comes only from the codes.
            text << " " << (it != codes.end() ? it->second : letters[(x + 2 * y) % 3]);
        }
        text << "\n";
    }
    return text.str();
}

// Returns a reference into the record, so the same call serves to read a count, set it or add to
// it. A kind without a case of its own, the fan included, lands on LevelBooster4.
int& CountIn(UserData& user, BoostType kind) {
    switch (kind) {
        case BoostType::Rocket: return user.PreLevelBooster1;
        case BoostType::Dynamite: return user.PreLevelBooster2;
        case BoostType::ColorBomb: return user.PreLevelBooster3;
        case BoostType::Hammer: return user.LevelBooster1;
        case BoostType::Saw: return user.LevelBooster2;
        case BoostType::PaintRoller: return user.LevelBooster3;
        default: return user.LevelBooster4;
    }
}

// The player's record in memory, written at once.
class RecordUsers : public IUserService {
public:
    UserData user;
    engine::Event<UserData*> updated;
    engine::Event<UserData*>& ProfileUpdated() override { return updated; }
    UserData* CurrentUser() override { return &user; }
    // Copies into the same object, so a pointer got earlier from CurrentUser stays valid and sees
    // the new values. The updated event is not raised here.
    void SetCurrentUser(const UserData& u) override { user = u; }
};

// Stands in for the writer of the player's record. Only the two booster calls change anything; the
// rest are empty because the interface demands them, so a test that needs coins, lives or stages
// saved must fill in the method first.
class RecordWriter : public IUserNetHandler {
public:
    explicit RecordWriter(RecordUsers& users) : users_(users) {}
    void SetBooster(BoostType type, int amount) override { CountIn(users_.user, type) = amount; }
    void AddBooster(BoostType type, int amount) override { CountIn(users_.user, type) += amount; }
    void ChangeNotificationState(bool) override {}
    void ChangeSoundState(bool) override {}
    void ChangeMusicState(bool) override {}
    void GetVansSettings() override {}
    std::string GetVansStateJson() override { return {}; }
    void ChangeName(std::string) override {}
    // Reports success without taking anything, so a purchase made through this writer goes through
    // whatever the balance.
    bool RemoveCoins(int) override { return true; }
    void AddCoins(int) override {}
    bool RemoveCrystals(int) override { return true; }
    void AddCrystals(int) override {}
    void SaveLastTimeGotten() override {}
    void SetInfinityLives(bool, engine::DateTime) override {}
    void AddSessionCounter(int) override {}
    void SetDateOfExit(std::string) override {}
    void SetLastMatch2Level(int) override {}
    void SetEndOfContentMatch2Level(int) override {}
    void SetEndOfContentProgress(int) override {}
    void SaveLastTimeRewardGotten(int, std::function<void()>) override {}
    void SetRemoveAdsState(bool) override {}
    void SetFirstTimePurchaseState(bool) override {}
    // The co_return makes this a coroutine, which is what lets an empty body hand back a Task.
    engine::Task<> ResetUser() override { co_return; }
    void RemoveAllCoins() override {}
    void RemoveAllCrystals() override {}
    void SetTutorialState(bool) override {}
    void SetTutorialStage(int) override {}
    void SetRestLifeTime(float) override {}
    void SetShowRateUsAtLevel(int) override {}
    void SetDailyFreeIap(int, engine::DateTime) override {}
    void SetShowFirstTimePurchaseAtLevel(int) override {}
    void SetUserId(std::string) override {}
    void SetIsUserSpender(bool) override {}
    void SetReceipts(std::string) override {}
    void IncreaseFirstTimePurchaseCount() override {}
    void IncreasePiggyBankPurchase() override {}
    void SetPiggyBankLevelCompleted(int) override {}
    void SetShownPiggyBankPopup(bool) override {}
    void SetMaxHealth(int) override {}
    void SetInfinityRocket(bool, engine::DateTime) override {}
    void SetInfinityDynamite(bool, engine::DateTime) override {}
    void SetInfinityColorBomb(bool, engine::DateTime) override {}
    void SetInfinityHammer(bool, engine::DateTime) override {}
    void SetInfinitySaw(bool, engine::DateTime) override {}
    void SetInfinityPaintRoller(bool, engine::DateTime) override {}
    void SetInfinityWindmill(bool, engine::DateTime) override {}
    void SetVIPProgress(const VIPProgressData*) override {}
    void SetVIPSeasonEndDate(engine::DateTime) override {}

private:
    RecordUsers& users_;
};

// Every booster open from level 1 (the saw from `sawOpens`), so that the test levels, which are level 1, use them.
std::string BoostSettingsText(int sawOpens = 1) {
    std::ostringstream text;
    text << "type: BoostSettings\nboosts:\n";
    // Each word is used both as the entry's name and as its boostType, so it must be spelled as
    // the settings reader expects. With sawOpens at 6 the saw's line reads openLevel: 6 and the
    // other six stay at 1.
    for (const char* kind : {"Rocket", "Dynamite", "ColorBomb", "Hammer", "Saw", "PaintRoller", "FanRandom"})
        text << "  - {name: " << kind << ", boostType: " << kind
             << ", openLevel: " << (std::string(kind) == "Saw" ? sawOpens : 1) << "}\n";
    return text.str();
}

class BoostersTest : public PuzzleFixture {
protected:
    void SetUp() override {
        PuzzleFixture::SetUp();
        // Written afresh at each set-up, so a changed unlock level does not carry over. A test
        // that wants other settings overwrites the file before its StartLevel.
        Write("Settings/BoostSettings.yaml", BoostSettingsText());
    }
    // Adds the game manager and the four in-level booster buttons to the fixture's puzzle. topBar_
    // and currentLevel_ are read here, so a test that changes them must do so before the puzzle is
    // built.
    void AddToPuzzle() override {
        engine::Runtime& rt = *runtime_;
        if (topBar_) AddTopBar();
        game = rt.CreateEntity("GameManager")->AddComponent<GameManager>();
        // The manager gets the record and its writer before any button is enabled, since the
        // buttons take their counts from that record.
        game->userService = &users;
        game->userNetHandler = &writer;
        game->SetCurrentLevel(currentLevel_);
        // The record is a member of the fixture and outlives a TearDown and SetUp made inside a
        // test, so the counts are put back to 3 here. One paid use then leaves 2.
        for (BoostType kind : {BoostType::Hammer, BoostType::Saw, BoostType::PaintRoller, BoostType::FanRandom})
            CountIn(users.user, kind) = 3;
        const BoostType kinds[] = {BoostType::Hammer, BoostType::Saw, BoostType::PaintRoller, BoostType::FanRandom};
        for (int i = 0; i < 4; ++i) {
            engine::Entity* object = rt.CreateEntity("Booster" + std::to_string(i + 1));
            // The object stays inactive while it is put together, so that the button's first
            // enabling already finds its boostType set. Enabled sooner, it would look up its lock
            // and count for the wrong kind.
            object->SetActive(false);
            object->AddComponent<engine::Button>();
            auto* button = object->AddComponent<BoostButton>();
            button->boostType = kinds[i];
            object->SetActive(true);
            level->boostButtons.emplace_back(button);
            buttons[kinds[i]] = button;
        }
    }

    // The popups' manager from its real template, and a tutorial manager over the given settings.
    void AddTutorials() {
        // Reads the tutorial settings through the real manager, so a test writes its
        // TutorialSettings file before calling this, and moves the level to PrepareTutorial only
        // afterwards.
        engine::Runtime& rt = *runtime_;
        rt.Instantiate(*engine::Resources::Load<engine::Template>("Puzzle/PopupManager"), nullptr, true);
        tutorials = rt.CreateEntity("Tutorials")->AddComponent<TutorialManager>();
        game->tutorialManager = tutorials;
        Step(2);
        // As pressing play does (without the loading screen, which the camera of a real level would end).
        tutorials->SetLevelManagerEvents();
    }

    // Arms a booster (the fan acts at once) and taps the piece at a cell.
    void UseOn(BoostType kind, int x, int y) {
        // This call is a toggle: on a button already armed it would disarm it, and the tap that
        // follows would be an ordinary move. Call it with the booster unarmed. For the fan, x and
        // y are ignored.
        buttons[kind]->SpendBoostGame();
        if (kind != BoostType::FanRandom) Tap(x, y);
    }
    void Remember() {
        // Cells remembered earlier are dropped, so Cleared compares only with the latest call.
        // PieceRefs are kept rather than plain pointers because a pooled object can come back as
        // another piece, and the reference then no longer counts as the old one.
        before_.clear();
        for (int x = 0; x < board->size.x; ++x)
            for (int y = 0; y < board->size.y; ++y)
                if (Item* piece = At(x, y)) before_[{x, y}] = PieceRef(piece);
    }
    // Goes by the cell a piece had when remembered, not where it is now. A piece that merely fell
    // is not listed, and neither is a cell refilled from above left out.
    Cells Cleared() const {
        Cells out;
        for (const auto& [cell, piece] : before_)
            if (!piece) out.insert(cell);
        return out;
    }
    // Until every booster hit has landed and the board is still again.
    bool PlayOut() {
        // False means a hit was still pending after 10 seconds. With nothing pending the wait ends
        // at once, so call it after the booster has been used; the board is settled in either
        // case.
        bool ended = StepUntil([&] { return level->pendingBoosterHits == 0; }, 10);
        Settle();
        return ended;
    }
    // Null when no tutorial window is found, which the tests use as the sign that a tutorial has
    // closed.
    TutorialGamePopup* Window() const { return runtime_->FindObjectOfType<TutorialGamePopup>(); }

    RecordUsers users;
    // Declared after users because it holds a reference to it: the record is built before the
    // writer and destroyed after it.
    RecordWriter writer{users};
    GameManager* game = nullptr;
    TutorialManager* tutorials = nullptr;
    // Plain pointers to the current level's buttons. They go stale at TearDown, so a test that
    // rebuilds the level clears the map first.
    std::map<BoostType, BoostButton*> buttons;
    std::map<Cell, PieceRef> before_;
    bool topBar_ = false;
    int currentLevel_ = 1;
};

// Used for failure messages only. Cells come out sorted by x and then y, for example "(2,2) (3,1)
// ".
std::string Describe(const Cells& cells) {
    std::ostringstream out;
    for (const Cell& c : cells) out << "(" << c.first << "," << c.second << ") ";
    return out.str();
}

// Plays one fresh level per booster and compares the cleared cells exactly, so a booster that hits
// too much fails just as one that hits too little.
TEST_F(BoostersTest, EachBoosterClearsExactlyItsCellsAndSpendsOne) {
    struct Case {
        BoostType kind;
        Cell at;
        Cells cleared;
    };
    // The saw is tapped at (1, 2) and takes the whole of row 2; the roller is tapped at (3, 1) and
    // takes the whole of column 3. Both taps lie off the middle, so a sweep that went only one way
    // or stopped short would show.
    const Cells row{{0, 2}, {1, 2}, {2, 2}, {3, 2}, {4, 2}};
    const Cells column{{3, 0}, {3, 1}, {3, 2}, {3, 3}, {3, 4}};
    const Case cases[] = {
        {BoostType::Hammer, {2, 2}, {{2, 2}}},
        {BoostType::Saw, {1, 2}, row},
        {BoostType::PaintRoller, {3, 1}, column},
        {BoostType::FanRandom, {0, 0}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        StartLevel(Board(5, 5, 20, {}));
        Remember();
        // Colours are stored in the order of the before_ map. The fan's check below walks the same
        // map with a running index, so the two line up as long as Remember is not called in
        // between.
        std::vector<int> colours;
        for (const auto& [cell, piece] : before_) colours.push_back(piece->Color());
        const int moves = level->moves->GetValue();
        UseOn(c.kind, c.at.first, c.at.second);
        // Has to be checked before PlayOut, which would otherwise find nothing pending and return
        // true without any hit having landed.
        EXPECT_GT(level->pendingBoosterHits, 0) << "the level knows a booster's hit is coming";
        ASSERT_TRUE(PlayOut());
        EXPECT_EQ(Cleared(), c.cleared) << Describe(Cleared());
        EXPECT_EQ(CountIn(users.user, c.kind), 2);
        EXPECT_EQ(level->moves->GetValue(), moves) << "a booster costs no move";
        EXPECT_TRUE(game->boostTypesGame.empty());
        EXPECT_FALSE(buttons[c.kind]->selected);
        if (c.kind == BoostType::FanRandom) {
            // Counts pieces whose colour differs from the stored one. One change is enough, since
            // a random new colour may equal the old. The references can be followed here because
            // the fan was just shown to clear nothing.
            int changed = 0, i = 0;
            for (const auto& [cell, piece] : before_) changed += piece->Color() != colours[static_cast<size_t>(i++)];
            EXPECT_GT(changed, 0) << "the fan gives the pieces new colours";
            EXPECT_TRUE(buttons[c.kind]->interactable) << "the fan's button is free again";
        }
        for (int x = 0; x < board->size.x; ++x)
            for (int y = 0; y < board->size.y; ++y) EXPECT_NE(At(x, y), nullptr) << "empty " << x << "," << y;
        EXPECT_TRUE(GridsAgree());
        EXPECT_TRUE(engine::Log::Errors().empty()) << engine::Log::Errors().front();
        // The test framework sets up once per test, so the loop rebuilds the world itself. It ends
        // on SetUp so that the framework's own closing TearDown has something to take down.
        TearDown();
        buttons.clear();
        SetUp();
    }
}

// The only red piece is the one placed at (2, 2), and the goal asks for one red, so the hammer's
// single hit meets the goal.
TEST_F(BoostersTest, ABoosterUsedWithNoMovesLeftWinsTheLevelInsteadOfTheOutOfMovesOffer) {
    topBar_ = true;
    StartLevel(Board(5, 5, 5, {{{2, 2}, "r"}}, "goals: {red: 1}\n"));
    // The moves run out before the hammer is used, so the end test could come while its hit is
    // still on the way.
    level->moves->SetValue(0);
    UseOn(BoostType::Hammer, 2, 2);
    // The hammer lands 0.8 s later; the end test waits for it rather than offering moves.
    ASSERT_TRUE(StepUntil([&] { return level->GetGameState() != GameState::Playing; }, 5));
    // Either state passes because the wait stops at the first state other than Playing, which may
    // be the step before the win.
    EXPECT_TRUE(level->GetGameState() == GameState::PreWin || level->GetGameState() == GameState::Win)
        << static_cast<int>(level->GetGameState());
}

// A booster is paid for by a hit that works. The refused hammer leaves the count at its starting 3
// but still disarms, so the next tap is not taken for another try.
TEST_F(BoostersTest, AHammerRefusedByAPieceItCannotBreakIsKept) {
    StartLevel(Board(5, 5, 20, {}));
    At(1, 1)->explodable = false;
    UseOn(BoostType::Hammer, 1, 1);
    PlayOut();
    EXPECT_NE(At(1, 1), nullptr);
    EXPECT_EQ(users.user.LevelBooster1, 3);
    EXPECT_FALSE(buttons[BoostType::Hammer]->selected);
}

TEST_F(BoostersTest, ArmingAnotherBoosterDisarmsTheFirstAndPressingAgainDisarms) {
    StartLevel(Board(5, 5, 20, {}));
    buttons[BoostType::Hammer]->SpendBoostGame();
    buttons[BoostType::Saw]->SpendBoostGame();
    EXPECT_FALSE(buttons[BoostType::Hammer]->selected);
    // The list of armed boosters is replaced, not added to: after hammer and then saw it holds the
    // saw alone.
    ASSERT_EQ(game->boostTypesGame.size(), 1u);
    EXPECT_EQ(game->boostTypesGame.front().Get(), buttons[BoostType::Saw]);
    buttons[BoostType::Saw]->SpendBoostGame();
    EXPECT_TRUE(game->boostTypesGame.empty());
    // A tap now is a plain move.
    Tap(0, 0);
    PlayOut();
    // Still 3, so neither arming, disarming nor the plain tap after it spent a saw.
    EXPECT_EQ(users.user.LevelBooster2, 3);
}

// The button's unlock level is known from its first enabling, before its first frame.
TEST_F(BoostersTest, AButtonIsLockedBelowItsLevelFromItsFirstEnabling) {
    // The test level is level 1, so a saw that opens at 6 is locked while the hammer, which opens
    // at 1, is not. This must come before StartLevel to replace the file written in SetUp.
    Write("Settings/BoostSettings.yaml", BoostSettingsText(6));
    StartLevel(Board(5, 5, 20, {}));
    engine::Entity* object = runtime_->CreateEntity("Saw");
    object->AddComponent<engine::Button>();
    // Switched off before the BoostButton is added, so that SetActive below is its first enabling.
    // No Step follows before the checks, so a lock worked out only in the first frame would fail
    // them.
    object->SetActive(false);
    auto* saw = object->AddComponent<BoostButton>();
    saw->boostType = BoostType::Saw;
    object->SetActive(true);
    EXPECT_TRUE(saw->IsLocked());
    EXPECT_FALSE(saw->button->interactable);
    EXPECT_FALSE(buttons[BoostType::Hammer]->IsLocked());
}

// The player's record is the count that is spent: a purchase since the button last read it is not lost.
TEST_F(BoostersTest, AUseSpendsFromTheRecordNotFromTheButtonsCopy) {
    StartLevel(Board(5, 5, 20, {}));
    // Changed after the buttons have read their 3. Spending from the button's copy would write
    // back 2; spending from the record gives 6, and the button must then show 6 as well.
    users.user.LevelBooster1 = 7;
    UseOn(BoostType::Hammer, 2, 2);
    PlayOut();
    EXPECT_EQ(users.user.LevelBooster1, 6);
    EXPECT_EQ(buttons[BoostType::Hammer]->Count(), 6);
}

// A booster button that empties the chosen list while the pre-level boosters are being placed takes none back.
TEST_F(BoostersTest, PreLevelBoostersAreAllPlacedWhenAButtonUnselectsDuringThePlacement) {
    StartLevel(Board(6, 6, 20, {}), false);
    // Filled before the level is set to Playing, which is when the chosen boosters get placed.
    // That is why the level is started without being set playing.
    game->boostTypes = {BoostType::Rocket, BoostType::Rocket, BoostType::Dynamite};
    level->SetGameState(GameState::Playing);
    // Comes straight after the change of state and before any step, so the list is touched while
    // the placement is still under way.
    buttons[BoostType::Hammer]->Unselect();
    Step(30);
    // The board was written without any bonus codes, so the bonuses found are the placed ones: two
    // rockets and one dynamite make 3.
    int bonuses = 0;
    for (Item* piece : board->AllItems()) bonuses += piece->bonus ? 1 : 0;
    EXPECT_EQ(bonuses, 3);
}

// The entries go under the tutorials key as they are, so they must carry their own indentation,
// beginning with "  - level".
std::string Tutorials(const std::string& entries) { return "type: TutorialSettings\ntutorials:\n" + entries; }

// The first window needs a group of two or more and moves on when the move is finished; the second
// names one cell and moves on at the touch. Cell (4, 4) is yellow on a plain 5 x 5 board: (4 + 2 *
// 4) % 3 = 0.
const char* kFirstMatch =
    "  - level: 1\n"
    "    windows:\n"
    "      - description: Tap a group.\n"
    "        selection: {selectionTypes: SelectMatch, selectMatch: 2, condition: MoreOrEquals}\n"
    "        showNextWindowOn: AfterFinishMove\n"
    "      - description: Tap the yellow corner.\n"
    "        selection: {selectionTypes: SelectBlock, selectBlock: [4, 4]}\n"
    "        showNextWindowOn: OnTouch\n";

// A player plays the first level's tutorial through by taps: each window points at a piece, the tap plays the
// move, the next window follows once, and after the last the level plays.
TEST_F(BoostersTest, ATutorialIsPlayedThroughByTaps) {
    Write("Settings/TutorialSettings.yaml", Tutorials(kFirstMatch));
    // The red pair is the only group on the board, so the first window has just one match to point
    // at.
    StartLevel(Board(5, 5, 20, {{{0, 0}, "r"}, {{1, 0}, "r"}}), false);
    AddTutorials();
    level->SetGameState(GameState::PrepareTutorial);
    ASSERT_TRUE(StepUntil([&] { return level->GetGameState() == GameState::Tutorial; }, 3));
    TutorialGamePopup* first = Window();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->FingerShown());
    ASSERT_NE(first->FingerTarget(), nullptr);
    // Compares colours rather than cells because the finger may rest on either piece of the pair.
    EXPECT_EQ(first->FingerTarget()->Color(), At(0, 0)->Color()) << "the finger points at the red pair";
    const int moves = level->moves->GetValue();
    ASSERT_FALSE(CanvasExtensions::IsPointerOverUIObject()) << "the fader takes no tap in a tutorial";
    Tap(first->FingerTarget()->pos.x, first->FingerTarget()->pos.y);
    EXPECT_TRUE(StepUntil([&] { return tutorials->index == 1 && level->GetGameState() == GameState::Tutorial; }, 6));
    // The extra steps give a second, unwanted advance time to show; checked at once, the index
    // would be 1 even if the window were about to advance again.
    Step(60);
    EXPECT_EQ(tutorials->index, 1) << "the window advanced once";
    EXPECT_EQ(level->moves->GetValue(), moves - 1);
    TutorialGamePopup* second = Window();
    ASSERT_NE(second, nullptr);
    // The cleared pair lay in columns 0 and 1, so falls and refills leave column 4 as it was and
    // the named cell still holds its first piece.
    EXPECT_EQ(second->FingerTarget(), At(4, 4));
    Tap(4, 4);
    ASSERT_TRUE(StepUntil([&] { return level->GetGameState() == GameState::Playing; }, 4));
    Step(60);
    EXPECT_EQ(level->GetGameState(), GameState::Playing);
    EXPECT_EQ(Window(), nullptr);
    EXPECT_TRUE(tutorials->gamePopups.empty());
    EXPECT_TRUE(engine::Log::Errors().empty()) << engine::Log::Errors().front();
}

TEST_F(BoostersTest, AWindowWithNothingToPointAtShowsNoFingerAndDropsItsSubscriptionsWhenDisabled) {
    Write("Settings/TutorialSettings.yaml",
          Tutorials("  - level: 1\n"
                    "    windows:\n"
                    "      - description: Find nine.\n"
                    "        selection: {selectionTypes: SelectMatch, selectMatch: 9, condition: MoreOrEquals}\n"
                    "        showNextWindowOn: AfterFinishMove\n"));
    // No two neighbours share a colour here, so no group of nine exists and the selection comes
    // back with nothing.
    StartLevel(Board(5, 5, 20, {}), false);
    AddTutorials();
    level->SetGameState(GameState::PrepareTutorial);
    ASSERT_TRUE(StepUntil([&] { return level->GetGameState() == GameState::Tutorial; }, 3));
    TutorialGamePopup* window = Window();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->FingerShown());
    // Disabled (a screen hid it), it hears the level no more: the end of a move advances nothing.
    window->GetEntity().SetActive(false);
    // Raised by hand in place of a real move. This is the event the window waits for under
    // AfterFinishMove, so a subscription left behind would push the index to 1.
    LevelManager::OnAfterMove.Raise();
    EXPECT_EQ(tutorials->index, 0);
}

// A window of an intro tutorial (one a cutscene asks for) leaves a running level's state alone.
TEST_F(BoostersTest, OnlyAnInLevelTutorialSetsTheLevelsState) {
    // Level 40 is not the level being played, and None means no touch or move closes the window,
    // so it stays until it is skipped below.
    Write("Settings/TutorialSettings.yaml", Tutorials("  - level: 40\n"
                                                      "    introTutorial: true\n"
                                                      "    windows:\n"
                                                      "      - description: A word from the camp.\n"
                                                      "        selection: {selectionTypes: DontSelectBlocks}\n"
                                                      "        showNextWindowOn: None\n"));
    StartLevel(Board(5, 5, 20, {}));
    AddTutorials();
    game->OnShowTutorialInCutscene(40);
    Step(45);
    ASSERT_NE(Window(), nullptr);
    EXPECT_TRUE(Window()->Prepared());
    // An in-level window would have put the level into Tutorial by now, as the played-through test
    // shows.
    EXPECT_EQ(level->GetGameState(), GameState::Playing);
    game->OnTutorialStepForceSkip();
    Step(60);
    EXPECT_EQ(Window(), nullptr);
    EXPECT_EQ(level->GetGameState(), GameState::Playing);
}

}  // namespace

// Infinity periods as the level's buttons meet them: one free use an enabling for an in-level kind the booster
// service flags, a chosen infinite pre-level booster let go when its period ends, and no countdown while the level
// plays, while a level on its way out counts as none.
TEST_F(BoostersTest, InfinityGivesOneFreeUseAndNoCountdownRunsWhileTheLevelPlays) {
    BoostersService flags;
    // Flagged before StartLevel, because a button picks up its free use when it is enabled.
    flags.SetIsInfinityPaintRoller(true);
    BoostersService::Instance = &flags;
    StartLevel(Board(5, 5, 20, {}));
    BoostButton* roller = buttons[BoostType::PaintRoller];
    EXPECT_TRUE(roller->infinity);
    EXPECT_FALSE(buttons[BoostType::Saw]->infinity);
    UseOn(BoostType::PaintRoller, 2, 2);
    PlayOut();
    EXPECT_EQ(users.user.LevelBooster3, 3) << "the first use is free";
    // The second use in the same enabling is paid for: the count goes from 3 to 2.
    UseOn(BoostType::PaintRoller, 2, 2);
    PlayOut();
    EXPECT_EQ(users.user.LevelBooster3, 2);

    engine::Entity* object = runtime_->CreateEntity("Rocket");
    object->AddComponent<engine::Button>();
    auto* rocket = object->AddComponent<BoostButton>();
    rocket->boostType = BoostType::Rocket;
    // Set before the first step, in which the button chooses itself. No service flag is needed for
    // this part.
    rocket->infinity = true;
    Step(2);
    EXPECT_TRUE(rocket->selected) << "an infinite pre-level booster chooses itself";
    BoostersTimer::InfinityRocketEnded.Raise();
    EXPECT_FALSE(rocket->selected);

    DiContainer services;
    services.BindInstance<IApplicationService>(
        runtime_->CreateEntity("ApplicationService")->AddComponent<ApplicationService>(), false);
    // Bound through the container so that the timer gets its application service, then cast to the
    // concrete class because the test calls Running on it.
    auto* timer = static_cast<BoostersTimer*>(services.BindSingleton<IBoostersTimer, BoostersTimer>());
    const engine::DateTime end = engine::DateTime::Now().AddSeconds(60);
    timer->UpdateInfinitySawTimer(end);
    EXPECT_FALSE(timer->Running(InfinityBoosterType::Saw));
    // Nothing steps between this and the next call, so the timer meets a level already marked for
    // destruction but perhaps not yet gone. Do not use level after this line.
    runtime_->Destroy(&level->GetEntity());
    // Same call and same end time as before; only the level's state differs, so that alone decides
    // whether the countdown starts.
    timer->UpdateInfinitySawTimer(end);
    EXPECT_TRUE(timer->Running(InfinityBoosterType::Saw));
}
