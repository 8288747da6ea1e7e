#pragma once
// A single-line (or multi-line) text entry built on a Text: typing through the text input of
// the selected element, backspace, a caret at the end of the text, a placeholder shown while
// empty, and a character limit counted in UTF-16 units that never cuts a code point. Selecting
// it focuses it (and starts text input, showing the on-screen keyboard); deselecting it or
// pressing return on a single line ends the edit.

#include <string>

#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvent.h"

namespace engine {

enum class InputLineType { SingleLine, MultiLineSubmit, MultiLineNewline };
enum class InputContentType { Standard, Autocorrected, IntegerNumber, DecimalNumber, Alphanumeric, Name, EmailAddress, Password, Pin, Custom };
enum class KeyboardType { Default, ASCIICapable, NumbersAndPunctuation, URL, NumberPad, PhonePad, NamePhonePad, EmailAddress, Social, Search };

class InputField : public Selectable, public IPointerClickHandler, public ITextInputHandler {
public:
    UiEvent<const std::string&> onValueChanged;
    UiEvent<const std::string&> onEndEdit;

    const std::string& text() const { return _text; }
    // Sets the text (cut to the limit) and raises onValueChanged when it changed.
    void SetText(std::string text);
    void SetTextWithoutNotify(std::string text);

    // The text that shows the entry; rich text is turned off on it.
    Text* textComponent() const { return _textComponent.Get(); }
    void SetTextComponent(Text* text);
    Graphic* placeholder() const { return _placeholder.Get(); }
    void SetPlaceholder(Graphic* g);

    // 0: no limit. Counted in UTF-16 code units.
    int characterLimit() const { return _characterLimit; }
    void SetCharacterLimit(int limit);
    InputLineType lineType = InputLineType::SingleLine;
    InputContentType contentType = InputContentType::Standard;
    KeyboardType keyboardType = KeyboardType::Default;
    bool shouldHideMobileInput = false;
    bool readOnly = false;
    bool customCaretColor = false;
    Color caretColor{0.196f, 0.196f, 0.196f, 1};
    Color selectionColor{0.659f, 0.808f, 1.0f, 0.753f};
    float caretBlinkRate = 0.85f;
    int caretWidth = 1;

    bool isFocused() const { return _focused; }
    // Focuses (and selects) the field.
    void ActivateInputField();
    // Ends editing: text input stops and onEndEdit is raised.
    void DeactivateInputField();
    bool caretVisible() const;

    void OnPointerClick(PointerEventData& e) override;
    void OnSelect() override;
    void OnDeselect() override;
    void OnTextInput(const std::string& utf8) override;
    void OnKey(KeyCode key) override;

protected:
    void OnDisable() override;
    void LateUpdate() override;

private:
    void Apply(std::string text, bool notify);
    void UpdateDisplay();
    void EnsureCaret();
    void PlaceCaret();

    std::string _text;
    Ref<Text> _textComponent;
    Ref<Graphic> _placeholder;
    Ref<Graphic> _caret;
    int _characterLimit = 0;
    bool _focused = false;
    double _blinkStart = 0;
};

}  // namespace engine
