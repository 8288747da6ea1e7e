#pragma once
// The sign-in screen of the online layer, on the view "UI/LoginGatewayView": a card with a
// title, a description, the "Continue with Google" button, a status line and the agreement row
// (tick box, terms and privacy links) whose links open the server's legal documents in a
// pop-up. The screen never signs in itself: a permitted press makes it busy and calls the
// handler the bootstrap flow gave to Show.

#include <functional>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Font.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "src/online/LoginLegalRecords.h"

namespace Kelvado::OnlineSdk {

class LoginGateway : public engine::Component {
public:
    static constexpr const char* ViewPath = "UI/LoginGatewayView";
    static constexpr int SortingOrder = 5000;
    static constexpr float ShakeSeconds = 0.36f;
    static constexpr float ShakeAmplitude = 14;
    static constexpr float LegalScrollSensitivity = 18;

    // The palette of the screen (RGBA).
    static const engine::Color PageScrimColor, SurfaceColor, SurfaceSecondaryColor, InkColor, SecondaryInkColor,
        StatusColor, AgreementUncheckedColor, AgreementCheckedColor, LinkActiveColor, LinkDisabledColor,
        PrimaryButtonColor, PrimaryButtonDisabledColor, PrimaryButtonTextColor, PrimaryButtonTextDisabledColor,
        AgreementCheckmarkColor, AgreementCheckmarkIdleColor;

    // The live gateway, creating the view on first use; null when the view cannot be loaded.
    static LoginGateway* EnsureInstance();
    static LoginGateway* Instance() { return instance.Get(); }
    static engine::GameObject* ViewObject() { return viewObject.Get(); }

    void SetClientPolicy(bool allowWithoutLegalDocument, bool requireCheckbox);
    void SetLegalBundle(const std::optional<LoginLegalBundleResponseData>& bundle);
    void Show(std::function<void()> onSignInRequested, const std::string& legalStatusMessage);
    void Hide();
    void SetBusy(bool busy);
    void SetStatus(const std::string& message);
    void SetStatusByKey(const std::string& key);
    void HideStatus();
    bool IsVisible() const;

    // Policy from the online configuration; the flow copies them in at initialisation.
    bool allowLoginWhenNoLegalDocument = false;
    bool requireAgreementCheckbox = true;

    // Refreshes the agreement row and the sign-in button after the policy flags changed.
    void RefreshAgreementAndButton();

    bool agreementAccepted() const { return _agreementAccepted; }
    bool isBusy() const { return _isBusy; }

    // The agreement rules.
    const LoginLegalDocumentData* FindLegalDocument(const std::string& documentType, int fallbackIndex) const;
    const LoginLegalDocumentData* FindTermsDocument() const { return FindLegalDocument("terms_of_service", 0); }
    const LoginLegalDocumentData* FindPrivacyDocument() const { return FindLegalDocument("privacy_policy", 1); }
    bool HasAnyLegalDocument() const;
    bool ShouldRequireAgreement() const;
    bool IsAgreementBlockingSignIn() const;
    bool CanPressSignInButton() const;
    bool CanSignIn() const;
    bool IsLegalPopupOpen() const;
    bool IsAgreementShaking() const { return agreementShakeRoutine.IsRunning(); }

    // Button handlers (bound once at creation).
    void OnClickSignIn();
    void OnToggleAgreement();
    void OnClickTerms();
    void OnClickPrivacy();
    void OnClickLegalOverlay();
    void OpenLegalDocument(const LoginLegalDocumentData* document);
    void CloseLegalPopup();

    // View references: set by the view, else looked up by path below this object when first
    // needed; a missing one is skipped by everything that would use it.
    engine::Ref<engine::GameObject> panel, legalPopupOverlay;
    engine::Ref<engine::Text> titleText, descriptionText, signInButtonText, statusText, agreementCheckmarkText,
        agreementPrefixText, agreementConnectorText, termsLinkText, privacyLinkText, legalPopupTapHintText,
        legalPopupTitleText, legalPopupMetaText;
    engine::Ref<engine::Button> signInButton, agreementToggleButton, termsLinkButton, privacyLinkButton,
        legalPopupCloseButton;
    engine::Ref<engine::UIImage> googleGlyphImage, agreementToggleImage, termsLinkImage, termsLinkUnderlineImage,
        privacyLinkImage, privacyLinkUnderlineImage, rootImage, cardImage, signInButtonImage, legalPopupOverlayImage,
        legalPopupCardImage, legalPopupScrollImage;
    engine::Ref<engine::RectTransform> agreementRowRect, agreementToggleRect, agreementPrefixRect, termsLinkRect,
        privacyLinkRect, agreementConnectorRect, rootRect, cardRect, titleRect, descriptionRect, signInButtonRect,
        statusRect, legalPopupCardRect, legalPopupHeaderRect, legalPopupScrollRectTransform, legalPopupContentRoot;
    engine::Ref<engine::ScrollRect> legalPopupScrollRect;
    engine::Ref<engine::HorizontalLayoutGroup> agreementRowLayout;
    engine::Ref<engine::ContentSizeFitter> agreementRowFitter;
    engine::Font runtimeFont = engine::Font::Builtin("LegacyRuntime.ttf");
    engine::Sprite linkUnderlineSprite;

protected:
    void Awake() override;
    void OnDestroy() override;

    static engine::Ref<LoginGateway> instance;
    static engine::Ref<engine::GameObject> viewObject;

    std::function<void()> signInRequested;
    std::optional<LoginLegalBundleResponseData> legalBundle;
    bool _agreementAccepted = false;
    bool _isBusy = false;
    engine::Coroutine agreementShakeRoutine;

private:
    void EnsureReferences();
    void ConfigureVisualStyle();
    void ConfigureLinkStyle(engine::Button* button, engine::UIImage* image, engine::Ref<engine::UIImage>& underline);
    void ApplyStaticCopy();
    void BindHandlers();
    void UpdateAgreementUi();
    void SetLinkButtonState(engine::Button* button, engine::Text* label, const std::string& title, bool enabled);
    void UpdateSignInInteractivity();
    void RefreshPrimaryButtonStyle(bool enabled);
    void StartAgreementShake();
    void StopAgreementShake();
    static engine::Routine AgreementShake(engine::Ref<LoginGateway> gateway);

    // The legal document pop-up's content.
    void RenderDocumentContent(const LoginLegalDocumentData& document);
    bool RenderBlock(const LoginLegalBlockData& block);
    bool RenderList(const LoginLegalBlockData& block);
    void RenderRawText(const std::optional<std::string>& rawText);
    void CreateContentText(const std::string& richText, int fontSize, engine::FontStyle fontStyle, engine::Color color,
                           float bottomSpacing);
    void CreateDivider();
    engine::Font DocumentFont() const;

    float _agreementRowBaseX = 0;
};

}  // namespace Kelvado::OnlineSdk
