#pragma once
// A choice among options: a click opens a list of them above everything else (its own canvas, sorted on top), a
// click on an option picks it and closes the list, a click beside it closes it. It notifies only on a real change;
// the silent setter serves views that show stored values. Owned by its object; the open list is its child.
#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

#include <string>
#include <vector>

namespace engine {

class Text;

class Dropdown : public Selectable, public PointerClickHandler {
    TILVARO_TYPE(Dropdown, Selectable)

public:
    std::vector<std::string> options;
    Ref<Text> captionText;
    float itemHeight = 90;
    float fontSize = 40;
    Color listColor = Color::Hex(0xFFFBF0);
    Color itemTextColor = Color::Hex(0x33304A);
    Color selectedItemColor = Color::Hex(0x7CC4FF);
    Event<int> onValueChanged;

    int Value() const { return value_; }
    void SetValue(int value);
    void SetValueWithoutNotify(int value);
    void SetOptions(std::vector<std::string> list);

    bool IsShown() const { return static_cast<bool>(list_); }
    void Show();
    void Hide();
    // Called by the list's items.
    void Choose(int index);

    void OnPointerClick(PointerData& data) override;
    void Awake() override;
    void OnDisable() override;

private:
    void Set(int value, bool notify);
    void RefreshCaption();
    int value_ = 0;
    Ref<Entity> list_;
    Ref<Entity> blocker_;
};

}  // namespace engine
