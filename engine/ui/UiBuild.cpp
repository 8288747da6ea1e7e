/*
 * Builds common UI elements from game objects, rectangles and components. Each creator makes an
 * object with a RectTransform, adds and sets up its components, and returns a reference to the
 * main one. The controls are composed from the simpler creators, with their child graphics and
 * rectangles handed to the control through its setters.
 */
#include "engine/ui/UiBuild.h"

namespace engine::ui {

// The cast is unchecked, so the object must have been created with a RectTransform, as CreateRect
// does. UIBehaviour::rectTransform is the lookup that can answer null for a plain transform.
RectTransform& Rect(GameObject& go) { return static_cast<RectTransform&>(go.transform()); }
RectTransform& Rect(Component& c) { return Rect(c.gameObject()); }

RectTransform& CreateRect(std::string name, Transform* parent) {
    return Rect(GameObject::CreateWith<RectTransform>(std::move(name), parent));
}

RectTransform& CreateStretched(std::string name, Transform& parent) {
    RectTransform& rt = CreateRect(std::move(name), &parent);
    rt.Stretch();
    return rt;
}

Canvas& CreateCanvas(std::string name, Camera* camera, Transform* parent) {
    GameObject& go = CreateRect(std::move(name), parent).gameObject();
    auto& canvas = go.AddComponent<Canvas>();
    // With a null camera the canvas keeps its default render mode.
    if (camera) {
        canvas.SetRenderMode(RenderMode::ScreenSpaceCamera);
        canvas.SetWorldCamera(camera);
    }
    go.AddComponent<GraphicRaycaster>();
    return canvas;
}

CanvasScaler& AddScaler(Canvas& canvas, Vec2 referenceResolution, float match) {
    // Calling this again for the same canvas changes the existing scaler instead of adding a
    // second one.
    auto& scaler = canvas.gameObject().GetOrAddComponent<CanvasScaler>();
    scaler.SetScaleWithScreenSize(referenceResolution, match);
    return scaler;
}

// Both components are reused if present, so a second call only updates the sorting order.
Canvas& AddSortingCanvas(GameObject& go, int sortingOrder) {
    auto& canvas = go.GetOrAddComponent<Canvas>();
    canvas.SetOverrideSorting(true);
    canvas.SetSortingOrder(sortingOrder);
    go.GetOrAddComponent<GraphicRaycaster>();
    return canvas;
}

UIImage& CreateImage(std::string name, Transform& parent, Color color, Sprite sprite) {
    GameObject& go = CreateRect(std::move(name), &parent).gameObject();
    auto& image = go.AddComponent<UIImage>();
    image.SetColor(color);
    if (sprite.valid()) {
        // Read before the sprite is moved from on the next line.
        bool sliced = sprite.border.any();
        image.SetSprite(std::move(sprite));
        if (sliced) image.SetType(ImageType::Sliced);
    }
    return image;
}

Text& CreateText(std::string name, Transform& parent, std::string text, int fontSize, Color color, TextAnchor alignment) {
    GameObject& go = CreateRect(std::move(name), &parent).gameObject();
    auto& t = go.AddComponent<Text>();
    t.SetText(std::move(text));
    t.SetFontSize(fontSize);
    t.SetColor(color);
    t.SetAlignment(alignment);
    // Text takes no pointer hits, so a press on a label lands on the graphic behind it.
    t.SetRaycastTarget(false);
    return t;
}

Button& CreateButton(std::string name, Transform& parent, std::string label, Color background, Color labelColor,
                     int fontSize, Sprite sprite) {
    UIImage& image = CreateImage(std::move(name), parent, background, std::move(sprite));
    auto& button = image.gameObject().AddComponent<Button>();
    button.SetTargetGraphic(&image);
    // ButtonLabel finds this child by its name, so the two must change together.
    Text& text = CreateText("Text", image.transform(), std::move(label), fontSize, labelColor, TextAnchor::MiddleCenter);
    Rect(text).Stretch();
    return button;
}

// Returns null when the button has no child named "Text", for example one not built by
// CreateButton.
Text* ButtonLabel(Button& button) {
    Transform* t = button.transform().Find("Text");
    return t ? t->gameObject().GetComponent<Text>() : nullptr;
}

Toggle& CreateToggle(std::string name, Transform& parent, Color box, Color check, Sprite boxSprite, Sprite checkSprite) {
    UIImage& background = CreateImage(std::move(name), parent, box, std::move(boxSprite));
    auto& toggle = background.gameObject().AddComponent<Toggle>();
    toggle.SetTargetGraphic(&background);
    UIImage& mark = CreateImage("Checkmark", background.transform(), check, std::move(checkSprite));
    Rect(mark).Stretch();
    // Leaves a margin of 4 units on each side: a 20 by 20 box gets a 12 by 12 mark.
    Rect(mark).SetOffsets({4, 4}, {-4, -4});
    mark.SetRaycastTarget(false);
    toggle.SetGraphic(&mark);
    return toggle;
}

Slider& CreateSlider(std::string name, Transform& parent, Color track, Color fill, Sprite sprite) {
    // The sprite is copied here because the fill uses it again below, where it can be moved.
    UIImage& background = CreateImage(std::move(name), parent, track, sprite);
    auto& slider = background.gameObject().AddComponent<Slider>();
    slider.SetTransition(Transition::None);
    RectTransform& area = CreateStretched("Fill Area", background.transform());
    UIImage& fillImage = CreateImage("Fill", area, fill, std::move(sprite));
    // Both x anchors are 0 and the size is zero, so the fill starts with no width at the left edge
    // while spanning the full height of its area.
    Rect(fillImage).Set({0, 0}, {0, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    fillImage.SetRaycastTarget(false);
    slider.SetFillRect(&Rect(fillImage));
    return slider;
}

ScrollRect& CreateScrollView(std::string name, Transform& parent, Color background) {
    UIImage& image = CreateImage(std::move(name), parent, background);
    auto& scroll = image.gameObject().AddComponent<ScrollRect>();
    RectTransform& viewport = CreateStretched("Viewport", image.transform());
    viewport.gameObject().AddComponent<RectMask2D>();
    RectTransform& content = CreateRect("Content", &viewport);
    // Anchored along the viewport's top edge with the pivot at the top, so the content grows
    // downwards as its height increases.
    content.Set({0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 0});
    auto& layout = content.gameObject().AddComponent<VerticalLayoutGroup>();
    layout.SetChildControlSize(true, true);
    layout.SetChildForceExpand(true, false);
    // The fitter takes the height from the layout group's preferred height, so the scrolled area
    // follows the rows added to it.
    content.gameObject().AddComponent<ContentSizeFitter>().SetVerticalFit(FitMode::PreferredSize);
    scroll.SetViewport(&viewport);
    scroll.SetContent(&content);
    return scroll;
}

InputField& CreateInputField(std::string name, Transform& parent, std::string placeholder, int fontSize,
                             Color background, Color textColor) {
    UIImage& image = CreateImage(std::move(name), parent, background);
    auto& field = image.gameObject().AddComponent<InputField>();
    // The hint has half the alpha of the text colour: 0.8 becomes 0.4.
    Text& hint = CreateText("Placeholder", image.transform(), std::move(placeholder), fontSize,
                            textColor.WithAlpha(textColor.a * 0.5f), TextAnchor::MiddleLeft);
    hint.SetFontStyle(FontStyle::Italic);
    Rect(hint).Stretch();
    Rect(hint).SetOffsets({16, 6}, {-16, -6});
    Text& text = CreateText("Text", image.transform(), "", fontSize, textColor, TextAnchor::MiddleLeft);
    // Long input runs past the edge instead of wrapping onto further lines.
    text.SetHorizontalOverflow(HorizontalWrapMode::Overflow);
    Rect(text).Stretch();
    // The insets match those of the hint, so typed text starts where the hint did.
    Rect(text).SetOffsets({16, 6}, {-16, -6});
    field.SetTextComponent(&text);
    field.SetPlaceholder(&hint);
    field.SetTargetGraphic(&image);
    return field;
}

}  // namespace engine::ui
