// The lobby view's own rules: gated controls, the infinite-lives clock, counters that ignore a record already shown,
// and the camera toggle that takes one change at a time.
#include "engine/scene/Runtime.h"
#include "engine/scene/Template.h"
#include "engine/ui/Text.h"
#include "game/GameTypes.h"
#include "game/player/UserData.h"
#include "game/ui/screens/GameScreen.h"
#include "game/world/CameraFocus.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

using engine::Json;

namespace {

// Builds a small lobby from an in-memory template, with no content files, and calls its view's
// handlers and setters directly. TextObject supplies the template's text leaves; the fixture
// instantiates the whole tree anew for each test and runs one frame before the test body. Results
// come back through the view's click events or as the text found at a path under the lobby. The
// gate, CameraFocus::CanInteract, is static and outlives a test, so SetUp has to open it again.
Json TextObject(const std::string& name) {
    return {{"name", name}, {"components", {{{"type", "RectTransform"}}, {{"type", "Text"}}}}};
}

class LobbyViewTest : public ::testing::Test {
protected:
    // The template names its components as strings, so the types must be registered before the
    // first Instantiate.
    static void SetUpTestSuite() { RegisterGameTypes(); }
    void SetUp() override {
        CameraFocus::CanInteract = true;
        lobby = runtime.Instantiate(lobbyTemplate)->GetComponent<GameScreenView>();
        runtime.Frame(1 / 30.0);
    }
    // The path starts at the lobby's entity and must lead to an object with a Text, since neither
    // lookup is checked.
    std::string TextAt(const std::string& path) {
        return lobby->GetEntity().Find(path)->GetComponent<engine::Text>()->GetText();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) runtime.Frame(1 / 30.0);
    }

    engine::Runtime runtime;
    // Field paths are written from the lobby root, not from the object that holds the component:
    // HeartContainerView sits on Lives and still names Lives/Count.
    engine::Template lobbyTemplate{
        "views/Lobby", Json{{"name", "Lobby"},
                            {"components",
                             {{{"type", "RectTransform"}},
                              {{"type", "GameScreenView"},
                               {"fields", {{"heartContainerView", "Lives"}, {"coinsContainerView", "Coins"}}}}}},
                            {"children",
                             {{{"name", "Lives"},
                               {"components",
                                {{{"type", "RectTransform"}},
                                 {{"type", "HeartContainerView"},
                                  {"fields", {{"heartCount", "Lives/Count"}, {"heartTimeText", "Lives/Time"}}}}}},
                               {"children", {TextObject("Count"), TextObject("Time")}}},
                              {{"name", "Coins"},
                               {"components",
                                {{{"type", "RectTransform"}},
                                 {{"type", "CoinsContainerView"}, {"fields", {{"coinText", "Coins/Value"}}}}}},
                               {"children", {TextObject("Value")}}}}}}};
    GameScreenView* lobby = nullptr;
};

TEST_F(LobbyViewTest, AGatedControlActsOnlyWhileTheGateIsOpenAndShutsIt) {
    int plays = 0, lives = 0;
    lobby->PlayClicked.Add(this, [&] { ++plays; });
    lobby->LivesClicked.Add(this, [&] { ++lives; });
    CameraFocus::CanInteract = false;
    lobby->OnPlayClicked();
    EXPECT_EQ(plays, 0);
    CameraFocus::CanInteract = true;
    lobby->OnPlayClicked();
    lobby->OnLivesClicked();  // the first press shut the gate
    EXPECT_EQ(plays, 1);
    EXPECT_EQ(lives, 0);
    EXPECT_FALSE(CameraFocus::CanInteract);
}

TEST_F(LobbyViewTest, TheInfiniteLivesClockShowsTheHoursComponentAndNoDays) {
    struct Case {
        float seconds;
        const char* shown;
    };
    // 25 h is one day and one hour, and only the hour shows. 10861.5 s is 3 h, 1 min and 1.5 s,
    // with the half second cut off. Zero still shows a clock.
    for (const Case& c : {Case{25 * 3600.0f, "01:00:00"}, Case{3 * 3600 + 61.5f, "03:01:01"}, Case{0, "00:00:00"}}) {
        lobby->SetInfinityLivesTime(c.seconds);
        EXPECT_EQ(TextAt("Lives/Time"), c.shown) << c.seconds;
        EXPECT_FALSE(lobby->GetEntity().Find("Lives/Count")->ActiveSelf());
    }
}

TEST_F(LobbyViewTest, CountersIgnoreARecordEqualToTheOneShown) {
    UserData record;
    record.Coins = 120;
    lobby->SetUserData(record);
    EXPECT_EQ(TextAt("Coins/Value"), "120");
    // A marker the view never writes itself: if the equal record below were written again, it
    // would be replaced by "120".
    lobby->GetEntity().Find("Coins/Value")->GetComponent<engine::Text>()->SetText("touched");
    lobby->SetUserData(record);
    EXPECT_EQ(TextAt("Coins/Value"), "touched");
    record.Coins = 90;
    lobby->SetUserData(record);
    EXPECT_EQ(TextAt("Coins/Value"), "90");
}

TEST_F(LobbyViewTest, TheCameraToggleTakesOneChangeUntilTheFrameHasEnded) {
    int changes = 0;
    lobby->CameraClicked.Add(this, [&](bool) { ++changes; });
    lobby->OnCameraClicked(true);
    // Dropped although its value differs from the first, so the limit is on time and not on
    // repeated values.
    lobby->OnCameraClicked(false);
    EXPECT_EQ(changes, 1);
    Frames(2);
    lobby->OnCameraClicked(false);
    EXPECT_EQ(changes, 2);
}

}  // namespace
