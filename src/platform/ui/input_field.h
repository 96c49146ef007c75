// input_field.h: an editable line of text. A click focuses it; typed text goes to the focused
// field (UiSystem::TypeText); submitting or focusing elsewhere ends the edit.
#pragma once

#include <string>
#include <string_view>

#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

namespace platform {

class Text;
class Graphic;

class InputField final : public Selectable, public PointerClickHandler {
public:
    enum class ContentType { Standard = 0, IntegerNumber = 1, DecimalNumber = 2, Alphanumeric = 3 };

    /// Shows the text.
    Ref<Text> textComponent;
    /// Shown while the text is empty.
    Ref<Graphic> placeholder;
    /// Most characters kept; 0 for no limit.
    int characterLimit = 0;
    ContentType contentType = ContentType::Standard;
    UiEvent<std::string> onValueChanged;
    /// Raised when editing ends (submit or focus lost) with the final text.
    UiEvent<std::string> onEndEdit;

    const std::string& text() const { return text_; }
    /// Sets the text (cut to the limit); raises onValueChanged when it changed.
    void SetText(std::string text);
    void SetTextWithoutNotify(std::string text);
    bool isFocused() const;

    /// Appends typed characters, keeping only those the content type allows; '\b' deletes one.
    void Type(std::string_view characters);
    /// Called by the UI system when the field loses focus.
    void EndEdit();

    void Fields(FieldVisitor& v) override;
    void Awake() override;
    void OnDisable() override;
    void OnPointerClick(const PointerEventData& e) override;

private:
    void Set(std::string text, bool notify);
    void Show();
    bool Allows(char c, const std::string& sofar) const;
    std::string text_;
};

}  // namespace platform
