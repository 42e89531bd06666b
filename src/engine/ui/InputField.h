// A one-line text input: a press focuses it, typed text goes in, Return or a press elsewhere ends the edit
// and reports the text; Escape ends it restoring the text it had.
//
// The shown text is escaped, so whatever the player types is shown as typed and never read as markup.
#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/ValueEvent.h"

namespace engine {

class Text;

enum class ContentType { Standard, IntegerNumber, EmailAddress, Password };

template <>
struct EnumTraits<ContentType> {
    static constexpr EnumEntry<ContentType> entries[] = {{ContentType::Standard, "Standard"},
                                                         {ContentType::IntegerNumber, "IntegerNumber"},
                                                         {ContentType::EmailAddress, "EmailAddress"},
                                                         {ContentType::Password, "Password"}};
};

class InputField final : public Selectable, public IPointerClickHandler, public ISelectHandler, public IDeselectHandler {
    BRAZIER_COMPONENT(InputField)
public:
    std::string text;
    Ref<Text> textComponent;
    Ref<Graphic> placeholder;
    int characterLimit = 0;  // code points; 0: none
    ContentType contentType = ContentType::Standard;
    bool readOnly = false;
    ValueEvent<std::string> onValueChanged;
    ValueEvent<std::string> onEndEdit;

    void Describe(Describer& d) override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnFieldsChanged() override { Show(); }

    void SetText(std::string t);
    void SetTextWithoutNotify(std::string t);
    bool isFocused() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();
    // Types as the keyboard would: characters, '\b' deletes one, '\n' ends the edit.
    void ProcessInput(const std::string& typed);

    void OnPointerClick(PointerEventData&) override {}
    void OnSelect() override;
    void OnDeselect() override;

private:
    bool Accepts(char32_t c) const;
    void Show();
    void EndEdit();
    bool focused_ = false;
    std::string original_;
};

}  // namespace engine
