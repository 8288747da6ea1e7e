#pragma once
// The full-screen loading screen of the start-up: a title, a status line with animated dots, a
// progress bar with a percentage and rotating tips, all animated on unscaled time, plus a
// blocking error overlay (built by code, so it can always be shown) with Retry and Exit. The
// account title and the tips, which speak of sign-in and cloud saves, show only while the
// online layer can sign in; a build that runs offline shows a plain title and no tips.

#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Font.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace Kelvado::OnlineSdk {

class LoadingView : public engine::Component {
public:
    static constexpr const char* ResourcePath = "UI/LoadingView";
    static constexpr float ProgressSpeed = 0.9f;     // per second
    static constexpr float DotInterval = 0.35f;      // seconds per dot step
    static constexpr float TipInterval = 2.2f;       // seconds per tip
    static constexpr int MinSortingOrder = 6000;

    // Opens the view (once) and returns its component; null when it cannot be loaded.
    static LoadingView* OpenView();
    static void CloseView();
    static LoadingView* Instance() { return _instance.Get(); }

    bool IsErrorVisible() const;
    void SetProgress(float progress);
    void SetStatusText(const std::string& text);
    void ShowError(const std::string& message, std::function<void()> onRetry, std::function<void()> onQuit);

    float targetProgress() const { return _targetProgress; }
    float displayedProgress() const { return _displayedProgress; }
    const std::string& status() const { return _status; }

    // Set by the view template; missing texts are looked up below the component by path.
    engine::Ref<engine::Slider> progressBar;
    engine::Ref<engine::Text> loadingText, statusText, percentText, tipText;
    engine::Ref<engine::GameObject> errorPanel;
    engine::Ref<engine::Text> errorText, errorTipText;
    engine::Ref<engine::Button> retryButton, quitButton;

    void OnRetryClicked();
    void OnQuitClicked();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void ResolveReferences();
    void RaiseCanvas();
    void BuildRuntimeErrorOverlay();
    void HideErrors();
    void RefreshStatusLine();
    void RefreshProgressVisuals();
    void ShowAccountTexts();
    engine::Text* FindText(const char* first, const char* second = nullptr) const;

    static engine::Ref<engine::GameObject> myView;
    static engine::Ref<LoadingView> _instance;

    engine::Ref<engine::Canvas> _rootCanvas;
    engine::Ref<engine::CanvasScaler> _rootCanvasScaler;
    engine::Font _runtimeFont = engine::Font::Builtin("LegacyRuntime.ttf");
    engine::Ref<engine::GameObject> _runtimeErrorOverlay;
    engine::Ref<engine::Text> _runtimeErrorText, _runtimeErrorTipText;
    std::function<void()> _onRetry, _onQuit;
    float _targetProgress = 0, _displayedProgress = 0;
    float _dotTimer = 0;
    int _dotCount = 0;
    float _tipTimer = 0;
    int _tipIndex = 0;
    std::string _status;
};

}  // namespace Kelvado::OnlineSdk
