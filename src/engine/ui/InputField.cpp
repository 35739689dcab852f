/*
 * Turns key events and typed text into edits of a UTF-8 string, and shows the result through a
 * text component with caret and selection images as its children. The caret and the anchor count
 * code points, and the stretch between them is the selection; when they are equal there is only a
 * caret. Code that changes the string converts those counts to byte offsets first. Changes from
 * outside go through Assign, and keyboard edits through Update while the field is focused. Both
 * end in Refresh, which is what brings the visuals in line with the state, and raise the change
 * event only after it.
 */
#include "engine/ui/InputField.h"

#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/input/Input.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneCodecs.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Utf8.h"

#include <algorithm>
#include <cmath>

namespace engine {

TILVARO_DEFINE_TYPE(InputField)
void InputField::Describe(TypeBuilder<InputField>& t) {
    t.Field("textComponent", &InputField::textComponent)
        .Field("placeholder", &InputField::placeholder)
        .Field("characterLimit", &InputField::characterLimit)
        .Field("caretColor", &InputField::caretColor)
        .Field("selectionColor", &InputField::selectionColor)
        .Custom("text", FieldKind::String, "",
                [](InputField& f, const Json& v, LoadContext& c) { FieldCodec<std::string>::Read(f.text_, v, c); })
        .Operation("SetText", &InputField::SetText);
}

void InputField::Awake() {
    Selectable::Awake();
    pressedScale = 1;
    if (Text* t = textComponent.Get()) {
        // CaretX uses a code-point index directly as a glyph index, so the text is laid out
        // plainly, on one line and without markup.
        t->richText = false;
        t->wrap = false;
        auto make = [&](const char* name, Color color, glm::vec2 pivot) {
            Entity* e = GetEntity().GetRuntime().CreateEntity(name, &t->GetEntity());
            auto* rect = e->AddComponent<RectTransform>();
            // Pinned to the left edge of the text and stretched over its height, less a fifth of
            // the font size: in a 40 high text with font size 20, the bar is 36 high.
            rect->anchorMin = {0, 0};
            rect->anchorMax = {0, 1};
            rect->pivot = pivot;
            rect->sizeDelta = {0, -t->fontSize * 0.2f};
            auto* image = e->AddComponent<Image>();
            image->color = color;
            image->raycastTarget = false;
            e->SetActive(false);
            return image;
        };
        selectionImage_ = make("Selection", selectionColor, {0, 0.5f});
        caretImage_ = make("Caret", caretColor, {0.5f, 0.5f});
    }
    // The parameter is a copy, so passing the field's own string is fine.
    Assign(text_, false);
}

void InputField::SetText(const std::string& text) { Assign(text, true); }
void InputField::SetTextWithoutNotify(const std::string& text) { Assign(text, false); }

void InputField::Assign(std::string text, bool notify) {
    if (characterLimit > 0) text = utf8::Cut(text, static_cast<size_t>(characterLimit));
    // Compared after the cut: with a limit of 3, setting "abcdef" over "abc" counts as no change.
    bool changed = text != text_;
    text_ = std::move(text);
    size_t count = utf8::Count(text_);
    // A shorter text must not leave the caret or the anchor beyond its end.
    caret_ = std::min(caret_, count);
    anchor_ = std::min(anchor_, count);
    Refresh();
    if (changed && notify) onValueChanged.Raise(text_);
}

void InputField::Focus() {
    if (EventSystem* system = EventSystem::Current())
        system->SetSelected(this);
    else
        OnSelect();
}

void InputField::OnSelect() {
    if (!IsInteractable()) return;
    focused_ = true;
    caret_ = anchor_ = utf8::Count(text_);
    blink_ = 0;
    Refresh();
}

void InputField::OnDeselect() {
    if (!focused_) return;
    // Cleared before the event is raised, so a listener that causes another deselect returns at
    // the check above and the end is reported once.
    focused_ = false;
    Refresh();
    onEndEdit.Raise(text_);
}

void InputField::EraseSelection() {
    size_t a = std::min(caret_, anchor_), b = std::max(caret_, anchor_);
    if (a == b) return;
    // With the caret at 1 and the anchor at 2 in "héllo", bytes 1 to 3 go, since the accented
    // letter takes two bytes.
    size_t from = utf8::Offset(text_, a), to = utf8::Offset(text_, b);
    text_.erase(from, to - from);
    caret_ = anchor_ = a;
}

void InputField::Insert(const std::string& typed) {
    std::string clean;
    for (size_t at = 0; at < typed.size();) {
        char32_t cp = utf8::Next(typed, at);
        if (cp >= 0x20 && cp != 0x7F) utf8::Append(clean, cp);
    }
    // Input made only of control characters stops here, before it could erase the selection.
    if (clean.empty()) return;
    // Erasing first lets the replaced text free room under the limit.
    EraseSelection();
    if (characterLimit > 0) {
        // A limit of 10 with 8 code points left gives room for 2. The min keeps the unsigned
        // subtraction from wrapping when the text is already over the limit.
        size_t room =
            static_cast<size_t>(characterLimit) - std::min(utf8::Count(text_), static_cast<size_t>(characterLimit));
        clean = utf8::Cut(clean, room);
    }
    text_.insert(utf8::Offset(text_, caret_), clean);
    caret_ += utf8::Count(clean);
    anchor_ = caret_;
}

void InputField::Update() {
    Selectable::Update();
    if (!focused_) return;
    if (!IsInteractable()) {
        if (EventSystem* system = EventSystem::Current(); system && system->Selected() == this)
            system->SetSelected(nullptr);
        else
            OnDeselect();
        return;
    }
    // Kept to compare at the end, so a frame raises at most one change event, and none if its
    // edits cancel out.
    std::string before = text_;
    bool shift = Input::KeyHeld(Key::Shift);
    size_t count = utf8::Count(text_);
    bool end = false;
    for (const KeyEvent& k : Input::KeyEvents()) {
        if (!k.down) continue;
        bool selecting = caret_ != anchor_;
        switch (k.key) {
            case Key::Backspace:
                if (selecting)
                    EraseSelection();
                else if (caret_ > 0) {
                    // Selects the one code point before the caret, so that EraseSelection does the
                    // removal.
                    anchor_ = caret_ - 1;
                    EraseSelection();
                }
                break;
            case Key::Delete:
                if (selecting)
                    EraseSelection();
                else if (caret_ < utf8::Count(text_)) {
                    anchor_ = caret_ + 1;
                    EraseSelection();
                }
                break;
            case Key::Left:
                // Without Shift, a selection collapses to its left end instead of moving: caret 5
                // and anchor 2 give caret 2.
                if (selecting && !shift)
                    caret_ = std::min(caret_, anchor_);
                else if (caret_ > 0)
                    --caret_;
                if (!shift) anchor_ = caret_;
                break;
            case Key::Right:
                count = utf8::Count(text_);
                if (selecting && !shift)
                    caret_ = std::max(caret_, anchor_);
                else if (caret_ < count)
                    ++caret_;
                if (!shift) anchor_ = caret_;
                break;
            case Key::Home:
                caret_ = 0;
                if (!shift) anchor_ = caret_;
                break;
            case Key::End:
                caret_ = utf8::Count(text_);
                if (!shift) anchor_ = caret_;
                break;
            case Key::Enter: end = true; break;
            default: break;
        }
        // Restarts the blink, so the caret is visible right after a key.
        blink_ = 0;
    }
    if (!Input::Text().empty()) {
        Insert(Input::Text());
        blink_ = 0;
    }
    blink_ += Time::UnscaledDeltaTime();
    // A listener may destroy this field, so the reference is tested before the edit is ended
    // below.
    Ref<InputField> self(this);
    Refresh();
    if (text_ != before) onValueChanged.Raise(text_);
    if (end && self) {
        if (EventSystem* system = EventSystem::Current(); system && system->Selected() == this)
            system->SetSelected(nullptr);
        else
            OnDeselect();
    }
}

float InputField::CaretX(size_t index) {
    Text* t = textComponent.Get();
    if (!t) return 0;
    auto* rect = t->GetComponent<RectTransform>();
    Text::Layout layout = t->LayOut(t->fontSize, rect ? rect->Size() : glm::vec2(0), false);
    // With no glyphs to measure, the alignment column decides: in a 200 wide text, columns 0, 1
    // and 2 give 0, 100 and 200.
    if (layout.glyphs.empty()) {
        float width = rect ? rect->Size().x : 0;
        int column = static_cast<int>(t->alignment) % 3;
        return width * column * 0.5f;
    }
    if (index < layout.glyphs.size()) return layout.glyphs[index].position.x;
    const Text::Placed& last = layout.glyphs.back();
    // Past the last glyph the caret stands at its right edge: position 50, advance 10 and scale
    // 1.5 give 65.
    return last.position.x + t->GetFont()->GetGlyph(last.codePoint).advance * last.scale;
}

void InputField::Refresh() {
    if (Text* t = textComponent.Get()) t->text = text_;
    // An empty but focused field hides the placeholder too.
    if (Graphic* p = placeholder.Get()) p->SetEnabled(text_.empty() && !focused_);
    if (Image* caret = caretImage_.Get()) {
        // Shown for the first half of each second, and not while there is a selection.
        bool show = focused_ && caret_ == anchor_ && std::fmod(blink_, 1.f) < 0.5f;
        caret->GetEntity().SetActive(show);
        if (show) {
            auto* rect = caret->GetComponent<RectTransform>();
            rect->sizeDelta.x = 3;
            rect->SetAnchoredPosition({CaretX(caret_), 0});
        }
    }
    if (Image* selection = selectionImage_.Get()) {
        bool show = focused_ && caret_ != anchor_;
        selection->GetEntity().SetActive(show);
        if (show) {
            float a = CaretX(std::min(caret_, anchor_)), b = CaretX(std::max(caret_, anchor_));
            auto* rect = selection->GetComponent<RectTransform>();
            rect->sizeDelta.x = b - a;
            rect->SetAnchoredPosition({a, 0});
        }
    }
}

}  // namespace engine
