// The content build: templates that use others, the checks that name file and key, atlases and scores.
#include "AtlasBuilder.h"
#include "BuildSupport.h"
#include "ContentBuild.h"

#include "engine/assets/AssetCodecs.h"
#include "engine/assets/AssetTypes.h"
#include "engine/assets/BindingCodecs.h"
#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneCodecs.h"
#include "engine/scene/Template.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <random>

using namespace engine;
namespace fs = std::filesystem;

enum class Size { Small, Huge };
TILVARO_ENUM(Size, "Size", {"Small", 0}, {"Huge", 1});

namespace {

// A record: its YAML names it with a type key. Describe lists lives and title as content fields;
// loadedCalls stays out, so it counts what the loader does and not what a file says.
class Settings : public Asset {
    TILVARO_TYPE(Settings, Asset)
public:
    int lives = 0;
    std::string title;
    int loadedCalls = 0;
    void OnLoaded() override { ++loadedCalls; }
};
TILVARO_DEFINE_TYPE(Settings)
void Settings::Describe(TypeBuilder<Settings>& t) {
    t.Field("lives", &Settings::lives).Field("title", &Settings::title);
}

class Label : public Component {
    TILVARO_TYPE(Label, Component)
public:
    std::string text;
};
TILVARO_DEFINE_TYPE(Label)
void Label::Describe(TypeBuilder<Label>& t) { t.Field("text", &Label::text); }

class FakePopup : public Component {
    TILVARO_TYPE(FakePopup, Component)
public:
    // Counts calls of the operation that content refers to by the name Close, so a test can tell
    // which popup a click reached.
    int closed = 0;
    void Close() { ++closed; }
};
TILVARO_DEFINE_TYPE(FakePopup)
void FakePopup::Describe(TypeBuilder<FakePopup>& t) { t.Operation("Close", &FakePopup::Close); }

// Everything a content field can name.
class FakeButton : public Component {
    TILVARO_TYPE(FakeButton, Component)
public:
    std::vector<OperationCall> onClick;
    // The pointers below are borrowed from Resources: tests compare them with what Resources::Load
    // returns for the same name, and nothing here frees them.
    const Sprite* icon = nullptr;
    SoundName sound;
    Template* prefab = nullptr;
    Settings* settings = nullptr;
    Ref<Entity> target;
    Size size = Size::Small;
    int count = 0;
};
TILVARO_DEFINE_TYPE(FakeButton)
void FakeButton::Describe(TypeBuilder<FakeButton>& t) {
    t.Field("onClick", &FakeButton::onClick)
        .Field("icon", &FakeButton::icon)
        .Field("sound", &FakeButton::sound)
        .Field("prefab", &FakeButton::prefab)
        .Field("settings", &FakeButton::settings)
        .Field("target", &FakeButton::target)
        .Field("size", &FakeButton::size)
        .Field("count", &FakeButton::count);
}

// Stands in for an animator: its triggers are data, reported through a trigger source.
class FakeAnimator : public Component {
    TILVARO_TYPE(FakeAnimator, Component)
public:
    std::vector<std::string> triggers;
};
TILVARO_DEFINE_TYPE(FakeAnimator)
void FakeAnimator::Describe(TypeBuilder<FakeAnimator>& t) { t.Field("triggers", &FakeAnimator::triggers); }

class FakeTriggerUser : public Component {
    TILVARO_TYPE(FakeTriggerUser, Component)
public:
    TriggerName trigger;
};
TILVARO_DEFINE_TYPE(FakeTriggerUser)
void FakeTriggerUser::Describe(TypeBuilder<FakeTriggerUser>& t) { t.Field("trigger", &FakeTriggerUser::trigger); }

// Runs before every test through SetUp. A new fake type has to be added here before content can
// name it; an unknown name ends as the error that Buton gives in the fault table.
void RegisterFakes() {
    RegisterAssetTypes();
    TypeRegistry::Add(Settings::StaticType());
    TypeRegistry::Add(Label::StaticType());
    TypeRegistry::Add(FakePopup::StaticType());
    TypeRegistry::Add(FakeButton::StaticType());
    TypeRegistry::Add(FakeAnimator::StaticType());
    TypeRegistry::Add(FakeTriggerUser::StaticType());
    static bool sourceAdded = false;
    // SetUp repeats this function within one process, and without the guard the same source would
    // be added again for every test.
    if (!sourceAdded) {
        sourceAdded = true;
        // The return value separates two faults: false means no animator here, which becomes "T
        // has no animator", while true with a list that lacks the name becomes "no trigger". Names
        // are appended, leaving what the vector already holds.
        Bindings::AddTriggerSource([](const Entity& object, std::vector<std::string>& triggers) {
            auto* animator = object.GetComponent<FakeAnimator>();
            if (!animator) return false;
            triggers.insert(triggers.end(), animator->triggers.begin(), animator->triggers.end());
            return true;
        });
    }
}

// One rectangle covers the whole picture, so the atlas test can sample its corners and expect the
// fill colour. Width and height are also the pixel size at scale 1.
std::string Svg(int w, int h, const char* fill) {
    return "<svg xmlns='http://www.w3.org/2000/svg' width='" + std::to_string(w) + "' height='" + std::to_string(h) +
           "'><rect width='" + std::to_string(w) + "' height='" + std::to_string(h) + "' fill='" + fill + "'/></svg>";
}

// Each test gets its own folder, with content as input, out as the packed result and cache for
// finished work. No files carry over between tests, but builds within one test share out and
// cache.
class ContentBuildTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterFakes();
        root_ = fs::temp_directory_path() / ("content-test-" + std::to_string(std::random_device()()));
        fs::create_directories(root_ / "content");
    }
    void TearDown() override {
        // The mounted folder lies inside root_, so it is released before the files are deleted.
        Resources::UnmountAll();
        fs::remove_all(root_);
    }
    void Write(const std::string& file, const std::string& text) {
        fs::create_directories((root_ / "content" / file).parent_path());
        // Opening the stream truncates, so writing the same name again replaces the source. The
        // temporary closes at the end of the statement, and the text is written before the next
        // Build reads it.
        std::ofstream(root_ / "content" / file) << text;
    }
    content::BuildReport Build() {
        content::BuildOptions options{root_ / "content", root_ / "out", root_ / "cache"};
        return content::BuildContent(options);
    }
    std::string Errors(const content::BuildReport& r) {
        std::string all;
        for (const auto& e : r.errors) all += e + "\n";
        return all;
    }
    // A small valid kit that the broken sources below build on.
    void WriteKit() {
        Write("art/ui/icon.svg", Svg(16, 16, "#FFC226"));
        Write("Settings/Game.yaml", "type: Settings\nlives: 5\n");
        // The popup holds several kinds of reference: "." is its own root, Panel a path from that
        // root, ui/icon a picture, Settings/Game a record, and ui/Popup the template itself, so a
        // template that names itself must still load. The params entry makes title a shorthand for
        // the text of the Label on Title.
        Write("ui/Popup.yaml", R"(
FakePopup:
FakeAnimator: {triggers: [Open, Close]}
params: {title: "Title:Label.text"}
children:
  - name: Title
    Label: {text: base}
  - name: Panel
  - name: Close
    FakeButton:
      onClick: [{target: ".", operation: Close}]
      icon: ui/icon
      settings: Settings/Game
      prefab: ui/Popup
      target: Panel
      size: Huge
)");
    }
    fs::path root_;
};

// References written in a used template keep pointing inside it wherever it is placed; those written by the user
// are read from the user's root.
TEST_F(ContentBuildTest, ReferencesStayInsideTheTemplateThatWroteThem) {
    WriteKit();
    Write("ui/Chip.yaml", R"(
children:
  - name: Dot
    FakePopup:
  - name: Press
    FakeButton: {target: Dot, onClick: [{target: Dot, operation: Close}]}
)");
    // Both children place the same chip. Left takes it as written; Right changes the target of
    // Press, and its Left/Dot is a path from the root of Bar, while the chip's own Dot is a path
    // from the chip.
    Write("ui/Bar.yaml", R"(
children:
  - {name: Left, use: ui/Chip}
  - name: Right
    use: ui/Chip
    children:
      - {name: Press, FakeButton: {target: Left/Dot}}
)");
    auto report = Build();
    ASSERT_TRUE(report.ok) << Errors(report);
    Resources::Mount((root_ / "out").string());
    Runtime runtime;
    Entity* bar = runtime.Instantiate(*Resources::Load<Template>("ui/Bar"), nullptr, true);
    ASSERT_NE(bar, nullptr);
    auto* left = bar->Find("Left/Press")->GetComponent<FakeButton>();
    auto* right = bar->Find("Right/Press")->GetComponent<FakeButton>();
    // Left keeps the chip's own path, Dot, resolved below Left. Right's overridden path reaches
    // the same entity from Bar's root, so the two targets are equal for different reasons.
    EXPECT_EQ(left->target.Get(), bar->Find("Left/Dot"));
    EXPECT_EQ(right->target.Get(), bar->Find("Left/Dot"));
    right->onClick[0].Invoke();  // inherited: its own chip's dot
    EXPECT_EQ(bar->Find("Right/Dot")->GetComponent<FakePopup>()->closed, 1);
    EXPECT_EQ(bar->Find("Left/Dot")->GetComponent<FakePopup>()->closed, 0);
}

TEST_F(ContentBuildTest, TemplateThatUsesAnotherPacksWithItsOverridesAndLoads) {
    WriteKit();
    // Three ways to change a used template: title goes through the params of Popup; a child whose
    // name exists, Close, is merged into it, while the new name Extra is added; override reaches
    // an object by its path.
    Write("ui/OutOfMoves.yaml", R"(
use: ui/Popup
title: Out of moves!
children:
  - {name: Close, active: false, FakeButton: {count: 3}}
  - name: Extra
    at: [10, 20]
    Label: {text: 42}
override:
  Panel: {tag: Board}
)");
    auto report = Build();
    ASSERT_TRUE(report.ok) << Errors(report);
    Resources::Mount((root_ / "out").string());
    Runtime runtime;

    Entity* view = runtime.Instantiate(*Resources::Load<Template>("ui/OutOfMoves"), nullptr, true);
    ASSERT_NE(view, nullptr);
    // The source has no name key, so the object is named after its file and not after the template
    // it uses.
    EXPECT_EQ(view->Name(), "OutOfMoves");
    EXPECT_EQ(view->Find("Title")->GetComponent<Label>()->text, "Out of moves!");
    EXPECT_EQ(view->Find("Extra")->GetComponent<Label>()->text, "42");
    EXPECT_EQ(view->Find("Extra")->LocalPosition(), glm::vec3(10, 20, 0));
    EXPECT_EQ(view->Find("Panel")->Tag(), "Board");
    Entity* close = view->Find("Close");
    EXPECT_FALSE(close->ActiveSelf());
    auto* button = close->GetComponent<FakeButton>();
    // On this component the user wrote just count. The fields checked after it come from Popup,
    // which shows that a component is merged field by field and not started from defaults: size
    // would then be Small.
    EXPECT_EQ(button->count, 3);
    EXPECT_EQ(button->size, Size::Huge);
    EXPECT_EQ(button->icon, Resources::Load<Sprite>("ui/icon"));
    EXPECT_EQ(button->settings, Resources::Load<Settings>("Settings/Game"));
    EXPECT_EQ(button->prefab, Resources::Load<Template>("ui/Popup"));
    // Inherited references are resolved in this view: Panel is the view's own child, and "." in
    // onClick is its root, whose FakePopup counts the click.
    EXPECT_EQ(button->target.Get(), view->Find("Panel"));
    ASSERT_EQ(button->onClick.size(), 1u);
    button->onClick[0].Invoke();
    EXPECT_EQ(view->GetComponent<FakePopup>()->closed, 1);

    // The used template is untouched by its user's overrides.
    Entity* popup = runtime.Instantiate(*Resources::Load<Template>("ui/Popup"));
    EXPECT_EQ(popup->Find("Title")->GetComponent<Label>()->text, "base");
    EXPECT_TRUE(popup->Find("Close")->ActiveSelf());
    EXPECT_EQ(popup->Find("Extra"), nullptr);
}

TEST_F(ContentBuildTest, RecordIsPackedWithWhatItUsesAndLoadsOnce) {
    Write("Settings/Base.yaml", "type: Settings\nlives: 5\ntitle: Tilvaro\n");
    // lives is in both files and the user's 8 wins over 5; title is in Base alone and is
    // inherited.
    Write("Settings/Game.yaml", "use: Settings/Base\ntype: Settings\nlives: 8\n");
    auto report = Build();
    ASSERT_TRUE(report.ok) << Errors(report);
    Resources::Mount((root_ / "out").string());
    auto* game = Resources::Load<Settings>("Settings/Game");
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->lives, 8);
    EXPECT_EQ(game->title, "Tilvaro");
    // Game is built from two sources but is one asset, so its load hook has to run once and not
    // once per source.
    EXPECT_EQ(game->loadedCalls, 1);
    EXPECT_EQ(Resources::Load<Settings>("Settings/Base")->lives, 5);
}

// Each broken source fails the build with its file and the key of the fault.
TEST_F(ContentBuildTest, EveryFaultNamesItsFileAndKey) {
    struct Case {
        const char* file;
        const char* source;
        const char* expected;
    };
    // Key paths use dots for keys and brackets for list positions, counted from 0: the button of
    // the third child is children[2].FakeButton. Messages name objects, so T.yaml gives T, while
    // Popup2.yaml sets name: Popup and is reported as Popup. Broken YAML has no key to name, so
    // the unclosed list is expected with its line number instead.
    const Case cases[] = {
        {"ui/T.yaml", "children: [{name: A, Buton: {}}]",
         "content/ui/T.yaml: children[0].Buton: no component type \"Buton\""},
        {"ui/T.yaml", "Label: {txt: a}", "content/ui/T.yaml: Label.txt: no field \"txt\" on Label"},
        {"ui/T.yaml", "FakeButton: {count: many}", "content/ui/T.yaml: FakeButton.count: expected a whole number"},
        {"ui/T.yaml", "FakeButton: {size: Hge}", "content/ui/T.yaml: FakeButton.size: expected Size"},
        {"ui/T.yaml", "FakeButton: {icon: ui/icn}", "content/ui/T.yaml: FakeButton.icon: no picture \"ui/icn\""},
        {"ui/T.yaml", "FakeButton: {sound: clik}", "content/ui/T.yaml: FakeButton.sound: no sound \"clik\""},
        {"ui/T.yaml", "FakeButton: {prefab: ui/Popop}",
         "content/ui/T.yaml: FakeButton.prefab: no template \"ui/Popop\""},
        {"ui/T.yaml", "FakeButton: {settings: Settings/Gam}",
         "content/ui/T.yaml: FakeButton.settings: no Settings \"Settings/Gam\""},
        {"ui/T.yaml", "FakeButton: {settings: ui/Popup}",
         "content/ui/T.yaml: FakeButton.settings: \"ui/Popup\" is not a Settings"},
        {"ui/T.yaml", "children: [{name: B, FakeButton: {target: Nobody}}]",
         "content/ui/T.yaml: children[0].FakeButton.target: no object \"Nobody\""},
        {"ui/Popup2.yaml",
         "name: Popup\nFakePopup:\nchildren:\n  - name: Title\n  - name: Panel\n  - name: Close\n    FakeButton: "
         "{onClick: [{target: \".\", operation: Clos}]}",
         "content/ui/Popup2.yaml: children[2].FakeButton.onClick[0].operation: no operation \"Clos\" on Popup"},
        {"ui/T.yaml", "FakeButton: {onClick: [\"Panle:Close\"]}",
         "content/ui/T.yaml: FakeButton.onClick[0].target: no object \"Panle\""},
        {"ui/T.yaml", "FakeAnimator: {triggers: [Open]}\nFakeTriggerUser: {trigger: Opn}",
         "content/ui/T.yaml: FakeTriggerUser.trigger: no trigger \"Opn\" on T"},
        {"ui/T.yaml", "FakeTriggerUser: {trigger: Open}",
         "content/ui/T.yaml: FakeTriggerUser.trigger: T has no animator"},
        {"ui/T.yaml", "use: ui/Popop", "content/ui/T.yaml: use: no template \"ui/Popop\""},
        {"ui/T.yaml", "use: ui/Popup\ntitel: Hi", "content/ui/T.yaml: titel: unknown key"},
        {"ui/T.yaml", "use: ui/Popup\nchildren: [{name: Close, FakeButton: {count: x}}]",
         "content/ui/T.yaml: children[0].FakeButton.count: expected a whole number"},
        {"ui/T.yaml", "use: ui/Popup\noverride: {Panel/Nope: {active: false}}",
         "content/ui/T.yaml: override.Panel/Nope: no object"},
        {"ui/T.yaml", "params: {title: \"Title:Label.text\"}", "content/ui/T.yaml: params.title: no object \"Title\""},
        {"ui/T.yaml", "active: maybe", "content/ui/T.yaml: active: expected true or false"},
        {"ui/T.yaml", "Label: {text: [unclosed", "content/ui/T.yaml:1:"},
        {"Settings/T.yaml", "type: Setings", "content/Settings/T.yaml: type: no record type \"Setings\""},
        {"Settings/T.yaml", "type: Settings\nlifes: 3",
         "content/Settings/T.yaml: lifes: no field \"lifes\" on Settings"},
        {"Settings/T.yaml", "type: Settings\nlives: three", "content/Settings/T.yaml: lives: expected a whole number"},
        {"Settings/T.yaml", "type: Label", "content/Settings/T.yaml: type: Label is a component"},
        {"art/ui/slices.yaml", "icon: [1, 1, 1, 1]\nghost: [2, 2, 2, 2]",
         "content/art/ui/slices.yaml: ghost: no picture \"ghost.svg\" here"},
        {"art/ui/art.yaml", "scale: -1", "content/art/ui/art.yaml: scale: expected a number above 0"},
    };
    WriteKit();
    // Proves that the kit is valid by itself, so a failure inside the loop comes from the case's
    // own file.
    auto clean = Build();
    ASSERT_TRUE(clean.ok) << Errors(clean);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        Write(c.file, c.source);
        auto report = Build();
        EXPECT_FALSE(report.ok);
        EXPECT_NE(Errors(report).find(c.expected), std::string::npos) << Errors(report);
        // A failed build must not leave an index in the output, not even one from the clean build
        // before it.
        EXPECT_FALSE(fs::exists(root_ / "out" / "index.json"));
        // Without this the fault would stay for the following cases, and the build after the loop
        // could not pass.
        fs::remove(root_ / "content" / c.file);
    }
    EXPECT_TRUE(Build().ok);
}

TEST_F(ContentBuildTest, PicturesArePackedWithPaddingExtrudedEdgesAndBorders) {
    // The ui folder uses the default scale, while big sets scale 2, so blue is drawn 20 by 100
    // from a 10 by 50 source. Three different colours tell whose pixels were sampled.
    Write("art/ui/red.svg", Svg(40, 20, "#FF0000"));
    Write("art/ui/green.svg", Svg(30, 30, "#00FF00"));
    Write("art/ui/slices.yaml", "green: [5, 6, 7, 8]\n");
    Write("art/big/blue.svg", Svg(10, 50, "#0000FF"));
    Write("art/big/art.yaml", "scale: 2\npivot: [0.5, 0]\n");
    auto report = Build();
    ASSERT_TRUE(report.ok) << Errors(report);
    EXPECT_EQ(report.rasterised, 3);
    Resources::Mount((root_ / "out").string());

    struct Expect {
        const char* name;
        glm::vec2 size;
        uint8_t rgb[3];
    };
    const Expect expects[] = {
        {"ui/red", {40, 20}, {255, 0, 0}}, {"ui/green", {30, 30}, {0, 255, 0}}, {"big/blue", {20, 100}, {0, 0, 255}}};
    content::Image page;
    ASSERT_TRUE(content::ReadPng(root_ / "out" / "atlas/page0.png", page));
    // Rows lie one after another from the top, four bytes per pixel: on a page 128 wide, (3, 2)
    // starts at byte (2 * 128 + 3) * 4 = 1036.
    auto pixel = [&](int x, int y) { return &page.rgba[(static_cast<size_t>(y) * page.width + x) * 4]; };
    std::vector<glm::ivec4> rects;
    for (const auto& e : expects) {
        SCOPED_TRACE(e.name);
        const Sprite* s = Resources::Load<Sprite>(e.name);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->size, e.size);
        // The uv corners are fractions of the page, and multiplying back can land just below a
        // whole pixel, where truncation would lose one. x1 and y1 lie one past the last pixel,
        // hence the - 1 below.
        int x0 = static_cast<int>(std::lround(s->uv.x * page.width)),
            y0 = static_cast<int>(std::lround(s->uv.y * page.height));
        int x1 = static_cast<int>(std::lround(s->uv.z * page.width)),
            y1 = static_cast<int>(std::lround(s->uv.w * page.height));
        EXPECT_EQ(glm::vec2(x1 - x0, y1 - y0), e.size);
        // Inside, at the corners, and on the extruded frame around them: the picture's own colour.
        for (auto [x, y] : {std::pair{x0, y0},
                            {x1 - 1, y1 - 1},
                            {x0 - content::kAtlasExtrude, y0 - content::kAtlasExtrude},
                            {x1 - 1 + content::kAtlasExtrude, y1 - 1 + content::kAtlasExtrude}}) {
            EXPECT_EQ(pixel(x, y)[0], e.rgb[0]);
            EXPECT_EQ(pixel(x, y)[1], e.rgb[1]);
            EXPECT_EQ(pixel(x, y)[2], e.rgb[2]);
            EXPECT_EQ(pixel(x, y)[3], 255);
        }
        rects.push_back({x0 - content::kAtlasExtrude, y0 - content::kAtlasExtrude, x1 + content::kAtlasExtrude,
                         y1 + content::kAtlasExtrude});
    }
    // Extruded frames never touch: padding lies between them.
    for (size_t a = 0; a < rects.size(); ++a) {
        for (size_t b = a + 1; b < rects.size(); ++b) {
            // Two frames are clear of each other when one ends at least the padding before the
            // other starts, on either axis; one of the four cases is enough.
            bool apart = rects[a].z + content::kAtlasPadding <= rects[b].x ||
                         rects[b].z + content::kAtlasPadding <= rects[a].x ||
                         rects[a].w + content::kAtlasPadding <= rects[b].y ||
                         rects[b].w + content::kAtlasPadding <= rects[a].y;
            EXPECT_TRUE(apart) << a << " and " << b;
        }
    }
    EXPECT_EQ(Resources::Load<Sprite>("ui/green")->border, glm::vec4(5, 6, 7, 8));
    EXPECT_EQ(Resources::Load<Sprite>("big/blue")->pivot, glm::vec2(0.5f, 0));
    Resources::UnmountAll();

    // One changed picture is the only one drawn again; an unchanged build draws none.
    Write("art/ui/red.svg", Svg(40, 20, "#FF8000"));
    auto again = Build();
    ASSERT_TRUE(again.ok) << Errors(again);
    // The new fill changes the bytes of red.svg and with them its cache key; green and blue keep
    // theirs and are taken from the cache.
    EXPECT_EQ(again.rasterised, 1);
    EXPECT_EQ(Build().rasterised, 0);
}

TEST_F(ContentBuildTest, ScoresBecomeLevelledOggAndASilentOneIsRejected) {
    // Eight quarter notes of half a second each fill two whole bars. blip is shorter than a bar
    // and lies outside the music folder, so it serves for the level check.
    Write("scores/music/theme.abc", "X:1\nT:Theme\nM:4/4\nL:1/4\nQ:1/4=120\nK:C\nCEGc|cGEC|\n");
    Write("scores/blip.abc", "X:1\nT:Blip\nM:4/4\nL:1/8\nQ:1/4=160\nK:C\nce|\n");
    auto report = Build();
    ASSERT_TRUE(report.ok) << Errors(report);
    EXPECT_EQ(report.encoded, 2);
    Resources::Mount((root_ / "out").string());
    EXPECT_TRUE(Resources::Exists<AudioClip>("music/theme"));
    std::string theme = Resources::FilePath("music/theme");
    ASSERT_TRUE(fs::exists(theme));
    // Music loops on whole bars: two bars of 4/4 at 120 a minute are 4 s exactly.
    content::ProcessResult length = content::Run({"soxi", "-D", theme});
    EXPECT_NEAR(std::strtod(length.output.c_str(), nullptr), 4.0, 0.01);
    // Levelled to the target and kept under the ceiling.
    content::ProcessResult stats = content::Run({"sox", Resources::FilePath("blip"), "-n", "stats"});
    // sox writes its stats to standard error, so this relies on Run putting that into output too.
    // strtod skips the spaces after the label and reads the first figure on the line, the overall
    // one.
    auto figure = [&](const std::string& name) {
        size_t at = stats.output.find(name);
        return at == std::string::npos ? -1000.0 : std::strtod(stats.output.c_str() + at + name.size(), nullptr);
    };
    EXPECT_LE(figure("Pk lev dB"), -0.5);
    EXPECT_GT(figure("RMS lev dB"), -24);
    Resources::UnmountAll();

    // z is a rest in ABC, so the score is well formed and still makes no sound. The two good
    // scores stay in place, and the error has to name this file.
    Write("scores/quiet.abc", "X:1\nT:Quiet\nM:4/4\nL:1/4\nK:C\nzzzz|\n");
    auto silent = Build();
    EXPECT_FALSE(silent.ok);
    EXPECT_NE(Errors(silent).find("content/scores/quiet.abc: the score renders silent"), std::string::npos)
        << Errors(silent);
}

}  // namespace
