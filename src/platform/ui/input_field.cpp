/*
 * Keeps the edited text and shows it in the linked Text and placeholder. Typed characters are
 * filtered in Type, then pass through SetText to Set, which is where the limit, the display update
 * and the change event are handled. Focus itself is held by the UI system; the field only asks for
 * it or gives it up.
 */
#include "platform/ui/input_field.h"

#include <cctype>

#include "platform/engine/engine.h"
#include "platform/ui/graphic.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"

namespace platform {

void InputField::Fields(FieldVisitor& v) {
    Selectable::Fields(v);
    v("text", text_);
    v("textComponent", textComponent);
    v("placeholder", placeholder);
    v("characterLimit", characterLimit);
    v("contentType", contentType);
    v("onValueChanged", onValueChanged.persistentCalls());
    v("onEndEdit", onEndEdit.persistentCalls());
}

void InputField::Awake() {
    Selectable::Awake();
    ReportBindingProblems(*this, "onValueChanged", onValueChanged.persistentCalls());
    ReportBindingProblems(*this, "onEndEdit", onEndEdit.persistentCalls());
    Show();
}

void InputField::OnDisable() {
    Selectable::OnDisable();
    // Gives focus up only if this field holds it, so disabling one field does not end the edit of
    // another.
    if (auto* ui = engine().FindModule<UiSystem>(); ui && ui->focusedField() == this)
        ui->SetFocus(nullptr);
}

bool InputField::isFocused() const {
    auto* ui = engine().FindModule<UiSystem>();
    return ui && ui->focusedField() == this;
}

void InputField::Set(std::string text, bool notify) {
    // The cut comes before the comparison: with limit 3 and text "abc", setting "abcd" changes
    // nothing and raises no event.
    if (characterLimit > 0 && static_cast<int>(text.size()) > characterLimit)
        text.resize(static_cast<size_t>(characterLimit));
    if (text == text_) return;
    text_ = std::move(text);
    Show();
    // Raised last, so listeners find text() and the display already updated.
    if (notify) onValueChanged.Invoke(text_);
}

void InputField::SetText(std::string text) {
    Set(std::move(text), true);
}
void InputField::SetTextWithoutNotify(std::string text) {
    Set(std::move(text), false);
}

bool InputField::Allows(char c, const std::string& sofar) const {
    // The cctype functions are undefined for negative char values, hence the cast.
    unsigned char u = static_cast<unsigned char>(c);
    switch (contentType) {
        case ContentType::Standard:
            return c != '\n' && c != '\r';
        case ContentType::IntegerNumber:
            return std::isdigit(u) || (c == '-' && sofar.empty());
        case ContentType::DecimalNumber:
            return std::isdigit(u) || (c == '-' && sofar.empty()) ||
                   (c == '.' && sofar.find('.') == std::string::npos);
        case ContentType::Alphanumeric:
            return std::isalnum(u) != 0;
    }
    return true;
}

void InputField::Type(std::string_view characters) {
    if (!IsInteractable()) return;
    // Edits a copy, so a whole run of characters raises onValueChanged at most once.
    std::string next = text_;
    for (char c : characters) {
        if (c == '\b') {
            if (!next.empty()) next.pop_back();
            continue;
        }
        // Tested against the text built so far. In a DecimalNumber field holding "1", typing
        // "2.5.x\b" reaches "12.5", drops the second point and the x, then deletes the 5, leaving
        // "12.".
        if (!Allows(c, next)) continue;
        if (characterLimit > 0 && static_cast<int>(next.size()) >= characterLimit) break;
        next += c;
    }
    SetText(std::move(next));
}

void InputField::EndEdit() {
    onEndEdit.Invoke(text_);
}

void InputField::Show() {
    // Both references are optional. The placeholder is enabled exactly while the text is empty.
    if (Text* t = textComponent.get()) t->text = text_;
    if (Graphic* p = placeholder.get()) p->SetEnabled(text_.empty());
}

void InputField::OnPointerClick(const PointerEventData&) {
    if (IsInteractable()) engine().Module<UiSystem>().SetFocus(this);
}

}  // namespace platform
