#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/ui/LayoutRebuilder.h"

using namespace engine;
using namespace ui_test;

namespace {

struct LayoutFixture : ::testing::Test {
    UiApp ui{1000, 1000};
    Canvas* canvas = nullptr;
    void SetUp() override {
        canvas = &ui::CreateCanvas("Canvas");
        Canvas::ForceUpdateCanvases();
    }
    RectTransform& Fixed(const char* name, Transform& parent, float w, float h) {
        RectTransform& rt = ui::CreateRect(name, &parent);
        auto& le = rt.gameObject().AddComponent<LayoutElement>();
        le.SetPreferredWidth(w);
        le.SetPreferredHeight(h);
        return rt;
    }
    // Left edge and top edge of a child in its parent's rectangle (x right, y down from the top).
    static Vec2 TopLeftInParent(RectTransform& child) {
        auto* parent = static_cast<RectTransform*>(child.parent());
        Vec3 local = child.localPosition();
        Rect r = child.rect();
        return {local.x + r.xMin() - parent->rect().xMin(), parent->rect().yMax() - (local.y + r.yMax())};
    }
};

TEST_F(LayoutFixture, HorizontalGroupPlacesChildrenWithPaddingSpacingAndAlignment) {
    RectTransform& row = ui::CreateRect("Row", &canvas->transform());
    row.SetSizeDelta({500, 100});
    auto& group = row.gameObject().AddComponent<HorizontalLayoutGroup>();
    group.SetPadding({10, 20, 5, 5});
    group.SetSpacing(8);
    group.SetChildControlSize(true, true);
    group.SetChildForceExpand(false, false);
    group.SetChildAlignment(TextAnchor::MiddleRight);
    RectTransform& a = Fixed("A", row, 100, 40);
    RectTransform& b = Fixed("B", row, 50, 60);
    LayoutRebuilder::ForceRebuildLayoutImmediate(row);

    EXPECT_FLOAT_EQ(a.width(), 100);
    EXPECT_FLOAT_EQ(b.height(), 60);
    // Right-aligned: 500 - 20 (right padding) - 158 (content) = 322 from the left.
    EXPECT_NEAR(TopLeftInParent(a).x, 322, 0.01f);
    EXPECT_NEAR(TopLeftInParent(b).x, 322 + 108, 0.01f);
    // Middle: inner height 90 starting at 5, each child centred in it.
    EXPECT_NEAR(TopLeftInParent(a).y, 5 + (90 - 40) / 2.0f, 0.01f);
    EXPECT_NEAR(TopLeftInParent(b).y, 5 + (90 - 60) / 2.0f, 0.01f);
    // The group reports its content plus padding as its preferred size.
    EXPECT_FLOAT_EQ(group.preferredWidth(), 10 + 100 + 8 + 50 + 20);
    EXPECT_FLOAT_EQ(group.preferredHeight(), 60 + 10);
}

TEST_F(LayoutFixture, ForceExpandAndFlexibleSizesShareSpareRoom) {
    RectTransform& column = ui::CreateRect("Column", &canvas->transform());
    column.SetSizeDelta({200, 400});
    auto& group = column.gameObject().AddComponent<VerticalLayoutGroup>();
    group.SetChildControlSize(true, true);
    group.SetChildForceExpand(true, false);
    RectTransform& a = Fixed("A", column, 50, 100);
    RectTransform& b = Fixed("B", column, 50, 100);
    b.gameObject().GetComponent<LayoutElement>()->SetFlexibleHeight(1);
    RectTransform& ignored = Fixed("Ignored", column, 10, 10);
    ignored.gameObject().GetComponent<LayoutElement>()->SetIgnoreLayout(true);
    RectTransform& hidden = Fixed("Hidden", column, 10, 10);
    hidden.gameObject().SetActive(false);
    LayoutRebuilder::ForceRebuildLayoutImmediate(column);

    EXPECT_FLOAT_EQ(a.width(), 200);  // width forced to expand
    EXPECT_FLOAT_EQ(a.height(), 100);
    EXPECT_FLOAT_EQ(b.height(), 300);  // takes all spare height
    EXPECT_NEAR(TopLeftInParent(b).y, 100, 0.01f);
    EXPECT_FLOAT_EQ(ignored.height(), 100);  // untouched default size
}

TEST_F(LayoutFixture, ChildrenWithoutControlledSizeKeepTheirOwn) {
    RectTransform& column = ui::CreateRect("Column", &canvas->transform());
    column.SetSizeDelta({200, 400});
    auto& group = column.gameObject().AddComponent<VerticalLayoutGroup>();
    group.SetChildControlSize(false, false);
    group.SetChildForceExpand(false, false);
    group.SetSpacing(10);
    group.SetChildAlignment(TextAnchor::UpperCenter);
    RectTransform& a = ui::CreateRect("A", &column);
    a.SetSizeDelta({40, 30});
    RectTransform& b = ui::CreateRect("B", &column);
    b.SetSizeDelta({60, 20});
    LayoutRebuilder::ForceRebuildLayoutImmediate(column);
    EXPECT_FLOAT_EQ(a.width(), 40);
    EXPECT_NEAR(TopLeftInParent(a).x, 80, 0.01f);
    EXPECT_NEAR(TopLeftInParent(b).y, 40, 0.01f);
}

// A text block sized by a content size fitter grows with its text; a row of a prefix text and
// a link sized from the label's preferred width, rebuilt at once on request.
TEST_F(LayoutFixture, ContentSizeFittersFollowTheirText) {
    RectTransform& content = ui::CreateRect("Content", &canvas->transform());
    content.Set({0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {-400, 0});
    auto& group = content.gameObject().AddComponent<VerticalLayoutGroup>();
    group.SetChildControlSize(true, false);
    group.SetChildForceExpand(true, false);
    content.gameObject().AddComponent<ContentSizeFitter>().SetVerticalFit(FitMode::PreferredSize);

    Text& block = ui::CreateText("TextBlock", content, "short", 20, {0, 0, 0, 1});
    ui::Rect(block).Set({0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 0});
    block.gameObject().AddComponent<ContentSizeFitter>().SetVerticalFit(FitMode::PreferredSize);
    ui.Step();
    float oneLine = ui::Rect(block).height();
    EXPECT_GT(oneLine, 20);
    EXPECT_NEAR(content.height(), oneLine, 0.01f);

    block.SetText("a long paragraph that needs several lines to fit into the six hundred units of width it has "
                  "available, so its block grows taller than a single line would be");
    ui.Step();  // rebuilt automatically in the layout phase
    EXPECT_GT(ui::Rect(block).height(), 2 * oneLine);
    EXPECT_NEAR(content.height(), ui::Rect(block).height(), 0.01f);
}

TEST_F(LayoutFixture, PreferredWidthOfALabelSizesALink) {
    Text& label = ui::CreateText("Text", canvas->transform(), "Privacy Policy", 24, {0, 0, 0, 1});
    label.SetHorizontalOverflow(HorizontalWrapMode::Overflow);
    float pref = LayoutUtility::GetPreferredWidth(ui::Rect(label));
    EXPECT_GT(pref, 100);
    EXPECT_LT(pref, 250);
    label.SetFontStyle(FontStyle::Bold);
    EXPECT_GT(LayoutUtility::GetPreferredWidth(ui::Rect(label)), pref);
}

// Changing one text re-lays out only the group around it, and an unchanged canvas costs no
// layout work at all.
TEST_F(LayoutFixture, OnlyWhatDependsOnAChangeIsRebuilt) {
    std::vector<Text*> texts;
    for (int g = 0; g < 3; ++g) {
        RectTransform& row = ui::CreateRect("Row", &canvas->transform());
        row.gameObject().AddComponent<HorizontalLayoutGroup>();
        for (int i = 0; i < 4; ++i) texts.push_back(&ui::CreateText("T", row, "x", 20, {0, 0, 0, 1}));
    }
    ui.Step();
    long long before = LayoutRebuilder::visitedCount();
    ui.Step(3);
    EXPECT_EQ(LayoutRebuilder::visitedCount(), before);

    texts[5]->SetText("changed");
    ui.Step();
    // The second row only: its sizes pass visits the row and its four texts, its placing
    // pass the row, once horizontally and once vertically.
    EXPECT_EQ(LayoutRebuilder::visitedCount() - before, 2 * (5 + 1));
}

}  // namespace
