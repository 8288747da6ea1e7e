/*
 * Builds a sign-in picker at run time as a full-screen canvas of its own and hands the result to a
 * callback. Open creates the object, copies the newest accounts and lets Build lay out two cards,
 * one listing the accounts and one for typing a name, of which ShowNameEntry leaves one visible.
 * Button listeners and the keys read in Update share the same actions, which switch cards, ask
 * again for a name or end in Finish. The callback sits in one field and is taken out before the
 * call, which limits it to a single answer.
 */
#include "desktop/signin/DevAccountChooser.h"

#include <algorithm>

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/ProceduralSprites.h"
#include "engine/ui/EventSystem.h"
#include "engine/util/Strings.h"
#include "src/scenes/uikit/UiKit.h"

namespace kelvado::desktop {

namespace {

namespace ui = engine::ui;
using KelvadoPuzzle::UiKit::Hex;

// Sizes are in canvas units of the 1080 by 1920 reference set in Open, so the card leaves 70 on
// either side at that width, and rows inside it are 64 narrower, 876. Row height plus gap gives a
// step of 140 from one row to the next.
constexpr float kCardWidth = 940;
constexpr float kRowHeight = 128;
constexpr float kRowGap = 12;
constexpr const char* kRowColour = "#EEF2F7";
constexpr const char* kHighlightColour = "#DBEAFE";
// One avatar colour per account, picked from its subject so it stays the same between runs.
constexpr const char* kAvatarColours[] = {"#3B82F6", "#22C55E", "#F59E0B", "#8E24AA", "#00ACC1", "#EC407A"};

// Anchored to the top centre of the parent, `top` pixels down.
void PlaceFromTop(engine::Component& c, float top, engine::Vec2 size) {
    ui::Rect(c).Set({0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -top}, size);
}

// Places a text by its left middle point: x counts from the parent's left edge, y upwards from the
// parent's middle. The label takes no raycasts, so the parent stays the target of a tap.
engine::Text& TextAt(const char* name, engine::Transform& parent, std::string text, int size, const char* hex,
                     engine::TextAnchor anchor, engine::Vec2 position, engine::Vec2 box, bool bold = false) {
    engine::Text& label = ui::CreateText(name, parent, std::move(text), size, Hex(hex), anchor);
    ui::Rect(label).Set({0, 0.5f}, {0, 0.5f}, {0, 0.5f}, position, box);
    label.SetRaycastTarget(false);
    if (bold) label.SetFontStyle(engine::FontStyle::Bold);
    return label;
}

std::string InitialOf(const std::string& name) {
    std::size_t pos = 0;
    std::string initial;
    // Decodes one whole code point, so a name starting with a multi-byte letter is not cut in the
    // middle; an empty name gives an empty initial.
    if (!name.empty()) engine::AppendUtf8(initial, engine::DecodeUtf8(name, pos));
    return engine::ToUpperInvariant(initial);
}

engine::UIImage& Row(const char* name, engine::Transform& parent, float top, const std::string& title,
                     const std::string& caption, const std::string& avatarText, const char* avatarHex) {
    engine::UIImage& row = ui::CreateImage(name, parent, Hex(kRowColour), engine::ProceduralSprites::RoundedRect(96, 96, 36));
    row.SetType(engine::ImageType::Sliced);
    PlaceFromTop(row, top, {kCardWidth - 64, kRowHeight});
    // No transition of its own: the row's colour belongs to Highlight, which sets it on this same
    // image.
    row.gameObject().AddComponent<engine::Button>().SetTransition(engine::Transition::None);

    engine::UIImage& avatar = ui::CreateImage("Avatar", row.transform(), Hex(avatarHex), engine::ProceduralSprites::Circle(96));
    ui::Rect(avatar).Set({0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {24, 0}, {84, 84});
    avatar.SetRaycastTarget(false);
    engine::Text& initial = ui::CreateText("Initial", avatar.transform(), avatarText, 40, Hex("#FFFFFF"),
                                           engine::TextAnchor::MiddleCenter);
    ui::Rect(initial).Stretch();
    initial.SetFontStyle(engine::FontStyle::Bold);
    initial.SetRaycastTarget(false);

    // The avatar spans 24 to 108 and the text starts at 128; 876 - 140 gives 736, so it ends at
    // 864, 12 short of the row's right edge.
    const float textWidth = kCardWidth - 64 - 140;
    if (caption.empty()) {
        TextAt("Name", row.transform(), title, 34, "#1E293B", engine::TextAnchor::MiddleLeft, {128, 0}, {textWidth, 60}, true);
    } else {
        // With the row's middle at 0, the title box covers -6 to 42 and the caption box -42 to -6,
        // so the two meet without overlapping.
        TextAt("Name", row.transform(), title, 34, "#1E293B", engine::TextAnchor::MiddleLeft, {128, 18}, {textWidth, 48}, true);
        TextAt("Caption", row.transform(), caption, 24, "#64748B", engine::TextAnchor::MiddleLeft, {128, -24},
               {textWidth, 36});
    }
    return row;
}

engine::UIImage& CardAt(const char* name, engine::Transform& root, float height) {
    engine::UIImage& card = ui::CreateImage(name, root, Hex("#F8FAFC"), engine::ProceduralSprites::RoundedRect(128, 128, 48));
    card.SetType(engine::ImageType::Sliced);
    ui::Rect(card).Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {kCardWidth, height});
    return card;
}

engine::Button& ButtonAt(const char* name, engine::Transform& parent, const char* label, float top, const char* colour,
                         const char* ink) {
    engine::Button& button = KelvadoPuzzle::UiKit::RoundedButton(name, parent, label, {0, 0}, {kCardWidth - 64, 104},
                                                                 colour, ink, 34);
    PlaceFromTop(button, top, {kCardWidth - 64, 104});
    return button;
}

}  // namespace

DevAccountChooser& DevAccountChooser::Open(const std::vector<DevAccount>& accounts, Done done) {
    engine::RectTransform& root = ui::CreateRect(ObjectName);
    root.Stretch();
    engine::GameObject& go = root.gameObject();
    engine::DontDestroyOnLoad(go);
    engine::Canvas& canvas = go.AddComponent<engine::Canvas>();
    canvas.SetSortingOrder(SortingOrder);
    go.AddComponent<engine::CanvasScaler>().SetScaleWithScreenSize({1080, 1920}, 0.5f);
    go.AddComponent<engine::GraphicRaycaster>();
    engine::EventSystem::EnsureExists();

    DevAccountChooser& chooser = go.AddComponent<DevAccountChooser>();
    chooser._done = std::move(done);
    // The most recent accounts, newest first.
    std::vector<DevAccount> shown(accounts.rbegin(), accounts.rend());
    // Cuts from the back, which after the reversal holds the oldest: of accounts A to H, the rows
    // show H, G, F, E, D, C.
    if (shown.size() > MaxRows) shown.resize(MaxRows);
    // Pick looks its row number up in this list, so it must match the list given to Build in
    // content and order.
    chooser._accounts = shown;
    chooser.Build(shown);
    return chooser;
}

void DevAccountChooser::Build(const std::vector<DevAccount>& accounts) {
    engine::Transform& root = transform();
    engine::UIImage& scrim = ui::CreateImage("Scrim", root, Hex("#0B1220").WithAlpha(0.7f));
    ui::Rect(scrim).Stretch();  // catches every tap meant for the screens below

    const float rowsTop = 200;
    // One extra row for the entry that adds an account. With two accounts the rows take 3 * 140 =
    // 420, and the card is 200 + 420 + 24 + 104 + 40 = 788 high, the last three being the gap, the
    // Cancel button and the bottom margin.
    const float rowsHeight = static_cast<float>(accounts.size() + 1) * (kRowHeight + kRowGap);
    engine::UIImage& card = CardAt("Panel", root, rowsTop + rowsHeight + 24 + 104 + 40);
    _panel = &card.gameObject();
    engine::Transform& c = card.transform();
    engine::Text& title = KelvadoPuzzle::UiKit::Label("Title", c, "Choose an account", 44, {0, 0}, {kCardWidth - 64, 64},
                                                     "#1E293B", true);
    PlaceFromTop(title, 48, {kCardWidth - 64, 64});
    engine::Text& subtitle = KelvadoPuzzle::UiKit::Label("Subtitle", c, "to continue to Kelvado Puzzle", 28, {0, 0},
                                                        {kCardWidth - 64, 44}, "#64748B");
    PlaceFromTop(subtitle, 116, {kCardWidth - 64, 44});

    float top = rowsTop;
    for (std::size_t i = 0; i < accounts.size(); ++i) {
        const DevAccount& account = accounts[i];
        const std::string name = "Account" + std::to_string(i);
        const std::size_t colour = std::hash<std::string>{}(account.subject) % std::size(kAvatarColours);
        engine::UIImage& row = Row(name.c_str(), c, top, account.displayName,
                                   account.authorized ? "Signed in before on this computer" : "Development account",
                                   InitialOf(account.displayName), kAvatarColours[colour]);
        row.gameObject().GetComponent<engine::Button>()->onClick.SetListener("DevAccountChooser.Pick",
                                                                              [this, i] { Pick(i); });
        _rows.emplace_back(&row);
        top += kRowHeight + kRowGap;
    }
    engine::UIImage& another = Row("UseAnotherAccount", c, top, "Use another account", "", "+", "#64748B");
    another.gameObject().GetComponent<engine::Button>()->onClick.SetListener("DevAccountChooser.Another",
                                                                              [this] { UseAnotherAccount(); });
    // Goes in last, so its index equals _accounts.size(), which is how Update tells it from an
    // account row.
    _rows.emplace_back(&another);
    top += kRowHeight + kRowGap + 24;
    ButtonAt("Cancel", c, "Cancel", top, "#E2E8F0", "#1E293B").onClick.SetListener("DevAccountChooser.Cancel",
                                                                                    [this] { Cancel(); });

    engine::UIImage& nameCard = CardAt("NamePanel", root, 560);
    _namePanel = &nameCard.gameObject();
    engine::Transform& n = nameCard.transform();
    engine::Text& nameTitle = KelvadoPuzzle::UiKit::Label("Title", n, "Use another account", 44, {0, 0},
                                                         {kCardWidth - 64, 64}, "#1E293B", true);
    PlaceFromTop(nameTitle, 48, {kCardWidth - 64, 64});
    engine::Text& hint = KelvadoPuzzle::UiKit::Label("Hint", n, "The name this account shows in the game", 28, {0, 0},
                                                    {kCardWidth - 64, 44}, "#64748B");
    PlaceFromTop(hint, 116, {kCardWidth - 64, 44});
    engine::InputField& field = ui::CreateInputField("NameField", n, "Display name", 34, Hex("#EEF2F7"), Hex("#1E293B"));
    PlaceFromTop(field, 196, {kCardWidth - 64, 104});
    field.SetCharacterLimit(40);
    field.onEndEdit.SetListener("DevAccountChooser.Submit", [this](const std::string&) {
        // Submits only if Return went down in this frame, so that an edit ending in another way
        // does not send a half-typed name.
        if (engine::Input* input = app().GetService<engine::Input>(); input && input->GetKeyDown(engine::KeyCode::Return))
            SubmitName();
    });
    _nameField = &field;
    ButtonAt("Continue", n, "Continue", 324, "#22C55E", "#FFFFFF").onClick.SetListener("DevAccountChooser.Continue",
                                                                                       [this] { SubmitName(); });
    ButtonAt("Back", n, "Back", 440, "#E2E8F0", "#1E293B").onClick.SetListener("DevAccountChooser.Back",
                                                                               [this] { ShowNameEntry(false); });
    ShowNameEntry(false);
    // With no accounts, row 0 is "Use another account", so Return then leads straight to the name
    // entry.
    Highlight(0);
}

void DevAccountChooser::ShowNameEntry(bool shown) {
    if (_panel) _panel->SetActive(!shown);
    if (_namePanel) _namePanel->SetActive(shown);
    // Comes after SetActive, as a field on a hidden card cannot take the focus.
    if (shown && _nameField) _nameField->ActivateInputField();
}

void DevAccountChooser::Highlight(int row) {
    if (_rows.empty()) return;
    // Clamps instead of wrapping: with two accounts the rows are 0 to 2, so Down on 2 and Up on 0
    // change nothing.
    _highlight = std::clamp(row, 0, static_cast<int>(_rows.size()) - 1);
    for (std::size_t i = 0; i < _rows.size(); ++i)
        if (_rows[i]) _rows[i]->SetColor(Hex(static_cast<int>(i) == _highlight ? kHighlightColour : kRowColour));
}

void DevAccountChooser::Pick(std::size_t row) {
    // A row past the accounts is ignored without an answer, and the chooser stays open.
    if (row >= _accounts.size()) return;
    Finish(DevAccountChoice{_accounts[row].subject, {}});
}

void DevAccountChooser::UseAnotherAccount() { ShowNameEntry(true); }

void DevAccountChooser::SubmitName() {
    std::string name = _nameField ? engine::Trim(_nameField->text()) : std::string();
    if (name.empty()) {
        if (_nameField) _nameField->ActivateInputField();
        return;
    }
    // An empty subject is what marks this choice as a new account.
    Finish(DevAccountChoice{{}, std::move(name)});
}

void DevAccountChooser::Cancel() { Finish(std::nullopt); }

void DevAccountChooser::Update() {
    engine::Input* input = app().GetService<engine::Input>();
    if (!input) return;
    const bool naming = _namePanel && _namePanel->activeSelf();
    // Back is handled first and ends the frame's work: on the name card it returns to the list, on
    // the list it cancels, and after that the object is already being destroyed.
    if (input->GetKeyDown(engine::KeyCode::Back)) {
        if (naming) ShowNameEntry(false);
        else Cancel();
        return;
    }
    if (naming) return;  // the field takes the keys
    if (input->GetKeyDown(engine::KeyCode::Down)) Highlight(_highlight + 1);
    if (input->GetKeyDown(engine::KeyCode::Up)) Highlight(_highlight - 1);
    if (input->GetKeyDown(engine::KeyCode::Return)) {
        if (static_cast<std::size_t>(_highlight) < _accounts.size()) Pick(static_cast<std::size_t>(_highlight));
        else UseAnotherAccount();
    }
}

void DevAccountChooser::Finish(std::optional<DevAccountChoice> choice) {
    // Emptying the field first makes a second Finish, or the OnDestroy that follows from Destroy,
    // find nothing to call. The callback runs last and from a local, so no member is touched after
    // it.
    Done done = std::exchange(_done, nullptr);
    engine::Destroy(&gameObject());
    if (done) done(std::move(choice));
}

// Gone without a choice (its scene torn down, the app shutting down): the sign-in is cancelled,
// so the plugin still answers exactly once.
void DevAccountChooser::OnDestroy() {
    // After Finish the field is already null, so this answers only when the object goes away by
    // another route.
    if (Done done = std::exchange(_done, nullptr)) done(std::nullopt);
}

}  // namespace kelvado::desktop
