/*
 * Drives the sign-in page: one button, a row for agreeing to the legal documents, and a popup that
 * is opened from the row's links. The state consists of the client policy, the legal bundle, the
 * agreement flag and the busy flag; whenever one of them changes, RefreshAgreementAndButton
 * derives the look of the row and button anew. Awake prepares the page and hides it, and Show
 * installs the callback that a permitted press of the button calls. The page does not sign in by
 * itself: it marks itself busy, calls back and stays locked until SetBusy(false) or another Show.
 */
#include "src/account/LoginGateway.h"

#include <cmath>
#include <numbers>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/UiBuild.h"
#include "engine/util/Strings.h"
#include "src/account/LegalText.h"
#include "src/account/LoginLegalConsentStore.h"
#include "src/account/TopLayerView.h"
#include "src/account/ViewManager.h"
#include "src/online/ConfigCtrl.h"
#include "src/online/CustomLanguageKey.h"

namespace Kelvado::OnlineSdk {

using engine::Color;
using Key = CustomLanguageKey;

engine::Ref<LoginGateway> LoginGateway::instance;
engine::Ref<engine::GameObject> LoginGateway::viewObject;

const Color LoginGateway::PageScrimColor = Color::FromHex("#0C121F").WithAlpha(0.922f);
const Color LoginGateway::SurfaceColor = Color::FromHex("#F8FAFC");
const Color LoginGateway::SurfaceSecondaryColor = Color::FromHex("#F1F5F9");
const Color LoginGateway::InkColor = Color::FromHex("#202124");
const Color LoginGateway::SecondaryInkColor = Color::FromHex("#5F6368");
const Color LoginGateway::StatusColor = Color::FromHex("#5F6368");
const Color LoginGateway::AgreementUncheckedColor = Color::FromHex("#E6ECF4");
const Color LoginGateway::AgreementCheckedColor = Color::FromHex("#1A73E8");
const Color LoginGateway::LinkActiveColor = Color::FromHex("#1A73E8");
const Color LoginGateway::LinkDisabledColor = Color::FromHex("#9AA0A6");
const Color LoginGateway::PrimaryButtonColor = Color::FromHex("#FFFFFF");
const Color LoginGateway::PrimaryButtonDisabledColor = Color::FromHex("#F4F6F8");
const Color LoginGateway::PrimaryButtonTextColor = Color::FromHex("#202124");
const Color LoginGateway::PrimaryButtonTextDisabledColor = Color::FromHex("#9AA0A6");
const Color LoginGateway::AgreementCheckmarkColor = Color::FromHex("#FFFFFF");
const Color LoginGateway::AgreementCheckmarkIdleColor = Color::FromHex("#798491");

namespace {

std::string TextOf(std::string_view key) { return ConfigCtrl::GetStringByKey(key); }

// Fills a reference only while it is empty, so one set by the template is kept. A missing object
// or component leaves it null, which the rest of the class accepts by testing before use.
template <class T>
void Resolve(engine::Ref<T>& ref, const engine::Transform& root, const char* path) {
    if (ref) return;
    if (engine::Transform* t = root.Find(path))
        if (T* c = t->gameObject().GetComponent<T>()) ref = c;
}

void ResolveRect(engine::Ref<engine::RectTransform>& ref, const engine::Transform& root, const char* path) {
    if (ref) return;
    if (engine::Transform* t = root.Find(path))
        if (engine::RectTransform* rect = engine::RectTransform::From(t)) ref = rect;
}

template <class T>
void SetActive(const engine::Ref<T>& ref, bool active) {
    if (ref) ref->gameObject().SetActive(active);
}

}  // namespace

// Returns the existing page or loads it. The result is null when the view cannot be loaded or
// lacks the component, so callers have to test it.
LoginGateway* LoginGateway::EnsureInstance() {
    if (instance) return instance.Get();
    engine::EventSystem::EnsureExists();
    engine::GameObject* view = ViewManager::LoadViewObj(ViewPath, SortingOrder);
    if (!view) return nullptr;
    viewObject = view;
    LoginGateway* gateway = view->GetComponent<LoginGateway>();
    if (!gateway) {
        engine::Log::Error("LoginGateway: view UI/LoginGatewayView is missing the LoginGateway component.");
        return nullptr;
    }
    instance = gateway;
    return gateway;
}

// The order matters: styling, texts and handlers all skip references that are still null, so the
// lookup comes first. Hide comes last, which leaves the page invisible until Show.
void LoginGateway::Awake() {
    instance = this;
    EnsureReferences();
    engine::Canvas::ForceUpdateCanvases();
    ConfigureVisualStyle();
    ApplyStaticCopy();
    BindHandlers();
    Hide();
}

void LoginGateway::OnDestroy() {
    // Cleared only while it still points to this object, so a page that replaced it stays
    // registered.
    if (instance == this) instance.Reset();
    if (viewObject == &gameObject()) viewObject.Reset();
}

// Called by Awake and again by each Show. Paths are relative to this object and mirror the view's
// hierarchy, so renaming or moving a node there means changing its path here.
void LoginGateway::EnsureReferences() {
    const engine::Transform& root = transform();
    if (!panel) panel = &gameObject();
    ResolveRect(rootRect, root, "");
    // When the empty path yields nothing, the component's own transform is the root.
    if (!rootRect) rootRect = engine::RectTransform::From(&transform());
    if (!rootImage) rootImage = GetComponent<engine::UIImage>();

    ResolveRect(cardRect, root, "Card");
    Resolve(cardImage, root, "Card");
    Resolve(titleText, root, "Card/Title");
    ResolveRect(titleRect, root, "Card/Title");
    Resolve(descriptionText, root, "Card/Description");
    ResolveRect(descriptionRect, root, "Card/Description");
    Resolve(signInButton, root, "Card/GoogleSignInButton");
    Resolve(signInButtonImage, root, "Card/GoogleSignInButton");
    ResolveRect(signInButtonRect, root, "Card/GoogleSignInButton");
    Resolve(signInButtonText, root, "Card/GoogleSignInButton/ButtonText");
    Resolve(googleGlyphImage, root, "Card/GoogleSignInButton/GoogleGlyph");
    Resolve(statusText, root, "Card/Status");
    ResolveRect(statusRect, root, "Card/Status");

    ResolveRect(agreementRowRect, root, "Card/AgreementRow");
    Resolve(agreementRowLayout, root, "Card/AgreementRow");
    Resolve(agreementRowFitter, root, "Card/AgreementRow");
    Resolve(agreementToggleButton, root, "Card/AgreementRow/AgreementToggle");
    Resolve(agreementToggleImage, root, "Card/AgreementRow/AgreementToggle");
    ResolveRect(agreementToggleRect, root, "Card/AgreementRow/AgreementToggle");
    Resolve(agreementCheckmarkText, root, "Card/AgreementRow/AgreementToggle/Checkmark");
    Resolve(agreementPrefixText, root, "Card/AgreementRow/AgreementPrefix");
    ResolveRect(agreementPrefixRect, root, "Card/AgreementRow/AgreementPrefix");
    Resolve(agreementConnectorText, root, "Card/AgreementRow/AgreementConnector");
    ResolveRect(agreementConnectorRect, root, "Card/AgreementRow/AgreementConnector");
    Resolve(termsLinkButton, root, "Card/AgreementRow/TermsLink");
    Resolve(termsLinkImage, root, "Card/AgreementRow/TermsLink");
    ResolveRect(termsLinkRect, root, "Card/AgreementRow/TermsLink");
    Resolve(termsLinkText, root, "Card/AgreementRow/TermsLink/Text");
    Resolve(termsLinkUnderlineImage, root, "Card/AgreementRow/TermsLink/Underline");
    Resolve(privacyLinkButton, root, "Card/AgreementRow/PrivacyLink");
    Resolve(privacyLinkImage, root, "Card/AgreementRow/PrivacyLink");
    ResolveRect(privacyLinkRect, root, "Card/AgreementRow/PrivacyLink");
    Resolve(privacyLinkText, root, "Card/AgreementRow/PrivacyLink/Text");
    Resolve(privacyLinkUnderlineImage, root, "Card/AgreementRow/PrivacyLink/Underline");

    // Written out because the member holds the game object itself, while Resolve looks for a
    // component on it.
    if (engine::Transform* overlay = root.Find("LegalPopupOverlay"); overlay && !legalPopupOverlay)
        legalPopupOverlay = &overlay->gameObject();
    // The close button is a component of the overlay itself, so a tap on the overlay closes the
    // popup.
    Resolve(legalPopupCloseButton, root, "LegalPopupOverlay");
    Resolve(legalPopupOverlayImage, root, "LegalPopupOverlay");
    Resolve(legalPopupTapHintText, root, "LegalPopupOverlay/TapHint");
    ResolveRect(legalPopupCardRect, root, "LegalPopupOverlay/PopupCard");
    Resolve(legalPopupCardImage, root, "LegalPopupOverlay/PopupCard");
    ResolveRect(legalPopupHeaderRect, root, "LegalPopupOverlay/PopupCard/Header");
    Resolve(legalPopupTitleText, root, "LegalPopupOverlay/PopupCard/Header/Title");
    Resolve(legalPopupMetaText, root, "LegalPopupOverlay/PopupCard/Header/Meta");
    Resolve(legalPopupScrollRect, root, "LegalPopupOverlay/PopupCard/ScrollView");
    ResolveRect(legalPopupScrollRectTransform, root, "LegalPopupOverlay/PopupCard/ScrollView");
    Resolve(legalPopupScrollImage, root, "LegalPopupOverlay/PopupCard/ScrollView");
    ResolveRect(legalPopupContentRoot, root, "LegalPopupOverlay/PopupCard/ScrollView/Viewport/Content");
}

// Runs again with every Show, so each step must give the same result when it is repeated on an
// already styled page.
void LoginGateway::ConfigureVisualStyle() {
    if (googleGlyphImage) {
        googleGlyphImage->SetPreserveAspect(true);
        googleGlyphImage->SetColor({1, 1, 1, 1});
        googleGlyphImage->gameObject().SetActive(true);
    }
    if (signInButtonText) signInButtonText->SetResizeTextForBestFit(false);
    if (legalPopupScrollImage) legalPopupScrollImage->SetType(engine::ImageType::Sliced);
    if (legalPopupScrollRect) legalPopupScrollRect->scrollSensitivity = LegalScrollSensitivity;
    if (agreementToggleImage) agreementToggleImage->SetType(engine::ImageType::Sliced);
    if (agreementCheckmarkText) agreementCheckmarkText->SetFontStyle(engine::FontStyle::Bold);
    ConfigureLinkStyle(termsLinkButton.Get(), termsLinkImage.Get(), termsLinkUnderlineImage);
    ConfigureLinkStyle(privacyLinkButton.Get(), privacyLinkImage.Get(), privacyLinkUnderlineImage);
    RefreshPrimaryButtonStyle(CanPressSignInButton());
}

// A link's own image only catches taps; the underline below the label shows it is a link.
void LoginGateway::ConfigureLinkStyle(engine::Button* button, engine::UIImage* image,
                                      engine::Ref<engine::UIImage>& underline) {
    if (!button) return;
    if (image) {
        // The sprite has to be read before ClearSprite below removes it. The first link image that
        // has one supplies it for the underlines, and later calls keep the stored one.
        if (!linkUnderlineSprite.valid() && image->sprite().valid()) linkUnderlineSprite = image->sprite();
        image->ClearSprite();
        // Only the alpha goes to zero: the image stays in place, invisible, to receive the taps.
        image->SetColor(image->color().WithAlpha(0));
        image->SetRaycastTarget(true);
    }
    // `underline` is a reference to the member, so an image found or created here is remembered
    // and a later call does not add a second one.
    if (!underline) {
        engine::Transform* existing = button->transform().Find("Underline");
        engine::UIImage* found = existing ? existing->gameObject().GetComponent<engine::UIImage>() : nullptr;
        if (!found) {
            engine::RectTransform& rect = engine::ui::CreateRect("Underline", &button->transform());
            found = &rect.gameObject().AddComponent<engine::UIImage>();
        }
        underline = found;
    }
    // Puts the line behind its siblings, so that the label is drawn over it.
    underline->transform().SetAsFirstSibling();
    engine::RectTransform& rect = engine::ui::Rect(*underline);
    // Spans the full width of the button's bottom edge, one unit high and half a unit below it.
    rect.Set({0, 0}, {1, 0}, {0.5f, 0}, {0, -0.5f}, {0, 1});
    underline->SetSprite(linkUnderlineSprite);
    underline->SetRaycastTarget(false);
}

// Reads the wording afresh on every call and ends with a refresh, because the link titles, too,
// are texts that are set there.
void LoginGateway::ApplyStaticCopy() {
    if (titleText) titleText->SetText(TextOf(Key::GoogleLoginTitle));
    if (descriptionText) descriptionText->SetText(TextOf(Key::GoogleLoginDescription));
    if (signInButtonText) signInButtonText->SetText(TextOf(Key::GoogleLoginButton));
    if (agreementPrefixText) agreementPrefixText->SetText(TextOf(Key::GoogleLoginAgreementPrefix));
    if (agreementConnectorText) agreementConnectorText->SetText(TextOf(Key::GoogleLoginAgreementConnector));
    if (legalPopupTapHintText) legalPopupTapHintText->SetText(TextOf(Key::GoogleLoginTapToClose));
    RefreshAgreementAndButton();
}

void LoginGateway::BindHandlers() {
    if (signInButton) signInButton->onClick.SetListener("LoginGateway.SignIn", [this] { OnClickSignIn(); });
    if (agreementToggleButton)
        agreementToggleButton->onClick.SetListener("LoginGateway.Agreement", [this] { OnToggleAgreement(); });
    if (termsLinkButton) termsLinkButton->onClick.SetListener("LoginGateway.Terms", [this] { OnClickTerms(); });
    if (privacyLinkButton) privacyLinkButton->onClick.SetListener("LoginGateway.Privacy", [this] { OnClickPrivacy(); });
    if (legalPopupCloseButton)
        legalPopupCloseButton->onClick.SetListener("LoginGateway.Overlay", [this] { OnClickLegalOverlay(); });
}

// The checkbox setting can only add a requirement: with false here, a bundle that asks for the
// checkbox still gets it.
void LoginGateway::SetClientPolicy(bool allowWithoutLegalDocument, bool requireCheckbox) {
    allowLoginWhenNoLegalDocument = allowWithoutLegalDocument;
    requireAgreementCheckbox = requireCheckbox;
    RefreshAgreementAndButton();
}

void LoginGateway::RefreshAgreementAndButton() {
    UpdateAgreementUi();
    UpdateSignInInteractivity();
}

// Takes over a new set of documents. The tick is not carried over from the old set but read from
// the consent store for this one. The popup is closed because it may be showing a document of the
// previous bundle.
void LoginGateway::SetLegalBundle(const std::optional<LoginLegalBundleResponseData>& bundle) {
    legalBundle = bundle;
    _agreementAccepted = LoginLegalConsentStore::IsAccepted(legalBundle);
    CloseLegalPopup();
    ApplyStaticCopy();
}

// Can be called repeatedly, and the new callback replaces the earlier one. Clearing the busy flag
// makes the button usable again after an attempt that ended without a SetBusy(false).
void LoginGateway::Show(std::function<void()> onSignInRequested, const std::string& legalStatusMessage) {
    signInRequested = std::move(onSignInRequested);
    EnsureReferences();
    ConfigureVisualStyle();
    ApplyStaticCopy();
    if (panel) panel->SetActive(true);
    CloseLegalPopup();
    SetBusy(false);
    HideStatus();
    // If sign-in is possible, a message is shown only when there is one. If it is blocked for want
    // of documents, the user is always told, with the default text standing in for an empty
    // message.
    if (HasAnyLegalDocument() || allowLoginWhenNoLegalDocument) {
        if (!legalStatusMessage.empty()) TopLayerView::FloatingTextRaw(legalStatusMessage);
    } else {
        TopLayerView::FloatingTextRaw(legalStatusMessage.empty() ? TextOf(Key::GoogleLoginLegalFailed)
                                                                 : legalStatusMessage);
    }
}

void LoginGateway::Hide() {
    // Must precede hiding: stopping the shake puts the row back to its base position, so it does
    // not reappear shifted.
    StopAgreementShake();
    if (panel) panel->SetActive(false);
    CloseLegalPopup();
}

void LoginGateway::SetBusy(bool busy) {
    // Set before the refresh, which reads the flag for both the button and the agreement toggle.
    _isBusy = busy;
    if (signInButtonText) signInButtonText->SetText(TextOf(Key::GoogleLoginButton));
    RefreshAgreementAndButton();
}

void LoginGateway::SetStatus(const std::string& message) {
    if (!statusText) return;
    statusText->SetText(message);
    // An empty message hides the line altogether, which is how HideStatus works.
    statusText->gameObject().SetActive(!message.empty());
}

void LoginGateway::SetStatusByKey(const std::string& key) { SetStatus(TextOf(key)); }

void LoginGateway::HideStatus() { SetStatus(""); }

// Needs the parents to be active as well, so a page under a hidden parent counts as not visible.
bool LoginGateway::IsVisible() const { return panel && panel->activeInHierarchy(); }

// Finds a document by type and falls back to its place in the list. The pointer leads into
// `legalBundle`, so it must not be kept across SetLegalBundle.
const LoginLegalDocumentData* LoginGateway::FindLegalDocument(const std::string& documentType,
                                                              int fallbackIndex) const {
    if (!legalBundle || !legalBundle->documents || legalBundle->documents->empty()) return nullptr;
    const auto& documents = *legalBundle->documents;
    // The first entry whose type matches, ignoring case, wins. Empty entries are passed over, and
    // an entry without a type compares as an empty string.
    for (const auto& document : documents)
        if (document && engine::EqualsIgnoreCase(document->document_type.value_or(""), documentType))
            return &*document;
    // The older layout lists the terms first and the privacy policy second.
    if (fallbackIndex >= 0 && static_cast<std::size_t>(fallbackIndex) < documents.size()) {
        // Reached only when no type matched. With index 1 and two untyped entries the second is
        // returned; a negative index or one past the end gives null.
        const auto& fallback = documents[static_cast<std::size_t>(fallbackIndex)];
        return fallback ? &*fallback : nullptr;
    }
    return nullptr;
}

bool LoginGateway::HasAnyLegalDocument() const { return FindTermsDocument() || FindPrivacyDocument(); }

// Without a document there is nothing to agree to, so no agreement is asked for, whatever the
// policy says. Otherwise either the client or the bundle can demand it.
bool LoginGateway::ShouldRequireAgreement() const {
    return HasAnyLegalDocument() && (requireAgreementCheckbox || (legalBundle && legalBundle->require_checkbox));
}

bool LoginGateway::IsAgreementBlockingSignIn() const { return ShouldRequireAgreement() && !_agreementAccepted; }

// Leaves the missing agreement out, so the button stays pressable and OnClickSignIn can answer
// with a reminder. CanSignIn is the strict test that includes it.
bool LoginGateway::CanPressSignInButton() const {
    return !_isBusy && (HasAnyLegalDocument() || allowLoginWhenNoLegalDocument);
}

bool LoginGateway::CanSignIn() const { return CanPressSignInButton() && !IsAgreementBlockingSignIn(); }

// Redraws the whole row from the current state. It only reads the documents and flags, so it can
// be called at any time and as often as needed.
void LoginGateway::UpdateAgreementUi() {
    const bool hasDocument = HasAnyLegalDocument();
    SetActive(agreementRowRect, hasDocument);

    if (agreementCheckmarkText) {
        agreementCheckmarkText->SetText(_agreementAccepted ? "\u2713" : "");
        agreementCheckmarkText->SetColor(_agreementAccepted ? AgreementCheckmarkColor : AgreementCheckmarkIdleColor);
    }
    if (agreementToggleImage)
        agreementToggleImage->SetColor(_agreementAccepted ? AgreementCheckedColor : AgreementUncheckedColor);

    // The localized title comes first; the document's own title is used only when that is empty,
    // and is flattened to plain text.
    auto linkTitle = [](std::string_view key, const LoginLegalDocumentData* document) {
        std::string title = TextOf(key);
        if (title.empty() && document) title = LegalText::SanitizeDisplayText(document->title);
        return title;
    };
    const LoginLegalDocumentData* terms = FindTermsDocument();
    const LoginLegalDocumentData* privacy = FindPrivacyDocument();
    const bool termsEnabled = terms != nullptr, privacyEnabled = privacy != nullptr;
    SetLinkButtonState(termsLinkButton.Get(), termsLinkText.Get(), linkTitle(Key::GoogleLoginTermsTitle, terms),
                       termsEnabled);
    SetLinkButtonState(privacyLinkButton.Get(), privacyLinkText.Get(),
                       linkTitle(Key::GoogleLoginPrivacyTitle, privacy), privacyEnabled);

    // Locked while a sign-in is running, so the choice cannot change underneath it.
    if (agreementToggleButton) agreementToggleButton->SetInteractable(hasDocument && !_isBusy);

    if (agreementPrefixText) agreementPrefixText->SetHorizontalOverflow(engine::HorizontalWrapMode::Wrap);
    SetActive(termsLinkRect, termsEnabled);
    SetActive(privacyLinkRect, privacyEnabled);
    // The connecting word makes sense only between two links.
    SetActive(agreementConnectorRect, termsEnabled && privacyEnabled);
    // Without a row layout nothing closes the gap, so the privacy link moves up itself.
    if (privacyEnabled && !termsEnabled && !agreementRowLayout && privacyLinkRect && termsLinkRect)
        privacyLinkRect->SetAnchoredPosition(termsLinkRect->anchoredPosition());
    // Comes last, after every text, size and visibility change above, so that the row is laid out
    // from the final values within this call.
    if (agreementRowRect) engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*agreementRowRect);
}

void LoginGateway::SetLinkButtonState(engine::Button* button, engine::Text* label, const std::string& title,
                                      bool enabled) {
    // Applied to every title, so localized text is reduced to one line in the same way as server
    // text.
    const std::string shown = LegalText::SanitizeDisplayText(title);
    if (label) {
        // The flattened title may hold "<" again from a decoded reference. With rich text off it
        // is drawn as a character and not read as a tag.
        label->SetSupportRichText(false);
        label->SetHorizontalOverflow(engine::HorizontalWrapMode::Overflow);
        label->SetText(shown);
        label->SetFontStyle(enabled ? engine::FontStyle::Bold : engine::FontStyle::Normal);
        label->SetColor(enabled ? LinkActiveColor : LinkDisabledColor);
    }
    if (!button) return;
    button->SetInteractable(enabled);
    if (label) {
        // Measured after text and font style are set, as both affect the width. A preferred width
        // of 83.2 gives 84 + 4 = 88, and a height of 22.4 is raised to the minimum of 28.
        const float width = std::ceil(label->preferredWidth()) + 4;
        const float height = std::max(std::ceil(label->preferredHeight()), 28.0f);
        // The size is set twice: the layout element tells a row layout what to reserve, and the
        // rectangle below is sized directly for a row that has none.
        auto& element = button->gameObject().GetOrAddComponent<engine::LayoutElement>();
        element.SetPreferredWidth(width);
        element.SetPreferredHeight(height);
        element.SetFlexibleWidth(0);
        element.SetFlexibleHeight(0);
        engine::RectTransform& rect = engine::ui::Rect(*button);
        rect.SetSizeWithCurrentAnchors(engine::Axis::Horizontal, width);
        rect.SetSizeWithCurrentAnchors(engine::Axis::Vertical, height);
    }
    // The underline is chosen by comparing the button with the two known links; a different
    // button, or a link without an underline, leaves it null.
    engine::UIImage* underline = button == termsLinkButton.Get()     ? termsLinkUnderlineImage.Get()
                                 : button == privacyLinkButton.Get() ? privacyLinkUnderlineImage.Get()
                                                                     : nullptr;
    if (underline) {
        // An empty title gets no underline, which would otherwise be a line below nothing.
        const bool shownUnderline = enabled && !shown.empty();
        underline->SetColor(shownUnderline ? LinkActiveColor : LinkDisabledColor);
        underline->gameObject().SetActive(shownUnderline);
    }
}

void LoginGateway::UpdateSignInInteractivity() {
    const bool canPress = CanPressSignInButton();
    if (signInButton) signInButton->SetInteractable(canPress);
    RefreshPrimaryButtonStyle(canPress);
}

// The caller passes the state in, so this changes only the look. Whether the button reacts is set
// in UpdateSignInInteractivity.
void LoginGateway::RefreshPrimaryButtonStyle(bool enabled) {
    const Color background = enabled ? PrimaryButtonColor : PrimaryButtonDisabledColor;
    if (signInButtonImage) signInButtonImage->SetColor(background);
    if (signInButtonText) signInButtonText->SetColor(enabled ? PrimaryButtonTextColor : PrimaryButtonTextDisabledColor);
    if (signInButton) {
        engine::ColorBlock colors;
        colors.normalColor = background;
        colors.highlightedColor = enabled ? Color::FromHex("#F6F8FA") : PrimaryButtonDisabledColor;
        colors.selectedColor = colors.highlightedColor;
        colors.pressedColor = enabled ? Color::FromHex("#EEF1F4") : PrimaryButtonDisabledColor;
        colors.disabledColor = PrimaryButtonDisabledColor;
        colors.colorMultiplier = 1;
        colors.fadeDuration = 0.12f;
        // The style is refreshed on almost every state change, so the colours are assigned only
        // when they differ.
        if (!(signInButton->colors() == colors)) signInButton->SetColors(colors);
    }
    if (googleGlyphImage) {
        // The glyph keeps its own colours, even while the button is disabled.
        googleGlyphImage->SetColor({1, 1, 1, 1});
        googleGlyphImage->gameObject().SetActive(true);
    }
}

// Handles a press in three steps: ignore it when busy or when documents are required but absent,
// remind the user when the agreement is missing, and otherwise lock the page and call back.
void LoginGateway::OnClickSignIn() {
    // Tests the condition again instead of relying on the button being disabled, so a call by
    // another route is held to the same rule.
    if (_isBusy || (!HasAnyLegalDocument() && !allowLoginWhenNoLegalDocument)) return;
    if (IsAgreementBlockingSignIn()) {
        TopLayerView::FloatingText(Key::GoogleLoginAgreementRequired);
        StartAgreementShake();
        return;
    }
    HideStatus();
    TopLayerView::FloatingText(Key::GoogleLoginStatusOpening);
    // Set before the callback, so that a second press is ignored and a callback that finishes at
    // once can still clear the flag. In the other order the page would stay locked after such a
    // callback.
    SetBusy(true);
    // Runs a copy, because the callback may lead to Show, which replaces `signInRequested`.
    if (auto request = signInRequested) request();
}

void LoginGateway::OnToggleAgreement() {
    if (!HasAnyLegalDocument()) return;
    _agreementAccepted = !_agreementAccepted;
    // Unticking is passed on as well, so the store follows the choice in both directions.
    LoginLegalConsentStore::SetAccepted(legalBundle, _agreementAccepted);
    RefreshAgreementAndButton();
}

void LoginGateway::StartAgreementShake() {
    if (!agreementRowRect) return;
    // The running shake is stopped before the base is read. Otherwise the shifted position would
    // become the new base, and the row would wander with each press.
    StopAgreementShake();
    _agreementRowBaseX = agreementRowRect->anchoredPosition().x;
    agreementShakeRoutine = StartCoroutine(AgreementShake(this));
}

// A shake cut short puts the row back first, so the next one starts from the same place.
void LoginGateway::StopAgreementShake() {
    // With no shake running the row is left alone, since the stored base may be older than the
    // last layout.
    if (!agreementShakeRoutine.IsRunning()) return;
    StopCoroutine(agreementShakeRoutine);
    agreementShakeRoutine = {};
    if (agreementRowRect) agreementRowRect->SetAnchoredPositionX(_agreementRowBaseX);
}

// Swings the row sideways with falling strength. The reference is passed by value so that the
// coroutine holds its own copy, and it is tested again after each wait, as the page may be gone by
// then.
engine::Routine LoginGateway::AgreementShake(engine::Ref<LoginGateway> gateway) {
    float elapsed = 0;
    while (gateway && gateway->agreementRowRect) {
        const float t = std::clamp(elapsed / ShakeSeconds, 0.0f, 1.0f);
        // The sine makes four full swings as t runs from 0 to 1, and the factor (1 - t) fades them
        // out. At t = 1/16 the offset is 15/16 of the amplitude; at t = 1 it is 0.
        const float offset = (1 - t) * std::sin(8 * std::numbers::pi_v<float> * t) * ShakeAmplitude;
        gateway->agreementRowRect->SetAnchoredPositionX(gateway->_agreementRowBaseX + offset);
        // Tested after the row has been placed, so the final position at t = 1 is applied before
        // the loop ends.
        if (t >= 1) break;
        co_await engine::NextFrame();
        if (!gateway) co_return;
        // Unscaled time keeps the shake at normal speed when the game's time scale is changed or
        // zero.
        elapsed += gateway->app().time().unscaledDeltaTime();
    }
    if (gateway && gateway->agreementRowRect)
        gateway->agreementRowRect->SetAnchoredPositionX(gateway->_agreementRowBaseX);
}

void LoginGateway::OnClickTerms() { OpenLegalDocument(FindTermsDocument()); }

void LoginGateway::OnClickPrivacy() { OpenLegalDocument(FindPrivacyDocument()); }

void LoginGateway::OnClickLegalOverlay() { CloseLegalPopup(); }

void LoginGateway::CloseLegalPopup() {
    // Only hides the overlay and does nothing if it is already closed, so SetLegalBundle, Show and
    // Hide can call it without asking first.
    if (legalPopupOverlay) legalPopupOverlay->SetActive(false);
}

bool LoginGateway::IsLegalPopupOpen() const { return legalPopupOverlay && legalPopupOverlay->activeSelf(); }

}  // namespace Kelvado::OnlineSdk
