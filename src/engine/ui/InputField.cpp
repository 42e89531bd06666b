/*
 * Edits `text` from typed characters while the field has focus. Update hands each frame's input to
 * ProcessInput, which filters it and raises onValueChanged, and Show writes a masked or escaped
 * copy with the caret to the text component. OnSelect opens an edit by starting SDL text input and
 * saving the text for Escape; EndEdit closes it, and the focus flag keeps the two paired.
 */
#include "engine/ui/InputField.h"

#include <SDL.h>

#include "engine/Input.h"
#include "engine/Time.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UISystem.h"

namespace engine {

BRAZIER_REGISTER_COMPONENT(InputField)

void InputField::Describe(Describer& d) {
    Selectable::Describe(d);
    d.Field("text", text);
    d.Field("textComponent", textComponent);
    d.Field("placeholder", placeholder);
    d.Field("characterLimit", characterLimit);
    d.Field("contentType", contentType);
    d.Field("readOnly", readOnly);
    d.Field("onValueChanged", onValueChanged);
    d.Field("onEndEdit", onEndEdit);
    d.Op("SetText", &InputField::SetText);
    d.Op("ActivateInputField", &InputField::ActivateInputField);
    d.Op("DeactivateInputField", &InputField::DeactivateInputField);
}

void InputField::OnEnable() {
    Selectable::OnEnable();
    Show();
}

void InputField::OnDisable() {
    // Ends the edit first, so that SDL text input stops and onEndEdit is raised even when the
    // field is disabled while in use.
    if (focused_) EndEdit();
    Selectable::OnDisable();
}

bool InputField::Accepts(char32_t c) const {
    if (c < 0x20 || c == 0x7F) return false;
    switch (contentType) {
        case ContentType::IntegerNumber: return (c >= '0' && c <= '9') || c == '-';
        case ContentType::EmailAddress: return c != ' ' && c < 0x80;
        default: return true;
    }
}

void InputField::ProcessInput(const std::string& typed) {
    if (!focused_ || readOnly) return;
    // Works on code points, so a backspace removes a whole one and never part of a UTF-8 sequence.
    std::u32string chars = DecodeUtf8(text);
    bool changed = false;
    for (char32_t c : DecodeUtf8(typed)) {
        if (c == '\n' || c == '\r') {
            // Typing that arrived before the Return is stored and reported first, because EndEdit
            // reports `text`. Whatever follows the Return is dropped.
            if (changed) {
                std::string t;
                for (char32_t k : chars) AppendUtf8(t, k);
                text = std::move(t);
                onValueChanged.Invoke(text);
                changed = false;
            }
            UISystem::Get().SetSelected(nullptr);
            // Deselecting may already have ended the edit through OnDeselect; the check keeps
            // onEndEdit from being raised twice.
            if (focused_) EndEdit();
            return;
        }
        if (c == '\b') {
            if (!chars.empty()) {
                chars.pop_back();
                changed = true;
            }
            continue;
        }
        if (!Accepts(c)) continue;
        // A minus is taken only as the first character: "-5" goes in, "5-" stays "5".
        if (contentType == ContentType::IntegerNumber && c == '-' && !chars.empty()) continue;
        if (characterLimit > 0 && static_cast<int>(chars.size()) >= characterLimit) continue;
        chars.push_back(c);
        changed = true;
    }
    if (!changed) return;
    std::string t;
    for (char32_t k : chars) AppendUtf8(t, k);
    text = std::move(t);
    Show();
    onValueChanged.Invoke(text);
}

void InputField::Update() {
    Selectable::Update();
    if (!focused_) return;
    if (Input::GetKeyDown(Key::Escape)) {
        // Restored before the edit ends, so onEndEdit carries the old text.
        text = original_;
        UISystem::Get().SetSelected(nullptr);
        if (focused_) EndEdit();
        return;
    }
    const std::string& typed = Input::inputString();
    if (!typed.empty()) ProcessInput(typed);
    Show();  // the caret blinks
}

void InputField::SetTextWithoutNotify(std::string t) {
    std::u32string chars = DecodeUtf8(t);
    if (characterLimit > 0 && static_cast<int>(chars.size()) > characterLimit) {
        // Cuts by code points, then encodes again, so no character is split.
        chars.resize(characterLimit);
        t.clear();
        for (char32_t k : chars) AppendUtf8(t, k);
    }
    text = std::move(t);
    Show();
}

void InputField::SetText(std::string t) {
    if (t == text) return;
    SetTextWithoutNotify(std::move(t));
    onValueChanged.Invoke(text);
}

void InputField::ActivateInputField() {
    if (!IsInteractable()) return;
    UISystem::Get().SetSelected(gameObject());
    if (!focused_) OnSelect();
}

void InputField::DeactivateInputField() {
    if (UISystem::Get().selected() == gameObject()) UISystem::Get().SetSelected(nullptr);
    if (focused_) EndEdit();
}

void InputField::OnSelect() {
    if (focused_ || !IsInteractable()) return;
    focused_ = true;
    original_ = text;
    SDL_StartTextInput();
    Show();
}

void InputField::OnDeselect() {
    if (focused_) EndEdit();
}

void InputField::EndEdit() {
    focused_ = false;
    SDL_StopTextInput();
    Show();
    onEndEdit.Invoke(text);
}

void InputField::Show() {
    std::string shown;
    if (contentType == ContentType::Password) shown.assign(DecodeUtf8(text).size(), '*');
    else shown = Text::Escape(text);
    // The caret shows during the first half of each second of unscaled time.
    if (focused_ && std::fmod(Time::unscaledTime, 1.0f) < 0.5f) shown += "|";
    if (Text* t = textComponent.get()) t->text = shown;
    // Hides the placeholder through fadeAlpha, which leaves its authored colour untouched.
    if (Graphic* p = placeholder.get()) p->fadeAlpha = text.empty() && !focused_ ? 1.0f : 0.0f;
}

}  // namespace engine
