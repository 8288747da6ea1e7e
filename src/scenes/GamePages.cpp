/*
 * Assembles the widget tree of the game scene in code: the home, collection, shop and level
 * panels, the navigation bar, the popups, the win confetti and a developer overlay. Each builder
 * makes a page object, adds its component, creates the widgets and stores pointers to them in the
 * component's fields, so the pages find their widgets already wired. Popups that share a look come
 * from one card builder, which returns its parts for the caller to hand to the page. Later
 * siblings draw over earlier ones, so the order of creation matters both inside a page and between
 * pages. Nothing here reacts to play; the components do that.
 */
#include "src/scenes/GamePages.h"

#include "engine/world/ParticleSystem.h"
#include "src/presentation/motion/ConfettiManager.h"
#include "src/presentation/motion/LogoIntroAnimator.h"
#include "src/scenes/FlowPages.h"
#include "src/scenes/SkinScenes.h"
#include "src/scenes/uikit/CentredRow.h"
#include "src/scenes/uikit/GameIcons.h"
#include "src/scenes/uikit/UiKit.h"
#include "src/shell/core/DevPanelEnabler.h"
#include "src/shell/pages/HomePanel.h"
#include "src/shell/pages/LevelCompletePanel.h"
#include "src/shell/pages/LevelFailedPopup.h"
#include "src/shell/pages/LevelPanel.h"
#include "src/shell/pages/LevelPlayPopup.h"
#include "src/shell/pages/LoadingPopup.h"
#include "src/shell/pages/MainPanels.h"
#include "src/shell/pages/OutOfMovesPopup.h"
#include "src/shell/pages/QuitPopups.h"
#include "src/shell/pages/ShopPopup.h"
#include "src/shell/pages/NavigationBar.h"
#include "src/shell/ui/SuccessErrorPopup.h"

namespace KelvadoPuzzle {
namespace {

namespace ui = engine::ui;
using UiKit::Hex;

// Gold sparks thrown out from the centre of the level button, in world units (the canvas sits
// in the board camera's world), drawn above the home panel and below the dialogs.
engine::ParticleSystem& LevelButtonBurst(engine::Transform& levelButton) {
    // A child of the level button, so the point the sparks leave from follows the button as it
    // slides in and out.
    engine::GameObject& go = engine::GameObject::Create("LevelButtonPartical", &levelButton);
    auto& burst = go.AddComponent<engine::ParticleSystem>();
    // Matches the longest spark lifetime below, so a burst started at time zero has died out just
    // as the system's single run ends.
    burst.main.duration = 0.6f;
    burst.main.loop = false;
    burst.main.startLifetimeMin = 0.35f;
    burst.main.startLifetimeMax = 0.6f;
    burst.main.startSpeedMin = 2.0f;
    burst.main.startSpeedMax = 4.5f;
    burst.main.startSizeMin = 0.12f;
    burst.main.startSizeMax = 0.3f;
    burst.main.startColor = Hex("#FDE68A");
    burst.main.gravityModifier = 0.25f;
    // Sparks already in flight stay where they are in the world and are not dragged along if the
    // button moves or scales.
    burst.main.simulationSpace = engine::ParticleSpace::World;
    burst.main.maxParticles = 120;
    // All 24 sparks leave at time zero. With looping off, each play gives one burst, and the cap
    // of 120 leaves room for five overlapping ones.
    burst.emission.bursts = {{0, 24}};
    burst.shape.type = engine::ParticleShapeType::Circle;
    burst.shape.radius = 0.3f;
    burst.colorOverLifetime.enabled = true;
    burst.sizeOverLifetime.enabled = true;
    burst.sizeOverLifetime.end = 0.3f;
    burst.sprite = engine::ProceduralSprites::SoftDot();
    // Derived from the popup order rather than written as a number, so the sparks stay below the
    // dialogs if that constant is raised.
    burst.SetSortingOrder(UiKit::PopupSortingOrder / 2);
    return burst;
}

// The logo over the home screen: a soft backdrop and the two words, which zoom in one after
// the other each time the home screen shows.
void BuildHomeLogo(engine::Transform& root) {
    // The two words fit the 300-unit box without touching: the first spans y -5 to 125 and the
    // second -125 to -15. A larger font or taller label on either one uses up that gap of 10.
    engine::RectTransform& logo = ui::CreateRect("Logo", &root);
    logo.Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 300}, {900, 300});
    engine::UIImage& backdrop = ui::CreateImage("Background", logo, Hex("#2A4470"),
                                                engine::ProceduralSprites::RoundedRect(96, 96, 40));
    // Slicing keeps the corners of the small rounded sprite in shape when it is stretched to the
    // size of the logo.
    backdrop.SetType(engine::ImageType::Sliced);
    // Decoration only, so it must not catch taps meant for widgets behind it.
    backdrop.SetRaycastTarget(false);
    ui::Rect(backdrop).Stretch();
    engine::Text& first = UiKit::Label("Kelvado", logo, "Kelvado", 104, {0, 60}, {860, 130}, "#F8FAFC", true);
    engine::Text& second = UiKit::Label("Puzzle", logo, "Puzzle", 84, {0, -70}, {860, 110}, "#FACC15", true);
    auto& intro = logo.gameObject().AddComponent<LogoIntroAnimator>();
    // The animator's field names do not follow the words: sortGroup takes the first word and
    // matchGroup the second. Swapping them would swap the parts the two words play in the intro.
    intro.background = &ui::Rect(backdrop);
    intro.sortGroup = &ui::Rect(first);
    intro.matchGroup = &ui::Rect(second);
}

// The win confetti: pieces of four colours bursting out of the middle of the screen, falling
// over the win panel. Its manager sits on an object that is always active (not a page), so
// it hears the win whichever page is shown.
void BuildConfetti(engine::Transform& controller) {
    engine::GameObject& holder = engine::GameObject::Create("ConfettiManager", &controller);
    ConfettiManager& confetti = holder.AddComponent<ConfettiManager>();
    engine::GameObject& effect = engine::GameObject::Create("WinEffect", &holder.transform());
    const char* colours[] = {"#F472B6", "#FACC15", "#38BDF8", "#4ADE80"};
    engine::ParticleSystem* main = nullptr;
    for (const char* colour : colours) {
        // On the first pass main is still null, so the first colour's system goes on the effect
        // object itself. The other three colours get child objects named after their colour code.
        // Switching the one effect object on or off therefore covers all four systems.
        engine::GameObject& go = main ? engine::GameObject::Create(colour, &effect.transform()) : effect;
        auto& pieces = go.AddComponent<engine::ParticleSystem>();
        pieces.main.duration = 2.0f;
        pieces.main.loop = false;
        pieces.main.startLifetimeMin = 1.4f;
        pieces.main.startLifetimeMax = 2.2f;
        pieces.main.startSpeedMin = 3.0f;
        pieces.main.startSpeedMax = 6.0f;
        pieces.main.startSizeMin = 0.12f;
        pieces.main.startSizeMax = 0.24f;
        pieces.main.startRotationMax = 360;
        pieces.main.startColor = Hex(colour);
        pieces.main.gravityModifier = 0.6f;
        pieces.main.simulationSpace = engine::ParticleSpace::World;
        pieces.main.maxParticles = 80;
        // Each of the four colours throws 40 pieces at time zero, 160 in total; the cap of 80
        // applies to each system separately.
        pieces.emission.bursts = {{0, 40}};
        pieces.shape.type = engine::ParticleShapeType::Circle;
        pieces.shape.radius = 1.0f;
        pieces.colorOverLifetime.enabled = true;
        pieces.sprite = engine::ProceduralSprites::RoundedRect(16, 10, 2);
        // One step above the popups, since the win panel is itself built as a popup page and would
        // otherwise cover the pieces.
        pieces.SetSortingOrder(UiKit::PopupSortingOrder + 1);
        if (!main) main = &pieces;
    }
    // Hidden only after the children are attached. The holder with the manager stays active;
    // deactivating that instead would stop the manager's own updates.
    effect.SetActive(false);
    // The manager is given the root system, which sits on the effect object, and not one of the
    // child colours.
    confetti.winEffect = main;
}

// Lays out the home screen in its hidden state: the top bar and the level button start at the off
// positions HomePanel declares, so the page has to move them into view. Widgets are stored in the
// page as they are made, and the wallet comes last.
void BuildHomePanel(engine::Transform& controller) {
    engine::RectTransform& root = UiKit::PageRoot("HomePanel", controller);
    HomePanel& page = root.gameObject().AddComponent<HomePanel>();

    engine::UIImage& topBar = ui::CreateImage("TopBar", root, Hex("#0F172A").WithAlpha(0.55f),
                                              engine::ProceduralSprites::RoundedRect(96, 96, 32));
    topBar.SetType(engine::ImageType::Sliced);
    // Anchored to the top edge so the bar keeps its distance from it on any screen height. The y
    // comes from HomePanel so that the layout and the page's own movement agree on the same
    // resting point.
    ui::Rect(topBar).Set({0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f}, {0, HomePanel::TopBarHiddenY}, {1000, 140});
    // The three boxes share the 1000-unit bar without overlapping: coins span x -460 to -120,
    // lives -90 to 170 and settings 345 to 455. Recheck these ranges when changing a width.
    page.CoinBoxButton = &UiKit::RoundedButton("CoinBox", topBar.transform(), "0", {-290, 0}, {340, 100}, "#1E3A5F");
    page.LivesBoxButton = &UiKit::RoundedButton("LivesBox", topBar.transform(), "", {40, 0}, {260, 100}, "#1E3A5F");
    page.SettingButton = &UiKit::RoundedButton("SettingButton", topBar.transform(), "", {400, 0}, {110, 110}, "#475569");
    GameIcons::Image("Icon", page.SettingButton->transform(), GameIcons::Meaning::Settings, {0, 0}, 84);
    page.topBar = &ui::Rect(topBar);

    BuildHomeLogo(root);

    engine::Button& play = UiKit::RoundedButton("LevelButton", root, "Level 1", {0, 0}, {620, 180});
    // Replaces the centred placement the button was created with: it is now anchored to the bottom
    // edge, at the hidden height.
    ui::Rect(play).Set({0.5f, 0}, {0.5f, 0}, {0.5f, 0.5f}, {0, HomePanel::LevelButtonHiddenY}, {620, 180});
    page.levelButton = &ui::Rect(play);
    page.LevelPlayButton = &play;
    // May come back null, hence the check before the font size is set.
    page.levelText = ui::ButtonLabel(play);
    if (page.levelText) page.levelText->SetFontSize(64);
    page.levelButtonPartical = &LevelButtonBurst(play.transform());
    // Called once the page holds its coin and lives buttons, so the wallet builder can hang its
    // parts on them.
    BuildHomeWallet(page, root);
}

// Only the object name and the title vary. The message text and the ShopPanel component are fixed,
// so another tab could not use this as it stands.
void BuildComingSoonPanel(engine::Transform& controller, const char* name, const char* title) {
    engine::RectTransform& root = UiKit::PageRoot(name, controller);
    engine::UIImage& card = UiKit::Card(root, {900, 520}, {0, 120});
    UiKit::Label("Title", card.transform(), title, 72, {0, 120}, {800, 120}, "#0F172A", true);
    engine::Text& message = UiKit::Label("Message", card.transform(), "The shop is coming soon.", 44,
                                         {0, -60}, {800, 160}, "#475569");
    auto& panel = root.gameObject().AddComponent<ShopPanel>();
    // An empty holder for shop items, placed over the same area as the message: it spans y -220 to
    // 100 and the message -140 to 20. The two are meant to take turns, which is why the page gets
    // both.
    engine::RectTransform& content = ui::CreateRect("Content", &card.transform());
    content.Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -60}, {800, 320});
    panel.content = &content;
    panel.comingSoon = &message.gameObject();
}

// The shop as a dialog: the balance, a notice until the store's items arrive, and a close.
void BuildShopPopup(engine::Transform& controller) {
    // The last argument is true for each popup and overlay page built here, the win panel
    // included, and is left out for the main panels.
    engine::RectTransform& root = UiKit::PageRoot("ShopPopup", controller, true);
    auto& page = root.gameObject().AddComponent<ShopPopup>();
    UiKit::Backdrop(root).SetInteractable(false);  // only the close button leaves the shop
    engine::UIImage& card = UiKit::Card(root, {900, 760});
    // The animation targets the card, not the page root, so the backdrop keeps covering the whole
    // screen while the card scales.
    page.animPopup = ScaleAnimation(&card.transform());
    UiKit::Label("Title", card.transform(), "Shop", 72, {0, 260}, {800, 120}, "#0F172A", true);
    engine::UIImage& coins = ui::CreateImage("CoinBox", card.transform(), Hex("#334155"),
                                             engine::ProceduralSprites::RoundedRect(96, 96, 32));
    coins.SetType(engine::ImageType::Sliced);
    coins.SetRaycastTarget(false);
    ui::Rect(coins).Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 120}, {300, 90});
    page.coinText = &UiKit::Label("CoinText", coins.transform(), "0", 44, {0, 0}, {280, 90}, "#FFFFFF", true);
    GameIcons::BeforeLabel(coins.transform(), page.coinText.Get(), GameIcons::Meaning::Coin, 72, 10);
    engine::RectTransform& content = ui::CreateRect("Content", &card.transform());
    content.Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -120}, {800, 320});
    // Shares its place with the message below, as in the shop tab; the page holds both so that it
    // can show one or the other.
    page.content = &content;
    page.comingSoon = &UiKit::Label("Message", card.transform(), "The shop is coming soon.", 44, {0, -120}, {800, 160},
                                    "#475569")
                           .gameObject();
    page.onCloseButton = &UiKit::RoundedButton("CloseButton", card.transform(), "X", {380, 320}, {100, 100}, "#EF4444");
}

// Builds the bar along the bottom edge at its hidden height and returns the component, which the
// scene builder needs to reach the bar's object.
NavigationBar& BuildNavigationBar(engine::Transform& controller) {
    engine::UIImage& bar = ui::CreateImage("NavigationBar", controller, Hex("#0F172A"));
    // Anchored to both sides with a zero width offset, so the bar is as wide as its parent and 220
    // high.
    ui::Rect(bar).Set({0, 0}, {1, 0}, {0.5f, 0}, {0, NavigationBar::HiddenY}, {0, 220});
    auto& row = bar.gameObject().AddComponent<engine::HorizontalLayoutGroup>();
    row.SetChildControlSize(true, true);
    // Spare width is not shared out among the tabs, while their height fills the bar.
    row.SetChildForceExpand(false, true);
    row.SetChildAlignment(engine::TextAnchor::MiddleCenter);

    engine::UIImage& highlight = ui::CreateImage("SelectedImage", bar.transform(), Hex("#1D4ED8"),
                                                 engine::ProceduralSprites::RoundedRect(96, 96, 32));
    highlight.SetType(engine::ImageType::Sliced);
    highlight.SetRaycastTarget(false);
    // Without this the row would treat the highlight as a fourth cell and push the tabs aside.
    // Ignoring layout leaves it free to be placed under any tab.
    highlight.gameObject().AddComponent<engine::LayoutElement>().SetIgnoreLayout(true);
    // Stretched to the bar's height less 20, so 200 high with a margin of 10 above and below. It
    // is created before the tabs and so draws behind their icons and labels.
    ui::Rect(highlight).Set({0.5f, 0}, {0.5f, 1}, {0.5f, 0.5f}, {0, 0}, {300, -20});

    NavigationBar& nav = bar.gameObject().AddComponent<NavigationBar>();
    nav.selectedImage = &ui::Rect(highlight);
    // The order of this table is both the left-to-right order on screen and the order of
    // navigationItems.
    const struct {
        NavigationType type;
        const char* name;
        const char* label;
        GameIcons::Meaning icon;
    } tabs[] = {{NavigationType::Collection, "CollectionTab", "Collection", GameIcons::Meaning::CollectionTab},
                {NavigationType::Home, "HomeTab", "Home", GameIcons::Meaning::HomeTab},
                {NavigationType::Shop, "ShopTab", "Shop", GameIcons::Meaning::ShopTab}};
    for (const auto& tab : tabs) {
        // Fully transparent, yet needed: the image is what gives the button an area to be tapped.
        engine::UIImage& cell = ui::CreateImage(tab.name, bar.transform(), Hex("#0F172A").WithAlpha(0.0f));
        auto& button = cell.gameObject().AddComponent<engine::Button>();
        // The built-in press tint would have nothing visible to act on, so it is turned off.
        button.SetTransition(engine::Transition::None);
        engine::UIImage& icon = GameIcons::Image("Icon", cell.transform(), tab.icon, {0, 22}, 90);
        engine::Text& label = UiKit::Label("Text", cell.transform(), tab.label, 34, {0, -70}, {300, 50}, "#F8FAFC", true);
        // The icon and label are passed as rectangles and the button separately, so the bar can
        // move or scale them without touching the tap area.
        nav.navigationItems.push_back({tab.type, &button, &ui::Rect(icon), &ui::Rect(label)});
    }
    return nav;
}

// Makes only the page and an empty slot. BuildGameScene later looks this panel up under the
// controller and fills the slot with the level's top bar, so topbar must be set here.
void BuildLevelPanel(engine::Transform& controller) {
    engine::RectTransform& root = UiKit::PageRoot("LevelPanel", controller);
    LevelPanel& page = root.gameObject().AddComponent<LevelPanel>();
    engine::RectTransform& topbar = ui::CreateRect("TopBarSlot", &root);
    // Stretched across the full width and hung from the top edge, 300 high.
    topbar.Set({0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 300});
    page.topbar = &topbar;
}

// The win: its own card over a dark scrim (the board fades behind it): a trophy burst of three
// stars, "Level N Complete!", the coins earned flying to the wallet pill, and Continue.
void BuildLevelCompletePanel(engine::Transform& controller) {
    engine::RectTransform& root = UiKit::PageRoot("LevelCompletePanel", controller, true);
    auto& page = root.gameObject().AddComponent<LevelCompletePanel>();
    // The returned backdrop is not handed to the page, so Continue is the one button the page
    // knows.
    UiKit::Backdrop(root, 0.8f);
    engine::UIImage& card = UiKit::Card(root, {900, 1000}, {0, -40});
    engine::Transform& c = card.transform();
    engine::UIImage& band = ui::CreateImage("TitleBand", c, Hex("#22C55E"), engine::ProceduralSprites::RoundedRect(128, 128, 48));
    band.SetType(engine::ImageType::Sliced);
    band.SetRaycastTarget(false);
    // As wide as the card and hung from its top edge, so it covers the card's top 200 units, from
    // y 300 to 500.
    ui::Rect(band).Set({0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, 0}, {900, 200});
    page.titleText = &UiKit::Label("Header", band.transform(), "Level Complete!", 64, {0, 0}, {840, 120}, "#FFFFFF", true);
    engine::ShapeStyle gold{Hex("#FDE047"), Hex("#F59E0B"), true, 6, Hex("#B45309")};
    // Offsets are from the card's centre. The side stars end 10 units short of the middle one (125
    // against 115). The middle star reaches up to y 330, so it overlaps the title band by 30 and
    // draws over it.
    const struct { float x, y, side; } stars[] = {{-210, 170, 170}, {0, 215, 230}, {210, 170, 170}};
    for (const auto& star : stars) {
        engine::UIImage& image =
            ui::CreateImage("Star", c, engine::Color{1, 1, 1, 1}, engine::ProceduralSprites::Icon(engine::IconShape::Star, 192, gold));
        image.SetRaycastTarget(false);
        ui::Rect(image).Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {star.x, star.y}, {star.side, star.side});
    }
    UiKit::Label("RewardCaption", c, "Reward", 40, {0, 10}, {600, 60}, "#64748B", true);
    // The coins wait behind the reward pill, then fly to the wallet.
    for (int i = 0; i < 6; ++i) {
        // Centres run from x -90 for the first coin to 90 for the sixth. At 72 wide they cover
        // -126 to 126, inside the 300-wide pill. They must be created before the pill, or they
        // would show in front of it.
        engine::UIImage& coin = GameIcons::Image("FlyingCoin", c, GameIcons::Meaning::Coin, {-90.0f + 36.0f * static_cast<float>(i), -80}, 72);
        page.flyingCoins.push_back(&ui::Rect(coin));
    }
    engine::UIImage& reward = ui::CreateImage("Reward", c, Hex("#FEF3C7"), engine::ProceduralSprites::RoundedRect(96, 96, 32));
    reward.SetType(engine::ImageType::Sliced);
    reward.SetRaycastTarget(false);
    ui::Rect(reward).Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -80}, {300, 110});
    page.rewardText = &UiKit::Label("Amount", reward.transform(), "+10", 56, {0, 0}, {200, 100}, "#B45309", true);
    GameIcons::BeforeLabel(reward.transform(), page.rewardText.Get(), GameIcons::Meaning::Coin, 84, 16);
    // The wallet pill where the home screen's wallet sits, above the scrim.
    engine::UIImage& wallet = ui::CreateImage("Wallet", root, Hex("#1E3A5F"), engine::ProceduralSprites::RoundedRect(96, 96, 32));
    wallet.SetType(engine::ImageType::Sliced);
    wallet.SetRaycastTarget(false);
    // Same x offset and size as the home screen's coin box; change the two together or the wallet
    // will seem to jump between the pages.
    ui::Rect(wallet).Set({0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f}, {-290, -110}, {340, 100});
    page.walletText = &UiKit::Label("Balance", wallet.transform(), "0", 48, {0, 0}, {220, 90}, "#FFFFFF", true);
    GameIcons::BeforeLabel(wallet.transform(), page.walletText.Get(), GameIcons::Meaning::Coin, 84, 10);
    page.wallet = &ui::Rect(wallet);
    // On the page itself, where scripts and players have always found it.
    page.continueButton = &UiKit::RoundedButton("ContinueButton", root, "Continue", {0, -370}, {620, 160});
}

// A centred card popup: a header, a message, a confirm and a close button over a backdrop.
struct CardPopup {
    // Plain pointers into the scene, which owns the objects. The struct only carries them from the
    // builder to the code that wires the page.
    engine::GameObject* root = nullptr;
    engine::Button* backdrop = nullptr;
    engine::Button* close = nullptr;
    // Stays null when the builder is given no confirm text, so a caller that passes null must not
    // rely on it.
    engine::Button* confirm = nullptr;
    engine::Transform* card = nullptr;
    engine::Text* header = nullptr;
};

// Creates the widgets but adds no page component: the caller adds its own to root and wires the
// buttons. Until then the buttons are connected to nothing.
CardPopup BuildCardPopup(engine::Transform& controller, const char* name, const char* header, const char* message,
                         const char* confirm) {
    CardPopup popup;
    engine::RectTransform& root = UiKit::PageRoot(name, controller, true);
    popup.root = &root.gameObject();
    popup.backdrop = &UiKit::Backdrop(root);
    engine::UIImage& card = UiKit::Card(root, {880, 700});
    popup.header = &UiKit::Label("Header", card.transform(), header, 72, {0, 230}, {800, 110}, "#0F172A", true);
    // Not returned in the struct. The success and error popup finds this label by its name, so
    // renaming it would leave that popup without a description.
    UiKit::Label("Message", card.transform(), message, 42, {0, 75}, {780, 160}, "#475569");
    // Low enough to leave a clear gap under the goal rows of the level popups.
    if (confirm) popup.confirm = &UiKit::RoundedButton("ConfirmButton", card.transform(), confirm, {0, -225}, {520, 150});
    // Tucked into the top right corner: with the card 880 by 700, the button's edges reach 430 and
    // 340, 10 units inside each side.
    popup.close = &UiKit::RoundedButton("CloseButton", card.transform(), "X", {380, 290}, {100, 100}, "#EF4444");
    popup.card = &card.transform();
    return popup;
}

// One goal of a level popup: an object with a caption over its number.
struct GoalRow {
    engine::GameObject* object = nullptr;
    engine::Text* count = nullptr;
};

GoalRow BuildGoalRow(engine::Transform& card, const char* name, const std::string& caption, float x) {
    engine::RectTransform& row = ui::CreateRect(name, &card);
    // Fits between the message and the confirm button: the row spans y -105 to -15, the message
    // ends at -5 and the button starts at -150.
    row.Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {x, -60}, {240, 90});
    UiKit::Label("Caption", row, caption, 34, {0, 20}, {240, 50}, "#475569", true);
    engine::Text& number = UiKit::Label("Count", row, "", 40, {0, -25}, {240, 50}, "#2563EB", true);
    // Rows start hidden, so a goal the level lacks needs no handling; the page switches on the
    // ones it uses.
    row.gameObject().SetActive(false);
    return {&row.gameObject(), &number};
}

// The block, lock and hidden-block goals of a level popup, side by side; `suffix` follows each
// caption ("Blocks left").
struct GoalRows {
    GoalRow blocks, locks, hidden;
};

GoalRows BuildGoalRows(engine::Transform& card, const std::string& suffix) {
    // At 240 wide and 260 apart the rows leave gaps of 20 and together span x -380 to 380, inside
    // the card's 440 on each side.
    GoalRows rows{BuildGoalRow(card, "BlockGoal", "Blocks" + suffix, -260),
                  BuildGoalRow(card, "LockGoal", "Locks" + suffix, 0),
                  BuildGoalRow(card, "HiddenGoal", "Hidden" + suffix, 260)};
    // Receives the rows' rectangles in left-to-right order. The pointers lead to scene objects,
    // not to the local struct, so they outlive this call. The reference cast in the loop would
    // throw on a plain transform; it holds because BuildGoalRow creates each row as a rectangle.
    auto& row = card.gameObject().AddComponent<CentredRow>();
    for (GoalRow* goal : {&rows.blocks, &rows.locks, &rows.hidden})
        row.items.push_back(&dynamic_cast<engine::RectTransform&>(goal->object->transform()));
    return rows;
}

// Two card popups that differ in text and in the fields they fill. Each sits in its own block so
// that the popup and page names can be reused.
void BuildQuitPopups(engine::Transform& controller) {
    {
        CardPopup popup = BuildCardPopup(controller, "QuitLevelPopup", "Quit Level?", "You will lose the life you spent.",
                                         "Quit Level");
        auto& page = popup.root->AddComponent<QuitLevelPopup>();
        // The backdrop and the close button go to separate fields, so the page has to handle both
        // as ways to back out.
        page.onBackButton = popup.backdrop;
        page.onCloseButton = popup.close;
        page.onQuitLevel = popup.confirm;
        page.animPopup = ScaleAnimation(popup.card);
    }
    {
        CardPopup popup = BuildCardPopup(controller, "QuitGamePopup", "Quit Game?", "Come back soon!", "Quit");
        auto& page = popup.root->AddComponent<QuitGamePopup>();
        page.appQuitBack = popup.backdrop;
        page.appQuitClose = popup.close;
        page.appQuit = popup.confirm;
        page.animPopup = ScaleAnimation(popup.card);
    }
}

// Popups are created in stacking order, later ones above earlier ones. Where a popup can open over
// another, as a message over the shop, its place in this sequence matters.
void BuildPopups(engine::Transform& controller) {
    {
        CardPopup popup = BuildCardPopup(controller, "LevelPlayPopup", "Level 1", "Clear every block to win.", "Play");
        auto& page = popup.root->AddComponent<LevelPlayPopup>();
        // The header text given above is only a starting value; the page holds the label so that
        // it can be rewritten for the current level.
        page.headerText = popup.header;
        page.onBackButton = popup.backdrop;
        page.onCloseButton = popup.close;
        page.playLevel = popup.confirm;
        page.animPopup = ScaleAnimation(popup.card);
        GoalRows goals = BuildGoalRows(*popup.card, "");
        page.blockObject = goals.blocks.object;
        page.lockObject = goals.locks.object;
        // The page calls the hidden-block goal invisible; both words mean the same row.
        page.invisibleObject = goals.hidden.object;
        page.blockScoreText = goals.blocks.count;
        page.lockScoreText = goals.locks.count;
        page.invisibleScoreText = goals.hidden.count;
    }
    {
        BuildLevelCompletePanel(controller);
    }
    {
        engine::RectTransform& root = UiKit::PageRoot("OutOfMovesPopup", controller, true);
        // A bare banner with no backdrop, card or buttons, so this page is given nothing to tap
        // and must be closed by code.
        auto& page = root.gameObject().AddComponent<OutOfMovesPopup>();
        engine::UIImage& banner = ui::CreateImage("Banner", root, Hex("#DC2626"),
                                                  engine::ProceduralSprites::RoundedRect(96, 96, 32));
        banner.SetType(engine::ImageType::Sliced);
        ui::Rect(banner).Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {960, 260});
        UiKit::Label("Text", banner.transform(), "Out of Moves!", 88, {0, 0}, {900, 200}, "#FFFFFF", true);
        // Moves just the banner, with its travel measured by the height of its parent, the page
        // root, so the distance follows the screen size.
        page.animSlide = MoveAnimation(&ui::Rect(banner), MoveAnimation::Travel::ParentHeight);
    }
    BuildContinueOnFailedPopup(controller);
    {
        CardPopup popup = BuildCardPopup(controller, "LevelFailedPopup", "Level 1", "The level is not cleared yet.",
                                         "Try Again");
        auto& page = popup.root->AddComponent<LevelFailedPopup>();
        page.headerFailedText = popup.header;
        // Unlike in the play popup, the backdrop is not passed on; the page is given only the
        // close and retry buttons.
        page.onCloseButton = popup.close;
        page.onTryAgain = popup.confirm;
        page.animPopup = ScaleAnimation(popup.card);
        // The suffix carries its own leading space, because the captions are joined directly:
        // "Blocks" and " left" give "Blocks left".
        GoalRows goals = BuildGoalRows(*popup.card, " left");
        page.blockFailedObject = goals.blocks.object;
        page.lockFailedObject = goals.locks.object;
        page.invisibleFailedObject = goals.hidden.object;
        page.blockFailedText = goals.blocks.count;
        page.lockFailedText = goals.locks.count;
        page.invisibleFailedText = goals.hidden.count;
    }
    BuildNoMoreLivesPopup(controller);
    BuildSettingPopup(controller);
    BuildLevelSettingPopup(controller);
    BuildQuitPopups(controller);
    {
        engine::RectTransform& root = UiKit::PageRoot("LoadingPopup", controller, true);
        root.gameObject().AddComponent<LoadingPopup>();
        // Passed a lower value than the win panel's 0.8, and the result is not kept, so the page
        // has no button to leave by.
        UiKit::Backdrop(root, 0.3f);
    }
    BuildSkinUnlockedPopup(controller);
    BuildShopPopup(controller);
    {
        CardPopup popup = BuildCardPopup(controller, "SuccessErrorPopup", "", "", "Continue");
        auto& page = popup.root->AddComponent<SuccessErrorPopup>();
        page.title = popup.header;
        // The card builder does not return the message label, so it is looked up by name. If the
        // lookup fails, description is left unset rather than crashing here.
        if (engine::Transform* message = popup.card->Find("Message"))
            page.description = message->gameObject().GetComponent<engine::Text>();
        engine::UIImage& icon = ui::CreateImage("Image", *popup.card, Hex("#3B82F6"));
        // Straddles the card's top edge: it spans y 270 to 410 while the card ends at 350, so 60
        // units stick out above.
        ui::Rect(icon).Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 340}, {140, 140});
        icon.SetRaycastTarget(false);
        page.image = &icon;
        page.onBackButton = popup.backdrop;
        page.onCloseButton = popup.close;
        page.onContinueButton = popup.confirm;
        page.animPopup = ScaleAnimation(popup.card);
        // Loaded once, while the page is being built, so the page has the data before it is first
        // shown.
        page.successErrorDatabase = SuccessErrorDatabase::Load();
    }
}

// The developer overlay: registered and kept hidden; its level label exists for the board's
// developer actions in development builds.
engine::GameObject* BuildDevOverlay(engine::Transform& controller) {
    engine::RectTransform& root = ui::CreateRect("DevOverlay", &controller);
    // Anchor and pivot are both the top left corner, so the label stays 20 units in from each edge
    // on any screen size.
    root.Set({0, 1}, {0, 1}, {0, 1}, {20, -20}, {300, 80});
    UiKit::Label("DevLevelText", root, "Level 1", 32, {0, 0}, {300, 80}, "#F8FAFC");
    root.gameObject().SetActive(false);
    // Returned because the overlay is not stored in any page; the scene builder passes it on when
    // it registers the board's services.
    return &root.gameObject();
}

}  // namespace

// Runs once for the scene, with the controller as parent of all the pages. The call order is the
// stacking order, so a new panel belongs before the navigation bar and a new popup inside
// BuildPopups. The result carries the two objects that the scene builder still has to connect
// itself.
GamePagesResult BuildGamePages(engine::Transform& controller) {
    GamePagesResult result;
    BuildHomePanel(controller);
    BuildCollectionPanel(controller);
    BuildComingSoonPanel(controller, "ShopPanel", "Shop");
    BuildLevelPanel(controller);
    result.navigationBar = &BuildNavigationBar(controller);
    BuildPopups(controller);
    BuildConfetti(controller);
    result.devOverlay = BuildDevOverlay(controller);
    return result;
}

}  // namespace KelvadoPuzzle
