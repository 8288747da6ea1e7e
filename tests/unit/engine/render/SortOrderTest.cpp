/*
 * Checks the order in which things are drawn, where "before" means drawn earlier and so further
 * back. The fixture builds renderers in a live App, turns each into a SortPath and compares the
 * paths, including those that pass through sorting groups. The DrawList test needs no scene: it
 * adds hand-made paths and overlays out of order, sorts once, and runs the draw callbacks against
 * a renderer that does nothing.
 */
#include <gtest/gtest.h>

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/render/DrawQueue.h"
#include "engine/world/SpriteRenderer.h"

using namespace engine;

namespace {

struct SortFixture : ::testing::Test {
    App app;
    SpriteRenderer& Sprite(const char* name, int order, float z = 0, Transform* parent = nullptr, int layer = 0) {
        auto& go = GameObject::Create(name, parent);
        go.transform().SetPosition({0, 0, z});
        auto& sr = go.AddComponent<SpriteRenderer>();
        sr.SetSortingOrder(order);
        sr.SetSortingLayer(layer);
        return sr;
    }
    // The path is built anew on each call, so a changed group order or a disabled group shows in
    // the next comparison without any refresh.
    static SortPath Path(const SpriteRenderer& sr) { return SortPathFor(sr, sr.sortingLayer(), sr.sortingOrder()); }
    static bool Before(const SpriteRenderer& a, const SpriteRenderer& b) { return SortPath::Less(Path(a), Path(b)); }
};

TEST_F(SortFixture, LayerThenOrderThenDepthThenCreation) {
    // Each sprite would lose on the next key down: this one has the lowest order but the highest
    // layer, and HighOrder is the farthest away but has the higher order. A comparison that mixes
    // up the keys therefore fails.
    auto& highLayer = Sprite("HighLayer", -5, 0, nullptr, 1);
    auto& highOrder = Sprite("HighOrder", 2, 5);
    auto& far = Sprite("Far", 0, 3);
    auto& near = Sprite("Near", 0, -2);
    auto& nearTwin = Sprite("NearTwin", 0, -2);

    EXPECT_TRUE(Before(highOrder, highLayer)) << "layer decides first";
    EXPECT_TRUE(Before(near, highOrder)) << "then the sorting order";
    EXPECT_TRUE(Before(far, near)) << "then depth: farther (larger z) first";
    EXPECT_TRUE(Before(near, nearTwin)) << "then creation order";
    // Less must be a strict ordering, so the reversed pair has to give false.
    EXPECT_FALSE(Before(nearTwin, near));
}

TEST_F(SortFixture, ASortingGroupSortsItsSubtreeAsOneUnit) {
    auto& character = GameObject::Create("Character");
    auto& group = character.AddComponent<SortingGroup>();
    auto& body = Sprite("Body", 0, 0, &character.transform());
    auto& face = Sprite("Face", 10, 0, &character.transform());
    auto& bar = Sprite("TopBar", 0, -5);

    // The group (order 0) against the bar (order 0, nearer): the bar is in front, even of the
    // face with its own order 10.
    EXPECT_TRUE(Before(face, bar));
    EXPECT_TRUE(Before(body, face)) << "inside the group members keep their own order";

    group.SetSortingOrder(2);
    EXPECT_TRUE(Before(bar, body)) << "the group's order now puts the whole character in front";
    EXPECT_TRUE(Before(bar, face));
    group.SetEnabled(false);
    // Back on their own keys, body and bar tie at order 0 and depth decides: z 0 is farther than z
    // -5. Face has order 10 and passes the bar.
    EXPECT_TRUE(Before(body, bar)) << "a disabled group no longer groups";
    EXPECT_TRUE(Before(bar, face));
}

TEST_F(SortFixture, NestedGroupsUseTheOutermostFirst) {
    auto& outer = GameObject::Create("Outer");
    outer.AddComponent<SortingGroup>().SetSortingOrder(1);
    auto& inner = GameObject::Create("Inner", &outer.transform());
    inner.AddComponent<SortingGroup>().SetSortingOrder(-100);
    auto& deep = Sprite("Deep", 0, 0, &inner.transform());
    auto& plain = Sprite("Plain", 0);
    // One entry for each of the two enclosing groups and one for the renderer itself.
    EXPECT_EQ(Path(deep).size(), 3);
    // The first entries already decide, 0 against 1, so the inner group's -100 is not reached.
    EXPECT_TRUE(Before(plain, deep));
}

TEST(DrawListTest, SortsItemsAndOverlaysStably) {
    DrawList list;
    std::vector<int> drawn;
    // The id is captured by value because the callback runs after this call has returned; drawn is
    // shared by reference.
    auto item = [&](int id) { return [&drawn, id](DrawContext&) { drawn.push_back(id); }; };
    list.Add(SortPath({0, 1, 0, 10}), item(3));
    list.Add(SortPath({0, 0, 0, 20}), item(2));
    list.Add(SortPath({0, 0, 5, 30}), item(1));
    // Added with the highest order first, while 4 and 5 tie at 0 and must keep the order in which
    // they were added.
    list.AddOverlay(10, item(6));
    list.AddOverlay(0, item(4));
    list.AddOverlay(0, item(5));
    list.Sort();
    struct Null final : Renderer {
        int width() const override { return 1; }
        int height() const override { return 1; }
        void SetSize(int, int) override {}
        void BeginFrame(Color) override {}
        void DrawImage(const std::shared_ptr<const Image>&, RectF, const ScreenQuad&, Color) override {}
        void FillQuad(const ScreenQuad&, Color) override {}
        void SetClip(std::optional<PixelRect>) override {}
        void EndFrame() override {}
        Image Capture() override { return Image(1, 1); }
    } renderer;
    CameraView view = CameraView::ScreenSpace(1, 1);
    DrawContext ctx{renderer, view};
    for (auto& i : list.items()) i.draw(ctx);
    for (auto& o : list.overlays()) o.draw(ctx);
    EXPECT_EQ(drawn, (std::vector<int>{1, 2, 3, 4, 5, 6}));
}

}  // namespace
