/*
 * Checks a map that iterates in the order its keys were first added. Updates leave a key in place,
 * while erasing it and adding it again moves it to the end; key equality can be replaced.
 */
#include "engine/util/OrderedMap.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/util/Strings.h"

namespace {

template <class Map>
std::vector<std::string> Keys(const Map& map) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : map) keys.push_back(key);
    return keys;
}

TEST(OrderedMap, IteratesInInsertionOrderThroughUpdatesAndErasures) {
    engine::OrderedMap<std::string, int> map;
    map["zeta"] = 1;
    map["alpha"] = 2;
    map.insert("mid", 3);
    // A refused insert leaves the old value, so zeta later reads 1 + 5 = 6.
    EXPECT_FALSE(map.insert("zeta", 9).second);
    map.InsertOrAssign("alpha", 20);
    map["zeta"] += 5;
    EXPECT_EQ(Keys(map), (std::vector<std::string>{"zeta", "alpha", "mid"}));
    EXPECT_EQ(map.at("zeta"), 6);
    EXPECT_EQ(map.at("alpha"), 20);
    EXPECT_TRUE(map.erase("alpha"));
    EXPECT_FALSE(map.erase("alpha"));
    map["alpha"] = 7;
    EXPECT_EQ(Keys(map), (std::vector<std::string>{"zeta", "mid", "alpha"}));
    EXPECT_EQ(map.size(), 3u);
    EXPECT_FALSE(map.contains("nope"));
    EXPECT_EQ(map.find("nope"), map.end());
}

TEST(OrderedMap, KeyEqualityCanIgnoreCase) {
    engine::OrderedMap<std::string, std::string, engine::IgnoreCaseEqual> headers;
    headers.InsertOrAssign("Content-Type", "application/json");
    // The match ignores case, so the value is replaced but the first spelling of the key stays.
    headers.InsertOrAssign("content-type", "text/plain");
    headers["X-Request-Id"] = "abc";
    EXPECT_EQ(headers.size(), 2u);
    EXPECT_EQ(headers.at("CONTENT-TYPE"), "text/plain");
    EXPECT_EQ(Keys(headers), (std::vector<std::string>{"Content-Type", "X-Request-Id"}));
}

TEST(OrderedMap, IntKeys) {
    // The repeated 7 keeps its first position and takes its last value, 5.
    engine::OrderedMap<int, int> items{{7, 1}, {3, 2}, {7, 5}};
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items.begin()->first, 7);
    EXPECT_EQ(items.at(7), 5);
}

}  // namespace
