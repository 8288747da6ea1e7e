// The sign-in screen: its elements, the link fallbacks, the agreement rules (blocking, the
// shake, consent written through) and the busy state, driven by clicks through the real input.

#include "tests/integration/account/GatewayTestSupport.h"

#include "engine/platform/Prefs.h"
#include "src/account/LoginLegalConsentStore.h"

namespace gateway_test {
namespace {

// Leads the sign-in screen from a legal bundle to a click and checks what changes. ShowWith gives
// the gateway a bundle and shows it, and Tap clicks an element by its path. The outcome is read
// from the gateway, the toast, the signInRequests counter and the stored preferences. The policy
// set id in a bundle ties the tick to stored consent, so the ids a test picks decide whether the
// row starts ticked.
TEST_F(GatewayFixture, EveryElementIsFoundAndTheScreenStartsHidden) {
    const char* paths[] = {"Card",
                           "Card/Title",
                           "Card/Description",
                           "Card/GoogleSignInButton",
                           "Card/GoogleSignInButton/ButtonText",
                           "Card/GoogleSignInButton/GoogleGlyph",
                           "Card/Status",
                           "Card/AgreementRow",
                           "Card/AgreementRow/AgreementToggle",
                           "Card/AgreementRow/AgreementToggle/Checkmark",
                           "Card/AgreementRow/AgreementPrefix",
                           "Card/AgreementRow/AgreementConnector",
                           "Card/AgreementRow/TermsLink",
                           "Card/AgreementRow/TermsLink/Text",
                           "Card/AgreementRow/TermsLink/Underline",
                           "Card/AgreementRow/PrivacyLink",
                           "Card/AgreementRow/PrivacyLink/Text",
                           "Card/AgreementRow/PrivacyLink/Underline",
                           "LegalPopupOverlay",
                           "LegalPopupOverlay/TapHint",
                           "LegalPopupOverlay/PopupCard",
                           "LegalPopupOverlay/PopupCard/Header",
                           "LegalPopupOverlay/PopupCard/Header/Title",
                           "LegalPopupOverlay/PopupCard/Header/Meta",
                           "LegalPopupOverlay/PopupCard/ScrollView",
                           "LegalPopupOverlay/PopupCard/ScrollView/Viewport/Content"};
    for (const char* path : paths) EXPECT_NE(At(path), nullptr) << path;
    EXPECT_FALSE(gateway->IsVisible());
    // Asking again must return the existing gateway, not build a second screen.
    EXPECT_EQ(LoginGateway::EnsureInstance(), gateway);
    EXPECT_EQ(gateway->GetComponent<engine::Canvas>()->sortingOrder(), LoginGateway::SortingOrder);
    EXPECT_EQ(gateway->legalPopupScrollRect->scrollSensitivity, 18);
    // The underline comes first under its link, so the label draws over it.
    EXPECT_EQ(At("Card/AgreementRow/TermsLink")->transform().GetChild(0)->gameObject().name(), "Underline");

    ShowWith(TermsAndPrivacy());
    EXPECT_TRUE(gateway->IsVisible());
    EXPECT_EQ(Get<engine::Text>("Card/Title")->text(), "Sign In");
    EXPECT_EQ(Get<engine::Text>("Card/GoogleSignInButton/ButtonText")->text(), "Continue with Google");
    EXPECT_EQ(Get<engine::Text>("Card/AgreementRow/AgreementPrefix")->text(), "I agree to");
    EXPECT_EQ(Get<engine::Text>("LegalPopupOverlay/TapHint")->text(), "Tap anywhere to close");
    // The status line is hidden until SetStatus gives it something to say, and HideStatus takes it
    // away again.
    EXPECT_FALSE(ActiveAt("Card/Status"));
    EXPECT_FALSE(ActiveAt("LegalPopupOverlay"));
    gateway->SetStatus("Working");
    EXPECT_TRUE(ActiveAt("Card/Status"));
    gateway->HideStatus();
    EXPECT_FALSE(ActiveAt("Card/Status"));
    gateway->Hide();
    EXPECT_FALSE(gateway->IsVisible());
}

// One bundle and what the agreement row should make of it. An empty optional in documents stands
// for a null entry in the list, which still takes up its position.
struct LinkCase {
    const char* name;
    std::vector<std::optional<LoginLegalDocumentData>> documents;
    bool terms, privacy;
    const char* termsOpens;    // the pop-up title the terms link opens ("" when disabled)
    const char* privacyOpens;
};

TEST_F(GatewayFixture, LinksFollowTheDocumentsWithTheirFallbacks) {
    // Matching by type comes first and ignores order and case; position decides only when no type
    // matches. With "cookies" and "eula", the terms link takes the first document, C, and the
    // privacy link the second, E. In "null first" the fallback lands on the null entry, so the
    // terms link disappears.
    const LinkCase cases[] = {
        {"both", {Document("terms_of_service", "T"), Document("privacy_policy", "P")}, true, true, "T", "P"},
        {"reversed order", {Document("privacy_policy", "P"), Document("TERMS_OF_SERVICE", "T")}, true, true, "T", "P"},
        // The terms lookup falls back to the first document.
        {"privacy only", {Document("privacy_policy", "P")}, true, true, "P", "P"},
        {"null first", {std::nullopt, Document("privacy_policy", "P")}, false, true, "", "P"},
        {"unknown types", {Document("cookies", "C"), Document("eula", "E")}, true, true, "C", "E"},
        {"none", {}, false, false, "", ""},
    };
    for (const LinkCase& c : cases) {
        SCOPED_TRACE(c.name);
        ShowWith(Bundle(c.documents));
        // The row needs at least one link and the connector needs both, so "null first" shows the
        // row without the connector.
        EXPECT_EQ(ActiveAt("Card/AgreementRow"), c.terms || c.privacy);
        EXPECT_EQ(ActiveAt("Card/AgreementRow/TermsLink"), c.terms);
        EXPECT_EQ(ActiveAt("Card/AgreementRow/PrivacyLink"), c.privacy);
        EXPECT_EQ(ActiveAt("Card/AgreementRow/AgreementConnector"), c.terms && c.privacy);
        // A hidden link cannot be tapped, so the pop-up is tried only for links that should be
        // there. It is closed again each time because all cases share one gateway.
        if (c.terms) {
            Tap("Card/AgreementRow/TermsLink");
            ASSERT_TRUE(gateway->IsLegalPopupOpen());
            EXPECT_EQ(Get<engine::Text>("LegalPopupOverlay/PopupCard/Header/Title")->text(), c.termsOpens);
            Tap("LegalPopupOverlay/PopupCard");  // a tap anywhere, the card included, closes it
            EXPECT_FALSE(gateway->IsLegalPopupOpen());
        }
        if (c.privacy) {
            Tap("Card/AgreementRow/PrivacyLink");
            ASSERT_TRUE(gateway->IsLegalPopupOpen());
            EXPECT_EQ(Get<engine::Text>("LegalPopupOverlay/PopupCard/Header/Title")->text(), c.privacyOpens);
            Tap("LegalPopupOverlay/TapHint");
            EXPECT_FALSE(gateway->IsLegalPopupOpen());
        }
    }
}

TEST_F(GatewayFixture, OnlyThePrivacyLinkTakesTheTermsLinkPlace) {
    // The anchored position is that of the pivot, so the part of the width to its left is taken
    // off. With x 100, width 80 and pivot 0.5 the left edge is 60. This lets two links of
    // different widths be compared.
    auto leftEdge = [this](const char* path) {
        engine::RectTransform& rect = engine::ui::Rect(*At(path));
        return rect.anchoredPosition().x - rect.width() * rect.pivot().x;
    };
    ShowWith(TermsAndPrivacy());
    const float termsLeft = leftEdge("Card/AgreementRow/TermsLink");
    // With the terms link gone, the privacy link must start exactly where the terms link did,
    // leaving no gap after the prefix.
    ShowWith(Bundle({std::nullopt, Document("privacy_policy", "P")}));
    EXPECT_FLOAT_EQ(leftEdge("Card/AgreementRow/PrivacyLink"), termsLeft);
}

TEST_F(GatewayFixture, SignInWithoutTheTickShakesTheRowAndKeepsTheButtonEnabled) {
    ShowWith(TermsAndPrivacy());
    engine::RectTransform& row = engine::ui::Rect(*At("Card/AgreementRow"));
    // Read before the press, since the row is already moving afterwards. Every later offset is
    // measured from this value.
    const float baseX = row.anchoredPosition().x;
    Tap("Card/GoogleSignInButton");
    EXPECT_EQ(Toast(), "Accept the Terms of Service and Privacy Policy first.");
    EXPECT_EQ(signInRequests, 0);
    EXPECT_TRUE(gateway->signInButton->interactable());
    EXPECT_TRUE(gateway->IsAgreementShaking());

    // The shake runs on unscaled time for 0.36 s, moving the row at most 14 units.
    shell.app.time().SetTimeScale(0);
    float widest = 0;
    int frames = 0;
    // The cap of 100 frames turns a shake that never ends into a failed duration check instead of
    // a hang.
    while (gateway->IsAgreementShaking() && frames < 100) {
        widest = std::max(widest, std::fabs(row.anchoredPosition().x - baseX));
        shell.Step();
        ++frames;
    }
    // The lower bound proves that the row visibly moved; the upper one alone would also pass for a
    // row that stood still.
    EXPECT_GT(widest, 5);
    EXPECT_LE(widest, LoginGateway::ShakeAmplitude);
    // Frames times the frame time gives the measured duration. Two frames of tolerance cover the
    // start and end falling between steps.
    EXPECT_NEAR(frames * shell.Dt, LoginGateway::ShakeSeconds, 2 * shell.Dt);
    EXPECT_FLOAT_EQ(row.anchoredPosition().x, baseX);

    // A second press mid-shake starts again from the same place.
    Tap("Card/GoogleSignInButton");
    // Three frames leave the first shake unfinished, with the row off its place. If the second
    // press took that offset position as its base, the row would come to rest displaced, which the
    // last check would catch.
    shell.Step(3);
    Tap("Card/GoogleSignInButton");
    shell.Step(30);
    EXPECT_FALSE(gateway->IsAgreementShaking());
    EXPECT_FLOAT_EQ(row.anchoredPosition().x, baseX);
}

TEST_F(GatewayFixture, TickingRecordsConsentAndLetsSignInStartOnce) {
    ShowWith(TermsAndPrivacy("ps-7"));
    auto* prefs = shell.app.GetService<engine::Prefs>();
    Tap("Card/AgreementRow/AgreementToggle");
    EXPECT_TRUE(gateway->agreementAccepted());
    EXPECT_EQ(Get<engine::Text>("Card/AgreementRow/AgreementToggle/Checkmark")->text(), "\u2713");
    // The id is read straight from the preferences, which shows that the tick is stored at once
    // and not only kept on the screen.
    EXPECT_EQ(prefs->GetString(LoginLegalConsentStore::AcceptedPolicySetIdKey), "ps-7");

    Tap("Card/GoogleSignInButton");
    EXPECT_EQ(signInRequests, 1);
    EXPECT_EQ(Toast(), "Opening Google sign-in...");
    EXPECT_TRUE(gateway->isBusy());
    EXPECT_FALSE(gateway->signInButton->interactable());
    EXPECT_FALSE(gateway->agreementToggleButton->interactable());
    // The first press made the screen busy and disabled the button, so this tap must leave the
    // counter at 1.
    Tap("Card/GoogleSignInButton");
    EXPECT_EQ(signInRequests, 1);

    // The flow sets the screen idle after a failed attempt; the tick is still there.
    gateway->SetBusy(false);
    EXPECT_TRUE(gateway->signInButton->interactable());
    Tap("Card/GoogleSignInButton");
    EXPECT_EQ(signInRequests, 2);

    // Unticking withdraws the consent of this policy set; a new bundle reads the store again.
    gateway->SetBusy(false);
    Tap("Card/AgreementRow/AgreementToggle");
    EXPECT_FALSE(prefs->HasKey(LoginLegalConsentStore::AcceptedPolicySetIdKey));
    // Ticking again stores "ps-7". The bundle "ps-8" does not match it and shows no tick, yet
    // loading it must leave the stored id alone, because going back to "ps-7" finds the consent
    // again.
    Tap("Card/AgreementRow/AgreementToggle");
    gateway->SetLegalBundle(TermsAndPrivacy("ps-8"));
    EXPECT_FALSE(gateway->agreementAccepted());
    gateway->SetLegalBundle(TermsAndPrivacy("ps-7"));
    EXPECT_TRUE(gateway->agreementAccepted());
}

// A pair of settings and whether an unticked row should then stop sign-in.
struct PolicyCase {
    bool clientRequires, bundleRequires;
    bool blocks;
};

TEST_F(GatewayFixture, TheTickIsRequiredWhenEitherPolicyAsksForIt) {
    // The result is the logical or of the two settings: only the case with both false lets sign-in
    // through.
    const PolicyCase cases[] = {{true, true, true}, {true, false, true}, {false, true, true}, {false, false, false}};
    for (const PolicyCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.clientRequires << c.bundleRequires);
        // The counter belongs to the fixture and would otherwise carry over from the previous
        // case.
        signInRequests = 0;
        // The second argument is the client's demand for the tick. The first allows sign-in
        // without documents and does not matter here, since each bundle has them.
        gateway->SetClientPolicy(false, c.clientRequires);
        // The two flags form a number from 0 to 3: both true gives "ps-3", only the client gives
        // "ps-1". Each case thus has its own policy set, and consent stored for one cannot unlock
        // another.
        LoginLegalBundleResponseData bundle = TermsAndPrivacy("ps-" + std::to_string(c.clientRequires + 2 * c.bundleRequires));
        bundle.require_checkbox = c.bundleRequires;
        ShowWith(bundle);
        EXPECT_EQ(gateway->IsAgreementBlockingSignIn(), c.blocks);
        Tap("Card/GoogleSignInButton");
        EXPECT_EQ(signInRequests, c.blocks ? 0 : 1);
    }
}

TEST_F(GatewayFixture, WithoutDocumentsTheButtonWaitsUnlessThePolicyAllowsSignIn) {
    gateway->SetClientPolicy(false, true);
    ShowWith(std::nullopt);
    EXPECT_EQ(Toast(), "Loading failed. Please check your network or contact customer support.");
    EXPECT_FALSE(gateway->signInButton->interactable());
    EXPECT_FALSE(ActiveAt("Card/AgreementRow"));
    // The click handler is called directly because a tap on the disabled button would not reach
    // it. The handler must refuse by itself.
    gateway->OnClickSignIn();
    EXPECT_EQ(signInRequests, 0);
    // A reason passed along with the missing bundle replaces the standard loading message.
    ShowWith(std::nullopt, "Custom reason");
    EXPECT_EQ(Toast(), "Custom reason");

    // The tick is still required by the second argument, but the row is absent without documents,
    // so the requirement must not block sign-in.
    gateway->SetClientPolicy(true, true);
    ShowWith(std::nullopt);
    EXPECT_TRUE(gateway->signInButton->interactable());
    Tap("Card/GoogleSignInButton");
    EXPECT_EQ(signInRequests, 1);  // nothing to agree to
}

TEST_F(GatewayFixture, ShowAndNewBundlesCloseThePopup) {
    ShowWith(TermsAndPrivacy());
    Tap("Card/AgreementRow/TermsLink");
    ASSERT_TRUE(gateway->IsLegalPopupOpen());
    // The open pop-up shows text from the old bundle, so setting a new one closes it. Tapping the
    // privacy link afterwards shows that the card can be used again.
    gateway->SetLegalBundle(TermsAndPrivacy("ps-2"));
    EXPECT_FALSE(gateway->IsLegalPopupOpen());
    Tap("Card/AgreementRow/PrivacyLink");
    ASSERT_TRUE(gateway->IsLegalPopupOpen());
    // Hiding the screen must close the pop-up too, or it would still count as open the next time
    // the screen is shown.
    gateway->Hide();
    EXPECT_FALSE(gateway->IsLegalPopupOpen());
}

// Notices may quote server text; a tag in it is shown, never applied.
TEST_F(GatewayFixture, NoticesShowServerTextAsWritten) {
    TopLayerView::FloatingTextRaw("<size=90>Fake</size>");
    EXPECT_EQ(Toast(), "<size=90>Fake</size>");
    // The text comparison alone would hold even with rich text on, because text() returns the
    // string with its tags. This check shows that the tags are not applied.
    EXPECT_FALSE(TopLayerView::Instance()->messageText->supportRichText());
}

TEST_F(GatewayFixture, DestroyingTheViewForgetsTheGateway) {
    engine::Destroy(LoginGateway::ViewObject());
    // The frame lets the destruction finish before the static accessors are read.
    shell.Step();
    EXPECT_EQ(LoginGateway::Instance(), nullptr);
    EXPECT_EQ(LoginGateway::ViewObject(), nullptr);
    // With the old gateway forgotten, asking for an instance must build a new one rather than
    // return a stale pointer.
    EXPECT_NE(LoginGateway::EnsureInstance(), nullptr);
}

}  // namespace
}  // namespace gateway_test
