/*
 * Feeds hand-made SDL events and injected taps, keys and text to the input system and checks the
 * state each frame ends up with. The fixture plays a script: the Step that runs while the counter
 * is n translates and enqueues entry n of sdlFrames, then the counter moves on. SDL counts y down
 * from the top and the engine counts it up from the bottom, so on the 540 by 960 screen the two y
 * values of a point add up to 960. Pressed and released flags last one frame, so they are read
 * right after their Step.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/SdlInput.h"

using namespace engine;

namespace {

// Real SDL_Event values, built without a window or SDL_Init.
SDL_Event MouseButton(Uint32 type, int x, int y, Uint32 which = 0) {
    // Zeroing the union first gives the fields that are not set below a known value.
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// SDL gives finger positions as fractions of the window, not pixels: (0.5, 0.25) on 540 by 960 is
// pixel (270, 240).
SDL_Event Finger(Uint32 type, float nx, float ny, SDL_FingerID id = 1) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = nx;
    e.tfinger.y = ny;
    return e;
}

// A non-zero repeat marks the key-down events the system sends while a key is held.
SDL_Event Key(SDL_Scancode sc, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = sc;
    e.key.repeat = repeat;
    return e;
}

struct Snapshot {
    bool down, held, up;
    Vec2 position;
    bool operator==(const Snapshot&) const = default;
};

// The order of the members matters: input is a reference obtained from app, so app has to be
// constructed first.
struct InputFixture : ::testing::Test {
    App app;
    Input& input = Input::For(app);
    std::vector<std::vector<SDL_Event>> sdlFrames;  // events SDL delivers, frame by frame
    int frame = 0;

    void SetUp() override {
        app.SetScreenSize(540, 960);
        input.SetEventSource([this](Input& in) {
            // Once the script has run out, a frame gets no SDL events, so a test may Step further
            // than its script or use no script at all.
            if (frame < static_cast<int>(sdlFrames.size())) {
                std::vector<InputEvent> out;
                for (const SDL_Event& e : sdlFrames[static_cast<std::size_t>(frame)])
                    TranslateSdlEvent(e, app.screenWidth(), app.screenHeight(), out);
                for (auto& ev : out) in.Enqueue(ev);
            }
        });
    }
    void Step() {
        app.Step(0.02f);
        // Counted after the Step, because the event source reads the counter during it.
        ++frame;
    }
    Snapshot Mouse() const {
        return {input.GetMouseButtonDown(0), input.GetMouseButton(0), input.GetMouseButtonUp(0), input.mousePosition()};
    }
    std::vector<Snapshot> Record(int frames) {
        std::vector<Snapshot> out;
        for (int i = 0; i < frames; ++i) {
            Step();
            out.push_back(Mouse());
        }
        return out;
    }
};

TEST_F(InputFixture, ASyntheticTapReachesTheSameStateAsSdlEvents) {
    // SDL: press at window pixel (100, 160) on one frame, release on the next.
    sdlFrames = {{MouseButton(SDL_MOUSEBUTTONDOWN, 100, 160)}, {MouseButton(SDL_MOUSEBUTTONUP, 100, 160)}, {}};
    std::vector<Snapshot> fromSdl = Record(3);

    // With no script left, the second recording is fed by the injected tap alone.
    sdlFrames.clear();
    // One injected tap covers two frames, press and release. Its y is 960 - 160 = 800.
    input.InjectTap({100, 800});  // the same point, bottom-left origin
    std::vector<Snapshot> fromInjection = Record(3);
    EXPECT_EQ(fromSdl, fromInjection);

    ASSERT_EQ(fromSdl.size(), 3u);
    EXPECT_EQ(fromSdl[0], (Snapshot{true, true, false, {100, 800}}));
    // In the release frame the button already reads as not held. The position stays where it was
    // even after the release.
    EXPECT_EQ(fromSdl[1], (Snapshot{false, false, true, {100, 800}}));
    EXPECT_EQ(fromSdl[2], (Snapshot{false, false, false, {100, 800}}));
}

TEST_F(InputFixture, TapsGivenInScreenshotPixelsFlipToTheBottomLeftOrigin) {
    input.InjectTapAtPixel({100, 160});
    Step();
    EXPECT_EQ(input.mousePosition(), (Vec2{100, 800}));
    EXPECT_TRUE(input.GetMouseButtonDown());
}

TEST_F(InputFixture, PressAndReleaseInOneFrameStillCountAsAPress) {
    sdlFrames = {{MouseButton(SDL_MOUSEBUTTONDOWN, 5, 5), MouseButton(SDL_MOUSEBUTTONUP, 5, 5)}};
    Step();
    EXPECT_TRUE(input.GetMouseButtonDown());
    EXPECT_TRUE(input.GetMouseButtonUp());
    // Both edges are kept for the frame although the button ends it released, so code that polls
    // just the held state would miss this click.
    EXPECT_FALSE(input.GetMouseButton());
}

TEST_F(InputFixture, MouseEventsSynthesisedFromTouchesAreIgnored) {
    // SDL can send a mouse event along with a touch, marked by SDL_TOUCH_MOUSEID. Finger and mouse
    // are the same point here, and its y becomes 960 - 240 = 720.
    sdlFrames = {{Finger(SDL_FINGERDOWN, 0.5f, 0.25f), MouseButton(SDL_MOUSEBUTTONDOWN, 270, 240, SDL_TOUCH_MOUSEID)},
                 {Finger(SDL_FINGERUP, 0.5f, 0.25f), MouseButton(SDL_MOUSEBUTTONUP, 270, 240, SDL_TOUCH_MOUSEID)}};
    Step();
    EXPECT_TRUE(input.touchSupported());
    EXPECT_TRUE(input.primaryTouchPressedThisFrame());
    EXPECT_TRUE(input.primaryTouchPressed());
    EXPECT_EQ(input.primaryTouchPosition(), (Vec2{270, 720}));
    EXPECT_FALSE(input.GetMouseButtonDown()) << "one tap is not seen twice";
    Step();
    EXPECT_TRUE(input.primaryTouchReleasedThisFrame());
    EXPECT_FALSE(input.primaryTouchPressed());
    EXPECT_FALSE(input.GetMouseButtonUp());
}

TEST_F(InputFixture, ASecondFingerDoesNotTakeOverThePrimaryTouch) {
    // Finger 1 is the primary touch. After it lifts, finger 2 is still down and moving but is not
    // promoted. In the last frame finger 2 lifts before finger 3 lands, so no touch is left at
    // that moment and finger 3 becomes primary.
    sdlFrames = {{Finger(SDL_FINGERDOWN, 0.1f, 0.1f, 1)},
                 {Finger(SDL_FINGERDOWN, 0.9f, 0.9f, 2)},
                 {Finger(SDL_FINGERUP, 0.1f, 0.1f, 1)},
                 {Finger(SDL_FINGERMOTION, 0.5f, 0.5f, 2)},
                 {Finger(SDL_FINGERUP, 0.5f, 0.5f, 2), Finger(SDL_FINGERDOWN, 0.2f, 0.2f, 3)}};
    Step();
    Step();
    EXPECT_EQ(input.touchCount(), 2);
    EXPECT_FALSE(input.primaryTouchPressedThisFrame());
    Step();
    EXPECT_TRUE(input.primaryTouchReleasedThisFrame());
    Step();
    EXPECT_FALSE(input.primaryTouchPressed());
    EXPECT_EQ(input.touchCount(), 1);
    Step();
    EXPECT_TRUE(input.primaryTouchPressedThisFrame()) << "a new touch after all were lifted";
}

TEST_F(InputFixture, EscapeAndAndroidBackAreTheBackKeyForOneFrame) {
    for (SDL_Scancode sc : {SDL_SCANCODE_ESCAPE, SDL_SCANCODE_AC_BACK}) {
        // Restarts the script for the second key. The counter would otherwise stand at 2, the
        // empty entry, and the press would never be delivered.
        frame = 0;
        sdlFrames = {{Key(sc)}, {Key(sc, 1)}, {}};
        Step();
        EXPECT_TRUE(input.backPressedThisFrame()) << sc;
        Step();
        EXPECT_FALSE(input.backPressedThisFrame()) << "a held key does not press again";
    }
    input.InjectKey(KeyCode::Back);
    // The counter is at the empty entry again, so the press seen here comes from InjectKey.
    Step();
    EXPECT_TRUE(input.backPressedThisFrame());
}

TEST_F(InputFixture, TextArrivesPerFrameAndTextInputCanBeSwitched) {
    std::vector<bool> switches;
    input.SetTextInputSwitch([&](bool on) { switches.push_back(on); });
    input.StartTextInput();
    // Starting again while text input is active does not call the switch, so the list below holds
    // a single true.
    input.StartTextInput();
    EXPECT_TRUE(input.textInputActive());
    SDL_Event t{};
    t.type = SDL_TEXTINPUT;
    // The text field of an SDL event is a fixed array, so the copy is bounded by its size. The
    // last two bytes are one UTF-8 character.
    std::snprintf(t.text.text, sizeof t.text.text, "%s", "h\xC3\xA9");
    sdlFrames = {{t, Key(SDL_SCANCODE_BACKSPACE)}};
    input.InjectText("llo");
    Step();
    EXPECT_EQ(input.textThisFrame(), "llo" "h\xC3\xA9") << "injected first: it was queued before the frame's SDL events";
    EXPECT_TRUE(input.GetKeyDown(KeyCode::Backspace));
    Step();
    EXPECT_EQ(input.textThisFrame(), "");
    input.StopTextInput();
    EXPECT_EQ(switches, (std::vector<bool>{true, false}));
}

TEST_F(InputFixture, WindowResizesSetTheScreenSizeAndQuitRequestsQuit) {
    SDL_Event resize{};
    resize.type = SDL_WINDOWEVENT;
    resize.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    // For window size events SDL puts the width in data1 and the height in data2.
    resize.window.data1 = 720;
    resize.window.data2 = 1280;
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    sdlFrames = {{resize}, {quit}};
    Step();
    EXPECT_TRUE(input.screenSizeChangedThisFrame());
    EXPECT_EQ(app.screenWidth(), 720);
    EXPECT_EQ(app.screenHeight(), 1280);
    EXPECT_FALSE(app.quitRequested());
    Step();
    EXPECT_FALSE(input.screenSizeChangedThisFrame());
    EXPECT_TRUE(app.quitRequested());
}

TEST_F(InputFixture, OnlyTheLeftButtonCounts) {
    SDL_Event right = MouseButton(SDL_MOUSEBUTTONDOWN, 1, 1);
    // The helper builds a left-button event, so the button is replaced here. The press must not
    // turn up as button 0 or as button 1.
    right.button.button = SDL_BUTTON_RIGHT;
    sdlFrames = {{right}};
    Step();
    EXPECT_FALSE(input.GetMouseButtonDown(0));
    EXPECT_FALSE(input.GetMouseButtonDown(1));
}

TEST(InputServiceTest, OneInputPerAppFoundThroughTheCurrentApp) {
    App app;
    // Compares addresses, so two equal but separate Input objects would fail.
    EXPECT_EQ(&Input::Current(), &Input::For(app));
}

}  // namespace
