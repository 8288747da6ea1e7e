/*
 * Runs the loading screen from opening to closing and keeps at most one view registered in two
 * static references. Callers set a target progress and a status text; Update moves the shown
 * values towards them each frame and turns the dots and tips, but stands still while an error is
 * visible. ShowError stores the two callbacks and raises an overlay that is built on first use,
 * and the button handlers hide it again before they call back. Template references may be missing,
 * so they are looked up by path and tested before use.
 */
#include "src/account/LoadingView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/UiBuild.h"
#include "src/account/ViewManager.h"
#include "src/online/ConfigCtrl.h"
#include "src/online/CustomLanguageKey.h"
#include "src/online/GoogleSdkRuntime.h"

namespace Kelvado::OnlineSdk {

// OpenView and CloseView go by `myView` to tell whether a view is open; `_instance` is the
// component handed to callers. Both are cleared together on closing, and OnDestroy clears them
// when the view goes away by another route.
engine::Ref<engine::GameObject> LoadingView::myView;
engine::Ref<LoadingView> LoadingView::_instance;

namespace {

std::string TextOf(std::string_view key) { return ConfigCtrl::GetStringByKey(key); }

struct Vec2Pair {
    engine::Vec2 min, max;
};

// Text of white space alone gives an empty string, which SetStatusText takes as a request for the
// default status.
std::string Trim(const std::string& s) {
    auto first = s.find_first_not_of(" \t\r\n\v\f");
    if (first == std::string::npos) return {};
    auto last = s.find_last_not_of(" \t\r\n\v\f");
    return s.substr(first, last - first + 1);
}

void SetLabel(engine::Button* button, const std::string& text) {
    if (!button) return;
    if (engine::Text* label = button->gameObject().GetComponentInChildren<engine::Text>(true)) label->SetText(text);
}

}  // namespace

LoadingView* LoadingView::OpenView() {
    if (myView) return _instance.Get();
    engine::GameObject* view = ViewManager::LoadViewObj(ResourcePath);
    if (!view) {
        engine::Log::Error("LoadingView: failed to load prefab at Resources/UI/LoadingView.");
        return nullptr;
    }
    myView = view;
    LoadingView* component = view->GetComponent<LoadingView>();
    if (!component) {
        engine::Log::Error("LoadingView: prefab is missing the LoadingView component.");
        return nullptr;
    }
    _instance = component;
    return component;
}

void LoadingView::CloseView() {
    if (!myView) return;
    ViewManager::CloseView(myView.Get());
    myView.Reset();
    _instance.Reset();
}

void LoadingView::Awake() {
    _instance = this;
    // Comes first because everything below skips a reference that is null: a text found later
    // would stay without its wording.
    ResolveReferences();
    RaiseCanvas();
    if (retryButton) retryButton->onClick.SetListener("LoadingView.Retry", [this] { OnRetryClicked(); });
    if (quitButton) quitButton->onClick.SetListener("LoadingView.Quit", [this] { OnQuitClicked(); });
    if (errorPanel) errorPanel->SetActive(false);

    if (tipText) tipText->SetText(TextOf(CustomLanguageKey::LoadingTipKeys[0]));
    _tipIndex = 0;
    ShowAccountTexts();
    if (errorTipText) errorTipText->SetText(TextOf(CustomLanguageKey::LoadingErrorTip));
    SetLabel(retryButton.Get(), TextOf(CustomLanguageKey::LoadingRetryButton));
    SetLabel(quitButton.Get(), TextOf(CustomLanguageKey::LoadingQuitButton));

    _status = TextOf(CustomLanguageKey::LoadingDefaultStatus);
    RefreshStatusLine();
    _targetProgress = 0;
    _displayedProgress = 0;
    RefreshProgressVisuals();
}

// The view manager gives a freshly opened view a low order; the loading screen must stay above
// every other view, so it raises itself again once it runs. The online flow starts after the
// view opens, so whether it can sign in is asked again here.
void LoadingView::Start() {
    RaiseCanvas();
    ShowAccountTexts();
}

void LoadingView::ShowAccountTexts() {
    // Asked on each call rather than stored, since the answer can change between Awake and Start.
    const bool online = GoogleSdkRuntime::CanSignIn();
    if (loadingText)
        loadingText->SetText(TextOf(online ? CustomLanguageKey::LoadingTitle : CustomLanguageKey::LoadingTitleOffline));
    if (tipText) tipText->gameObject().SetActive(online);
}

void LoadingView::OnDestroy() {
    // Each reference is cleared only if it still points here, so the end of an old view does not
    // unregister a newer one.
    if (_instance == this) _instance.Reset();
    if (myView == &gameObject()) myView.Reset();
}

// Tries the paths in order. An object that exists but carries no Text does not end the search, so
// the second path still gets its turn.
engine::Text* LoadingView::FindText(const char* first, const char* second) const {
    for (const char* path : {first, second}) {
        if (!path) continue;
        if (engine::Transform* t = transform().Find(path))
            if (auto* text = t->gameObject().GetComponent<engine::Text>()) return text;
    }
    return nullptr;
}

// Fills only what is still empty, so references set by the template win and repeated calls do no
// harm. The "Card" layout is tried before the "Content" one.
void LoadingView::ResolveReferences() {
    if (!loadingText) loadingText = FindText("Card/LoadingText", "Content/LoadingText");
    if (!statusText) statusText = FindText("Card/StatusText", "Content/StatusText");
    if (!percentText) percentText = FindText("Card/PercentText", "Content/PercentText");
    if (!tipText) tipText = FindText("Card/TipText", "Content/TipText");
    if (!errorText) errorText = FindText("ErrorPanel/ErrorText");
    if (!errorTipText) errorTipText = FindText("ErrorPanel/ErrorTipText");
    if (!_rootCanvas) _rootCanvas = GetComponent<engine::Canvas>();
    if (!_rootCanvasScaler) _rootCanvasScaler = GetComponent<engine::CanvasScaler>();
}

void LoadingView::RaiseCanvas() {
    if (engine::Canvas* canvas = _rootCanvas.Get()) {
        canvas->SetRenderMode(engine::RenderMode::ScreenSpaceOverlay);
        canvas->SetWorldCamera(nullptr);
        canvas->SetOverrideSorting(true);
        // An order of 6000 or less becomes 6000, while 6001 and above is kept, so a canvas that
        // was placed higher is not pulled down.
        if (canvas->sortingOrder() < MinSortingOrder + 1) canvas->SetSortingOrder(MinSortingOrder);
    }
    if (engine::CanvasScaler* scaler = _rootCanvasScaler.Get()) scaler->SetScaleWithScreenSize({1080, 1920}, 0.5f);
}

bool LoadingView::IsErrorVisible() const {
    // Once the overlay has been built it alone decides, because ShowError keeps the template's
    // panel inactive from then on.
    if (_runtimeErrorOverlay) return _runtimeErrorOverlay->activeSelf();
    return errorPanel && errorPanel->activeSelf();
}

// Sets the goal only; Update walks the bar there. A lower value than before is accepted and makes
// the bar run backwards.
void LoadingView::SetProgress(float progress) { _targetProgress = std::clamp(progress, 0.0f, 1.0f); }

void LoadingView::SetStatusText(const std::string& text) {
    std::string trimmed = Trim(text);
    _status = trimmed.empty() ? TextOf(CustomLanguageKey::LoadingDefaultStatus) : trimmed;
    RefreshStatusLine();
}

void LoadingView::RefreshStatusLine() {
    // The dots are added at display time and never stored in `_status`, so status() returns the
    // bare text.
    if (statusText) statusText->SetText(_status + std::string(static_cast<std::size_t>(_dotCount), '.'));
}

void LoadingView::RefreshProgressVisuals() {
    // Without a slider the percentage label is not updated either.
    if (!progressBar) return;
    progressBar->SetValueWithoutNotify(_displayedProgress);
    // Single-precision, rounding halves to even, as the percentage has always been computed.
    float percent = _displayedProgress * 100.0f;
    // With the default rounding mode 12.5 shows as 12% and 13.5 as 14%.
    int shown = static_cast<int>(std::nearbyint(percent));
    if (percentText) percentText->SetText(std::to_string(shown) + "%");
}

void LoadingView::Update() {
    if (IsErrorVisible()) return;
    const float dt = app().time().unscaledDeltaTime();

    // At 0.9 per second a full run from 0 to 1 takes about 1.1 seconds, and a frame of 0.1 seconds
    // moves the bar by 0.09.
    const float step = ProgressSpeed * dt;
    const float gap = _targetProgress - _displayedProgress;
    // The last stretch jumps straight to the target; a full step would overshoot and leave the bar
    // swinging around it.
    if (std::fabs(gap) <= step) _displayedProgress = _targetProgress;
    else _displayedProgress += gap > 0 ? step : -step;
    RefreshProgressVisuals();

    _dotTimer += dt;
    if (_dotTimer >= DotInterval) {
        // Subtracting the interval instead of zeroing the timer keeps the remainder, so the pace
        // does not drift with the frame rate. A long frame still advances one step only. The count
        // runs 0, 1, 2, 3 and back to 0.
        _dotTimer -= DotInterval;
        _dotCount = (_dotCount + 1) % 4;
        RefreshStatusLine();
    }

    if (tipText) {
        _tipTimer += dt;
        if (_tipTimer >= TipInterval) {
            _tipTimer -= TipInterval;
            const auto& tips = CustomLanguageKey::LoadingTipKeys;
            // Awake has already shown tip 0, so the first change brings tip 1; after the last tip
            // it starts over.
            _tipIndex = (_tipIndex + 1) % static_cast<int>(tips.size());
            tipText->SetText(TextOf(tips[static_cast<std::size_t>(_tipIndex)]));
        }
    }
}

// Shows a blocking error. An empty message is replaced by the default one, and the callbacks
// replace those of any earlier error. The overlay stays up until Retry or Quit is pressed, and
// Update pauses the animation meanwhile.
void LoadingView::ShowError(const std::string& message, std::function<void()> onRetry, std::function<void()> onQuit) {
    _onRetry = std::move(onRetry);
    _onQuit = std::move(onQuit);
    ResolveReferences();
    RaiseCanvas();

    const std::string shownMessage = message.empty() ? TextOf(CustomLanguageKey::LoadingErrorMessage) : message;
    const std::string tip = TextOf(CustomLanguageKey::LoadingErrorTip);
    engine::Log::Warning(
        "LoadingView: showing blocking error. hasSerializedPanel={0} retryButton={1} quitButton={2} message={3}",
        static_cast<bool>(errorPanel), static_cast<bool>(retryButton), static_cast<bool>(quitButton), shownMessage);

    // The template's panel gets the same texts but is switched off, so that only the overlay is
    // seen.
    if (errorPanel) {
        if (errorText) errorText->SetText(shownMessage);
        if (errorTipText) errorTipText->SetText(tip);
        errorPanel->SetActive(false);
    }
    // Must come before the lines below, which use the overlay and its two texts without a null
    // test.
    BuildRuntimeErrorOverlay();
    _runtimeErrorText->SetText(shownMessage);
    _runtimeErrorTipText->SetText(tip);
    // Children added since the overlay was built would otherwise be drawn over it.
    _runtimeErrorOverlay->transform().SetAsLastSibling();
    _runtimeErrorOverlay->SetActive(true);
}

// Builds the overlay once and reuses it for later errors, which only change its texts. It needs
// nothing from the template except this component's transform.
void LoadingView::BuildRuntimeErrorOverlay() {
    if (_runtimeErrorOverlay) return;
    using engine::Color;
    namespace ui = engine::ui;

    engine::UIImage& overlay = ui::CreateImage("RuntimeErrorOverlay", transform(), Color{0.05f, 0.08f, 0.12f, 0.72f});
    ui::Rect(overlay).Stretch();
    // Taps beside the buttons land on the overlay instead of on what lies behind it.
    overlay.SetRaycastTarget(true);
    overlay.gameObject().SetActive(false);

    engine::UIImage& panel = ui::CreateImage("Panel", overlay.transform(), Color::FromHex("#F8FAFC"));
    ui::Rect(panel).Set({0.08f, 0.5f}, {0.92f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 360});

    // Anchors are fractions of the panel and the offsets are zero, so each text fills its share:
    // the message from 0.52 to 0.88 of the height, the tip right below it, and the buttons from
    // 0.08 to 0.24.
    auto makeText = [&](const char* name, Vec2Pair anchors, int size, engine::FontStyle style, const char* hex) {
        engine::Text& text = ui::CreateText(name, panel.transform(), "", size, Color::FromHex(hex),
                                            engine::TextAnchor::MiddleCenter);
        ui::Rect(text).SetAnchors(anchors.min, anchors.max);
        ui::Rect(text).SetOffsets({0, 0}, {0, 0});
        text.SetFont(_runtimeFont);
        text.SetFontStyle(style);
        text.SetHorizontalOverflow(engine::HorizontalWrapMode::Wrap);
        text.SetRaycastTarget(false);
        return &text;
    };
    _runtimeErrorText = makeText("Message", {{0.08f, 0.52f}, {0.92f, 0.88f}}, 32, engine::FontStyle::Bold, "#1F2937");
    _runtimeErrorTipText = makeText("Tip", {{0.08f, 0.34f}, {0.92f, 0.52f}}, 22, engine::FontStyle::Normal, "#64748B");

    auto makeButton = [&](const char* name, Vec2Pair anchors, const char* background, const char* labelHex,
                          std::string_view labelKey, void (LoadingView::*onClick)()) {
        engine::Button& button = ui::CreateButton(name, panel.transform(), TextOf(labelKey), Color::FromHex(background),
                                                  Color::FromHex(labelHex), 24);
        ui::Rect(button).SetAnchors(anchors.min, anchors.max);
        ui::Rect(button).SetOffsets({0, 0}, {0, 0});
        if (engine::Text* label = ui::ButtonLabel(button)) {
            label->SetFont(_runtimeFont);
            label->SetFontStyle(engine::FontStyle::Bold);
            label->SetAlignment(engine::TextAnchor::MiddleCenter);
            label->SetHorizontalOverflow(engine::HorizontalWrapMode::Wrap);
            label->SetRaycastTarget(false);
            ui::Rect(*label).Stretch();
        }
        button.onClick.AddListener(*this, [this, onClick] { (this->*onClick)(); });
    };
    makeButton("RetryButton", {{0.08f, 0.08f}, {0.46f, 0.24f}}, "#3B82F6", "#FFFFFF", CustomLanguageKey::LoadingRetryButton,
               &LoadingView::OnRetryClicked);
    makeButton("QuitButton", {{0.54f, 0.08f}, {0.92f, 0.24f}}, "#E2E8F0", "#1F2937", CustomLanguageKey::LoadingQuitButton,
               &LoadingView::OnQuitClicked);

    _runtimeErrorOverlay = &overlay.gameObject();
}

void LoadingView::HideErrors() {
    if (_runtimeErrorOverlay) _runtimeErrorOverlay->SetActive(false);
    if (errorPanel) errorPanel->SetActive(false);
}

// Errors are hidden before the callback runs, so a retry that fails at once can call ShowError and
// its overlay stays visible. The callback is copied first because that same call replaces
// `_onRetry` while it is running.
void LoadingView::OnRetryClicked() {
    HideErrors();
    if (auto retry = _onRetry) retry();
}

void LoadingView::OnQuitClicked() {
    if (_runtimeErrorOverlay) _runtimeErrorOverlay->SetActive(false);
    // The callback gets its turn before the quit request, which is made whether or not a callback
    // was set.
    if (auto quit = _onQuit) quit();
    app().RequestQuit();
}

}  // namespace Kelvado::OnlineSdk
