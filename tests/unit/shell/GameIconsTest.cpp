// The icon table: no picture stands for two meanings, and the blocks' colour marks are told
// apart from one another and from every icon of the screens.

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "src/puzzle/board/ColorSymbols.h"
#include "src/scenes/uikit/GameIcons.h"

namespace KelvadoPuzzle {
namespace {

TEST(GameIcons, EachShapeMeansOneThing) {
    std::map<engine::IconShape, int> meanings;
    for (GameIcons::Meaning meaning : GameIcons::AllMeanings()) {
        engine::IconShape shape = GameIcons::ArtFor(meaning).shape;
        EXPECT_EQ(meanings.count(shape), 0u) << engine::ToString(shape) << " stands for two meanings";
        meanings[shape] = static_cast<int>(meaning);
    }
    std::set<engine::IconShape> symbols;
    for (engine::IconShape symbol : ColorSymbols::Shapes()) {
        EXPECT_TRUE(symbols.insert(symbol).second) << engine::ToString(symbol) << " marks two colours";
        EXPECT_EQ(meanings.count(symbol), 0u) << engine::ToString(symbol) << " is also an icon of the screens";
    }
    EXPECT_EQ(symbols.size(), 8u);
}

}  // namespace
}  // namespace KelvadoPuzzle
