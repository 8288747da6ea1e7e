#pragma once
// Building views from code: one call per element for the common shapes (canvas, rectangle,
// image, text, button, toggle, slider, scroll view, input field), each returning the new
// component with its rectangle ready to be anchored and sized.
//
//   Canvas& canvas = ui::CreateCanvas("Canvas");
//   ui::AddScaler(canvas, {1080, 1920}, 0.5f);
//   UIImage& card = ui::CreateImage("Card", canvas.transform(), Color::FromHex("#F8FAFC"));
//   ui::Rect(card).SetAnchors({0.08f, 0.5f}, {0.92f, 0.5f});

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIImage.h"

namespace engine::ui {

// The rectangle of a UI object (it must have been created with one).
RectTransform& Rect(GameObject& go);
RectTransform& Rect(Component& c);

// A new object with a rectangle, as the parent's last child.
RectTransform& CreateRect(std::string name, Transform* parent = nullptr);
// The same, stretched over the whole parent.
RectTransform& CreateStretched(std::string name, Transform& parent);

// A root canvas with a raycaster (in camera mode when given a camera).
Canvas& CreateCanvas(std::string name, Camera* camera = nullptr, Transform* parent = nullptr);
CanvasScaler& AddScaler(Canvas& canvas, Vec2 referenceResolution, float matchWidthOrHeight);
// A nested canvas that overrides sorting, with its own raycaster.
Canvas& AddSortingCanvas(GameObject& go, int sortingOrder);

UIImage& CreateImage(std::string name, Transform& parent, Color color, Sprite sprite = {});
Text& CreateText(std::string name, Transform& parent, std::string text, int fontSize, Color color,
                 TextAnchor alignment = TextAnchor::UpperLeft);
// An image with a button and a centred label stretched over it (the label is "Text").
Button& CreateButton(std::string name, Transform& parent, std::string label, Color background, Color labelColor,
                     int fontSize = 28, Sprite sprite = {});
Text* ButtonLabel(Button& button);
// A box (the toggle's image) with a check mark image inside ("Checkmark").
Toggle& CreateToggle(std::string name, Transform& parent, Color box, Color check, Sprite boxSprite = {},
                     Sprite checkSprite = {});
// A track image with a fill area and fill ("Fill Area/Fill").
Slider& CreateSlider(std::string name, Transform& parent, Color track, Color fill, Sprite sprite = {});
// "Viewport" (clipping) and "Viewport/Content" (a vertical layout that grows with its items).
ScrollRect& CreateScrollView(std::string name, Transform& parent, Color background);
// A background image with "Placeholder" and "Text" children.
InputField& CreateInputField(std::string name, Transform& parent, std::string placeholder, int fontSize,
                             Color background, Color textColor);

}  // namespace engine::ui
