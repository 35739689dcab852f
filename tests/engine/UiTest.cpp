// The UI promises: drawing and press order, override canvases, what takes presses, the dispatcher switch, silent
// setters, self-destroying buttons, layout, text fitting and scrolling.
#include "engine/input/Input.h"
#include "engine/input/InputTypes.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiTypes.h"
#include "engine/ui/Utf8.h"

#include <gtest/gtest.h>

#include <memory>

using namespace engine;

namespace {

// Each test gets a fresh runtime with one root canvas, a raycaster and an event system. Positions
// in the tests are canvas units from the centre, x from -540 to 540 and y from -960 to 960, and
// are turned into window pixels only when pointer events are queued.
class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterInputTypes();
        RegisterUiTypes();
        Screen::SetWindowSize(540, 960);  // the 1080 x 1920 canvas at half scale
        // Input is reached through static calls and outlives the runtime, so events or held keys
        // left by another test would otherwise be delivered in this one.
        Input::Reset();
        runtime = std::make_unique<Runtime>();
        Entity* root = runtime->CreateEntity("Canvas");
        canvas = root->AddComponent<Canvas>();
        root->AddComponent<CanvasScaler>();
        root->AddComponent<UiRaycaster>();
        events = runtime->CreateEntity("EventSystem")->AddComponent<EventSystem>();
    }
    void TearDown() override {
        // The runtime goes before the input state is reset, so no component is left to act on
        // input afterwards.
        runtime.reset();
        Input::Reset();
    }

    // An element centred at `at` (canvas units from the canvas centre) of the given size.
    RectTransform* Element(const char* name, Entity* parent, glm::vec2 at, glm::vec2 size) {
        // A null parent stands for the root canvas.
        Entity* e = runtime->CreateEntity(name, parent ? parent : &canvas->GetEntity());
        auto* rect = e->AddComponent<RectTransform>();
        // Equal to the real size only while the element's anchors coincide in one point, which
        // this helper relies on by leaving them alone.
        rect->sizeDelta = size;
        rect->SetAnchoredPosition(at);
        return rect;
    }
    // The button covers 150 units to each side of its centre and 60 above and below, which the tap
    // positions in the tests depend on. The counter is held by pointer, so it must stay valid for
    // as long as the button can be clicked.
    Button* ButtonAt(const char* name, glm::vec2 at, int* clicks, Entity* parent = nullptr) {
        RectTransform* rect = Element(name, parent, at, {300, 120});
        // The image is what gets drawn and what a press can hit; a test that wants a control to
        // react to taps adds one.
        rect->GetEntity().AddComponent<Image>();
        auto* button = rect->GetEntity().AddComponent<Button>();
        button->onClick.Add(button, [clicks] { ++*clicks; });
        return button;
    }
    // Canvas units (origin at the centre) to view pixels.
    static glm::vec2 View(glm::vec2 c) { return {(c.x + 540) * 0.5f, 960 - (c.y + 960) * 0.5f}; }
    void Frame() { runtime->Frame(1 / 30.0); }
    void Tap(glm::vec2 at) {
        // Down and up are queued together and handled within one frame. For example, Tap({-140,
        // 0}) arrives at pixel (200, 480), and a larger y in canvas units means a smaller one in
        // pixels.
        Input::QueuePointer({0, PointerPhase::Down, View(at)});
        Input::QueuePointer({0, PointerPhase::Up, View(at)});
        Frame();
    }
    // The order in which the named elements' first vertices reach the draw list.
    std::vector<uint32_t> DrawnColors(Canvas* c) {
        DrawList2D list;
        c->Draw(list);
        std::vector<uint32_t> out;
        // Steps over four vertices at a time, one quad for each plain image, and keeps the colour
        // of the first. An element built from more quads would give several entries.
        for (size_t i = 0; i < list.Vertices().size(); i += 4) out.push_back(list.Vertices()[i].color);
        return out;
    }

    std::unique_ptr<Runtime> runtime;
    Canvas* canvas = nullptr;
    EventSystem* events = nullptr;
};

TEST_F(UiTest, LaterSiblingsDrawAboveAndTakePressesFirst) {
    int first = 0, second = 0;
    Button* a = ButtonAt("A", {0, 0}, &first);
    Button* b = ButtonAt("B", {50, 0}, &second);
    a->GetComponent<Image>()->color = Color::Hex(0xFF0000);
    b->GetComponent<Image>()->color = Color::Hex(0x0000FF);
    EXPECT_EQ(DrawnColors(canvas),
              (std::vector<uint32_t>{ToRgba8(Color::Hex(0xFF0000)), ToRgba8(Color::Hex(0x0000FF))}));
    // A spans x from -150 to 150 and B from -100 to 200, so 20 lies in both, while -140 lies in A
    // alone.
    Tap({20, 0});
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    Tap({-140, 0});  // only A is there
    EXPECT_EQ(first, 1);

    // Moving B to the front of the sibling list puts it underneath, so the same tap now belongs to
    // A.
    b->GetEntity().SetAsFirstSibling();
    Tap({20, 0});
    EXPECT_EQ(first, 2);
    EXPECT_EQ(second, 1);
    uint32_t last = DrawnColors(canvas).back();  // A: red, perhaps tinted as hovered
    // The masks read red from the lowest byte and blue from the third. Loose bounds are used
    // because the pointer still rests on A and may have tinted it.
    EXPECT_GT(last & 0xFF, 200u);
    EXPECT_LT((last >> 16) & 0xFF, 50u);
}

TEST_F(UiTest, AnOverridingCanvasDrawsAboveAndTakesPressesOnlyWithARaycaster) {
    int first = 0, second = 0;
    Button* a = ButtonAt("A", {0, 0}, &first);
    ButtonAt("B", {0, 0}, &second);
    // Added to the button's own object, so A with everything below it moves to a canvas of its own
    // while staying in the same place in the tree.
    auto* lifted = a->GetEntity().AddComponent<Canvas>();
    lifted->overrideSorting = true;
    lifted->SetSortingOrder(5);
    EXPECT_EQ(DrawnColors(canvas).size(), 1u);  // A left the root canvas's list
    // Listed in drawing order, so the canvas with the higher sorting order comes last.
    auto order = Canvas::DrawingCanvases();
    ASSERT_EQ(order.size(), 2u);
    EXPECT_EQ(order.back(), lifted);
    // Its elements are laid out in the root's units, so the screen pass projects it with the root's size.
    EXPECT_EQ(lifted->CanvasSize(), canvas->CanvasSize());

    Tap({0, 0});  // drawn on top, but without a raycaster it takes nothing: B below gets it
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    a->GetEntity().AddComponent<UiRaycaster>();
    Tap({0, 0});
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);

    // Removes the canvas component, not the object. A keeps its raycaster but falls back to
    // sibling order, where B is later and wins.
    runtime->DestroyImmediate(lifted);  // the highlight ends: A is the earlier sibling again
    Tap({0, 0});
    EXPECT_EQ(second, 2);
}

TEST_F(UiTest, WhatTakesAPressOnTopOfAnotherButton) {
    // Each case changes the upper of two buttons lying exactly on each other. Counts of 1, 0 mean
    // that the top one was clicked, 0, 1 that the press went through to the lower one, and 0, 0
    // that the top one swallowed it without a click. The set-ups capture nothing, so they convert
    // to plain function pointers.
    struct Case {
        const char* name;
        void (*setUp)(Button& top);
        int topClicks, bottomClicks;
    };
    const Case cases[] = {
        {"transparent", [](Button& b) { b.GetComponent<Image>()->color.a = 0; }, 1, 0},
        {"faded group", [](Button& b) { b.GetEntity().AddComponent<CanvasGroup>()->alpha = 0; }, 1, 0},
        {"not interactable", [](Button& b) { b.interactable = false; }, 0, 0},
        {"group not interactable", [](Button& b) { b.GetEntity().AddComponent<CanvasGroup>()->interactable = false; },
         0, 0},
        {"inactive", [](Button& b) { b.GetEntity().SetActive(false); }, 0, 1},
        {"disabled", [](Button& b) { b.SetEnabled(false); }, 0, 0},
        {"no raycast target", [](Button& b) { b.GetComponent<Image>()->raycastTarget = false; }, 0, 1},
        {"group lets presses through",
         [](Button& b) { b.GetEntity().AddComponent<CanvasGroup>()->blocksRaycasts = false; }, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int bottom = 0, top = 0;
        Button* low = ButtonAt("Low", {0, 0}, &bottom);
        Button* high = ButtonAt("High", {0, 0}, &top);
        c.setUp(*high);
        Tap({0, 0});
        EXPECT_EQ(top, c.topClicks);
        EXPECT_EQ(bottom, c.bottomClicks);
        // Both go at once, before the next round: the next pair sits in the same spot, and these
        // buttons point at counters that end with this iteration.
        runtime->DestroyImmediate(&low->GetEntity());
        runtime->DestroyImmediate(&high->GetEntity());
    }
}

TEST_F(UiTest, WithTheDispatcherOffThePointerCountsAsOverTheUi) {
    int clicks = 0;
    ButtonAt("Play", {0, 0}, &clicks);
    // 600 is far above the button, which reaches up to 60, so the pointer starts over empty
    // canvas.
    Input::QueuePointer({0, PointerPhase::Move, View({0, 600})});
    Frame();
    EXPECT_FALSE(EventSystem::IsPointerOverUIObject());
    Input::QueuePointer({0, PointerPhase::Move, View({0, 0})});
    Frame();
    EXPECT_TRUE(EventSystem::IsPointerOverUIObject());

    // From here on the answer no longer depends on position: the pointer is back over empty canvas
    // and still counts as over the UI, no tap is delivered, and the same answer holds once the
    // event system is destroyed altogether.
    events->SetEnabled(false);
    Input::QueuePointer({0, PointerPhase::Move, View({0, 600})});
    Frame();
    EXPECT_TRUE(EventSystem::IsPointerOverUIObject());
    Tap({0, 0});
    EXPECT_EQ(clicks, 0);
    runtime->DestroyImmediate(&events->GetEntity());
    EXPECT_TRUE(EventSystem::IsPointerOverUIObject());
}

TEST_F(UiTest, ControlsNotifyOnlyOnARealChangeAndHaveASilentSetter) {
    std::vector<std::string> heard;
    auto* toggle = Element("Toggle", nullptr, {0, 0}, {120, 120})->GetEntity().AddComponent<Toggle>();
    toggle->onValueChanged.Add(toggle, [&](bool on) { heard.push_back(on ? "toggle on" : "toggle off"); });
    // The toggle is already off, so nothing is heard. The silent setter then turns it on, which
    // makes SetIsOn(true) no change either, and only the final switch to off is reported.
    toggle->SetIsOn(false);
    toggle->SetIsOnWithoutNotify(true);
    toggle->SetIsOn(true);
    toggle->SetIsOn(false);

    auto* slider = Element("Slider", nullptr, {0, 300}, {600, 60})->GetEntity().AddComponent<Slider>();
    slider->maxValue = 10;
    slider->onValueChanged.Add(slider,
                               [&](float v) { heard.push_back("slider " + std::to_string(static_cast<int>(v))); });
    slider->SetValue(12);  // clamped to 10: a change
    slider->SetValue(15);  // still 10: none
    // The silent setter really stores the value: the next SetValue(3) finds 3 in place and says
    // nothing.
    slider->SetValueWithoutNotify(3);
    slider->SetValue(3);

    Entity& dropdownObject = Element("Dropdown", nullptr, {0, -300}, {400, 90})->GetEntity();
    dropdownObject.AddComponent<Image>();
    auto* dropdown = dropdownObject.AddComponent<Dropdown>();
    dropdown->SetOptions({"Easy", "Hard"});
    dropdown->onValueChanged.Add(dropdown, [&](int v) { heard.push_back("dropdown " + std::to_string(v)); });
    dropdown->SetValue(0);
    // Moves the choice to 1 unheard, so going back to 0 is a real change and is reported, unlike
    // the first SetValue(0).
    dropdown->SetValueWithoutNotify(1);
    dropdown->SetValue(0);

    EXPECT_EQ(heard, (std::vector<std::string>{"toggle off", "slider 10", "dropdown 0"}));

    // The same through presses: a toggle flips once per tap; a drop-down opens over everything and picks.
    heard.clear();
    // Added only now, because the first half drives the toggle by calls, while a tap needs an
    // image to hit.
    toggle->GetEntity().AddComponent<Image>();
    Tap({0, 0});
    Tap({0, -300});
    EXPECT_TRUE(dropdown->IsShown());
    // Counts down from the control's centre: 45 to its lower edge, an 8 gap, 90 for the first
    // option and 45 to the middle of the second, so y is -488.
    Tap({0, -300 - 45 - 8 - 90 - 45});  // the second option, below the first
    EXPECT_FALSE(dropdown->IsShown());
    EXPECT_EQ(heard, (std::vector<std::string>{"toggle on", "dropdown 1"}));
}

TEST_F(UiTest, AToggleGroupKeepsOneOn) {
    auto* group = Element("Group", nullptr, {0, 0}, {10, 10})->GetEntity().AddComponent<ToggleGroup>();
    std::vector<Toggle*> toggles;
    std::vector<int> changes(3);
    for (int i = 0; i < 3; ++i) {
        // Centres at x = -400, 0 and 400. With a width of 120 the toggles do not overlap, so each
        // tap below hits a single one.
        Entity& e = Element("T", nullptr, {-400.f + 400 * i, 0}, {120, 120})->GetEntity();
        e.AddComponent<Image>();
        auto* t = e.AddComponent<Toggle>();
        t->group = group;
        // The group field is set after AddComponent has returned, so the toggle is also registered
        // by hand.
        group->Register(t);
        t->onValueChanged.Add(t, [&changes, i](bool) { ++changes[i]; });
        toggles.push_back(t);
    }
    toggles[0]->SetIsOn(true);
    Tap({400, 0});
    EXPECT_FALSE(toggles[0]->IsOn());
    EXPECT_TRUE(toggles[2]->IsOn());
    Tap({400, 0});  // switching the last one off is not allowed
    EXPECT_TRUE(toggles[2]->IsOn());
    // The first toggle went on and then off when the third took over, the middle one never
    // changed, and the third reported its switch on but not the refused switch off.
    EXPECT_EQ(changes, (std::vector<int>{2, 0, 1}));
}

TEST_F(UiTest, AButtonMayDestroyItselfInItsClickHandler) {
    int clicks = 0, later = 0;
    Button* button = ButtonAt("Close", {0, 0}, &clicks);
    Entity* view = &button->GetEntity();
    // Runs second of three listeners, so the button is destroyed while its own event is still
    // being raised.
    button->onClick.Add(button, [this, view] { runtime->DestroyImmediate(view); });
    // Registered under the counter's address instead of the button, and still called after the
    // button has gone.
    button->onClick.Add(&later, [&later] { ++later; });  // the raise goes on over its snapshot
    Ref<Button> ref(button);
    Tap({0, 0});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(later, 1);
    EXPECT_FALSE(ref);
    // Nothing is left at this spot, so the count must stay at 1.
    Tap({0, 0});
    Frame();
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiTest, LayoutGroupsPlaceTheirChildren) {
    RectTransform* list = Element("List", nullptr, {0, 0}, {400, 1000});
    auto* column = list->GetEntity().AddComponent<VerticalLayoutGroup>();
    // The third value is the space at the top: the first item starts 20 below the edge.
    column->padding = {10, 10, 20, 0};
    column->spacing = 5;
    column->childAlignment = TextAnchor::UpperCenter;
    std::vector<RectTransform*> items;
    // Heights are 50, 60 and 70. With a spacing of 5 the tops fall at 20, at 20 + 50 + 5 = 75 and
    // at 75 + 60 + 5 = 140.
    for (int i = 0; i < 3; ++i) items.push_back(Element("Item", &list->GetEntity(), {0, 0}, {100, 50.f + 10 * i}));
    Frame();
    // Tops at 20, 75, 140 below the list's top edge (500), centred horizontally.
    const float tops[3] = {20, 75, 140};
    for (int i = 0; i < 3; ++i) {
        glm::vec3 corners[4];
        items[i]->GetWorldCorners(corners);
        // Converted into the list's own space, whose origin is its centre. An item 100 wide and
        // centred therefore has its left edge at -50.
        glm::vec3 local = list->GetEntity().InverseTransformPoint(corners[1]);  // top left
        EXPECT_NEAR(local.x, -50, 1e-3f);
        EXPECT_NEAR(local.y, 500 - tops[i], 1e-3f);
    }

    // A row that sizes its children shares the spare width; a fitter shrinks the column to its content.
    RectTransform* row = Element("Row", nullptr, {0, 0}, {600, 100});
    auto* h = row->GetEntity().AddComponent<HorizontalLayoutGroup>();
    // The 20 gap leaves 580 of the row's 600. Forced expansion gives the left child a share of 1
    // against the right child's 3, so they get 580 / 4 = 145 and 435.
    h->controlChildWidth = h->childForceExpandWidth = true;
    h->spacing = 20;
    RectTransform* left = Element("Left", &row->GetEntity(), {0, 0}, {0, 100});
    RectTransform* right = Element("Right", &row->GetEntity(), {0, 0}, {0, 100});
    right->GetEntity().AddComponent<LayoutElement>()->flexibleWidth = 3;
    auto* fitter = list->GetEntity().AddComponent<ContentSizeFitter>();
    // Height now follows the content, so the list's original 1000 is replaced by top padding,
    // three items and two gaps, 210 in all.
    fitter->verticalFit = ContentSizeFitter::Fit::PreferredSize;
    Frame();
    EXPECT_NEAR(left->Size().x, 145, 1e-3f);
    EXPECT_NEAR(right->Size().x, 435, 1e-3f);
    EXPECT_NEAR(list->Size().y, 20 + 50 + 60 + 70 + 2 * 5, 1e-3f);

    // A grid wraps into as many columns as fit.
    RectTransform* grid = Element("Grid", nullptr, {0, 0}, {350, 400});
    auto* g = grid->GetEntity().AddComponent<GridLayoutGroup>();
    // Three cells and two gaps need 320 of the 350 available, and a fourth column would need 430,
    // so the fourth cell wraps.
    g->cellSize = {100, 100};
    g->cellSpacing = {10, 10};
    std::vector<RectTransform*> cells;
    // The size of 1 x 1 is a throwaway, because the grid sets cells to cellSize. The expected
    // centres are measured from the top left corner: the third at x = 2 * 110 + 50 = 270, the
    // fourth at y = -(110 + 50) = -160.
    for (int i = 0; i < 4; ++i) cells.push_back(Element("Cell", &grid->GetEntity(), {0, 0}, {1, 1}));
    Frame();
    EXPECT_EQ(cells[3]->anchoredPosition, glm::vec2(50, -160));  // second row, first column
    EXPECT_EQ(cells[2]->anchoredPosition, glm::vec2(270, -50));
}

TEST_F(UiTest, TextShrinksToFitAndIsCutByCodePoint) {
    auto* text = Element("Label", nullptr, {0, 0}, {400, 80})->GetEntity().AddComponent<Text>();
    text->bestFit = true;
    text->minSize = 10;
    text->maxSize = 60;
    text->wrap = false;
    text->text = "Hi";
    // Short text stops at maxSize even though it could grow further in a box 400 wide.
    EXPECT_EQ(text->ResolvedSize(), 60);
    text->text = "A much longer title here";
    float shrunk = text->ResolvedSize();
    EXPECT_LT(shrunk, 40);
    // Together the two checks pin the result from both sides: the text fits at the chosen size and
    // becomes too wide one unit above it.
    EXPECT_LE(text->LayOut(shrunk, {400, 80}, false).size.x, 400);
    EXPECT_GT(text->LayOut(shrunk + 1, {400, 80}, false).size.x, 400);

    text->bestFit = false;
    text->wrap = true;
    text->fontSize = 40;
    // Narrowed to 300 so that the text has to break. The space at the break is not part of the
    // first line.
    text->GetComponent<RectTransform>()->sizeDelta = {300, 400};
    text->text = "Well done! <color=#FFC226>Level</color> <b>12</b>";
    std::vector<std::string> lines = text->Lines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines.front(), "Well done!");

    // Nine letters, a space and three letters. Several take two bytes, so a count of bytes would
    // come out higher.
    EXPECT_EQ(utf8::Count("Žluťoučký kůň"), 13u);
    EXPECT_EQ(utf8::Cut("Žluťoučký", 4), "Žluť");
    // Each of these characters takes three bytes, so the cut keeps six bytes and splits none of
    // them.
    EXPECT_EQ(utf8::Cut("日本語", 2), "日本");

    // An input field keeps its limit in code points and deletes whole characters.
    RectTransform* box = Element("Name", nullptr, {0, 400}, {500, 100});
    box->GetEntity().AddComponent<Image>();
    auto* label = Element("Text", &box->GetEntity(), {0, 0}, {480, 80})->GetEntity().AddComponent<Text>();
    auto* field = box->GetEntity().AddComponent<InputField>();
    field->textComponent = label;
    // Typing nine characters leaves the first five, which take seven bytes; a limit in bytes would
    // have stopped earlier.
    field->characterLimit = 5;
    std::vector<std::string> changes;
    field->onValueChanged.Add(field, [&](const std::string& s) { changes.push_back(s); });
    Tap({0, 400});
    EXPECT_TRUE(field->IsFocused());
    Input::QueueText("Žluťoučký");
    Frame();
    EXPECT_EQ(field->GetText(), "Žluťo");
    // All four keys are handled in order within one frame. Backspace removes the fifth character
    // and leaves the caret at 4; with Shift held, two steps left move the caret to 2 while the
    // anchor stays at 4.
    Input::QueueKey({Key::Backspace, true});
    Input::QueueKey({Key::Shift, true});
    Input::QueueKey({Key::Left, true});
    Input::QueueKey({Key::Left, true});
    Frame();
    EXPECT_EQ(field->GetText(), "Žluť");
    EXPECT_EQ(field->CaretPosition(), 2u);
    EXPECT_EQ(field->SelectionAnchor(), 4u);
    // The selection from 2 to 4 covers the third and fourth characters, so the typed one follows
    // the first two.
    Input::QueueText("ň");  // replaces the selection
    Frame();
    EXPECT_EQ(field->GetText(), "Žlň");
    std::string ended;
    field->onEndEdit.Add(field, [&](const std::string& s) { ended = s; });
    // A tap away from the field takes the focus and thereby ends the edit with the final text.
    Tap({0, -700});
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(ended, "Žlň");
    // One notification for each change of the text; moving the caret and selecting report nothing.
    EXPECT_EQ(changes, (std::vector<std::string>{"Žluťo", "Žluť", "Žlň"}));
}

TEST_F(UiTest, AFlungScrollListGlidesAndSettlesInsideItsBounds) {
    RectTransform* view = Element("Scroll", nullptr, {0, 0}, {600, 800});
    view->GetEntity().AddComponent<Image>();
    view->GetEntity().AddComponent<RectMask>();
    RectTransform* content = Element("Content", &view->GetEntity(), {0, 0}, {600, 3000});
    // Anchored and pivoted at the top edge, so anchoredPosition.y is the distance scrolled: 0 at
    // the top and 3000 - 800 = 2200 at the end.
    content->anchorMin = content->anchorMax = {0.5f, 1};
    content->pivot = {0.5f, 1};
    content->SetAnchoredPosition({0, 0});
    auto* scroll = view->GetEntity().AddComponent<ScrollRect>();
    scroll->content = content;
    // A quick upward swipe, released while moving.
    Input::QueuePointer({0, PointerPhase::Down, View({0, -300})});
    Frame();
    // Six steps of 60 units carry the content 360 upwards, one step per frame, which is a speed of
    // about 1800 units a second. Spreading the moves over frames matters, since speed needs time
    // between positions.
    for (int i = 1; i <= 6; ++i) {
        Input::QueuePointer({0, PointerPhase::Move, View({0, -300.f + 60 * i})});
        Frame();
    }
    Input::QueuePointer({0, PointerPhase::Up, View({0, 60})});
    Frame();
    float released = content->anchoredPosition.y;
    EXPECT_GT(released, 360);  // followed the finger, and one frame of glide
    EXPECT_GT(scroll->Velocity().y, 500);
    // Stops as soon as the list rests. The limit of 300 frames, ten seconds, keeps a list that
    // never settles from hanging the test.
    for (int i = 0; i < 300 && scroll->Velocity() != glm::vec2(0); ++i) Frame();
    EXPECT_EQ(scroll->Velocity(), glm::vec2(0));
    float settled = content->anchoredPosition.y;
    EXPECT_GT(settled, released + 100);  // it glided on
    EXPECT_LE(settled, 3000 - 800 + 1);  // and no further than the end

    // Pulled past the top it springs back to the edge.
    Input::QueuePointer({0, PointerPhase::Down, View({0, 0})});
    Frame();
    // Drags down by the whole scrolled distance and 300 more, so the content ends up below its top
    // position. The pointer leaves the list's rectangle on the way, and the drag must still follow
    // it.
    Input::QueuePointer({0, PointerPhase::Move, View({0, -settled - 300})});
    Frame();
    Input::QueuePointer({0, PointerPhase::Up, View({0, -settled - 300})});
    Frame();
    // One frame after release the content is still past the edge: it returns gradually, and the
    // sixty frames below give it two seconds to do so.
    EXPECT_LT(content->anchoredPosition.y, -1);
    for (int i = 0; i < 60; ++i) Frame();
    EXPECT_NEAR(content->anchoredPosition.y, 0, 0.5f);
}

TEST_F(UiTest, MasksWrapTheirChildrenAndClipPresses) {
    RectTransform* window = Element("Window", nullptr, {0, 0}, {200, 200});
    window->GetEntity().AddComponent<Image>();
    auto* mask = window->GetEntity().AddComponent<Mask>();
    mask->inverse = true;
    int clicks = 0;
    // The button is 300 wide inside a window of 200, so it sticks out by 50 on each side; those
    // strips are what an inverse mask leaves open.
    ButtonAt("Inside", {0, 0}, &clicks, &window->GetEntity());
    DrawList2D list;
    canvas->Draw(list);
    std::vector<DrawList2D::Command::Kind> kinds;
    for (const auto& c : list.Commands()) kinds.push_back(c.kind);
    using K = DrawList2D::Command::Kind;
    // The window's image is drawn first. The mask then opens, takes its shape from the draw before
    // EndMaskShape, applies to the button's draw and is popped, so later elements are not masked.
    EXPECT_EQ(kinds, (std::vector<K>{K::Draw, K::BeginMask, K::Draw, K::EndMaskShape, K::Draw, K::PopMask}));
    EXPECT_TRUE(list.Commands()[1].inverse);

    // Under an inverse mask, the part of the button inside the hole takes no press; the part outside does.
    Tap({0, 0});
    EXPECT_EQ(clicks, 0);
    // 130 is beyond the window's edge at 100 but within the button's edge at 150.
    Tap({130, 0});
    EXPECT_EQ(clicks, 1);
    // Swaps the inverse mask for a plain rectangle clip, which reverses the outcome: the same
    // point outside the window is now cut off.
    mask->SetEnabled(false);
    window->GetEntity().AddComponent<RectMask>();
    Tap({130, 0});  // clipped away now
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiTest, ACanvasWhoseCameraIsGoneStillDraws) {
    Entity* eye = runtime->CreateEntity("PopupCamera");
    eye->SetLocalPosition({0, 0, -10});
    auto* camera = eye->AddComponent<Camera>();
    canvas->renderMode = Canvas::RenderMode::ScreenCamera;
    canvas->worldCamera = camera;
    // The camera stands at z = -10, so a distance of 5 puts the canvas plane at z = -5.
    canvas->planeDistance = 5;
    Element("Panel", nullptr, {0, 0}, {1080, 1920})->GetEntity().AddComponent<Image>();
    EXPECT_EQ(canvas->Space(), RenderSpace::World);
    EXPECT_EQ(canvas->TargetCamera(), camera);
    DrawList2D list;
    canvas->Draw(list);
    ASSERT_FALSE(list.Vertices().empty());
    EXPECT_NEAR(list.Vertices()[0].position.z, -5, 1e-3f);  // on the camera's plane, filling its view
    // Vertices 0 and 2 are opposite corners of the panel. Their height difference equals the full
    // height of the orthographic view, so the canvas has been scaled to fill it.
    EXPECT_NEAR(list.Vertices()[2].position.y - list.Vertices()[0].position.y, 2 * camera->orthographicSize, 1e-3f);

    // worldCamera is not reassigned, and renderMode still asks for a camera. The canvas has to
    // notice by itself that the camera is gone and fall back to drawing on the screen.
    runtime->DestroyImmediate(eye);
    EXPECT_EQ(canvas->Space(), RenderSpace::Screen);
    // Emptied first so that indices 0 and 2 refer to the new drawing and not to the one made for
    // the camera.
    list.Clear();
    canvas->Draw(list);
    ASSERT_FALSE(list.Vertices().empty());
    EXPECT_EQ(list.Vertices()[2].position, glm::vec3(1080, 1920, 0));  // an overlay of the whole view
}

}  // namespace
