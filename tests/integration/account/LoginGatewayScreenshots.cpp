// Pictures of the sign-in screen for a person to look at: run with KELVADO_SCREENSHOT_DIR set
// to a directory and it writes the card, the ticked row and the pop-up with a long document.
// Without the variable the test is skipped, so the suite never pays for software rendering.

#include <cstdlib>

#include "engine/render/PngFile.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/ui/CanvasDrawing.h"
#include "engine/world/Camera.h"
#include "tests/integration/account/GatewayTestSupport.h"

namespace gateway_test {
namespace {

// Renders the sign-in screen off screen and writes six PNG files from one run. LongTerms supplies
// a document that mixes the block kinds and is long enough to scroll. The test sets up a camera
// and renderers, then leads a single gateway through its states, taking a picture at each. The
// steps depend on their order, since each picture starts from the state the previous one left.
LoginLegalDocumentData LongTerms() {
    LoginLegalDocumentData document = Document("terms_of_service", "Terms of Service");
    document.version = "2026.1";
    document.effective_at = "2026-01-01";
    // The level defaults to 1 and is set on every block, but only the headings pass another value,
    // so the document shows heading levels 1, 2 and 3.
    auto block = [](std::string type, std::string text, int level = 1) {
        LoginLegalBlockData b;
        b.type = std::move(type);
        b.text = std::move(text);
        b.level = level;
        return b;
    };
    LoginLegalBlockData list = block("list", "");
    list.ordered = true;
    list.items = std::vector<LoginLegalListItemData>{{"Keep your account details safe.", {}},
                                                     {"Play fair: no cheating tools.", {}},
                                                     {"Purchases are tied to your account.", {}}};
    LoginLegalBlockData bullets = block("list", "");
    bullets.items = std::vector<LoginLegalListItemData>{{"Cloud saves", {}}, {"Gift codes", {}}};
    LoginLegalBlockData runs = block("paragraph", "");
    // Shows plain, styled and linked text within one line, so the picture reveals whether the runs
    // flow together.
    runs.runs = std::vector<LoginLegalInlineRunData>{{"Questions? Read the ", false, false, false, {}},
                                                     {"help centre", true, false, false, "https://example.com"},
                                                     {" or write to us.", false, true, false, {}}};
    document.blocks = std::vector<LoginLegalBlockData>{
        block("heading", "1. Welcome"),
        block("paragraph", "These terms govern your use of Kelvado Puzzle and its online services. By signing in "
                           "you agree to them."),
        block("heading", "2. Your account", 2),
        list,
        block("quote", "We never sell your personal data."),
        block("divider", ""),
        block("heading", "3. Services", 3),
        bullets,
        runs,
        block("paragraph", "Long text follows so the document scrolls. Lorem ipsum dolor sit amet, consectetur "
                           "adipiscing elit, sed do eiusmod tempor incididunt ut labore et dolore magna aliqua."),
        block("paragraph", "Ut enim ad minim veniam, quis nostrud exercitation ullamco laboris nisi ut aliquip ex "
                           "ea commodo consequat. Duis aute irure dolor in reprehenderit in voluptate."),
    };
    return document;
}

TEST_F(GatewayFixture, WritesScreenshots) {
    const char* dir = std::getenv("KELVADO_SCREENSHOT_DIR");
    // The null check comes first, so an unset variable is not dereferenced, and an empty value
    // counts as unset. The skip returns before any camera or renderer is created.
    if (!dir || !*dir) GTEST_SKIP() << "set KELVADO_SCREENSHOT_DIR to write the pictures";
    engine::GameObject& cameraObject = engine::GameObject::Create("Main Camera");
    cameraObject.SetTag("MainCamera");
    cameraObject.transform().SetPosition({0, 0, -10});
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.SetOrthographic(true);
    camera.SetBackgroundColor(engine::Color::FromHex("#1E293B"));

    engine::SoftwareRenderer renderer(540, 960);
    // With the on-demand schedule the scene is drawn when shot asks for it, so the frames stepped
    // in between cost no rendering.
    engine::SceneRenderer scene(shell.app, renderer, engine::SceneRenderer::Schedule::OnDemand);
    // The connection must stay in a named variable, because it ends when the object goes out of
    // scope and the canvases would then be missing from the pictures. Declared after the scene, it
    // is also released before it.
    engine::ScopedConnection canvases = engine::ConnectCanvases(shell.app, scene);
    // Steps two frames so that the latest change reaches the layout, then draws and writes the
    // target. The name becomes the file name: "gateway-card" gives gateway-card.png in the chosen
    // directory. A failed write ends only this call, and the later pictures are still attempted.
    auto shot = [&](const char* name) {
        shell.Step(2);
        scene.RenderFrame();
        ASSERT_TRUE(engine::WritePng(renderer.target(), std::string(dir) + "/" + name + ".png").ok());
    };

    // Keeps the standard pair of documents and replaces only the first, so both links stay on the
    // card while the terms link opens the long text.
    LoginLegalBundleResponseData bundle = TermsAndPrivacy();
    (*bundle.documents)[0] = LongTerms();
    ShowWith(bundle);
    shell.StepUntil(shell.app.time().realtimeSinceStartup() + 3);  // past the toast
    shot("gateway-card");
    Tap("Card/AgreementRow/AgreementToggle");
    shot("gateway-ticked");
    gateway->SetBusy(true);
    shot("gateway-busy");
    // Ends the busy state before the pop-up is opened, so the remaining pictures show an idle
    // screen.
    gateway->SetBusy(false);
    Tap("Card/AgreementRow/TermsLink");
    shot("gateway-popup");
    // Position 0 is the bottom of the document, so this picture shows its last paragraphs.
    gateway->legalPopupScrollRect->SetVerticalNormalizedPosition(0);
    shot("gateway-popup-end");
    Tap("LegalPopupOverlay");
    // The null first entry leaves no terms document to open, so only the privacy link is shown.
    // The button is then tapped without ticking the row, and shot steps just two frames, which
    // catches the row while it is still shaking.
    ShowWith(Bundle({std::nullopt, Document("privacy_policy", "Privacy")}));
    Tap("Card/GoogleSignInButton");
    shot("gateway-privacy-only-shake");
}

}  // namespace
}  // namespace gateway_test
