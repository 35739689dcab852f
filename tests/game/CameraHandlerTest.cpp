// The puzzle camera from its shipped template: the fit of small and large boards in several window shapes, the
// parking beside the board, the level's Prepare one real second later whatever the time scale, the slide and the
// shakes.
#include "game/GameTypes.h"
#include "game/puzzle/board/Field.h"
#include "game/puzzle/level/CameraHandler.h"
#include "game/puzzle/level/LevelManager.h"
#include "game/puzzle/level/PopupManager.h"

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Template.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <optional>

using engine::Entity;
using engine::Resources;

namespace {

// A power of two is exact in binary, so summed frame times carry no rounding: 0.0625 s is exactly
// two frames and 0.25 s is eight.
constexpr double kFrame = 1.0 / 32;

class CameraHandlerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterGameTypes(); }
    void SetUp() override {
        Resources::Mount(TILVARO_PACKED_CONTENT);
        engine::Log::ClearErrors();
    }
    void TearDown() override {
        // The scene goes first, while the content it was made from is still mounted. Time scale
        // and window size are global and outlive the runtime, so they are put back for the next
        // test.
        runtime.reset();
        engine::Time::SetTimeScale(1);
        engine::Screen::SetWindowSize(540, 960);
        Resources::UnmountAll();
    }
    // A level in a window of that shape: the popups, a board of that size, a level controller that has not started,
    // and the camera, which starts fitting on the first frame.
    void Build(int width, int height, glm::vec2 boardSize) {
        // A test may call Build several times; the old scene is gone before the window changes, so
        // its camera never meets the new shape.
        runtime.reset();
        engine::Screen::SetWindowSize(width, height);
        runtime.emplace();
        runtime->Instantiate(*Resources::Load<engine::Template>("Puzzle/PopupManager"));
        Entity* levelObject = runtime->CreateEntity("Level");
        // Switched off before the component is added, so the level controller never finds itself
        // on an active entity; that is also why Instance is set by hand.
        levelObject->SetActive(false);
        LevelManager::Instance = levelObject->AddComponent<LevelManager>();
        Entity* board = runtime->CreateEntity("Board");
        board->SetActive(false);
        field = board->AddComponent<Field>();
        // The corner is the centre minus half the size, so the board is centred on (2, -1)
        // whatever its size: a 4 x 4.5 board starts at (0, -3.25). A centre away from the origin
        // exposes a camera that ignores the board's place.
        field->worldRect = {{2 - boardSize.x / 2, -1 - boardSize.y / 2}, boardSize};
        camera = runtime->Instantiate(*Resources::Load<engine::Template>("Puzzle/PuzzleCamera"))
                     ->GetComponent<CameraHandler>();
        camera->field = field;
        // Stored in unscaled time, so the wait can be compared in real seconds; prepareAt stays
        // negative until Prepare comes.
        LevelManager::OnGamestateChanged.Add(this, [this](GameState state) {
            if (state == GameState::Prepare) prepareAt = engine::Time::UnscaledPrecise();
        });
    }
    void Run(double seconds) {
        // Runs whole frames and rounds up: 0.9 s becomes 29 frames, or 0.90625 s. The small margin
        // keeps a rounding error from adding a frame.
        for (double t = 0; t < seconds - 1e-9; t += kFrame) runtime->Frame(kFrame);
    }
    // Runs until the fit is reached; the time it was reached, in real seconds.
    double RunUntilFitted() {
        // At most 960 frames, 30 s, so a fit that is never reached ends the loop; callers
        // therefore check Fitted() afterwards.
        for (int i = 0; i < 32 * 30 && !camera->Fitted(); ++i) runtime->Frame(kFrame);
        return engine::Time::UnscaledPrecise();
    }
    // Tries a size on the real camera, measures the fitting area and puts the old size back. Only
    // widths and heights are compared, so it works although the camera is parked away from the
    // board.
    bool Holds(float size) {
        float kept = camera->camera->orthographicSize;
        camera->camera->orthographicSize = size;
        WorldRect area = camera->GetWorldRect(*camera->rect);
        camera->camera->orthographicSize = kept;
        return field->worldRect.size.x <= area.size.x && field->worldRect.size.y <= area.size.y;
    }

    std::optional<engine::Runtime> runtime;
    Field* field = nullptr;
    CameraHandler* camera = nullptr;
    double prepareAt = -1;
};

TEST_F(CameraHandlerTest, FitIsTheSmallestSizeThatHoldsTheBoardInAnyWindowShape) {
    struct Case {
        int width, height;
        glm::vec2 board;
    };
    for (Case c : {Case{540, 960, {4, 4.5f}}, Case{540, 960, {12, 14}}, Case{720, 960, {5, 9}}, Case{720, 960, {16, 9}},
                   Case{450, 1050, {6.5f, 6.5f}}, Case{450, 1050, {7.06f, 6}}}) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " board " << c.board.x << "x" << c.board.y);
        Build(c.width, c.height, c.board);
        // Kept from before the fit and put back before measuring, so Holds compares with the board
        // the case asked for, whatever the frames did to the field.
        WorldRect board = field->worldRect;
        RunUntilFitted();
        ASSERT_TRUE(camera->Fitted());
        float size = camera->camera->orthographicSize;
        field->worldRect = board;
        EXPECT_TRUE(Holds(size));
        // Together with the check above this pins the result: the size holds the board, and one
        // step less does not.
        EXPECT_FALSE(Holds(size - CameraHandler::kSizeStep));
        EXPECT_LE(camera->FitSteps(), 200);
        // Parked one and a half fitting-area widths left of the board's centre, at its height.
        WorldRect area = camera->GetWorldRect(*camera->rect);
        glm::vec2 centre = field->GetWorldRect().Center();
        glm::vec3 at = camera->GetEntity().Position();
        EXPECT_NEAR(at.x, centre.x - 1.5f * area.size.x, 1e-3);
        EXPECT_NEAR(at.y, centre.y, 1e-4);
        EXPECT_EQ(at.z, -10.f);
        EXPECT_EQ(camera->savepos, at);
    }
}

TEST_F(CameraHandlerTest, PrepareComesOneRealSecondAfterTheFitAtAnyTimeScale) {
    for (float scale : {0.25f, 1.f, 3.f}) {
        SCOPED_TRACE(testing::Message() << "time scale " << scale);
        Build(540, 960, {7, 8});
        engine::Time::SetTimeScale(scale);
        // Clears the time left by the previous scale, which would otherwise fail the check that
        // Prepare has not come yet.
        prepareAt = -1;
        double fittedAt = RunUntilFitted();
        ASSERT_TRUE(camera->Fitted());
        // The two runs stop 0.90625 s and 1.125 s after the fit, on either side of the second. A
        // wait in scaled time would be over after a third of a second at scale 3, and would take
        // four seconds at 0.25.
        Run(0.9);
        EXPECT_LT(prepareAt, 0);
        Run(0.2);
        ASSERT_GE(prepareAt, 0);
        EXPECT_NEAR(prepareAt - fittedAt, 1.0, kFrame + 1e-6);
        engine::Time::SetTimeScale(1);
    }
}

TEST_F(CameraHandlerTest, TwoShakesCloseTogetherEndWhereTheFirstBegan) {
    Build(540, 960, {6, 6});
    RunUntilFitted();
    glm::vec3 before = camera->GetEntity().Position();
    camera->Shake();
    Run(0.0625);
    EXPECT_NE(camera->GetEntity().Position(), before);
    // Four frames in, the camera may be displaced; a second shake that took this position as its
    // start would end there and fail the exact comparison below.
    Run(0.0625);
    camera->Shake();  // while the first still runs: ignored
    Run(0.25);
    EXPECT_FALSE(camera->shake);
    EXPECT_EQ(camera->GetEntity().Position(), before);
    EXPECT_EQ(camera->savepos, before);
}

TEST_F(CameraHandlerTest, SlideEndsOnTheBoardAndCallsBack) {
    Build(540, 960, {6, 6});
    RunUntilFitted();
    int calls = 0;
    camera->CameraShowAnimation([&] { ++calls; });
    // Sixteen frames, 0.5 s, are too few for the slide; the seven after them bring it to about
    // 0.72 s, by which time it must have ended.
    Run(0.5);
    EXPECT_EQ(calls, 0);
    Run(0.2);
    EXPECT_EQ(calls, 1);
    glm::vec2 centre = field->GetWorldRect().Center();
    glm::vec3 at = camera->GetEntity().Position();
    EXPECT_NEAR(at.x, centre.x, 1e-4);
    EXPECT_NEAR(at.y, centre.y, 1e-4);
    EXPECT_EQ(at.z, -10.f);
}

}  // namespace
