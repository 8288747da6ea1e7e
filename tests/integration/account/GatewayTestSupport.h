/*
 * Drives the sign-in screen in a test app: the fixture registers the view template, loads a start
 * scene with a canvas and obtains the gateway. Tests then call ShowWith to present a legal bundle,
 * Tap to act on it, and the lookup helpers to read the outcome. Lookups take paths relative to the
 * gateway's transform and give null, false or an empty result for what is not there, so a test can
 * also check for absence.
 */
#pragma once
// The sign-in screen built from its view template under a 1080 x 1920 start canvas, taps
// through the real input path, and small builders for legal bundles.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/ui/UiBuild.h"
#include "src/account/LoginGateway.h"
#include "src/account/TopLayerView.h"
#include "src/scenes/LoginGatewayViewTemplate.h"
#include "tests/unit/shell/ShellTestSupport.h"

namespace gateway_test {

using namespace Kelvado::OnlineSdk;

inline LoginLegalDocumentData Document(std::string type, std::string title = {}) {
    LoginLegalDocumentData document;
    document.document_type = std::move(type);
    document.title = std::move(title);
    document.raw_text = "Body";
    return document;
}

// Entries are optional, so a test can put an empty slot among the documents.
inline LoginLegalBundleResponseData Bundle(std::vector<std::optional<LoginLegalDocumentData>> documents,
                                           std::string policySetId = "ps-1") {
    LoginLegalBundleResponseData bundle;
    bundle.policy_set_id = std::move(policySetId);
    bundle.documents = std::move(documents);
    return bundle;
}

inline LoginLegalBundleResponseData TermsAndPrivacy(std::string policySetId = "ps-1") {
    return Bundle({Document("terms_of_service", "Terms"), Document("privacy_policy", "Privacy")},
                  std::move(policySetId));
}

struct GatewayFixture : ::testing::Test {
    KelvadoPuzzle::testing::ShellApp shell;
    // Not owned by the fixture; set in SetUp once the start scene is loaded.
    LoginGateway* gateway = nullptr;
    // Counts calls of the callback given to Show, so a test can tell a tap that asked for sign-in
    // from one that was held back.
    int signInRequests = 0;

    void SetUp() override {
        KelvadoPuzzle::RegisterLoginGatewayViewTemplate(shell.app.templates());
        shell.app.RegisterScene("Start", [](engine::Scene&) {
            engine::ui::AddScaler(engine::ui::CreateCanvas("Canvas"), {1080, 1920}, 0.5f);
        });
        shell.app.LoadScene(0);
        gateway = LoginGateway::EnsureInstance();
        // A fatal failure in SetUp makes gtest skip the test body, so tests can use gateway
        // without a check.
        ASSERT_NE(gateway, nullptr);
    }

    // The bundle is set before Show, and one step runs before the test looks at the screen.
    // Passing nullopt shows the screen without a bundle. The callback captures this, so it must
    // not be called after the fixture is gone.
    void ShowWith(const std::optional<LoginLegalBundleResponseData>& bundle, std::string legalStatus = {}) {
        gateway->SetLegalBundle(bundle);
        gateway->Show([this] { ++signInRequests; }, legalStatus);
        shell.Step();
    }

    engine::GameObject* At(const std::string& path) const {
        engine::Transform* t = gateway->transform().Find(path);
        return t ? &t->gameObject() : nullptr;
    }
    // Null both when the path leads nowhere and when the object has no such component.
    template <class T>
    T* Get(const std::string& path) const {
        engine::GameObject* go = At(path);
        return go ? go->GetComponent<T>() : nullptr;
    }
    // False may mean hidden, hidden through a parent, or not there at all; use At to tell a
    // missing object apart.
    bool ActiveAt(const std::string& path) const {
        engine::GameObject* go = At(path);
        return go && go->activeInHierarchy();
    }
    std::string Toast() const {
        TopLayerView* toast = TopLayerView::Instance();
        return toast && toast->messageText ? toast->messageText->text() : "";
    }

    // A mouse click at the centre of the element, as a player would make it.
    void Tap(const std::string& path) {
        engine::GameObject* go = At(path);
        // A fatal assertion returns from Tap only; the calling test runs on, with the failure
        // recorded.
        ASSERT_NE(go, nullptr) << path;
        // Brings the layout up to date first, since the corners read next would otherwise be those
        // of an earlier layout.
        engine::Canvas::ForceUpdateCanvases();
        auto corners = engine::ui::Rect(*go).GetWorldCorners();
        engine::Canvas& root = go->GetComponentInParent<engine::Canvas>()->rootCanvas();
        // Corners 0 and 2 are diagonally opposite, so their mean is the centre: (100, 200) and
        // (300, 260) give a tap at (200, 230).
        engine::Vec2 low = root.WorldToScreen(corners[0]), high = root.WorldToScreen(corners[2]);
        engine::Input::For(shell.app).InjectTap((low + high) * 0.5f);
        shell.Step(2);
    }

    // The texts of the document pop-up's content, in order (blocks being destroyed left out).
    std::vector<engine::Text*> ContentTexts() const {
        std::vector<engine::Text*> texts;
        engine::RectTransform* content = gateway->legalPopupContentRoot.Get();
        if (!content) return texts;
        for (int i = 0; i < content->childCount(); ++i) {
            engine::GameObject& child = content->GetChild(i)->gameObject();
            // Inactive children are passed over, which keeps blocks of earlier content out of the
            // result while they await destruction.
            if (!child.activeSelf()) continue;
            if (auto* text = child.GetComponent<engine::Text>()) texts.push_back(text);
        }
        return texts;
    }
    int ActiveContentChildren(const char* name) const {
        int count = 0;
        engine::RectTransform* content = gateway->legalPopupContentRoot.Get();
        for (int i = 0; content && i < content->childCount(); ++i) {
            engine::GameObject& child = content->GetChild(i)->gameObject();
            // The comparison adds 1 for an active child of that name and 0 for others. Without a
            // content root the loop does not run and the count stays 0.
            count += child.activeSelf() && child.name() == name;
        }
        return count;
    }
};

}  // namespace gateway_test
