// The puzzle's popups on the shipped popup manager: the fader and the hide callback of a show, a hide while another
// popup still shows, the start-of-level popup that hides itself and is copied afresh for each level, tutorial
// windows left over at the start of a level, and the loading screens.
#include "game/GameTypes.h"
#include "game/puzzle/level/GameManager.h"
#include "game/puzzle/level/GameSettings.h"
#include "game/puzzle/level/LevelManager.h"
#include "game/puzzle/level/LevelMap.h"
#include "game/puzzle/level/Popup.h"
#include "game/puzzle/level/PopupManager.h"

#include "engine/anim/Animator.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

using engine::Entity;
using engine::Json;
using engine::Resources;

namespace {

constexpr double kFrame = 1.0 / 32;  // exact in binary, so the timers land on frames

// A popup that counts its after-show steps.
class CountingPopup : public Popup {
public:
    void AfterShowAnimation() override { ++afterShows; }
    int afterShows = 0;
};

class PuzzlePopupsTest : public ::testing::Test {
protected:
    // Before the runtime is made, so that it gets the modules' systems.
    static void SetUpTestSuite() { RegisterGameTypes(); }
    void SetUp() override {
        runtime.emplace();
        Resources::Mount(TILVARO_PACKED_CONTENT);
        engine::Log::ClearErrors();
        runtime->Instantiate(*Resources::Load<engine::Template>("Puzzle/PopupManager"));
        manager = PopupManager::Instance;
        plain = std::make_unique<engine::Template>(
            "test/Plain", Json::parse(R"({"name": "Plain", "components": [{"type": "Popup"}]})"));
        Run(kFrame);
    }
    // The objects go before the content they use.
    void TearDown() override {
        runtime.reset();
        engine::Time::SetTimeScale(1);
        Resources::UnmountAll();
    }
    void Run(double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += kFrame) runtime->Frame(kFrame);
    }
    float FaderAlpha() const { return manager->fader->color.a; }

    std::optional<engine::Runtime> runtime;
    PopupManager* manager = nullptr;
    std::unique_ptr<engine::Template> plain;
};

TEST_F(PuzzlePopupsTest, StartPopupFadesHidesItselfCallsBackOnceAndIsCopiedForEachLevel) {
    ASSERT_TRUE(manager && manager->play2);
    int calls = 0;
    Popup* first = Popup::Show(manager->play2, false, [&] { ++calls; });
    ASSERT_NE(first, nullptr);
    engine::Ref<Popup> firstRef = first;
    EXPECT_EQ(first->GetEntity().Parent(), &manager->GetEntity());
    EXPECT_EQ(first->GetEntity().Name(), manager->play2->Name());
    EXPECT_TRUE(manager->IsAnyPopupOpen());
    EXPECT_EQ(manager->lastPopup, manager->play2->Name());
    Run(0.5);
    EXPECT_NEAR(FaderAlpha(), 0.9f, 1e-3);
    EXPECT_TRUE(manager->fader->raycastTarget);  // the dimmed screen holds taps back

    // It hides itself 1.5 s after the show; the callback waits for the fader's 0.5 s fade.
    Run(0.9);
    EXPECT_FALSE(first->IsHiding());
    Run(0.25);
    EXPECT_TRUE(first->IsHiding());
    Run(0.25);
    EXPECT_EQ(calls, 0);
    Run(0.25);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(FaderAlpha(), 0.f);
    Run(0.1);
    EXPECT_FALSE(manager->fader->raycastTarget);  // a clear fader lets taps through to the board

    // The next level shows a new copy while the last one is still going; the old one goes 1.4 s after its hide.
    Popup* second = Popup::Show(manager->play2, false, [&] { calls += 10; });
    EXPECT_NE(second, first);
    Run(0.75);
    EXPECT_FALSE(firstRef);
    EXPECT_TRUE(Resources::Load<engine::Template>("Puzzle/StartLevelPopup"));
    Run(2.0);
    EXPECT_EQ(calls, 11);
    first = nullptr;
}

TEST_F(PuzzlePopupsTest, HidingWhileAnotherPopupShowsKeepsTheFaderAndDropsTheCallback) {
    int firstCalls = 0, secondCalls = 0;
    engine::Ref<Popup> first = Popup::Show(plain.get(), true, [&] { ++firstCalls; });
    engine::Ref<Popup> second = Popup::Show(plain.get(), true, [&] { ++secondCalls; });
    ASSERT_TRUE(first && second && first.Get() != second.Get());
    Run(0.5);
    first->Hide();
    first->Hide();  // a second hide of a hiding popup does nothing
    Run(1.25);
    EXPECT_TRUE(first);
    EXPECT_NEAR(FaderAlpha(), 0.9f, 1e-3);
    Run(0.25);
    EXPECT_FALSE(first);  // gone 1.4 s after the hide
    EXPECT_EQ(firstCalls, 0);

    second->Hide();
    Run(0.6);
    EXPECT_EQ(secondCalls, 1);
    EXPECT_EQ(FaderAlpha(), 0.f);
    EXPECT_TRUE(manager->IsAnyPopupOpen());
    Run(1.0);
    EXPECT_FALSE(manager->IsAnyPopupOpen());
    EXPECT_EQ(firstCalls, 0);
}

TEST_F(PuzzlePopupsTest, AnyPopupOpenCountsChildrenBesideFaderAndTutorialParent) {
    EXPECT_EQ(manager->GetEntity().ChildCount(), 2u);
    EXPECT_FALSE(manager->IsAnyPopupOpen());
    runtime->CreateEntity("Extra", &manager->GetEntity());
    EXPECT_TRUE(manager->IsAnyPopupOpen());
}

TEST_F(PuzzlePopupsTest, AfterShowStepComesOneSecondAfterTheShowTrigger) {
    Entity* object = runtime->CreateEntity("Window", &manager->tutorialParent->GetEntity());
    auto* animator = object->AddComponent<engine::Animator>();
    animator->SetController(Resources::Load<engine::AnimatorController>("anim/StartLevelPopup"));
    auto* window = object->AddComponent<CountingPopup>();
    auto* silent = runtime->CreateEntity("Silent", &manager->GetEntity())->AddComponent<CountingPopup>();

    window->Show(false, nullptr);
    silent->Show(false, nullptr);
    Run(0.9);
    EXPECT_EQ(window->afterShows, 0);
    Run(0.2);
    EXPECT_EQ(window->afterShows, 1);
    EXPECT_EQ(silent->afterShows, 0);  // no "show" parameter, no after-show step
}

TEST_F(PuzzlePopupsTest, ANoFadePopupFadesTheSharedFaderOut) {
    Popup::Show(plain.get(), true, nullptr);
    Run(0.5);
    ASSERT_NEAR(FaderAlpha(), 0.9f, 1e-3);
    auto* quiet = runtime->CreateEntity("Quiet", &manager->GetEntity())->AddComponent<Popup>();
    quiet->noFade = true;
    quiet->Show(false, nullptr);
    Run(0.5);
    EXPECT_EQ(FaderAlpha(), 0.f);
}

TEST_F(PuzzlePopupsTest, LeftoverTutorialWindowsCloseAtPrepareSoTheStartPopupCallsBack) {
    Popup* window = Popup::GetPopupTutorial(*plain, true);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetEntity().Parent(), &manager->tutorialParent->GetEntity());
    window->Show(false, nullptr);
    Run(0.5);

    // A new level reaches Prepare: the leftover window goes before the start popup shows.
    LevelManager::OnGamestateChanged.Raise(GameState::Prepare);
    EXPECT_TRUE(window->IsHiding());
    int calls = 0;
    Popup::Show(manager->play2, false, [&] { ++calls; });
    Run(2.5);
    EXPECT_EQ(calls, 1);
}

TEST_F(PuzzlePopupsTest, PopupsLeftWhenTheLevelGoesCloseWithoutCallingBack) {
    Entity* host = runtime->CreateEntity("GameManager");
    auto* game = host->AddComponent<GameManager>();
    Run(kFrame);
    int calls = 0;
    engine::Ref<Popup> start = Popup::Show(manager->play2, false, [&] { ++calls; });
    engine::Ref<Popup> window = Popup::GetPopupTutorial(*plain, true)->Show(false, nullptr);
    Run(0.5);
    game->onMatch2LevelDestroyed.Raise();
    EXPECT_TRUE(start->IsHiding() && window->IsHiding());
    Run(1.5);
    EXPECT_FALSE(start);
    EXPECT_FALSE(window);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(FaderAlpha(), 0.f);
}

TEST_F(PuzzlePopupsTest, TheLevelMapOpensTheFirstPlayPopupOnlyWhenEverythingAsksForIt) {
    auto* game = runtime->CreateEntity("GameManager")->AddComponent<GameManager>();
    Run(kFrame);
    ASSERT_NE(game->gameSettings, nullptr);
    manager->play1 = plain.get();
    const bool openMenuPlay = game->gameSettings->openMenuPlay;
    auto shown = [&] { return Popup::IsActive(*plain); };

    // The marker reaching the level opens it only when the next level is to open, the settings want the menu and
    // the map holds the level reached (no stars stored: level 1).
    struct Case {
        bool openNext, menu;
        int total;
        bool opens;
    };
    for (const Case& c : {Case{false, true, 120, false}, Case{true, false, 120, false}, Case{true, true, 0, false},
                          Case{true, true, 1, true}}) {
        game->openNextLevel = c.openNext;
        game->gameSettings->openMenuPlay = c.menu;
        game->totalLevels = c.total;
        LevelsMap::OnLevelReached.Raise(1);
        EXPECT_EQ(shown(), c.opens) << c.openNext << c.menu << c.total;
        EXPECT_EQ(game->openNextLevel, c.openNext && !c.opens);
    }

    // A level chosen while a popup is open, or with the press over the interface (without an event system every
    // press is), opens nothing more; once the manager is disabled it no longer listens at all.
    Popup::GetObject(*plain)->Hide();
    Run(2.0);
    ASSERT_FALSE(shown());
    Levels::LevelSelected.Raise(3);
    EXPECT_FALSE(shown());
    game->OpenMenuPlay(3);
    EXPECT_TRUE(shown());
    game->SetEnabled(false);
    game->openNextLevel = true;
    game->totalLevels = 1;
    Popup::GetObject(*plain)->Hide();
    Run(2.0);
    LevelsMap::OnLevelReached.Raise(1);
    EXPECT_FALSE(shown());
    game->gameSettings->openMenuPlay = openMenuPlay;  // the record is shared by every load of its path
}

TEST_F(PuzzlePopupsTest, SlotsByNameAndCameraPaths) {
    EXPECT_EQ(manager->GetAttribute("play2"), manager->play2);
    EXPECT_EQ(manager->GetAttribute("win"), nullptr);
    EXPECT_THROW(manager->GetAttribute("noFade"), std::invalid_argument);
    EXPECT_THROW(manager->GetAttribute("nothing"), std::invalid_argument);
    EXPECT_EQ(manager->SetCameraSettings<engine::RectTransform>(""), nullptr);
    EXPECT_EQ(manager->SetCameraSettings<engine::RectTransform>("Popups/Tutorial"), manager->tutorialParent.Get());
    EXPECT_THROW(manager->SetCameraSettings<engine::RectTransform>("NoSuchCamera/Child"), std::invalid_argument);
}

TEST_F(PuzzlePopupsTest, TheHoleShowsASecondAfterItIsAskedFor) {
    manager->SetUnMask(120, -40, 300, 200);
    Run(0.9);
    EXPECT_FALSE(manager->unmask->GetEntity().ActiveSelf());
    Run(0.2);
    ASSERT_TRUE(manager->unmask->GetEntity().ActiveSelf());
    EXPECT_EQ(manager->unmask->anchoredPosition, glm::vec2(120, -40));
    EXPECT_EQ(manager->unmask->Size(), glm::vec2(300, 200));
    // Taps inside the hole reach what lies under the fader.
    auto* fader = manager->fader.Get();
    glm::vec2 centre = manager->fader->Rect()->Rect().Center();
    EXPECT_FALSE(fader->HitTest(centre + glm::vec2(120, -40)));
    EXPECT_TRUE(fader->HitTest(centre + glm::vec2(-300, 300)));
    Popup::Show(plain.get(), true, nullptr)->Hide();
    EXPECT_FALSE(manager->unmask->GetEntity().ActiveSelf());
}

TEST_F(PuzzlePopupsTest, LoadingScreenFillsWhileWaitingAndEndsWhenAsked) {
    ASSERT_EQ(manager->loadScreenList.size(), 3u);
    engine::Random::Visual().Seed(7);
    manager->SetRandomLoadingScreen();
    LoadingScreen* screen = manager->loadScreenListCurrent.Get();
    ASSERT_NE(screen, nullptr);
    int shown = 0;
    for (auto& candidate : manager->loadScreenList) shown += candidate->GetEntity().ActiveSelf();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(screen->percentText->GetText(), "0%");
    Run(3.1);
    EXPECT_NEAR(screen->Value(), 0.8f, 1e-4);
    EXPECT_EQ(screen->percentText->GetText(), "80%");

    screen->SetValue(0.5f);
    EXPECT_EQ(screen->percentText->GetText(), "50%");
    manager->FinishLoadingOnLoadingScreen();
    std::vector<std::string> seen;
    for (int i = 0; i < 20 && screen->GetEntity().ActiveSelf(); ++i) {
        runtime->Frame(kFrame);
        seen.push_back(screen->percentText->GetText());
    }
    EXPECT_FALSE(screen->GetEntity().ActiveSelf());
    EXPECT_EQ(screen->Value(), 0.f);
    EXPECT_EQ(screen->slider->Value(), 0.f);
    ASSERT_GE(seen.size(), 2u);
    EXPECT_EQ(seen[seen.size() - 2], "100%");  // the last shown value before the screen closed
    EXPECT_NEAR(static_cast<double>(seen.size()) * kFrame, 0.5, 2 * kFrame);

    // Halves round to the even neighbour.
    screen->SetValue(0.125f);
    EXPECT_EQ(screen->percentText->GetText(), "12%");
    screen->SetValue(0.375f);
    EXPECT_EQ(screen->percentText->GetText(), "38%");
}

}  // namespace
