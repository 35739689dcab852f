#pragma once
// A one-line text entry: a press focuses it; typed text goes in at the caret (replacing a selection), up to the
// character limit counted in code points; Backspace, Delete, Left, Right, Home and End edit and move the caret, and
// Shift with them extends the selection. Enter or a press elsewhere ends the edit. onValueChanged follows every
// change, onEndEdit the end of an edit. Owned by its object; it shows its text through a Text it refers to.
#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

#include <string>

namespace engine {

class Text;
class Graphic;
class Image;

class InputField : public Selectable, public SelectHandler {
    TILVARO_TYPE(InputField, Selectable)

public:
    Ref<Text> textComponent;
    Ref<Graphic> placeholder;  // shown while the text is empty
    int characterLimit = 0;    // code points; 0 for none
    Color caretColor = Color::Hex(0x33304A);
    Color selectionColor = Color::Hex(0x7CC4FF, 0.5f);
    Event<const std::string&> onValueChanged;
    Event<const std::string&> onEndEdit;

    const std::string& GetText() const { return text_; }
    void SetText(const std::string& text);
    void SetTextWithoutNotify(const std::string& text);
    bool IsFocused() const { return focused_; }
    // Caret and selection anchor, in code points.
    size_t CaretPosition() const { return caret_; }
    size_t SelectionAnchor() const { return anchor_; }
    void Focus();

    void OnSelect() override;
    void OnDeselect() override;
    void Awake() override;
    void Update() override;

private:
    void Assign(std::string text, bool notify);
    void Insert(const std::string& typed);
    void EraseSelection();
    void Refresh();
    float CaretX(size_t index);

    std::string text_;
    size_t caret_ = 0;
    size_t anchor_ = 0;
    bool focused_ = false;
    float blink_ = 0;
    Ref<Image> caretImage_;
    Ref<Image> selectionImage_;
};

}  // namespace engine
