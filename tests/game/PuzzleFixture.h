#pragma once
// A puzzle in miniature: the pool, the level controller with its counters and the board, built the way the puzzle
// object builds them, over the shipped content with test levels laid over it. A test writes a level as text, plays
// it by tapping cells, steps frames with a bound and checks what the player would see.
#include "ContentFixture.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Template.h"
#include "engine/ui/EventSystem.h"
#include "game/puzzle/board/Field.h"
#include "game/puzzle/board/ObjectPooler.h"
#include "game/puzzle/level/GUICounter.h"
#include "game/puzzle/level/LevelManager.h"
#include "game/puzzle/pieces/BonusItem.h"
#include "game/puzzle/pieces/OverlapItem.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

class PuzzleFixture : public ContentFixture {
protected:
    static constexpr float kFrame = 1.f / 30;

    void SetUp() override {
        ContentFixture::SetUp();
        engine::Log::ClearErrors();
        // A runtime starts with no content mounted: it comes first.
        runtime_ = std::make_unique<engine::Runtime>();
    }
    void TearDown() override {
        runtime_.reset();
        ContentFixture::TearDown();
    }

    // Builds level 1 from the text of a level file (see content/Levels/README.md) and starts it in play.
    void StartLevel(const std::string& levelText, bool play = true) {
        Write("Levels/Level_1.yaml", levelText);
        content::BuildReport report = Build();
        ASSERT_TRUE(report.ok) << (report.errors.empty() ? "" : report.errors[0]);
        // The content build uses the resources itself; the game's content is mounted after it.
        engine::Resources::Mount(TILVARO_PACKED_CONTENT);
        engine::Resources::MountOverlay((root_ / "out").string());
        engine::Runtime& rt = *runtime_;
        rt.CreateEntity("EventSystem")->AddComponent<engine::EventSystem>();
        rt.CreateEntity("Pool")->AddComponent<ObjectPooler>();
        engine::Entity* controller = rt.CreateEntity("Level");
        engine::Entity* movesObject = rt.CreateEntity("Moves", controller);
        engine::Entity* scoreObject = rt.CreateEntity("Score", controller);
        level = controller->AddComponent<LevelManager>();
        level->moves = movesObject->AddComponent<GUICounter>();
        level->score = scoreObject->AddComponent<GUICounter>();
        engine::Entity* boardObject = rt.CreateEntity("Board");
        board = boardObject->AddComponent<Field>();
        board->squarePrefab = engine::Resources::Load<engine::Template>("Prefabs/Square");
        AddToPuzzle();
        Step(2);  // the pool fills and the level loads on the first frame
        if (play) level->SetGameState(GameState::Playing);
        Settle();
    }

    // What a test adds to the puzzle before its first frame (its interface, a sound player); it may rewire the
    // level controller's counters.
    virtual void AddToPuzzle() {}

    // The puzzle's real top bar (goal panel, moves, score and its bar), a camera that shows the board and the
    // game's sound player; the level controller counts on the bar's counters. Answers the bar.
    engine::Entity* AddTopBar() {
        engine::Runtime& rt = *runtime_;
        engine::Entity* camera = rt.CreateEntity("Camera");
        camera->SetTag("MainCamera");
        camera->SetPosition({0, 0, -10});
        camera->AddComponent<engine::Camera>()->orthographicSize = 9.6f;
        rt.Instantiate(*engine::Resources::Load<engine::Template>("services/SoundBase"));
        engine::Entity* bar =
            rt.Instantiate(*engine::Resources::Load<engine::Template>("Puzzle/LevelHud"), nullptr, true);
        level->moves = bar->Find("TopBar/MovesPanel/Moves")->GetComponent<GUICounter>();
        level->score = bar->Find("TopBar/ScorePanel/Score")->GetComponent<GUICounter>();
        return bar;
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) runtime_->Frame(kFrame);
    }
    // Steps until the condition holds, at most `seconds` of game time; false when it never did.
    bool StepUntil(const std::function<bool()>& done, float seconds = 20) {
        for (float t = 0; t < seconds; t += kFrame) {
            if (done()) return true;
            Step();
        }
        return done();
    }
    // Until nothing falls and no move is running.
    void Settle() {
        StepUntil([&] { return !board->AnyPieceFalling() && !level->fallingAnimation; }, 10);
        Step(20);
    }

    Item* At(int x, int y) const { return board->GetItem(x, y); }
    // A tap on the piece at a cell, as the player's finger would make it.
    void Tap(int x, int y) {
        Item* piece = At(x, y);
        ASSERT_NE(piece, nullptr) << "no piece at " << x << "," << y;
        piece->OnTapDown();
    }

    ::testing::AssertionResult GridsAgree() const {
        std::string why;
        if (board->GridsAgree(&why)) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << why;
    }

    std::unique_ptr<engine::Runtime> runtime_;
    LevelManager* level = nullptr;
    Field* board = nullptr;
};
