// The document tree helpers: token kinds, member lookup, compact text, parsing.
#include "engine/json/Value.h"

#include <gtest/gtest.h>

namespace {

using engine::json::Value;

TEST(JsonValue, TokenKindsTellIntegersFromFloats) {
    // The spelling of a number decides its kind, not its value: 5.0 and 1e2 are whole but count as
    // floats. 18446744073709551615 is the largest unsigned 64-bit value, beyond the signed range,
    // and is still an integer.
    auto doc = Value::parse(R"({"i":5,"n":-5,"u":18446744073709551615,"f":5.0,"e":1e2,"s":"5","b":true,"z":null,"a":[],"o":{}})");
    using K = engine::json::TokenKind;
    const std::pair<const char*, K> cases[] = {{"i", K::Integer}, {"n", K::Integer}, {"u", K::Integer},
                                               {"f", K::Float},   {"e", K::Float},   {"s", K::String},
                                               {"b", K::Boolean}, {"z", K::Null},    {"a", K::Array},
                                               {"o", K::Object}};
    for (auto [name, kind] : cases) EXPECT_EQ(engine::json::KindOf(doc[name]), kind) << name;
    EXPECT_EQ(engine::json::KindName(K::Float), "float");
    EXPECT_TRUE(engine::json::IsInteger(doc["u"]));
    EXPECT_TRUE(engine::json::IsFloat(doc["f"]));
}

TEST(JsonValue, MemberLookupWithAndWithoutCase) {
    // Rewards and rewards differ only in case and hold different numbers, so each lookup below
    // shows which of the two it found.
    auto doc = Value::parse(R"({"Rewards":1,"item_map":null,"rewards":2})");
    ASSERT_NE(engine::json::FindMember(doc, "item_map"), nullptr);
    EXPECT_TRUE(engine::json::FindMember(doc, "item_map")->is_null());  // present, whatever its value
    EXPECT_EQ(engine::json::FindMember(doc, "ITEM_MAP"), nullptr);
    EXPECT_EQ(*engine::json::FindMember(doc, "Rewards"), 1);
    EXPECT_EQ(*engine::json::FindMemberIgnoreCase(doc, "rewards"), 2);  // exact match first
    EXPECT_EQ(*engine::json::FindMemberIgnoreCase(doc, "REWARDS"), 1);  // else document order
    // Looking for a member in something that is not an object answers nullptr, so callers need no
    // kind check first.
    EXPECT_EQ(engine::json::FindMember(Value::array(), "x"), nullptr);
    // On a non-const document the returned pointer leads into the tree itself, so assigning
    // through it replaces the null stored under item_map.
    Value mutableDoc = doc;
    *engine::json::FindMemberIgnoreCase(mutableDoc, "item_MAP") = 7;
    EXPECT_EQ(mutableDoc["item_map"], 7);
}

TEST(JsonValue, DumpKeepsOrderAndUtf8AndNeverThrows) {
    auto doc = Value::parse(R"({"z":1,"a":"\u00e9\/\n","k":[1.5,true,null]})");
    EXPECT_EQ(engine::json::Dump(doc), "{\"z\":1,\"a\":\"\xC3\xA9/\\n\",\"k\":[1.5,true,null]}");
    EXPECT_EQ(engine::json::Dump(Value::parse("[1]"), engine::json::Indent::Pretty), "[\n    1\n]");
    // A lone 0xFF byte is not valid UTF-8, and Dump writes the replacement character U+FFFD (EF BF
    // BD) in its place. The literal is split because a following b would be read as another hex
    // digit of the escape.
    Value broken = std::string("a\xFF" "b");
    EXPECT_EQ(engine::json::Dump(broken), "\"a\xEF\xBF\xBD" "b\"");
}

TEST(JsonValue, ParseValueKeepsDocumentOrder) {
    auto result = engine::json::ParseValue(R"({"b":1,"a":2,"c":{"y":1,"x":2}})");
    ASSERT_TRUE(result && *result);
    std::vector<std::string> keys;
    for (auto it = (*result)->begin(); it != (*result)->end(); ++it) keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"b", "a", "c"}));
    // A null document and an empty text both succeed and hold no value, so value() can be called
    // and gives an empty inner layer. The unfinished "[" is different: there the outer result
    // itself fails.
    EXPECT_FALSE(engine::json::ParseValue("null").value());
    EXPECT_FALSE(engine::json::ParseValue("").value());
    EXPECT_FALSE(engine::json::ParseValue("["));
}

TEST(JsonValue, RepeatedMemberNamesKeepTheFirstPositionAndTheLastValue) {
    // The second a replaces the number with an object but stays ahead of b, where the name first
    // appeared.
    auto small = engine::json::ParseValue(R"({"a":1,"b":2,"a":{"x":3}})");
    ASSERT_TRUE(small && *small);
    EXPECT_EQ(engine::json::Dump(**small), R"({"a":{"x":3},"b":2})");

    // Large objects take the indexed path; the result must be the same.
    std::string text = "{";
    // This makes 40 distinct names, k0 to k39. The next line repeats k3 and k39 and adds one new
    // name, which gives 41 members.
    for (int i = 0; i < 40; ++i) text += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
    text += R"("k3":"again","k39":[],"last":true})";
    auto large = engine::json::ParseValue(text);
    ASSERT_TRUE(large && *large);
    ASSERT_EQ((*large)->size(), 41u);
    EXPECT_EQ((**large)["k3"], "again");
    EXPECT_TRUE((**large)["k39"].is_array());
    auto it = (*large)->begin();
    for (int i = 0; i < 40; ++i, ++it) EXPECT_EQ(it.key(), "k" + std::to_string(i));
    EXPECT_EQ(it.key(), "last");
    EXPECT_EQ(engine::json::Dump(**large), engine::json::Dump(Value::parse(text)));
}

TEST(JsonValue, ParsedTreeMatchesTheLibrarysOwnParse) {
    // The integers are the two ends of the 64-bit ranges, where a detour through double would lose
    // digits, and the next text joins a surrogate pair into one character. Comparing dumps checks
    // order, number kinds and strings together.
    const char* texts[] = {R"([{"a":[1,{"b":null}],"c":-0.0},[],{},"s",1e400])", R"({"u":18446744073709551615,"n":-9223372036854775808})",
                           R"("\ud83d\ude00")", "true", "  [ 1 , 2 ]  "};
    for (const char* text : texts) {
        auto ours = engine::json::ParseValue(text);
        if (std::string(text).find("1e400") != std::string::npos) {
            EXPECT_FALSE(ours) << text;  // the library refuses numbers beyond a double
            continue;
        }
        ASSERT_TRUE(ours && *ours) << text << ": " << ours.error();
        EXPECT_EQ(engine::json::Dump(**ours), engine::json::Dump(Value::parse(text))) << text;
    }
}

}  // namespace
