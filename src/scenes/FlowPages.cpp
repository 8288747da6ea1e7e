/*
 * Builds the home page's coin and lives boxes and four popups in code. Each popup function makes a
 * page root under the given controller, adds the popup's component to it, lays out a card or a
 * column of buttons, and stores pointers to the parts in the component's fields. Those components
 * drive the parts afterwards; the one click listener set here belongs to the level screen's gear.
 * The order of creation matters where pieces overlap, because later siblings are drawn over
 * earlier ones.
 */
#include "src/scenes/FlowPages.h"

#include "src/progression/coins/CoinUIController.h"
#include "src/progression/lives/LivesIndicator.h"
#include "src/progression/lives/NoMoreLivesPopup.h"
#include "src/scenes/uikit/GameIcons.h"
#include "src/scenes/uikit/UiKit.h"
#include "src/shell/audio/SettingTogglesManager.h"
#include "src/shell/pages/ContinueOnFailedPopup.h"
#include "src/shell/pages/HomePanel.h"
#include "src/shell/settings/ColorSymbolsToggle.h"
#include "src/shell/settings/LevelSettingPopup.h"
#include "src/shell/settings/SettingPopup.h"

namespace KelvadoPuzzle {
namespace {

namespace ui = engine::ui;
using UiKit::Hex;

// Size and colour are shared by the popups that use it; the position is passed in because the
// cards differ in height.
engine::Button& CloseButton(engine::Transform& card, engine::Vec2 at) {
    return UiKit::RoundedButton("CloseButton", card, "X", at, {100, 100}, "#EF4444");
}

// The template is a name and a function that builds a fresh coin under the parent it is given. The
// function captures nothing, so it can be kept long after this call.
engine::Template CoinFlyTemplate() {
    return engine::Template{"Coin", [](engine::Transform* parent) -> engine::GameObject& {
                                engine::UIImage& coin = ui::CreateImage("Coin", *parent, engine::Color{1, 1, 1, 1},
                                                                        GameIcons::Sprite(GameIcons::Meaning::Coin, 128));
                                // A coin in flight must not catch taps meant for the buttons
                                // beneath it.
                                coin.SetRaycastTarget(false);
                                ui::Rect(coin).SetSizeDelta({64, 64});
                                return coin.gameObject();
                            }};
}

// Built on demand like the coin. The label starts empty, so whoever spawns it has to supply the
// text.
engine::Template FloatingTextTemplate() {
    return engine::Template{"FloatingText", [](engine::Transform* parent) -> engine::GameObject& {
                                engine::Text& text = UiKit::Label("FloatingText", *parent, "", 72, {0, 0}, {400, 100},
                                                                  "#FACC15", true);
                                return text.gameObject();
                            }};
}

// One switch of the settings: [0] shown while on, [1] while off, each a button.
SettingTogglesManager::TogglePair Switch(engine::Transform& card, const char* name, const char* label, float y) {
    UiKit::Label(name, card, label, 44, {-130, y}, {420, 100}, "#0F172A", true);
    // Both buttons take the same place and size and both are left active here, so the component
    // that receives the pair has to hide one of them.
    engine::Button& on = UiKit::RoundedButton("On", card, "ON", {220, y}, {220, 100}, "#22C55E");
    engine::Button& off = UiKit::RoundedButton("Off", card, "OFF", {220, y}, {220, 100}, "#94A3B8");
    // Both were created under the bare names "On" and "Off"; the prefix tells the rows apart, as
    // in "SoundOn" and "MusicOn".
    on.gameObject().SetName(std::string(name) + "On");
    off.gameObject().SetName(std::string(name) + "Off");
    // The order matters: the object for the on state comes first.
    return {&on.gameObject(), &off.gameObject()};
}

}  // namespace

// The page's box buttons must exist before this call. A missing one skips its half of the wallet
// and leaves the other half unaffected.
void BuildHomeWallet(HomePanel& page, engine::Transform& pageRoot) {
    if (page.CoinBoxButton) {
        auto& counter = page.CoinBoxButton->gameObject().AddComponent<CoinUIController>();
        // The button's own label becomes the counter's text, so no second label is created.
        counter.coinText = ui::ButtonLabel(*page.CoinBoxButton);
        GameIcons::BeforeLabel(page.CoinBoxButton->transform(), counter.coinText.Get(), GameIcons::Meaning::Coin, 84, 10);
        counter.coinFlyTarget = &page.CoinBoxButton->transform();
        // An empty rect that marks where coins start. Its anchors and pivot are at one half, so it
        // stays in the middle of the page at any screen size, while the coin box is the target.
        engine::RectTransform& center = ui::CreateRect("CoinSpawnPoint", &pageRoot);
        center.Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 10});
        counter.centerSpawnPoint = &center;
        counter.coinFlyTemplate = CoinFlyTemplate();
        counter.floatingTextTemplate = FloatingTextTemplate();
        page.coinUIController = &counter;
    }
    if (page.LivesBoxButton) {
        auto& indicator = page.LivesBoxButton->gameObject().AddComponent<LivesIndicator>();
        engine::Text* count = ui::ButtonLabel(*page.LivesBoxButton);
        // The heart with the count inside it, the timer or "Full!" beside.
        engine::UIImage& heart = GameIcons::Image("Heart", page.LivesBoxButton->transform(), GameIcons::Meaning::Lives, {0, 0}, 92);
        // Anchored to the box's left edge: 92 wide from x = 4, the heart spans 4 to 96 and is
        // centred on 50.
        ui::Rect(heart).Set({0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {4, 0}, {92, 92});
        // The label was made with the button, before the heart; without this move the heart would
        // be drawn over the count.
        heart.transform().SetAsFirstSibling();
        if (count) {
            count->SetFontSize(42);
            // 72 wide from x = 14 spans 14 to 86, centred on 50 like the heart, so the number sits
            // inside it.
            ui::Rect(*count).Set({0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {14, 2}, {72, 90});
        }
        // May be null when the button has no label; the styling above is then skipped.
        indicator.livesText = count;
        // Shows "Full!" until the indicator writes something else.
        engine::Text& timer = UiKit::Label("LivesTimer", page.LivesBoxButton->transform(), "Full!", 30, {30, 0},
                                           {140, 90}, "#FFFFFF", true);
        indicator.livesTimer = &timer;
        // In the count's place while lives are infinite.
        engine::Text& infinite = UiKit::Label("InfiniteSymbol", page.LivesBoxButton->transform(), "\u221E", 56,
                                              {0, 0}, {70, 90}, "#FFFFFF", true);
        ui::Rect(infinite).Set({0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {10, 0}, {70, 90});
        // Starts hidden, since it overlaps the count; the indicator holds the object so it can
        // swap the two.
        infinite.gameObject().SetActive(false);
        indicator.infiniteSymbol = &infinite.gameObject();
        // A "+" on the box's corner while a life is on its way: tapping offers more.
        engine::UIImage& add = ui::CreateImage("AddLivesIcon", page.LivesBoxButton->transform(), Hex("#22C55E"),
                                               engine::ProceduralSprites::Circle(64));
        // Pinned to the top right corner by its own centre: 44 wide and 6 inwards, it reaches 28
        // into the box and 16 beyond its edge.
        ui::Rect(add).Set({1, 1}, {1, 1}, {0.5f, 0.5f}, {-6, -6}, {44, 44});
        // The badge and its plus let taps through, so a tap where they cover the box still reaches
        // the lives button.
        add.SetRaycastTarget(false);
        engine::UIImage& plus = ui::CreateImage("Plus", add.transform(), Hex("#FFFFFF"),
                                                engine::ProceduralSprites::Icon(engine::IconShape::Plus, 48));
        ui::Rect(plus).Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {30, 30});
        plus.SetRaycastTarget(false);
        // The plus is a child of the badge and is hidden and shown with it.
        add.gameObject().SetActive(false);
        indicator.addLivesIcon = &add.gameObject();
    }
}

// Title, description, price and coin balance start as empty labels; the popup has to fill them
// before they are of use to the player.
void BuildContinueOnFailedPopup(engine::Transform& controller) {
    engine::RectTransform& root = UiKit::PageRoot("ContinueOnFailedPopup", controller, true);
    auto& page = root.gameObject().AddComponent<ContinueOnFailedPopup>();
    UiKit::Backdrop(root).SetInteractable(false);  // a tap beside the offer does nothing
    engine::UIImage& card = UiKit::Card(root, {900, 900});
    // The slide is given the card's rect, not the root's, so the backdrop does not travel with it.
    page.animSlide = MoveAnimation(&ui::Rect(card), MoveAnimation::Travel::ParentHeight);
    // The coin box and the close button share the card's top row; the title sits below them.
    page.title = &UiKit::Label("Title", card.transform(), "", 72, {0, 260}, {800, 110}, "#0F172A", true);
    engine::UIImage& icon = ui::CreateImage("Icon", card.transform(), Hex("#3B82F6"),
                                            engine::ProceduralSprites::Icon(engine::IconShape::Plus, 128));
    icon.SetRaycastTarget(false);
    ui::Rect(icon).Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 110}, {160, 160});
    page.icon = &icon;
    page.description = &UiKit::Label("Description", card.transform(), "", 44, {0, -60}, {780, 140}, "#475569");
    engine::Button& purchase = UiKit::RoundedButton("PurchaseButton", card.transform(), "", {0, -240}, {520, 150});
    // The fields beginning with "on" hold the buttons themselves, not callbacks; no listener is
    // attached to them here.
    page.onPurchase = &purchase;
    // The label is fetched first because the coin icon is placed in relation to it.
    page.coins = ui::ButtonLabel(purchase);
    GameIcons::BeforeLabel(purchase.transform(), page.coins.Get(), GameIcons::Meaning::Coin, 90, 40);
    engine::Button& coinBox =
        UiKit::RoundedButton("CoinBox", card.transform(), "", {-280, 380}, {260, 90}, "#334155", "#FFFFFF", 40);
    page.onCoinBox = &coinBox;
    page.coinBoxText = ui::ButtonLabel(coinBox);
    GameIcons::BeforeLabel(coinBox.transform(), page.coinBoxText.Get(), GameIcons::Meaning::Coin, 72, 8);
    page.onCloseButton = &CloseButton(card.transform(), {380, 380});
    // Loaded while the popup is built, so the data is at hand before it first opens.
    page.database = ContinuePopupDatabase::Load();
}

void BuildNoMoreLivesPopup(engine::Transform& controller) {
    engine::RectTransform& root = UiKit::PageRoot("NoMoreLivesPopup", controller, true);
    auto& page = root.gameObject().AddComponent<NoMoreLivesPopup>();
    // Here the backdrop stays interactable and serves as the back button, unlike in the continue
    // popup, where a tap beside the card is ignored.
    page.onBackButton = &UiKit::Backdrop(root);
    engine::UIImage& card = UiKit::Card(root, {880, 820});
    page.animPopup = ScaleAnimation(&card.transform());
    page.refillCoins = 100;
    // The coin box and the close button share the card's top row; the title sits below them.
    page.livesTitle = &UiKit::Label("Title", card.transform(), "Lives", 72, {0, 225}, {800, 110}, "#0F172A", true);
    GameIcons::Image("Heart", card.transform(), GameIcons::Meaning::Lives, {0, 85}, 190);
    // Created after the heart and nearly centred on it (y 95 against 85), so the number is drawn
    // on top of the heart.
    page.livesCount = &UiKit::Label("Count", card.transform(), "0", 80, {0, 95}, {300, 130}, "#FFFFFF", true);
    page.livesTimer = &UiKit::Label("Timer", card.transform(), "", 48, {0, -30}, {600, 80}, "#475569");
    // A bare rect with no image added here, level with the timer's text; it fills the popup's
    // livesWatchLine reference.
    engine::RectTransform& hand = ui::CreateRect("WatchLine", &card.transform());
    hand.Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {-260, -30}, {10, 40});
    page.livesWatchLine = &hand;
    engine::Button& refill = UiKit::RoundedButton("RefillButton", card.transform(), "", {0, -200}, {560, 150});
    page.onRefillCoins = &refill;
    page.refillCoinText = ui::ButtonLabel(refill);
    GameIcons::BeforeLabel(refill.transform(), page.refillCoinText.Get(), GameIcons::Meaning::Coin, 90, 40);
    engine::Button& coinBox =
        UiKit::RoundedButton("CoinBox", card.transform(), "", {-280, 340}, {240, 90}, "#334155", "#FFFFFF", 40);
    page.onCoinBox = &coinBox;
    page.livesCoinText = ui::ButtonLabel(coinBox);
    GameIcons::BeforeLabel(coinBox.transform(), page.livesCoinText.Get(), GameIcons::Meaning::Coin, 72, 8);
    page.onCloseButton = &CloseButton(card.transform(), {380, 340});
}

void BuildSettingPopup(engine::Transform& controller) {
    engine::RectTransform& root = UiKit::PageRoot("SettingPopup", controller, true);
    auto& page = root.gameObject().AddComponent<SettingPopup>();
    // A tap beside the card does nothing here either; the card has its own close button.
    UiKit::Backdrop(root).SetInteractable(false);
    engine::UIImage& card = UiKit::Card(root, {880, 1180});
    page.animPopup = ScaleAnimation(&card.transform());
    page.card = &ui::Rect(card);
    UiKit::Label("Header", card.transform(), "Settings", 72, {0, 500}, {800, 110}, "#0F172A", true);
    auto& toggles = card.gameObject().AddComponent<SettingTogglesManager>();
    // The rows are 120 apart and 100 high, from 360 down to 0, which leaves gaps of 20. A further
    // switch would need the buttons below moved down.
    toggles.soundToggleSprites = Switch(card.transform(), "Sound", "Sound", 360);
    toggles.musicToggleSprites = Switch(card.transform(), "Music", "Music", 240);
    toggles.vibrateToggleSprites = Switch(card.transform(), "Vibration", "Vibration", 120);
    // Colour symbols have a component of their own, but take the same on and off pair as the other
    // three switches.
    card.gameObject().AddComponent<ColorSymbolsToggle>().toggleSprites =
        Switch(card.transform(), "ColorSymbols", "Colour symbols", 0);
    // The field names do not match the captions: shareAppButton is "Gift Code", rateAppButton is
    // "Sign Out" and moreAppButton is "Switch Account". Go by the captions when attaching actions.
    page.shareAppButton = &UiKit::RoundedButton("GiftCodeButton", card.transform(), "Gift Code", {0, -140}, {600, 110},
                                                "#3B82F6");
    page.rateAppButton = &UiKit::RoundedButton("SignOutButton", card.transform(), "Sign Out", {0, -270}, {600, 110},
                                               "#64748B");
    page.moreAppButton = &UiKit::RoundedButton("SwitchAccountButton", card.transform(), "Switch Account", {0, -400},
                                               {600, 110}, "#64748B");
    // The two privacy buttons share a row: 360 wide and centred on -200 and 200, they span -380 to
    // -20 and 20 to 380.
    page.privacyButton = &UiKit::RoundedButton("PrivacyButton", card.transform(), "Privacy Policy", {-200, -520},
                                               {360, 80}, "#94A3B8", "#FFFFFF", 32);
    page.privacySetting = &UiKit::RoundedButton("PrivacySettingButton", card.transform(), "Privacy Settings",
                                                {200, -520}, {360, 80}, "#94A3B8", "#FFFFFF", 32);
    page.onCloseButton = &CloseButton(card.transform(), {380, 530});
}

void BuildLevelSettingPopup(engine::Transform& controller) {
    // The gear lives on the level panel, so that panel must have been built under the controller
    // first. Without it neither the gear nor the popup is created.
    engine::Transform* levelPanel = controller.Find("LevelPanel");
    if (!levelPanel) return;
    // The gear on the level screen, on a canvas of its own so it can rise above the fan-out's
    // backdrop while that is open.
    constexpr engine::Vec2 gearAt{-90, 330}, gearSize{120, 120};
    engine::Button& gear = UiKit::RoundedButton("SettingButton", *levelPanel, "", {0, 0}, gearSize, "#64748B");
    // Moves the gear from the panel's middle to its bottom right corner. With its centre 90 in
    // from the right and 120 wide, it keeps 30 clear of the edge.
    ui::Rect(gear).Set({1, 0}, {1, 0}, {0.5f, 0.5f}, gearAt, gearSize);
    // Order 0 is the resting order; the popup is given the raised one as openSortingOrder below.
    ui::AddSortingCanvas(gear.gameObject(), 0);
    engine::UIImage& gearIcon = GameIcons::Image("Icon", gear.transform(), GameIcons::Meaning::Settings, {0, 0}, 90);
    // Calls a static function and captures nothing, as the popup component does not exist yet at
    // this point.
    gear.onClick.SetListener("LevelSettingPopup.Toggle", [] { LevelSettingPopup::ToggleFromSettingButton(); });

    engine::RectTransform& root = UiKit::PageRoot("LevelSettingPopup", controller, true);
    auto& page = root.gameObject().AddComponent<LevelSettingPopup>();
    page.onBackButton = &UiKit::Backdrop(root, 0.4f);
    page.settingButton = &ui::Rect(gear);
    page.icon = &gearIcon.transform();
    // One above the popups' order, so the gear stays visible and can be tapped over the backdrop
    // to close the column again.
    page.openSortingOrder = UiKit::PopupSortingOrder + 1;
    // Makes an empty holder in the gear's column, 140 higher per index: slots 0 to 3 sit at y 470,
    // 610, 750 and 890, and at 120 high they are 20 apart. It uses the gear's anchors, so the
    // column stays in line with the gear on any screen.
    auto slot = [&](const char* name, int i) -> engine::RectTransform& {
        engine::RectTransform& rect = ui::CreateRect(name, &root);
        rect.Set({1, 0}, {1, 0}, {0.5f, 0.5f}, {gearAt.x, gearAt.y + 140.0f * static_cast<float>(i + 1)}, gearSize);
        // The popup receives the holders in call order, which here runs from the one nearest the
        // gear upwards.
        page.buttons.push_back(&rect);
        return rect;
    };
    auto& toggles = root.gameObject().AddComponent<SettingTogglesManager>();
    // Fills a holder with two overlapping buttons that carry the same icon; the green or grey
    // background alone tells on from off. As children of the holder they move along with it.
    auto pair = [&](engine::RectTransform& at, const char* name, GameIcons::Meaning meaning) {
        engine::Button& on = UiKit::RoundedButton("On", at, "", {0, 0}, gearSize, "#22C55E");
        engine::Button& off = UiKit::RoundedButton("Off", at, "", {0, 0}, gearSize, "#94A3B8");
        for (engine::Button* b : {&on, &off}) {
            GameIcons::Image(name, b->transform(), meaning, {0, 0}, 84);
        }
        return SettingTogglesManager::TogglePair{&on.gameObject(), &off.gameObject()};
    };
    // Each slot call is a statement of its own, which fixes the order of the holders in the
    // popup's list.
    toggles.soundToggleSprites = pair(slot("Sound", 0), "SoundIcon", GameIcons::Meaning::Sound);
    toggles.musicToggleSprites = pair(slot("Music", 1), "MusicIcon", GameIcons::Meaning::Music);
    toggles.vibrateToggleSprites = pair(slot("Vibration", 2), "VibrationIcon", GameIcons::Meaning::Vibration);
    // The last slot holds a single button with no on and off state, so it goes to the popup and
    // not to the toggles component.
    engine::RectTransform& exit = slot("Exit", 3);
    page.onExitButton = &UiKit::RoundedButton("ExitButton", exit, "Exit", {0, 0}, gearSize, "#EF4444", "#FFFFFF", 34);
}

}  // namespace KelvadoPuzzle
