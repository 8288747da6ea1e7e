// Plain records: exact names, defaults kept, nested records and lists, skipped fields, writing.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/json/Json.h"

namespace levels {

// This type gets no KELVADO_JSON_RECORD line, so a record that holds it can list that member only
// through JSON_SKIP.
struct Obsolete {
    int notSerialisable = 7;  // has no JSON form: only ever SKIPped
};

struct TotalObjective {
    int objective = 0;
    int count = 0;
};
KELVADO_JSON_RECORD(TotalObjective, JSON_FIELD(objective), JSON_FIELD(count));

// totalTime defaults to -1 rather than 0, which lets the tests tell a default that was kept from a
// field that was zeroed.
struct LevelConditions {
    int totalTime = -1;
    int totalMoves = 0;
    std::vector<TotalObjective> totalObjectives;
};
KELVADO_JSON_RECORD(LevelConditions, JSON_FIELD(totalTime), JSON_FIELD(totalMoves), JSON_FIELD(totalObjectives));

struct LevelMeta {
    int difficulty = 0;
    LevelConditions levelConditions;
    // One element by default, so a read that leaves the field alone shows size 1 and one that
    // clears it shows size 0.
    std::vector<Obsolete> obstacleObjectives = {Obsolete{}};
};
KELVADO_JSON_RECORD(LevelMeta, JSON_FIELD(difficulty), JSON_FIELD(levelConditions), JSON_SKIP(obstacleObjectives));

struct Position {
    float x = 0, y = 0, z = 0;
};
// The order of the JSON_FIELD entries is the order of the members in the written text, and several
// tests compare that text exactly.
KELVADO_JSON_RECORD(Position, JSON_FIELD(x), JSON_FIELD(y), JSON_FIELD(z));

struct GameItem {
    std::vector<int> items;
};
KELVADO_JSON_RECORD(GameItem, JSON_FIELD(items));

struct Slot {
    int size = 0;
    std::vector<GameItem> gameItems;
    Position position;
};
KELVADO_JSON_RECORD(Slot, JSON_FIELD(size), JSON_FIELD(gameItems), JSON_FIELD(position));

struct AllItems {
    int levelIndex = 0;
    LevelMeta levelMeta;
    std::vector<Slot> slots;
};
KELVADO_JSON_RECORD(AllItems, JSON_FIELD(levelIndex), JSON_FIELD(levelMeta), JSON_FIELD(slots));

struct Wrapper {
    std::vector<AllItems> Items;
};
KELVADO_JSON_RECORD(Wrapper, JSON_FIELD(Items));

struct LivesSave {
    int LivesCount = 0;
    std::int64_t NewLifeDateBinary = 0;
    bool InfiniteLives = false;
    std::int64_t InfiniteLivesDateBinary = 0;
};
KELVADO_JSON_RECORD(LivesSave, JSON_FIELD(LivesCount), JSON_FIELD(NewLifeDateBinary), JSON_FIELD(InfiniteLives),
                    JSON_FIELD(InfiniteLivesDateBinary));

// A base class's fields listed in a derived record.
struct Named {
    std::string name;
};
struct Tagged : Named {
    int tag = 3;
};
// Named is not registered itself; its member is listed here with the derived record's own and gets
// the JSON key display_name in place of its C++ name.
KELVADO_JSON_RECORD(Tagged, JSON_FIELD_AS("display_name", name), JSON_FIELD(tag));

}  // namespace levels

namespace {

using engine::json::Parse;
using engine::json::Profile;
using engine::json::ToJson;

TEST(PlainProfile, AbsentKeysKeepDefaultsIncludingMinusOne) {
    // The nested levelConditions object is present but partial: totalMoves is read as 12 while its
    // neighbour totalTime must stay at -1.
    auto result = Parse<levels::AllItems>(R"({"levelIndex":4,"levelMeta":{"levelConditions":{"totalMoves":12}}})",
                                          Profile::Plain);
    // Parse answers in two layers. The outer one fails with an error, the inner one can be empty
    // although parsing succeeded, so both are checked before the record is reached through
    // (*result)->.
    ASSERT_TRUE(result && *result) << result.error();
    EXPECT_EQ((*result)->levelIndex, 4);
    EXPECT_EQ((*result)->levelMeta.difficulty, 0);
    EXPECT_EQ((*result)->levelMeta.levelConditions.totalTime, -1);
    EXPECT_EQ((*result)->levelMeta.levelConditions.totalMoves, 12);
    EXPECT_TRUE((*result)->levelMeta.levelConditions.totalObjectives.empty());
    EXPECT_TRUE((*result)->slots.empty());

    auto empty = Parse<levels::AllItems>("{}", Profile::Plain);
    ASSERT_TRUE(empty && *empty);
    EXPECT_EQ((*empty)->levelMeta.levelConditions.totalTime, -1);
}

// A null does not fail the parse. A null record reads as one with its own defaults, so totalTime
// is -1 two levels down, and a null list reads as empty.
TEST(PlainProfile, NullNestedValuesReadAsEmptyRecordsAndLists) {
    auto result = Parse<levels::AllItems>(R"({"levelMeta":null,"slots":null,"levelIndex":null})", Profile::Plain);
    ASSERT_TRUE(result && *result) << result.error();
    EXPECT_EQ((*result)->levelMeta.levelConditions.totalTime, -1);
    EXPECT_TRUE((*result)->slots.empty());
    EXPECT_EQ((*result)->levelIndex, 0);
}

TEST(PlainProfile, MemberNamesMatchExactCaseOnly) {
    // TotalMoves and totalmoves both count as unknown members, which are ignored without an error,
    // so totalMoves keeps its 0 while the correctly spelled totalTime is read.
    auto result = Parse<levels::LevelConditions>(R"({"TotalMoves":5,"totalmoves":6,"totalTime":9})", Profile::Plain);
    ASSERT_TRUE(result && *result) << result.error();
    EXPECT_EQ((*result)->totalMoves, 0);
    EXPECT_EQ((*result)->totalTime, 9);
}

TEST(PlainProfile, SkippedFieldsAreNeitherWrittenNorRead) {
    levels::LevelMeta meta;
    meta.obstacleObjectives.resize(3);
    EXPECT_EQ(ToJson(meta), R"({"difficulty":0,"levelConditions":{"totalTime":-1,"totalMoves":0,"totalObjectives":[]}})");
    // A string would not fit the vector if the key were read at all. The parse succeeds and the
    // size stays 1, the default element, so the key is passed over whatever its value.
    auto result = Parse<levels::LevelMeta>(R"({"obstacleObjectives":"not even a list"})", Profile::Plain);
    ASSERT_TRUE(result && *result) << result.error();
    EXPECT_EQ((*result)->obstacleObjectives.size(), 1u);
}

TEST(PlainProfile, LevelListRoundTripsWithMembersInDeclarationOrder) {
    // This text is already compact and in declaration order, so the final comparison can be made
    // byte for byte. It has no obstacleObjectives key because a skipped field would not be written
    // back, and it spells zero as 0.0 because that is how the writer prints a whole float.
    const std::string text =
        R"({"Items":[{"levelIndex":1,"levelMeta":{"difficulty":2,"levelConditions":{"totalTime":-1,"totalMoves":30,)"
        R"("totalObjectives":[{"objective":3,"count":8}]}},"slots":[{"size":4,"gameItems":[{"items":[3,-2]},)"
        R"({"items":[]}],"position":{"x":-1.25,"y":0.1,"z":0.0}}]}]})";
    auto result = Parse<levels::Wrapper>(text, Profile::Plain);
    ASSERT_TRUE(result && *result) << result.error();
    const auto& slot = (*result)->Items.at(0).slots.at(0);
    EXPECT_EQ(slot.gameItems.at(0).items, (std::vector<int>{3, -2}));
    EXPECT_FLOAT_EQ(slot.position.x, -1.25f);
    EXPECT_EQ(slot.position.y, 0.1f);
    EXPECT_EQ(ToJson(**result), text);
}

TEST(PlainProfile, IndentedOutputUsesFourSpaces) {
    levels::TotalObjective objective{2, 5};
    EXPECT_EQ(ToJson(objective, engine::json::Indent::Pretty), "{\n    \"objective\": 2,\n    \"count\": 5\n}");
}

TEST(PlainProfile, FloatsWriteTheShortestTextThatReadsBackToTheSameFloat) {
    // The values sit where short output is hardest: 3.4028235e38f is the largest finite float,
    // 2.5e-45f is subnormal, and from 16777216 (2 to the 24th) neighbouring floats are 2 apart.
    // 0.3f and 1.0f / 3.0f have no exact binary form.
    const float values[] = {0.1f, -1.5f, 1e-7f, 3.4028235e38f, 16777216.0f, 0.3f, 1.0f / 3.0f, -0.0f, 2.5e-45f};
    for (float v : values) {
        levels::Position p{v, 0, 0};
        std::string text = ToJson(p);
        auto back = Parse<levels::Position>(text, Profile::Plain);
        ASSERT_TRUE(back && *back) << text;
        // Exact equality is intended: the text must identify this one float, not merely a value
        // close to it.
        EXPECT_EQ((*back)->x, v) << text;
    }
    // Digits are chosen at float precision: 0.1f widened to double would print as
    // 0.10000000149011612. A whole value keeps its ".0", so 2.0f stays a float in the text.
    EXPECT_EQ(ToJson(levels::Position{0.1f, 2.0f, -0.3f}), R"({"x":0.1,"y":2.0,"z":-0.3})");
    // A non-finite float has no JSON number; it writes null, which reads back as the default.
    EXPECT_EQ(ToJson(levels::Position{std::numeric_limits<float>::infinity(), 0, 0}), R"({"x":null,"y":0.0,"z":0.0})");
}

TEST(PlainProfile, SixtyFourBitDatesRoundTripExactly) {
    // The minimum plus one is the telling value: -9223372036854775807 has no exact double, and a
    // detour through one would round it to -9223372036854775808.
    levels::LivesSave save{3, -8'584'975'396'854'775'808, true, std::numeric_limits<std::int64_t>::min() + 1};
    std::string text = ToJson(save);
    EXPECT_EQ(text, R"({"LivesCount":3,"NewLifeDateBinary":-8584975396854775808,"InfiniteLives":true,)"
                    R"("InfiniteLivesDateBinary":-9223372036854775807})");
    auto back = Parse<levels::LivesSave>(text, Profile::Plain);
    ASSERT_TRUE(back && *back) << back.error();
    EXPECT_EQ((*back)->NewLifeDateBinary, -8'584'975'396'854'775'808);
    EXPECT_EQ((*back)->InfiniteLivesDateBinary, std::numeric_limits<std::int64_t>::min() + 1);
    EXPECT_EQ((*back)->LivesCount, 3);
}

TEST(PlainProfile, BaseClassFieldsAndExplicitNames) {
    levels::Tagged tagged;
    tagged.name = "x";
    EXPECT_EQ(ToJson(tagged), R"({"display_name":"x","tag":3})");
    // The tag key is left out, so the derived field must keep its default 3 while the inherited
    // one is read under its JSON name.
    auto back = Parse<levels::Tagged>(R"({"display_name":"y"})", Profile::Plain);
    ASSERT_TRUE(back && *back);
    EXPECT_EQ((*back)->name, "y");
    EXPECT_EQ((*back)->tag, 3);
}

TEST(PlainProfile, TopLevelListsAndScalars) {
    // Each element starts from the record's defaults, not from the element before it: the second
    // one sets only objective and must not inherit the first one's count.
    auto list = Parse<std::vector<levels::TotalObjective>>(R"([{"count":1},{"objective":2}])", Profile::Plain);
    ASSERT_TRUE(list && *list);
    ASSERT_EQ((*list)->size(), 2u);
    EXPECT_EQ((**list)[1].objective, 2);
    // Blanks around a top-level scalar are accepted. The double dereference below goes through the
    // result first and the possibly empty value second.
    auto number = Parse<int>(" 42 ", Profile::Plain);
    ASSERT_TRUE(number && *number);
    EXPECT_EQ(**number, 42);
}

// ReadInto fills an object the caller already has instead of building a new one. A missing key
// therefore leaves the current value, here 9, and not the type's default of 0.
TEST(PlainProfile, ReadIntoKeepsWhatTheTargetAlreadyHolds) {
    levels::LevelConditions conditions;
    conditions.totalMoves = 9;
    engine::Status read =
        engine::json::ReadInto(engine::json::Value::parse(R"({"totalTime":60})"), conditions, Profile::Plain);
    ASSERT_TRUE(read) << read.error();
    EXPECT_EQ(conditions.totalTime, 60);
    EXPECT_EQ(conditions.totalMoves, 9);
}

}  // namespace
