/*
 * Feeds taps, presses, moves, keys and text into an app with a 1000 by 1000 screen and checks
 * which element reacts and how its state changes. EventFixture builds the event system and one
 * canvas, and its helpers place elements by pixel. Input is queued first and handled by the next
 * ui.Step(), so a test injects, steps and then checks. A step is also needed after building or
 * moving elements, since hit tests rely on placed canvases. HitAt skips the input queue and asks
 * the event system directly what lies at a point.
 */
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/input/Input.h"
#include "engine/world/Camera.h"

using namespace engine;
using namespace ui_test;

namespace {

// Records the pointer events that reach it.
struct PointerProbe : Component, IPointerDownHandler, IPointerUpHandler {
    // Counters and not flags, so that an event delivered twice would be noticed.
    int downs = 0, ups = 0;
    void OnPointerDown(PointerEventData&) override { ++downs; }
    void OnPointerUp(PointerEventData&) override { ++ups; }
};

// `input` is looked up from `ui.app`, so `ui` must be declared first. The two pointers are filled
// in SetUp and are not owned by the fixture.
struct EventFixture : ::testing::Test {
    UiApp ui{1000, 1000};
    Input& input = Input::For(ui.app);
    EventSystem* events = nullptr;
    Canvas* canvas = nullptr;

    void SetUp() override {
        events = &ui.Events();
        canvas = &ui::CreateCanvas("Canvas");  // constant pixel size: canvas units are pixels
    }
    // An image centred at (x, y) on the screen.
    UIImage& Box(const char* name, Transform& parent, float x, float y, float w = 100, float h = 100) {
        UIImage& img = ui::CreateImage(name, parent, {1, 1, 1, 1});
        // Both anchors sit in the parent's lower left corner and the pivot is the centre, so x and
        // y count from that corner. For a parent smaller than the screen they are no longer screen
        // coordinates, and the callers below re-anchor such boxes.
        ui::Rect(img).Set({0, 0}, {0, 0}, {0.5f, 0.5f}, {x, y}, {w, h});
        return img;
    }
    Button& MakeButton(const char* name, Transform& parent, float x, float y) {
        UIImage& img = Box(name, parent, x, y);
        // The button sits on the image's own object, so a hit on the image names the control
        // directly.
        return img.gameObject().AddComponent<Button>();
    }
    void Tap(Vec2 p) {
        input.InjectTap(p);
        // Gives the tap two frames to play out before the caller looks at the result.
        ui.Step(2);
    }
    GameObject* HitAt(Vec2 p) {
        ui.Step();  // canvases placed
        auto hits = events->RaycastAll(p);
        // Hits are ordered from the top down, so the front one is what a pointer would reach; null
        // means that nothing was hit.
        return hits.empty() ? nullptr : hits.front().gameObject;
    }
};

TEST_F(EventFixture, TapClicksTheButtonOnceAndListenersCanBeRemoved) {
    Button& button = MakeButton("Button", canvas->transform(), 500, 500);
    int clicks = 0, keyed = 0;
    Connection c = button.onClick.AddListener([&] { ++clicks; });
    button.onClick.SetListener("bound-once", [&] { ++keyed; });
    // The same key again replaces the earlier listener, so one tap adds 1 to `keyed` and not 2.
    button.onClick.SetListener("bound-once", [&] { ++keyed; });
    ui.Step();
    Tap({500, 500});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(keyed, 1);

    button.onClick.RemoveListener(c);
    // Off centre but still within the button's 450 to 550 span. Only the keyed listener is left to
    // count it.
    Tap({520, 480});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(keyed, 2);

    button.SetInteractable(false);
    Tap({500, 500});
    EXPECT_EQ(keyed, 2);
}

TEST_F(EventFixture, ClickNeedsPressAndReleaseOverTheSameElement) {
    Button& a = MakeButton("A", canvas->transform(), 200, 500);
    Button& b = MakeButton("B", canvas->transform(), 800, 500);
    int clicksA = 0, clicksB = 0;
    a.onClick.AddListener([&] { ++clicksA; });
    b.onClick.AddListener([&] { ++clicksB; });
    ui.Step();
    input.InjectPress({200, 500});
    ui.Step();
    EXPECT_EQ(a.currentSelectionState(), SelectionState::Pressed);
    // Released over B, which was never pressed, so neither button has both halves of a click.
    input.InjectRelease({800, 500});
    ui.Step();
    EXPECT_EQ(clicksA, 0);
    EXPECT_EQ(clicksB, 0);
    // Sliding off and back on before the release still clicks.
    input.InjectPress({200, 500});
    ui.Step();
    input.Enqueue(InputEvent::Pointer(InputEvent::Kind::PointerMove, PointerDevice::Mouse, {205, 505}));
    ui.Step();
    input.InjectRelease({205, 505});
    ui.Step();
    EXPECT_EQ(clicksA, 1);
}

TEST_F(EventFixture, TopmostTargetWinsAcrossCanvasesSiblingsAndGroups) {
    // Back spans 300 to 700 and Front 450 to 550, so (650, 650) can only reach Back.
    UIImage& back = Box("Back", canvas->transform(), 500, 500, 400, 400);
    UIImage& front = Box("Front", canvas->transform(), 500, 500);
    EXPECT_EQ(HitAt({500, 500}), &front.gameObject());  // later sibling above
    EXPECT_EQ(HitAt({650, 650}), &back.gameObject());

    front.SetRaycastTarget(false);
    EXPECT_EQ(HitAt({500, 500}), &back.gameObject());
    front.SetRaycastTarget(true);

    // A canvas group that blocks no touches lets them through; an inactive object is not hit.
    auto& group = front.gameObject().AddComponent<CanvasGroup>();
    group.SetBlocksRaycasts(false);
    EXPECT_EQ(HitAt({500, 500}), &back.gameObject());
    group.SetBlocksRaycasts(true);
    front.gameObject().SetActive(false);
    EXPECT_EQ(HitAt({500, 500}), &back.gameObject());
    front.gameObject().SetActive(true);

    // A higher-order overlay canvas is above; one without a raycaster receives nothing.
    Canvas& popup = ui::CreateCanvas("Popup");
    popup.SetSortingOrder(10);
    UIImage& popupBox = Box("PopupBox", popup.transform(), 500, 500);
    EXPECT_EQ(HitAt({500, 500}), &popupBox.gameObject());
    // Only the raycaster is switched off. The popup canvas and its box stay active, yet the hit
    // falls through to the canvas below.
    popup.GetComponent<GraphicRaycaster>()->SetEnabled(false);
    EXPECT_EQ(HitAt({500, 500}), &front.gameObject());
    popup.GetComponent<GraphicRaycaster>()->SetEnabled(true);

    // A nested canvas overriding sorting above the popup's order wins even though it sits in
    // the lower canvas.
    UIImage& badge = Box("Badge", back.transform(), 0, 0, 50, 50);
    // Box anchors to the corner, which would put the badge on Back's lower left corner. Centre
    // anchors bring it to (500, 500), under the tested point.
    ui::Rect(badge).SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    // 20 beats the popup's 10. With -1 further down, the badge falls behind the popup again.
    ui::AddSortingCanvas(badge.gameObject(), 20);
    EXPECT_EQ(HitAt({500, 500}), &badge.gameObject());
    badge.GetComponent<Canvas>()->SetSortingOrder(-1);
    EXPECT_EQ(HitAt({500, 500}), &popupBox.gameObject());
}

TEST_F(EventFixture, OverlayCanvasesAreAboveCameraCanvases) {
    GameObject& camObject = GameObject::Create("Camera");
    camObject.transform().SetPosition({0, 0, -10});
    auto& cam = camObject.AddComponent<Camera>();
    Canvas& main = ui::CreateCanvas("Main", &cam);
    // A very high order, to show that the overlay wins by its mode and not by number.
    main.SetSortingOrder(30000);
    UIImage& board = Box("BoardButton", main.transform(), 500, 500);
    UIImage& overlayBox = Box("Toast", canvas->transform(), 500, 500);
    EXPECT_EQ(HitAt({500, 500}), &overlayBox.gameObject());
    overlayBox.gameObject().SetActive(false);
    EXPECT_EQ(HitAt({500, 500}), &board.gameObject());
    // The hit is in the camera canvas's world space, the board's plane.
    auto hits = events->RaycastAll({500, 500});
    ASSERT_FALSE(hits.empty());
    // The middle of the screen maps to the camera's x of 0. A z of 0 is the canvas plane, whereas
    // the camera stands at -10.
    EXPECT_NEAR(hits[0].worldPosition.x, 0, 1e-4f);
    EXPECT_NEAR(hits[0].worldPosition.z, 0, 1e-4f);
}

TEST_F(EventFixture, PressingSelectsASelectableAndAnythingElseClearsIt) {
    // Fills the screen behind the button, so the tap at (100, 100) lands on an element that is not
    // selectable instead of on empty space.
    UIImage& background = Box("Background", canvas->transform(), 500, 500, 1000, 1000);
    Button& button = MakeButton("Button", canvas->transform(), 500, 500);
    button.gameObject().SetTag("IgnoreBlockCancel");
    ui.Step();
    Tap({500, 500});
    ASSERT_EQ(events->currentSelectedGameObject(), &button.gameObject());
    EXPECT_TRUE(events->currentSelectedGameObject()->CompareTag("IgnoreBlockCancel"));
    // The selection outlasts the release, so the button goes to Selected and not back to Normal.
    EXPECT_EQ(button.currentSelectionState(), SelectionState::Selected);
    Tap({100, 100});
    EXPECT_EQ(events->currentSelectedGameObject(), nullptr);
    EXPECT_EQ(button.currentSelectionState(), SelectionState::Normal);
    (void)background;
}

TEST_F(EventFixture, PointerHandlersBubbleToTheNearestAncestorThatHasThem) {
    UIImage& panel = Box("Panel", canvas->transform(), 500, 500, 400, 400);
    // Only the panel handles pointer events. The icon lies on top and takes the hit, so the events
    // must climb one level.
    auto& probe = panel.gameObject().AddComponent<PointerProbe>();
    UIImage& icon = Box("Icon", panel.transform(), 0, 0, 50, 50);
    ui::Rect(icon).SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    ui.Step();
    input.InjectPress({500, 500});
    ui.Step();
    // `pointerPress` is the object whose handler took the press, `rawPointerPress` the one
    // actually hit.
    EXPECT_EQ(events->pointer().pointerPress, &panel.gameObject());
    EXPECT_EQ(events->pointer().rawPointerPress, &icon.gameObject());
    input.InjectRelease({500, 500});
    ui.Step();
    EXPECT_EQ(probe.downs, 1);
    EXPECT_EQ(probe.ups, 1);
}

TEST_F(EventFixture, PointerOverUiFollowsThePointer) {
    Box("Box", canvas->transform(), 500, 500);
    ui.Step();
    // Moves alone, without a press, must update the state. The box spans 450 to 550, so the second
    // move to (50, 50) leaves it.
    input.Enqueue(InputEvent::Pointer(InputEvent::Kind::PointerMove, PointerDevice::Mouse, {500, 500}));
    ui.Step();
    EXPECT_TRUE(events->IsPointerOverGameObject());
    input.Enqueue(InputEvent::Pointer(InputEvent::Kind::PointerMove, PointerDevice::Mouse, {50, 50}));
    ui.Step();
    EXPECT_FALSE(events->IsPointerOverGameObject());
}

TEST_F(EventFixture, CanvasGroupsDisableTheirControls) {
    Button& button = MakeButton("Button", canvas->transform(), 500, 500);
    int clicks = 0;
    button.onClick.AddListener([&] { ++clicks; });
    auto& group = canvas->gameObject().AddComponent<CanvasGroup>();
    // The button's own interactable flag is never touched; the group on the canvas object above it
    // is enough to disable it and, later, to enable it again.
    group.SetInteractable(false);
    ui.Step();
    EXPECT_EQ(button.currentSelectionState(), SelectionState::Disabled);
    Tap({500, 500});
    EXPECT_EQ(clicks, 0);
    group.SetInteractable(true);
    Tap({500, 500});
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventFixture, ColourTintFollowsTheState) {
    Button& button = MakeButton("Button", canvas->transform(), 500, 500);
    ColorBlock colors;
    // Each state gets a different colour, so the tint alone tells which state the button shows.
    colors.normalColor = Color::FromHex("#FFFFFF");
    colors.pressedColor = Color::FromHex("#EEF1F4");
    colors.selectedColor = Color::FromHex("#F6F8FA");
    colors.disabledColor = Color::FromHex("#F4F6F8");
    colors.fadeDuration = 0.12f;
    button.SetColors(colors);
    Graphic& g = *button.targetGraphic();
    ui.Step();
    EXPECT_EQ(g.tintColor(), colors.normalColor);
    input.InjectPress({500, 500});
    // One step lets the press take effect; the ten after it give the fade its time.
    ui.Step();
    ui.Step(10);  // past the fade
    EXPECT_EQ(g.tintColor(), colors.pressedColor);
    input.InjectRelease({500, 500});
    ui.Step(10);
    // The button stays selected after the release, so the tint settles on the selected colour and
    // not the normal one.
    EXPECT_EQ(g.tintColor(), colors.selectedColor);
    button.SetInteractable(false);
    ui.Step();
    // A single frame is shorter than the 0.12 s fade, so a tint already at its target would mean
    // that the colour jumped.
    Color midway = g.tintColor();
    EXPECT_NE(midway, colors.disabledColor);  // still fading
    ui.Step(10);
    EXPECT_EQ(g.tintColor(), colors.disabledColor);
}

TEST_F(EventFixture, ToggleFlipsAndSliderFollowsThePress) {
    Toggle& toggle = ui::CreateToggle("Toggle", canvas->transform(), {1, 1, 1, 1}, {0, 0, 0, 1});
    ui::Rect(toggle).Set({0, 0}, {0, 0}, {0.5f, 0.5f}, {200, 800}, {60, 60});
    std::vector<bool> changes;
    toggle.onValueChanged.AddListener([&](bool on) { changes.push_back(on); });
    Slider& slider = ui::CreateSlider("Slider", canvas->transform(), {1, 1, 1, 1}, {0, 1, 0, 1});
    // The pivot is on the left edge, so the slider runs from x = 100 to 900. A tap at 300 is then
    // (300 - 100) / 800 = 0.25.
    ui::Rect(slider).Set({0, 0}, {0, 0}, {0, 0.5f}, {100, 300}, {800, 40});
    slider.SetInteractable(true);
    ui.Step();
    Tap({200, 800});
    Tap({200, 800});
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
    ui.Step(10);  // past the check mark's fade
    // Two taps leave the toggle off, so its check mark must have faded to alpha 0.
    EXPECT_EQ(toggle.graphic()->tintColor().a, 0);

    Tap({300, 300});  // a quarter of the way along
    EXPECT_NEAR(slider.value(), 0.25f, 0.01f);
    // The fill shows the value through its right anchor, which therefore has to match it.
    EXPECT_NEAR(slider.fillRect()->anchorMax().x, 0.25f, 0.01f);
    slider.SetValue(2);  // clamped into [0, 1]
    EXPECT_EQ(slider.value(), 1);
}

TEST_F(EventFixture, InputFieldTypesWithinAUtf16Limit) {
    InputField& field = ui::CreateInputField("Field", canvas->transform(), "Enter code", 28, {1, 1, 1, 1}, {0, 0, 0, 1});
    ui::Rect(field).Set({0, 0}, {0, 0}, {0.5f, 0.5f}, {500, 500}, {400, 80});
    // Counted in UTF-16 units, not bytes or characters: "ab" and one emoji use 2 + 2 = 4, which
    // leaves room for "c" but not for a second emoji.
    field.SetCharacterLimit(5);
    std::vector<std::string> values, ended;
    field.onValueChanged.AddListener([&](const std::string& v) { values.push_back(v); });
    field.onEndEdit.AddListener([&](const std::string& v) { ended.push_back(v); });
    ui.Step();
    EXPECT_FALSE(field.isFocused());
    Tap({500, 500});
    ASSERT_TRUE(field.isFocused());
    EXPECT_TRUE(input.textInputActive());
    EXPECT_EQ(events->currentSelectedGameObject(), &field.gameObject());

    input.InjectText("ab\xF0\x9F\x98\x80");  // "ab" and an emoji (two UTF-16 units)
    ui.Step();
    EXPECT_EQ(field.text(), "ab\xF0\x9F\x98\x80");
    input.InjectText("\xF0\x9F\x98\x80");  // a second emoji would take 6 units: refused whole
    ui.Step();
    EXPECT_EQ(field.text(), "ab\xF0\x9F\x98\x80");
    input.InjectText("c");
    ui.Step();
    // The literal is split because a hex escape takes in every hex digit that follows, and "c" is
    // one.
    EXPECT_EQ(field.text(), "ab\xF0\x9F\x98\x80" "c");
    // The placeholder is hidden as long as the field holds text.
    EXPECT_FALSE(field.placeholder()->enabled());

    // The first backspace takes the "c", the second the emoji with all four of its bytes.
    input.InjectKey(KeyCode::Backspace);
    ui.Step();
    input.InjectKey(KeyCode::Backspace);
    ui.Step();
    EXPECT_EQ(field.text(), "ab");  // the emoji went whole

    // The back key stays with game code.
    input.InjectKey(KeyCode::Back);
    ui.Step();
    EXPECT_TRUE(input.backPressedThisFrame());
    EXPECT_EQ(field.text(), "ab");

    // Return ends the edit: focus and text input go, and onEndEdit fires. That it fired once in
    // all also shows that the back key did not end the edit.
    input.InjectKey(KeyCode::Return);
    ui.Step();
    EXPECT_FALSE(field.isFocused());
    EXPECT_EQ(ended, (std::vector<std::string>{"ab"}));
    // The refused emoji changed nothing and so raised no event.
    EXPECT_EQ(values.size(), 4u);  // typed, typed, two backspaces
    EXPECT_FALSE(input.textInputActive());

    // A longer text set from code is cut without splitting a code point.
    field.SetText("1234\xF0\x9F\x98\x80");
    // Four units are used and one is left. The emoji needs two, so it is dropped whole.
    EXPECT_EQ(field.text(), "1234");
}

TEST_F(EventFixture, ScrollViewDragsWithinItsContent) {
    ScrollRect& scroll = ui::CreateScrollView("Scroll", canvas->transform(), {1, 1, 1, 1});
    ui::Rect(scroll).Set({0, 0}, {0, 0}, {0.5f, 0.5f}, {500, 500}, {400, 400});
    scroll.scrollSensitivity = 18;
    RectTransform* content = scroll.content();
    Button* inner = nullptr;
    // Ten items of 100 make the content 1000 high in a view of 400, which leaves 600 to scroll.
    for (int i = 0; i < 10; ++i) {
        Button& b = ui::CreateButton("Item", *content, "Item", {1, 1, 1, 1}, {0, 0, 0, 1});
        b.gameObject().AddComponent<LayoutElement>().SetPreferredHeight(100);
        if (i == 0) inner = &b;
    }
    int clicks = 0;
    inner->onClick.AddListener([&] { ++clicks; });
    // Lets the layout settle, since the height and positions below depend on it.
    ui.Step(2);
    ASSERT_NEAR(content->height(), 1000, 0.01f);
    // 1 is the top of the content and 0 the bottom.
    EXPECT_NEAR(scroll.verticalNormalizedPosition(), 1, 1e-4f);

    // Drag up by 250 pixels, starting on a button: the drag wins and no click happens.
    input.InjectPress({500, 650});
    ui.Step();
    for (float y = 650; y <= 900; y += 50) {
        input.Enqueue(InputEvent::Pointer(InputEvent::Kind::PointerMove, PointerDevice::Mouse, {500, y}));
        ui.Step();
    }
    input.InjectRelease({500, 900});
    ui.Step();
    EXPECT_EQ(clicks, 0);
    float dragged = content->anchoredPosition().y;
    // The content may lag behind the pointer, so the lower bound is loose, but it must never move
    // further than the pointer's 250 pixels.
    EXPECT_GT(dragged, 150);
    EXPECT_LE(dragged, 250);

    // Clamped at the bottom end: never more than the hidden 600 units.
    input.InjectPress({500, 350});
    ui.Step();
    // 700 more pixels on top of at least 150 is well beyond the 600 available, so only the clamp
    // can stop the content there.
    for (float y = 350; y <= 1050; y += 100) {
        input.Enqueue(InputEvent::Pointer(InputEvent::Kind::PointerMove, PointerDevice::Mouse, {500, y}));
        ui.Step();
    }
    input.InjectRelease({500, 1000});
    ui.Step();
    EXPECT_NEAR(content->anchoredPosition().y, 600, 0.01f);
    EXPECT_NEAR(scroll.verticalNormalizedPosition(), 0, 1e-4f);

    // The wheel moves by the sensitivity; "scroll to the top" returns to 1.
    events->AddScroll({0, 1});
    // The last release was at y = 1000, outside the view's 300 to 700, so the pointer has to come
    // back over it for the wheel to count. One notch at sensitivity 18 moves 600 to 582.
    input.Enqueue(InputEvent::Pointer(InputEvent::Kind::PointerMove, PointerDevice::Mouse, {500, 500}));
    ui.Step();
    EXPECT_NEAR(content->anchoredPosition().y, 582, 0.01f);
    scroll.SetVerticalNormalizedPosition(1);
    EXPECT_NEAR(content->anchoredPosition().y, 0, 0.01f);

    // Items outside the viewport are clipped for touches: the sixth item lies below it here.
    EXPECT_EQ(HitAt({500, 150}), nullptr);
    // Back at the top, the first item spans y = 600 to 700. The sixth spans 100 to 200, below the
    // view's lower edge at 300.
    EXPECT_EQ(HitAt({500, 650}), &inner->gameObject());
}

}  // namespace
