/*
 * Keeps the entry's text in _text and mirrors it to a Text component, a placeholder and a caret
 * object. Setters, typing and backspace all go through Apply, which filters, cuts, stores, shows
 * and then notifies. Focus begins in ActivateInputField and ends in DeactivateInputField, and
 * typed input is ignored in between edits. LateUpdate blinks the caret and moves it to the end of
 * the laid-out text.
 */
#include "engine/ui/InputField.h"

#include <cmath>

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/util/Strings.h"

namespace engine {

void InputField::SetTextComponent(Text* text) {
    _textComponent = Ref<Text>(text);
    if (text) text->SetSupportRichText(false);
    UpdateDisplay();
}

void InputField::SetPlaceholder(Graphic* g) {
    _placeholder = Ref<Graphic>(g);
    UpdateDisplay();
}

void InputField::SetCharacterLimit(int limit) {
    _characterLimit = limit < 0 ? 0 : limit;
    // Applying the current text again cuts it to the new limit and raises onValueChanged if that
    // shortened it.
    Apply(_text, true);
}

void InputField::SetText(std::string text) { Apply(std::move(text), true); }
void InputField::SetTextWithoutNotify(std::string text) { Apply(std::move(text), false); }

// Line breaks go before the cut, so they use up none of the limit: with a limit of 3, "a\nbcd" on
// a single line becomes "abc". The text is stored and displayed before listeners run, so they see
// the final state.
void InputField::Apply(std::string text, bool notify) {
    if (lineType == InputLineType::SingleLine) std::erase_if(text, [](char c) { return c == '\n' || c == '\r'; });
    if (_characterLimit > 0) text = Utf16Prefix(text, static_cast<std::size_t>(_characterLimit));
    bool changed = text != _text;
    _text = std::move(text);
    UpdateDisplay();
    if (changed && notify) onValueChanged.Invoke(_text);
}

void InputField::UpdateDisplay() {
    if (Text* t = _textComponent.Get()) {
        if (contentType == InputContentType::Password || contentType == InputContentType::Pin) {
            std::string stars(Utf16Length(_text), '*');
            t->SetText(stars);
        } else {
            t->SetText(_text);
        }
    }
    if (Graphic* p = _placeholder.Get()) p->SetEnabled(_text.empty());
}

void InputField::ActivateInputField() {
    if (!IsInteractable() || readOnly) return;
    if (!_focused) {
        // Set before Select() below, because OnSelect calls this method again and must not start
        // text input twice.
        _focused = true;
        _blinkStart = app().time().unscaledTime();
        Input::For(app()).StartTextInput();
    }
    if (EventSystem* es = EventSystem::current(); es && es->currentSelectedGameObject() != &gameObject()) Select();
    EnsureCaret();
}

// Deselecting, disabling and the return key can all lead here for one edit. The flag is cleared
// before onEndEdit, so the event is raised once, even if a listener calls back.
void InputField::DeactivateInputField() {
    if (!_focused) return;
    _focused = false;
    Input::For(app()).StopTextInput();
    if (Graphic* c = _caret.Get()) c->SetEnabled(false);
    onEndEdit.Invoke(_text);
}

bool InputField::caretVisible() const {
    if (!_focused) return false;
    if (caretBlinkRate <= 0) return true;
    // The caret shows for the first half of each period: at 0.85 blinks a second, that is about
    // 0.59 of 1.18 seconds.
    double period = 1.0 / caretBlinkRate;
    double t = std::fmod(app().time().unscaledTime() - _blinkStart, period);
    return t < period / 2;
}

void InputField::OnPointerClick(PointerEventData&) { ActivateInputField(); }

void InputField::OnSelect() {
    Selectable::OnSelect();
    ActivateInputField();
}

void InputField::OnDeselect() {
    DeactivateInputField();
    Selectable::OnDeselect();
}

void InputField::OnDisable() {
    DeactivateInputField();
    Selectable::OnDisable();
}

void InputField::OnTextInput(const std::string& utf8) {
    if (!_focused || readOnly || !IsInteractable()) return;
    std::string next = _text;
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        std::size_t start = pos;
        // DecodeUtf8 moves pos past the character, so the continue statements below skip it
        // without stalling the loop.
        char32_t cp = DecodeUtf8(utf8, pos);
        if (cp == '\n' || cp == '\r') {
            if (lineType != InputLineType::MultiLineNewline) continue;
        } else if (cp < 0x20) {
            continue;
        }
        std::string candidate = next + utf8.substr(start, pos - start);
        // A character that would pass the limit is refused whole.
        if (_characterLimit > 0 && Utf16Length(candidate) > static_cast<std::size_t>(_characterLimit)) break;
        next = std::move(candidate);
    }
    _blinkStart = app().time().unscaledTime();
    Apply(std::move(next), true);
}

void InputField::OnKey(KeyCode key) {
    if (!_focused) return;
    // UTF-8 continuation bytes have the top bits 10, so the cut moves back over them to the lead
    // byte. For "aé" (61 C3 A9) it goes from index 2 to 1 and leaves "a".
    if (key == KeyCode::Backspace && !readOnly && IsInteractable() && !_text.empty()) {
        // Remove the last code point.
        std::size_t cut = _text.size() - 1;
        while (cut > 0 && (static_cast<unsigned char>(_text[cut]) & 0xC0) == 0x80) --cut;
        _blinkStart = app().time().unscaledTime();
        Apply(_text.substr(0, cut), true);
    } else if (key == KeyCode::Return && lineType != InputLineType::MultiLineNewline) {
        // The object stays selected, but further text is ignored until the field is activated
        // again.
        DeactivateInputField();
    } else if (key == KeyCode::Return && !readOnly) {
        OnTextInput("\n");
    }
}

void InputField::EnsureCaret() {
    if (_caret || !_textComponent) return;
    Text* t = _textComponent.Get();
    GameObject& go = GameObject::CreateWith<RectTransform>(gameObject().name() + " Input Caret", &t->transform());
    auto& rt = static_cast<RectTransform&>(go.transform());
    rt.Set({0, 0}, {0, 0}, {0, 0}, {0, 0}, {static_cast<float>(caretWidth), 10});
    auto& g = go.AddComponent<Graphic>();
    // The caret must not be a touch target, or it would take presses meant for the field.
    g.SetRaycastTarget(false);
    g.SetEnabled(false);
    _caret = Ref<Graphic>(&g);
}

void InputField::PlaceCaret() {
    Graphic* caret = _caret.Get();
    Text* t = _textComponent.Get();
    if (!caret || !t) return;
    auto* textRect = t->rectTransform();
    auto* caretRect = caret->rectTransform();
    if (!textRect || !caretRect) return;
    const TextLayoutResult& l = t->layout();
    Rect r = textRect->rect();
    FontMetrics fm = TextRasterizer::Shared().Metrics(t->fontSize(), FontStyle::Normal);
    float ascent = fm.lineHeight > 0 ? static_cast<float>(fm.ascent) : t->fontSize() * 0.9f;
    float descent = fm.lineHeight > 0 ? static_cast<float>(fm.descent) : t->fontSize() * 0.2f;
    int a = static_cast<int>(t->alignment());
    // Without any runs, the caret position comes from the alignment: value modulo 3 is the column,
    // value divided by 3 the row. With value 4, a 200 by 40 rectangle, ascent 18 and descent 4, x
    // is 100 and the baseline is 27 down from the top, so the caret's bottom is 9 above the lower
    // edge.
    float x = r.width * static_cast<float>(a % 3) * 0.5f;
    float baseline = (r.height - (ascent + descent)) * static_cast<float>(a / 3) * 0.5f + ascent;
    if (!l.runs.empty()) {
        const TextRunLayout& last = l.runs.back();
        x = last.x + last.width;
        baseline = last.baseline;
    }
    // The caret rectangle is anchored at the text's bottom-left corner.
    Vec2 pos{x + 1, r.height - baseline - descent};
    Vec2 size{static_cast<float>(caretWidth), ascent + descent};
    if (!(caretRect->anchoredPosition() == pos) || !(caretRect->sizeDelta() == size)) {
        caretRect->SetAnchoredPosition(pos);
        caretRect->SetSizeDelta(size);
    }
    caret->SetColor(customCaretColor ? caretColor : t->color());
}

void InputField::LateUpdate() {
    Graphic* caret = _caret.Get();
    if (!caret) return;
    bool visible = caretVisible();
    if (visible) PlaceCaret();
    if (caret->enabled() != visible) caret->SetEnabled(visible);
}

}  // namespace engine
