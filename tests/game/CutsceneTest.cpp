// The cutscene engine: the order in which actions run, end and are skipped; the service's one play at a time, its
// two skips and its switch; the resources a play makes once and destroys at its end; the timed actions; the typing
// of a line with the player's name; and the library read from a record of mixed action kinds.
#include "ContentFixture.h"
#include "engine/core/TypeBuilder.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/cutscenes/Cutscene.h"
#include "game/cutscenes/CutsceneActions.h"
#include "game/cutscenes/CutsceneEvents.h"
#include "game/cutscenes/CutsceneResources.h"
#include "game/cutscenes/CutsceneTypes.h"
#include "game/cutscenes/CutscenesAsset.h"
#include "game/cutscenes/CutscenesService.h"
#include "game/cutscenes/TimedCutsceneActions.h"
#include "game/cutscenes/WaitCutsceneActions.h"
#include "game/ui/screens/SettingsPopup.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// Thirty frames make a second, so the frame counts below read as times: 9 frames are 0.3 s and 15
// are half a second.
constexpr double kFrame = 1 / 30.0;

// An action that tells what happens to it; it ends inside Run unless it waits, and a waiting one ends on Skip.
class ProbeAction : public ICutsceneAction {
    TILVARO_TYPE(ProbeAction, ICutsceneAction)

public:
    // Keeps the address of the caller's log, so that log must outlive every call made to the
    // probe.
    ProbeAction(std::string n, std::vector<std::string>& l, bool w = false) : name(std::move(n)), log(&l), waits(w) {}
    void Run(ICutsceneResources*, std::function<void()> callback) override {
        log->push_back("run " + name);
        // Stored before it is called, so a waiting probe can be ended later by Skip, or by a test
        // through the end member.
        end = std::move(callback);
        if (!waits) CallEnd(end);
    }
    void Skip() override {
        log->push_back("skip " + name);
        // Taken out of the member before the call, because ending may start the next action or
        // bring control back here. A second Skip then finds an empty callback and only adds to the
        // log.
        auto callback = std::exchange(end, {});
        CallEnd(callback);
    }
    std::string name;
    std::vector<std::string>* log;
    bool waits;
    std::function<void()> end;
};

class CutsceneTest : public ContentFixture {
protected:
    void SetUp() override {
        ContentFixture::SetUp();
        // The name is static and survives a test; without this, the name set by the typing test
        // would show up in later ones.
        ChangeNamePopupView::Name = std::nullopt;
        runtime = std::make_unique<engine::Runtime>();
        runtime->CreateEntity("Hub")->AddComponent<CutsceneEvents>();
        service = runtime->CreateEntity("Cutscenes")->AddComponent<CutscenesService>();
        parent = runtime->CreateEntity("Resources");
        parent->AddComponent<engine::RectTransform>();
        service->Initialize(parent);
        // One frame passes before the test body, so the hub and the service have been through
        // their first update.
        Frames(1);
    }
    void TearDown() override {
        // The scene is destroyed before the base class unmounts the content and deletes its
        // folder.
        runtime.reset();
        ContentFixture::TearDown();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) runtime->Frame(kFrame);
    }
    // Shared ownership lets a test keep hold of an action that a CutsceneInfo also holds, and skip
    // it directly while it runs.
    std::shared_ptr<ProbeAction> Probe(const std::string& name, bool waits = false) {
        return std::make_shared<ProbeAction>(name, log, waits);
    }
    // A resource template of one class with two stacked images, as the shipped ones are made.
    void AddTemplate(const std::string& type, int drawOrder = 0) {
        engine::Json images = engine::Json::array();
        for (const char* n : {"A", "B"}) {
            images.push_back({{"name", n},
                              {"components",
                               {{{"type", "RectTransform"}, {"fields", engine::Json::object()}},
                                {{"type", "Image"}, {"fields", engine::Json::object()}}}}});
        }
        // The draw order decides where the made resource stands among its siblings, whatever the
        // order in which templates are added.
        engine::Json fields = {{"drawOrder", drawOrder}};
        // These two classes have no pair of images to fade between, so they get no such field; the
        // others refer to the two children by name.
        if (type != "DialogueStripesResource" && type != "SpeechTextResource")
            fields["ImageLerp"] = {{"ImageA", "A"}, {"ImageB", "B"}};
        templates.push_back(std::make_unique<engine::Template>(
            "cutscenes/" + type, engine::Json{{"name", type},
                                              {"components",
                                               {{{"type", "RectTransform"}, {"fields", engine::Json::object()}},
                                                {{"type", type}, {"fields", fields}}}},
                                              {"children", images}}));
        // The service gets a bare pointer while the fixture owns the template. The templates are
        // held by unique_ptr, so their addresses stay put as the vector grows.
        service->rawResources.push_back(templates.back().get());
    }
    int Made(const std::string& name) const {
        int count = 0;
        // A match at position 0 means the name begins with the class name, so an instance whose
        // name carries a suffix is still counted.
        for (engine::Entity* child : parent->Children()) count += child->Name().rfind(name, 0) == 0 ? 1 : 0;
        return count;
    }

    std::unique_ptr<engine::Runtime> runtime;
    CutscenesService* service = nullptr;
    engine::Entity* parent = nullptr;
    std::vector<std::unique_ptr<engine::Template>> templates;
    std::vector<std::string> log;
};

}  // namespace

// Completes the type declared inside the class. The probe describes no fields, since tests build
// it in code and never read it from a record.
TILVARO_DEFINE_TYPE(ProbeAction)
void ProbeAction::Describe(engine::TypeBuilder<ProbeAction>&) {}

TEST_F(CutsceneTest, ActionsRunInOrderInstantOnesWithinOneCallUpToTheFirstWait) {
    auto wait = Probe("c", true);
    CutsceneInfo info({Probe("a"), Probe("b"), wait, Probe("d")});
    int ends = 0;
    // The first two probes end inside their own Run, so the call goes straight on to the third,
    // which waits; the fourth must not have started when Run returns.
    service->Run(info, [&] { ++ends; });
    EXPECT_EQ(log, (std::vector<std::string>{"run a", "run b", "run c"}));
    EXPECT_EQ(ends, 0);
    EXPECT_TRUE(service->IsPlaying());
    // Ending the waiting action runs the last one and the end callback before Skip returns, so no
    // frame is needed in between.
    wait->Skip();
    EXPECT_EQ(log.back(), "run d");
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(service->IsPlaying());
    // A late second end of an action that has ended moves nothing on.
    CallEnd(wait->end);
    wait->Skip();
    EXPECT_EQ(ends, 1);
}

TEST_F(CutsceneTest, EmptyCutscenesAndGroupsEndAtOnceAndAGroupOfInstantsEndsInsideItsRun) {
    int ends = 0;
    service->Run(CutsceneInfo(), [&] { ++ends; });
    EXPECT_EQ(ends, 1);

    auto empty = std::make_shared<SimultaneousCutsceneAction>();
    auto group = std::make_shared<SimultaneousCutsceneAction>();
    // The holder without an action must not be counted as a child still running, or the group
    // would never end and the probe after it would not run.
    group->actions = {CutsceneActionHolder(Probe("a")), CutsceneActionHolder(), CutsceneActionHolder(Probe("b")),
                      CutsceneActionHolder(Probe("c"))};
    service->Run(CutsceneInfo({empty, group, Probe("after")}), [&] { ++ends; });
    EXPECT_EQ(log, (std::vector<std::string>{"run a", "run b", "run c", "run after"}));
    EXPECT_EQ(ends, 2);
}

TEST_F(CutsceneTest, AGroupEndsOnceAllChildrenHaveEndedAndASkipReachesEveryChild) {
    auto slow = Probe("slow", true);
    auto group = std::make_shared<SimultaneousCutsceneAction>();
    group->actions = {CutsceneActionHolder(Probe("quick")), CutsceneActionHolder(slow)};
    int ends = 0;
    service->Run(CutsceneInfo({group}), [&] { ++ends; });
    EXPECT_EQ(ends, 0);
    // The quick child ended during Run, so only the slow one holds the group open. The skip still
    // goes to both in their order, and the group must end only once.
    group->Skip();
    EXPECT_EQ(log, (std::vector<std::string>{"run quick", "run slow", "skip quick", "skip slow"}));
    EXPECT_EQ(ends, 1);
}

TEST_F(CutsceneTest, DisabledCutscenesCallBackAtOnceAndMakeNothing) {
    service->rawResources.push_back(nullptr);  // would fail any play that got as far as its resources
    service->SetAreCutscenesDisabled(true);
    int ends = 0;
    // The probe waits and nobody skips it, so the callback can only have come from the switch.
    service->Run(CutsceneInfo({Probe("a", true)}), [&] { ++ends; });
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(service->IsPlaying());
}

TEST_F(CutsceneTest, ASecondRunWhilePlayingIsDroppedWithoutItsCallback) {
    auto wait = Probe("first", true);
    int firstEnds = 0, secondEnds = 0;
    service->Run(CutsceneInfo({wait}), [&] { ++firstEnds; });
    service->Run(CutsceneInfo({Probe("second")}), [&] { ++secondEnds; });
    // Ends the first play. The second does not start now either: it was dropped, not queued.
    wait->Skip();
    EXPECT_EQ(log, (std::vector<std::string>{"run first", "skip first"}));
    EXPECT_EQ(firstEnds, 1);
    EXPECT_EQ(secondEnds, 0);
}

// The runner and the callback that ends a play may be dropped inside that very callback: the first-run chain
// opens its next cutscene there, and an owner may let go of the runner there.
TEST_F(CutsceneTest, APlayMayEndAndTheNextBeginInsideTheEndCallback) {
    AddTemplate("BackgroundCutsceneResource");
    auto fade = std::make_shared<ChangeBackgroundImageCutsceneAction>();
    auto wait = std::make_shared<WaitForSkipCutsceneAction>();
    CutsceneInfo first({fade, wait});
    CutsceneInfo second({fade, Probe("second", true)});
    int secondEnds = 0;
    // Both plays share one fade action, so it is run again, for the second play, while the first
    // play's end is still on the call stack.
    service->Run(first, [&] { service->Run(second, [&] { ++secondEnds; }); });
    ASSERT_EQ(Made("BackgroundCutsceneResource"), 1);
    engine::Entity* firstBackground = parent->Children().front();
    // The wait is the last action of the first play, so this one call ends that play, releases its
    // resources, and starts the second with a background of its own.
    wait->Skip();
    EXPECT_TRUE(service->IsPlaying());
    EXPECT_EQ(log, (std::vector<std::string>{"run second"}));
    // The second play made its own background; the first one's is gone.
    EXPECT_EQ(Made("BackgroundCutsceneResource"), 1);
    // Only the addresses are compared; the first background may already be destroyed and must not
    // be read.
    EXPECT_NE(parent->Children().front(), firstBackground);

    auto runner = CutsceneInfo({Probe("alone")}).CreateCutscene();
    int ends = 0;
    // The callback destroys the runner while the runner's own Run is still on the stack, so
    // nothing of the runner may be touched after the end callback. The probe ignores its
    // resources, so none are given.
    runner->Run(nullptr, [&] {
        runner.reset();
        ++ends;
    });
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(runner, nullptr);
}

TEST_F(CutsceneTest, SkipActionTwiceWithinItsDelaySkipsOneAndSkipCutsceneLocksItForASecond) {
    auto first = Probe("first", true), second = Probe("second", true), third = Probe("third", true);
    service->Run(CutsceneInfo({first, second, third}), {});
    // The skip takes effect only after its delay: the log still holds one entry 5 frames, about
    // 0.17 s, later.
    service->TrySkipAction();
    Frames(5);  // within 0.3 s
    service->TrySkipAction();
    EXPECT_EQ(log.size(), 1u);
    // Eleven frames, about 0.37 s, since the first request. Had the second request counted as
    // well, the log would also show the second probe skipped.
    Frames(6);
    EXPECT_EQ(log, (std::vector<std::string>{"run first", "skip first", "run second"}));
    Frames(12);

    service->TrySkipCutscene();  // at once, only the running action
    EXPECT_EQ(log.back(), "run third");
    // Falls within the lock. Twenty frames, about 0.67 s, are longer than the skip delay but
    // shorter than the lock, so an accepted request would have shown by now.
    service->TrySkipAction();
    Frames(20);
    EXPECT_EQ(log.back(), "run third");
    // Thirty-five frames, about 1.17 s, since the cutscene skip. The next request is accepted and
    // takes effect within the following 12 frames, 0.4 s.
    Frames(15);  // the lock is over
    service->TrySkipAction();
    Frames(12);
    EXPECT_EQ(log.back(), "skip third");
    EXPECT_FALSE(service->IsPlaying());
}

TEST_F(CutsceneTest, ResourcesAreMadeOncePerClassDrawInTheirOrderAndGoWithThePlay) {
    AddTemplate("CharacterCutsceneResource", 10);
    AddTemplate("BackgroundCutsceneResource", 0);
    auto body = std::make_shared<ChangeCharacterImageCutsceneAction>();
    auto head = std::make_shared<ChangeCharacterHeadCutsceneAction>();
    auto background = std::make_shared<ChangeBackgroundImageCutsceneAction>();
    auto wait = std::make_shared<WaitForSkipCutsceneAction>();
    // The body and the head use the same character resource, so four actions make two children.
    // The background comes first by its draw order of 0 against 10, although its template was
    // added last and its action runs third.
    service->Run(CutsceneInfo({body, head, background, wait}), {});
    ASSERT_EQ(parent->Children().size(), 2u);
    EXPECT_EQ(parent->Children()[0]->Name().rfind("BackgroundCutsceneResource", 0), 0u);
    EXPECT_EQ(parent->Children()[1]->Name().rfind("CharacterCutsceneResource", 0), 0u);
    wait->Skip();
    // Right after the end the resources may still be children, but none may be active; they must
    // be gone after the next frame.
    EXPECT_TRUE(parent->Children().empty() || std::none_of(parent->Children().begin(), parent->Children().end(),
                                                           [](engine::Entity* e) { return e->ActiveInHierarchy(); }));
    Frames(1);
    EXPECT_TRUE(parent->Children().empty());
}

TEST_F(CutsceneTest, MissingOrDoubledTemplatesAreErrorsOfThePlay) {
    AddTemplate("BackgroundCutsceneResource");
    // No template has the class this action needs; the exception must reach the caller of Run
    // rather than be swallowed by the play.
    EXPECT_THROW(service->Run(CutsceneInfo({std::make_shared<ChangeFlashImageCutsceneAction>()}), {}),
                 std::out_of_range);
    AddTemplate("BackgroundCutsceneResource");
    // Two templates of one class would leave the choice between them open, so building the
    // provider already fails.
    EXPECT_THROW(ResourceProvider(service->rawResources, parent), std::invalid_argument);
    // A table without a provider has nothing to make resources from; TryGet answers false there
    // instead of throwing.
    CutsceneResources table(parent, nullptr);
    ComponentCutsceneResource* none = nullptr;
    EXPECT_FALSE(table.TryGet(&BackgroundCutsceneResource::StaticType(), none));
}

TEST_F(CutsceneTest, ACrossfadeOfNoTimeEndsInsideRunAndASkippedOneShowsItsEndAndGoesOnAFrameLater) {
    AddTemplate("BackgroundCutsceneResource");
    const engine::Sprite dawn, van;
    auto show = std::make_shared<ChangeBackgroundImageCutsceneAction>();
    show->targetSprite = &dawn;
    auto fade = std::make_shared<ChangeBackgroundImageCutsceneAction>();
    fade->targetSprite = &van;
    fade->targetColor = engine::Color{1, 1, 1, 0.8f};
    fade->time = 2;
    // The first action has no duration and ends at once, so the fade from one sprite to the other
    // is already under way when Run returns.
    service->Run(CutsceneInfo({show, fade, Probe("after", true)}), {});
    auto* resource = parent->Children().front()->GetComponent<BackgroundCutsceneResource>();
    ImageLerp& pair = resource->GetImageLerp();
    Frames(15);  // half a second of two
    EXPECT_EQ(pair.ImageA->sprite, &dawn);
    EXPECT_EQ(pair.ImageB->sprite, &van);
    // A quarter of the fade has passed: the incoming image is at a quarter of its target alpha,
    // 0.8 x 0.25 = 0.2, and the outgoing one has dropped from 1 to 0.75. The tolerance leaves room
    // for one frame's step.
    EXPECT_NEAR(pair.ImageB->color.a, 0.8f * 0.25f, 0.03f);
    EXPECT_NEAR(pair.ImageA->color.a, 0.75f, 0.03f);

    // The images take their final values within the call, but the next action has to wait for a
    // frame, hence the empty log before Frames(1).
    fade->Skip();
    EXPECT_FLOAT_EQ(pair.ImageB->color.a, 0.8f);
    EXPECT_FLOAT_EQ(pair.ImageA->color.a, 0);
    EXPECT_TRUE(log.empty());
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"run after"}));
}

TEST_F(CutsceneTest, StripesSlideInFromOutsideAndOutAgain) {
    Write("cutscenes/Stripes.yaml", R"(
name: Stripes
RectTransform: {anchorMin: [0, 0], anchorMax: [1, 1], sizeDelta: [0, 0]}
DialogueStripesResource: {Top: Top, Bottom: Bottom}
children:
  - {name: Top, RectTransform: {anchorMin: [0, 1], anchorMax: [1, 1], pivot: [0.5, 1], sizeDelta: [0, 200]}}
  - {name: Bottom, RectTransform: {anchorMin: [0, 0], anchorMax: [1, 0], pivot: [0.5, 0], sizeDelta: [0, 150]}}
)");
    BuildAndMount();
    service->rawResources = {engine::Resources::Load<engine::Template>("cutscenes/Stripes")};
    // Only the time is set: the default appearances already lead from hidden to shown, while the
    // second action needs both ends given to go the other way.
    auto in = std::make_shared<ChangeDialogueStripesAppearanceCutsceneAction>();
    in->time = 1;
    auto out = std::make_shared<ChangeDialogueStripesAppearanceCutsceneAction>();
    out->sourceAppearance = 1;
    out->targetAppearance = 0;
    out->time = 1;
    service->Run(CutsceneInfo({in, Probe("shown", true), out, Probe("gone", true)}), {});
    auto* stripes = parent->Children().front()->GetComponent<DialogueStripesResource>();
    // Hidden means moved out by the stripe's own height, 200 up or 150 down. The first step is
    // taken inside Run and moves a stripe by a thirtieth, about 6.7 and 5, which the tolerances of
    // 8 and 6 allow.
    EXPECT_NEAR(stripes->Top->AnchoredPosition().y, 200, 8);
    EXPECT_NEAR(stripes->Bottom->AnchoredPosition().y, -150, 6);
    Frames(31);
    EXPECT_FLOAT_EQ(stripes->Top->AnchoredPosition().y, 0);
    EXPECT_FLOAT_EQ(stripes->Bottom->AnchoredPosition().y, 0);
    log.clear();
    // Skips the waiting probe at once, so the slide out starts here and 31 frames cover its whole
    // second.
    service->TrySkipCutscene();
    Frames(31);
    EXPECT_FLOAT_EQ(stripes->Top->AnchoredPosition().y, 200);
    EXPECT_FLOAT_EQ(stripes->Bottom->AnchoredPosition().y, -150);
}

// The line as a player reads it: the name drawn as written, cut by character, never by byte or inside a tag; with
// no name, the line reads as if it had never addressed the player.
TEST_F(CutsceneTest, TheNameIsPutInOnceAndDrawnLiterally) {
    struct Case {
        std::optional<std::string> name;
        std::string line, expected;
    };
    // Escaping the opening bracket of a tag is enough to have it drawn as text, so the closing one
    // stays. A name that is itself the placeholder must not be replaced again, or the substitution
    // would never finish. Without a name, the comma or space that set it off goes too: "Thanks,
    // [name]. See you" loses both and becomes "Thanks. See you". An empty name counts as none.
    const Case cases[] = {
        {"Zoë", "Hi [name]!", "Hi Zoë!"},
        {"<b>Bo</b>", "Hi [name]!", "Hi &lt;b>Bo&lt;/b>!"},
        {"[name]", "[name] and [name]", "[name] and [name]"},
        {std::nullopt, "Hi [name], welcome", "Hi, welcome"},
        {"", "Thanks, [name]. See you", "Thanks. See you"},
        {std::nullopt, "Any more, [name], but", "Any more, but"},
        {std::nullopt, "[name] and you", "and you"},
    };
    for (const Case& c : cases) EXPECT_EQ(SayCutsceneAction::SubstituteName(c.line, c.name), c.expected) << c.line;
}

TEST_F(CutsceneTest, ALineTypesByDrawnCharacterWithTheAppliedNameElseTheRecords) {
    Write("cutscenes/Speech.yaml", R"(
name: Speech
RectTransform: {sizeDelta: [800, 300]}
SpeechTextResource: {DialogBubble: Bubble, Text: Bubble/Text}
children:
  - name: Bubble
    RectTransform: {sizeDelta: [800, 300]}
    Image:
    children:
      - {name: Text, RectTransform: {sizeDelta: [760, 260]}, Text: {wrap: false}}
)");
    BuildAndMount();
    service->rawResources = {engine::Resources::Load<engine::Template>("cutscenes/Speech")};
    ChangeNamePopupView::Name = std::string("<b>Zoë</b>");
    auto say = std::make_shared<SayCutsceneAction>();
    say->speech = "<color=#FF8672>Hi</color> [name]";  // 9 drawn characters
    say->charactersPerSecond = 20;
    // The time counts the record's text, not the name put in: three characters of "Hi " and six of
    // the placeholder make 9, or 0.45 s at 20 a second, although the line shown has 13. The colour
    // tag counts for nothing.
    EXPECT_FLOAT_EQ(say->Time(), 9 / 20.f);
    auto next = Probe("next", true);
    service->Run(CutsceneInfo({say, next}), {});
    auto* speech = parent->Children().front()->GetComponent<SpeechTextResource>();
    // The template turns wrapping off, so the first laid-out line holds the whole text typed so
    // far, without its tags.
    auto shown = [&] { return speech->Text->Lines().empty() ? std::string() : speech->Text->Lines().front(); };
    std::vector<std::string> typed;
    int frames = 0;
    // The text is taken before each frame, so the first entry is what Run itself left. The limit
    // of 30 frames ends the loop if the next action never starts.
    for (; frames < 30 && log.empty(); ++frames) {
        typed.push_back(shown());
        Frames(1);
    }
    EXPECT_EQ(frames, 13);  // 0.45 s of typing, its first step inside Run, then on
    EXPECT_EQ(shown(), "Hi <b>Zoë</b>");
    // Each stage must be a beginning of the final line; a cut inside a tag or an escaped character
    // would draw something that is not.
    for (const std::string& part : typed) EXPECT_EQ(std::string("Hi <b>Zoë</b>").rfind(part, 0), 0u) << part;
    // More than six different stages show that the line grew gradually and did not appear in one
    // or two jumps.
    EXPECT_GT(std::set<std::string>(typed.begin(), typed.end()).size(), 6u);
    // Ends the first play; while it was running, the next Run would be dropped.
    next->Skip();

    auto empty = std::make_shared<SayCutsceneAction>();
    empty->speech = "";
    log.clear();
    service->Run(CutsceneInfo({empty, Probe("after empty", true)}), {});
    // With nothing to type, the action ends inside Run, and its bubble stays hidden rather than
    // showing up empty.
    EXPECT_EQ(log, (std::vector<std::string>{"run after empty"}));
    EXPECT_FALSE(speech && speech->DialogBubble);  // the earlier play's bubble went with it
    auto* fresh = parent->Children().back()->GetComponent<SpeechTextResource>();
    EXPECT_FALSE(fresh->DialogBubble->GetEntity().ActiveSelf());
}

TEST_F(CutsceneTest, ASkippedDelayEndsOnceAndAnInputOnlyDelayLetsThePlayGoOn) {
    auto delay = std::make_shared<WaitForDelayAction>();
    // The delay is in milliseconds: 300 is nine frames, so the 15 frames below reach well past it.
    delay->delayTime = 300;
    auto next = Probe("next", true);
    service->Run(CutsceneInfo({delay, next, Probe("last", true)}), {});
    // Ends the delay early, but its timer could still fire. The next action waits, so a late
    // second end would show as the last probe running.
    delay->Skip();
    EXPECT_EQ(log, (std::vector<std::string>{"run next"}));
    Frames(15);  // past the delay: "next" is not ended by it
    EXPECT_EQ(log, (std::vector<std::string>{"run next"}));

    auto fixed = std::make_shared<WaitForDelayAction>();
    fixed->delayTime = 300;
    fixed->nonSkippable = true;
    int ends = 0;
    fixed->Run(nullptr, [&] { ++ends; });
    // A delay marked this way ignores the skip and ends by its timer alone: no end yet here, one
    // end ten frames later.
    fixed->Skip();
    EXPECT_EQ(ends, 0);
    Frames(10);
    EXPECT_EQ(ends, 1);
}

TEST_F(CutsceneTest, TheLibraryReadsMixedActionKindsAndAnswersByKeyWithIntroLast) {
    Write("Cutscenes/Hello.yaml", R"(
type: CutsceneAsset
Cutscene:
  Actions:
    - {type: ChangeDialogueStripesAppearanceCutsceneAction, targetAppearance: 1, time: 0.4}
    - type: SimultaneousCutsceneAction
      actions:
        - {type: SayCutsceneAction, speech: "Hello [name]", charactersPerSecond: 25}
        - {type: WaitForDelayAction, delayTime: 200, nonTapAction: true}
    - {type: WaitForSkipCutsceneAction}
    - {type: WaitCutsceneAction, time: 1.5}
)");
    Write("Cutscenes/Intro.yaml", "type: CutsceneAsset\nCutscene: {Actions: [{type: SelectVanAction}]}\n");
    Write("config/Cutscenes.yaml", R"(
type: CutscenesAsset
cutsceneInfosValues: [{Key: Kitchen, Value: Cutscenes/Hello}, {Key: Walls, Value: Cutscenes/Hello}]
introCutsceneInfo: Cutscenes/Intro
)");
    BuildAndMount();
    auto* library = engine::Resources::Load<CutscenesAsset>("config/Cutscenes");
    ASSERT_NE(library, nullptr);
    // The listed keys keep the record's order and the intro follows them, though it comes from a
    // field of its own. Two keys may share one cutscene.
    EXPECT_EQ(library->AllKeys(), (std::vector<std::string>{"Kitchen", "Walls", "Intro"}));
    const CutsceneInfo* hello = nullptr;
    ASSERT_TRUE(library->TryGetCutsceneInfo("Kitchen", hello));
    ASSERT_EQ(hello->Actions.size(), 4u);
    // The record names each action's kind in its type field, so the casts prove that the right
    // classes were made, inside a group as well.
    auto* group = dynamic_cast<SimultaneousCutsceneAction*>(hello->Actions[1].CutsceneAction());
    ASSERT_NE(group, nullptr);
    auto* say = dynamic_cast<SayCutsceneAction*>(group->actions[0].CutsceneAction());
    ASSERT_NE(say, nullptr);
    EXPECT_EQ(say->speech, "Hello [name]");
    const CutsceneInfo* intro = nullptr;
    ASSERT_TRUE(library->TryGetCutsceneInfo("Intro", intro));
    // The same object, not an equal copy: the key and the accessor lead to one cutscene. A key
    // that is not there answers false, and a cutscene the record leaves out is null.
    EXPECT_EQ(intro, library->IntroCutsceneInfo());
    EXPECT_FALSE(library->TryGetCutsceneInfo("Bathroom", intro));
    EXPECT_EQ(library->PlayLevelCutsceneInfo(), nullptr);

    CutscenesAsset doubled;
    // The intro's key is taken by its own field, so a listed entry with that name is a duplicate
    // and loading must fail.
    doubled.cutsceneInfosValues = {{"Intro", nullptr}};
    EXPECT_THROW(doubled.OnLoaded(), std::invalid_argument);
}

TEST_F(CutsceneTest, AMistypedActionFailsTheContentBuild) {
    Write("Cutscenes/Bad.yaml", "type: CutsceneAsset\nCutscene: {Actions: [{type: SayCutsceneAction, speach: Hi}]}\n");
    // A known type, but not an action, so it is the kind check that must refuse it. Both files are
    // faulty in one build, and both faults must be in the report: the build does not stop at the
    // first.
    Write("Cutscenes/Worse.yaml", "type: CutsceneAsset\nCutscene: {Actions: [{type: CutsceneEvents}]}\n");
    content::BuildReport report = Build();
    EXPECT_FALSE(report.ok);
    std::string all;
    for (const std::string& e : report.errors) all += e + "\n";
    EXPECT_NE(all.find("speach"), std::string::npos) << all;
    EXPECT_NE(all.find("is no cutscene action"), std::string::npos) << all;
}

TEST(CutsceneActionFactoryTest, OffersTheThirtyOneAuthoredKindsInOrder) {
    const auto& names = CutsceneActionFactory::TypeNames();
    // Adding, removing or moving an authored kind changes what is pinned here: the count, the
    // first, sixth and last names.
    ASSERT_EQ(names.size(), 31u);
    EXPECT_EQ(names.front(), "SimultaneousCutsceneAction");
    EXPECT_EQ(names[5], "SayCutsceneAction");
    EXPECT_EQ(names.back(), "CompleteTutorialAction");
    for (const auto* type : CutsceneActionFactory::Types())
        EXPECT_NE(CutsceneActionFactory::Factories().at(type)(), nullptr) << type->Name();
}
