/*
 * Builds the parts of a screen from the engine's UI calls and returns a reference to each, so a
 * builder can adjust it further. A page root comes first, and the other parts are created under a
 * parent the caller passes. Page roots and backdrops stretch over their parent, while cards,
 * labels and buttons are anchored at its middle, so their positions are offsets from there.
 */
#include "src/scenes/uikit/UiKit.h"

namespace KelvadoPuzzle::UiKit {

engine::Color Hex(const char* hex) { return engine::Color::FromHex(hex); }

engine::RectTransform& PageRoot(const char* name, engine::Transform& controller, bool dialog) {
    engine::RectTransform& rect = engine::ui::CreateStretched(name, controller);
    // The canvas sits on the page object itself, so what is built under the page sorts along with
    // it.
    if (dialog) engine::ui::AddSortingCanvas(rect.gameObject(), PopupSortingOrder);
    rect.gameObject().SetActive(false);
    return rect;
}

engine::Button& Backdrop(engine::Transform& page, float alpha) {
    engine::UIImage& image = engine::ui::CreateImage("Background", page, Hex("#0C121F").WithAlpha(alpha));
    engine::ui::Rect(image).Stretch();
    engine::Button& button = image.gameObject().AddComponent<engine::Button>();
    // Without a transition the dimming does not change when the background is pressed.
    button.SetTransition(engine::Transition::None);
    return button;
}

engine::UIImage& Card(engine::Transform& page, engine::Vec2 size, engine::Vec2 position) {
    engine::UIImage& card =
        engine::ui::CreateImage("Card", page, Hex("#F8FAFC"), engine::ProceduralSprites::RoundedRect(128, 128, 48));
    // Sliced drawing keeps the rounded corners in shape when the small sprite is stretched to the
    // card's size.
    card.SetType(engine::ImageType::Sliced);
    engine::ui::Rect(card).Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
    return card;
}

engine::Text& Label(const char* name, engine::Transform& parent, std::string text, int size, engine::Vec2 position,
                    engine::Vec2 box, const char* hex, bool bold) {
    engine::Text& label =
        engine::ui::CreateText(name, parent, std::move(text), size, Hex(hex), engine::TextAnchor::MiddleCenter);
    engine::ui::Rect(label).Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, box);
    label.SetHorizontalOverflow(engine::HorizontalWrapMode::Wrap);
    // A label lying over a button would otherwise take the tap meant for it.
    label.SetRaycastTarget(false);
    if (bold) label.SetFontStyle(engine::FontStyle::Bold);
    return label;
}

engine::Button& RoundedButton(const char* name, engine::Transform& parent, std::string label, engine::Vec2 position,
                              engine::Vec2 size, const char* background, const char* labelHex, int fontSize) {
    engine::Button& button = engine::ui::CreateButton(name, parent, std::move(label), Hex(background), Hex(labelHex),
                                                      fontSize, engine::ProceduralSprites::RoundedRect(96, 96, 32));
    // Both the image and the label are looked up on the finished button, and styling is skipped
    // for one that is not found.
    if (auto* image = button.gameObject().GetComponent<engine::UIImage>()) image->SetType(engine::ImageType::Sliced);
    engine::ui::Rect(button).Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
    if (engine::Text* text = engine::ui::ButtonLabel(button)) {
        text->SetFontStyle(engine::FontStyle::Bold);
        text->SetRaycastTarget(false);
    }
    return button;
}

}  // namespace KelvadoPuzzle::UiKit
