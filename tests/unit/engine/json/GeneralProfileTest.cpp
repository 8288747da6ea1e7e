// General records: case-insensitive members, nullable values, enums, raw values, maps, errors.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/json/Json.h"
#include "engine/util/Md5.h"

namespace online {

using engine::json::Value;

enum class RechargeType { Coins, Lives, NoAds };
// This table writes the enumerator's name, the one for Tier its number. Reading accepts a name or
// a number for both. The numbers here are the default ones: Coins 0, Lives 1, NoAds 2.
KELVADO_JSON_ENUM_BY_NAME(RechargeType, JSON_ENUM_VALUE(Coins), JSON_ENUM_VALUE(Lives), JSON_ENUM_VALUE(NoAds));

enum class Tier { Low = 1, High = 5 };
KELVADO_JSON_ENUM_BY_NUMBER(Tier, JSON_ENUM_VALUE(Low), JSON_ENUM_VALUE(High));

// The initialisers are part of the contract: a member that is absent, or null where the field
// cannot hold null, keeps the value given here.
struct LocalConfig {
    std::optional<std::string> baseUrl;
    int timeoutSeconds = 30;
    std::string cloudSaveDataKey = "player_data";
    bool requireAgreementCheckbox = true;
};
KELVADO_JSON_RECORD(LocalConfig, JSON_FIELD(baseUrl), JSON_FIELD(timeoutSeconds), JSON_FIELD(cloudSaveDataKey),
                    JSON_FIELD(requireAgreementCheckbox));

struct Product {
    std::string productId;
    RechargeType rechargeType = RechargeType::Coins;
    // Tier has no enumerator for zero, so the field needs an explicit start value to be a named
    // one.
    Tier tier = Tier::Low;
};
KELVADO_JSON_RECORD(Product, JSON_FIELD(productId), JSON_FIELD(rechargeType), JSON_FIELD(tier));

// status can tell null from an empty string. reward takes JSON of whatever shape, and a Value that
// was never set writes as null.
struct SubmitResponseData {
    bool verified = false;
    std::optional<std::string> status;
    Value reward;
};
KELVADO_JSON_RECORD(SubmitResponseData, JSON_FIELD(verified), JSON_FIELD(status), JSON_FIELD(reward));

struct AuthResponseData {
    std::optional<std::string> token;
    // Timestamps need the full 64 bits; expires_in is a plain int and is checked against the
    // 32-bit range.
    std::int64_t expires_at = 0;
    int expires_in = 0;
};
KELVADO_JSON_RECORD(AuthResponseData, JSON_FIELD(token), JSON_FIELD(expires_at), JSON_FIELD(expires_in));

// The payload type is a parameter, so its members are registered inside the struct and not with
// the record macro the plain types use. An absent data member leaves the optional empty, whatever
// T is.
template <class T>
struct ApiEnvelope {
    int code = 0;
    std::optional<std::string> message;
    std::optional<T> data;
    KELVADO_JSON_MEMBERS(ApiEnvelope, JSON_FIELD(code), JSON_FIELD(message), JSON_FIELD(data));
};

// The two maps differ in the order they write: std::map sorts by key, OrderedMap keeps the order
// of insertion. collected_info is a string that happens to hold JSON text, so it is written
// escaped and not as a nested object.
struct Snapshot {
    std::int64_t saved_at = 0;
    std::map<int, int> booster_counts;
    engine::OrderedMap<int, int> item_map;
    std::string collected_info;
};
KELVADO_JSON_RECORD(Snapshot, JSON_FIELD(saved_at), JSON_FIELD(booster_counts), JSON_FIELD(item_map),
                    JSON_FIELD(collected_info));

struct InlineRun {
    std::optional<std::string> text;
    bool bold = false;
};
KELVADO_JSON_RECORD(InlineRun, JSON_FIELD(text), JSON_FIELD(bold));

struct Block {
    std::optional<std::string> type;
    int level = 1;
    std::optional<std::vector<InlineRun>> runs;
};
KELVADO_JSON_RECORD(Block, JSON_FIELD(type), JSON_FIELD(level), JSON_FIELD(runs));

// Nests lists of records within lists of records, which gives the error tests a long member path
// to check.
struct Document {
    std::optional<std::string> documentType;
    std::optional<std::string> rawText;
    std::optional<std::vector<Block>> blocks;
    std::optional<Block> heading;
};
// JSON_FIELD_AS gives the name used in the text where it differs from the C++ member.
KELVADO_JSON_RECORD(Document, JSON_FIELD_AS("document_type", documentType), JSON_FIELD_AS("raw_text", rawText),
                    JSON_FIELD(blocks), JSON_FIELD(heading));

// A type with its own JSON form: a colour written as "#RRGGBB".
struct Rgb {
    int r = 0, g = 0, b = 0;
};

struct Palette {
    std::vector<Rgb> colours;
};
KELVADO_JSON_RECORD(Palette, JSON_FIELD(colours));

// One field for each kind of number whose limits are tested, so an error message can be tied to
// its field.
struct Narrow {
    std::int32_t i32 = 0;
    std::uint8_t u8 = 0;
    float f = 0;
    double d = 0;
    std::int64_t i64 = 0;
};
KELVADO_JSON_RECORD(Narrow, JSON_FIELD(i32), JSON_FIELD(u8), JSON_FIELD(f), JSON_FIELD(d), JSON_FIELD(i64));

}  // namespace online

// The specialisation has to stand outside namespace online, and before the code that converts a
// Palette. Write and Read are picked up for each element of the colours list.
template <>
struct engine::json::Converter<online::Rgb> {
    static Value Write(const online::Rgb& c) {
        // Exactly enough room: '#', six hex digits and the closing NUL make 8.
        char text[8];
        // The mask keeps each channel to two digits, so the text cannot outgrow the buffer: 256
        // would be written as 00 and -1 as FF.
        std::snprintf(text, sizeof text, "#%02X%02X%02X", c.r & 0xFF, c.g & 0xFF, c.b & 0xFF);
        return Value(text);
    }
    static void Read(const Value& j, online::Rgb& c, ReadContext& ctx) {
        // The lines below rely on a string of seven characters, '#' and six digits. The message
        // holds no member name, because the path is put in front of it by the caller.
        if (!j.is_string() || j.get_ref<const std::string&>().size() != 7) ctx.Fail("expected a colour \"#RRGGBB\"");
        // Drops the '#' and reads the rest as one hex number, so "#0A0B0C" gives 0x0A0B0C.
        unsigned value = std::stoul(j.get<std::string>().substr(1), nullptr, 16);
        // The shift binds tighter than the mask. For 0x0A0B0C the middle channel is 0x0A0B & 0xFF
        // = 0x0B, which is 11.
        c = {static_cast<int>(value >> 16 & 0xFF), static_cast<int>(value >> 8 & 0xFF), static_cast<int>(value & 0xFF)};
    }
};

namespace {

using engine::json::Parse;
using engine::json::Profile;
using engine::json::ToJson;
using online::ApiEnvelope;

TEST(GeneralProfile, MatchesMembersIgnoringCaseAndIgnoresUnknownOnes) {
    auto result = Parse<online::LocalConfig>(
        R"({"BASEURL":"https://api.example","TimeoutSeconds":5,"extra":{"deep":[1,2]},"REQUIREAGREEMENTCHECKBOX":false})",
        Profile::General);
    // There are two layers to test: result says whether the text could be read, *result whether it
    // held a value at all. Text such as "null" passes the first and fails the second, so both are
    // checked before the record is reached through a third dereference.
    ASSERT_TRUE(result && *result) << result.error();
    EXPECT_EQ((*result)->baseUrl, "https://api.example");
    EXPECT_EQ((*result)->timeoutSeconds, 5);
    // The text has no such member, so the default stands.
    EXPECT_EQ((*result)->cloudSaveDataKey, "player_data");
    EXPECT_FALSE((*result)->requireAgreementCheckbox);
    // The same text under the plain profile matches nothing but keeps every default.
    auto plain = Parse<online::LocalConfig>(R"({"TimeoutSeconds":5})", Profile::Plain);
    ASSERT_TRUE(plain && *plain);
    EXPECT_EQ((*plain)->timeoutSeconds, 30);
}

TEST(GeneralProfile, AnExactNameWinsOverACaseInsensitiveOne) {
    // Both members match the field once case is ignored, so the exact spelling has to decide and
    // gives 2.
    auto result = Parse<online::LocalConfig>(R"({"TIMEOUTSECONDS":1,"timeoutSeconds":2})", Profile::General);
    ASSERT_TRUE(result && *result);
    EXPECT_EQ((*result)->timeoutSeconds, 2);
}

TEST(GeneralProfile, NullAndEmptyStringsStayDistinct) {
    online::SubmitResponseData data;
    // Members are written in the order they are registered, and empty ones appear as null instead
    // of being left out.
    EXPECT_EQ(ToJson(data), R"({"verified":false,"status":null,"reward":null})");
    data.status = "";
    EXPECT_EQ(ToJson(data), R"({"verified":false,"status":"","reward":null})");

    auto withNull = Parse<online::SubmitResponseData>(R"({"status":null})", Profile::General);
    ASSERT_TRUE(withNull && *withNull);
    EXPECT_FALSE((*withNull)->status.has_value());
    auto withEmpty = Parse<online::SubmitResponseData>(R"({"status":""})", Profile::General);
    ASSERT_TRUE(withEmpty && *withEmpty);
    EXPECT_EQ((*withEmpty)->status, "");
    // A null for a field that cannot hold null keeps its default.
    auto config = Parse<online::LocalConfig>(R"({"cloudSaveDataKey":null,"timeoutSeconds":null})", Profile::General);
    ASSERT_TRUE(config && *config);
    EXPECT_EQ((*config)->cloudSaveDataKey, "player_data");
    EXPECT_EQ((*config)->timeoutSeconds, 30);
}

TEST(GeneralProfile, EnumerationsReadFromNameOrNumber) {
    struct Case {
        const char* text;
        online::RechargeType type;
        online::Tier tier;
    };
    // Each row mixes the forms: "noads" matches NoAds without regard to case, 1 is Lives, and 2.0
    // is taken as the whole number 2. The last row has no tier and so keeps Low.
    const Case cases[] = {
        {R"({"rechargeType":"Lives","tier":5})", online::RechargeType::Lives, online::Tier::High},
        {R"({"rechargeType":"noads","tier":"high"})", online::RechargeType::NoAds, online::Tier::High},
        {R"({"rechargeType":1,"tier":"Low"})", online::RechargeType::Lives, online::Tier::Low},
        {R"({"rechargeType":2.0})", online::RechargeType::NoAds, online::Tier::Low},
    };
    for (const auto& c : cases) {
        auto result = Parse<online::Product>(c.text, Profile::General);
        ASSERT_TRUE(result && *result) << c.text << ": " << result.error();
        EXPECT_EQ((*result)->rechargeType, c.type) << c.text;
        EXPECT_EQ((*result)->tier, c.tier) << c.text;
    }
    // Names match exactly under the plain profile.
    EXPECT_FALSE(Parse<online::Product>(R"({"rechargeType":"noads"})", Profile::Plain));
    // The message names the member, the text that was found and the enumeration, so the names in
    // the table are visible to whoever reads the error.
    auto unknown = Parse<online::Product>(R"({"rechargeType":"Gems"})", Profile::General);
    EXPECT_EQ(unknown.error(), "member \"rechargeType\": \"Gems\" is not a name of RechargeType");
    // A boolean is not taken for the number 1.
    EXPECT_FALSE(Parse<online::Product>(R"({"rechargeType":true})", Profile::General));
}

TEST(GeneralProfile, EnumerationsWriteAsTheirTableSays) {
    online::Product product{"coins_100", online::RechargeType::NoAds, online::Tier::High};
    EXPECT_EQ(ToJson(product), R"({"productId":"coins_100","rechargeType":"NoAds","tier":5})");
    EXPECT_EQ(engine::json::EnumName(online::RechargeType::Lives), "Lives");
    // A value outside the table has no name and writes as its number.
    product.rechargeType = static_cast<online::RechargeType>(9);
    EXPECT_EQ(ToJson(product), R"({"productId":"coins_100","rechargeType":9,"tier":5})");
}

TEST(GeneralProfile, RawValuesArePreservedExactly) {
    // The first text has what a careless round trip would spoil: 18446744073709551615 is the
    // largest unsigned 64-bit number and fits neither a signed integer nor a double exactly.
    const std::string rewards[] = {
        R"({"items":{"1001":5,"7":-2},"coins":18446744073709551615,"note":"caf\u00e9","list":[1.5,"a",null,{}]})",
        R"([1,2,3])",
        R"("text")",
        R"(12.25)",
        R"(null)",
    };
    for (const auto& reward : rewards) {
        std::string text = R"({"verified":true,"reward":)" + reward + "}";
        auto result = Parse<online::SubmitResponseData>(text, Profile::General);
        ASSERT_TRUE(result && *result) << result.error();
        EXPECT_TRUE((*result)->verified);
        auto expected = engine::json::Value::parse(reward);
        EXPECT_EQ(engine::json::Dump((*result)->reward), engine::json::Dump(expected));
    }
    auto result = Parse<online::SubmitResponseData>(
        R"({"reward":{"z":1,"a":{"y":2,"b":3}}})", Profile::General);
    ASSERT_TRUE(result && *result);
    // The members come back as z, a, y, b, the order of the text and not the alphabet.
    EXPECT_EQ(engine::json::Dump((*result)->reward), R"({"z":1,"a":{"y":2,"b":3}})");
}

TEST(GeneralProfile, SixtyFourBitIntegersAreExact) {
    auto result = Parse<online::AuthResponseData>(R"({"expires_at":-8584975396854775808,"expires_in":3600})",
                                                  Profile::General);
    ASSERT_TRUE(result && *result) << result.error();
    EXPECT_EQ((*result)->expires_at, -8'584'975'396'854'775'808);
    EXPECT_EQ(ToJson(**result), R"({"token":null,"expires_at":-8584975396854775808,"expires_in":3600})");
    // This is 2^53 + 1. Read by way of a double it would come out as 9007199254740992.
    auto large = Parse<online::AuthResponseData>(R"({"expires_at":9007199254740993})", Profile::General);
    ASSERT_TRUE(large && *large);
    EXPECT_EQ((*large)->expires_at, 9'007'199'254'740'993);  // beyond a double's exact range
}

TEST(GeneralProfile, NumbersOutsideTheFieldsRangeOrKindAreErrors) {
    struct Case {
        const char* text;
        const char* error;  // empty: reads
    };
    // The limits are tried from both sides: 2147483647 fits 32 bits and 2147483648 does not. A
    // whole number too large is a range error, while 1.5 in an integer field is an error of kind;
    // 3.0 has no fraction and reads. 1e39 is beyond a float, whose largest value is about 3.4e38,
    // but 1e308 still fits a double.
    const Case cases[] = {
        {R"({"i32":2147483647,"i64":-9223372036854775808,"u8":255})", ""},
        {R"({"i32":2147483648})", "member \"i32\": the number 2147483648 is outside the range of a 32-bit integer"},
        {R"({"i32":-2147483649})", "member \"i32\": the number -2147483649 is outside the range of a 32-bit integer"},
        {R"({"u8":256})", "member \"u8\": the number 256 is outside the range of an unsigned 8-bit integer"},
        {R"({"u8":-1})", "member \"u8\": the number -1 is outside the range of an unsigned 8-bit integer"},
        {R"({"i64":9223372036854775808})",
         "member \"i64\": the number 9223372036854775808 is outside the range of a 64-bit integer"},
        {R"({"i64":1e19})", "member \"i64\": the number 1e+19 is outside the range of a 64-bit integer"},
        {R"({"i32":1.5})", "member \"i32\": expected a 32-bit integer but found a float (1.5)"},
        {R"({"i32":3.0})", ""},
        {R"({"i32":"5"})", "member \"i32\": expected a 32-bit integer but found a string"},
        {R"({"i32":true})", "member \"i32\": expected a 32-bit integer but found a boolean"},
        {R"({"f":1e39})", "member \"f\": the number 1e+39 is outside the range of a single-precision number"},
        {R"({"f":"1.5"})", "member \"f\": expected a number but found a string"},
        {R"({"d":1e308,"f":7})", ""},
        {R"({"d":[]})", "member \"d\": expected a number but found an array"},
    };
    for (const auto& c : cases) {
        auto result = Parse<online::Narrow>(c.text, Profile::General);
        // error() is empty after a success, so one comparison covers the rows that read and the
        // rows that fail.
        EXPECT_EQ(result.error(), c.error) << c.text;
        // Guards against a success that carries no record, which the comparison above would let
        // through.
        EXPECT_FALSE(result && !*result);
    }
}

TEST(GeneralProfile, WrongTypeErrorsNameTheNestedMember) {
    struct Case {
        const char* text;
        const char* error;
    };
    // Indices in a path count from zero, so the first row points at the second run of the second
    // block. The last row fails at the root, where there is no member to name, and the message
    // starts without one.
    const Case cases[] = {
        {R"({"blocks":[{"level":1},{"runs":[{"text":"a"},{"bold":"yes"}]}]})",
         "member \"blocks[1].runs[1].bold\": expected a boolean but found a string"},
        {R"({"blocks":{}})", "member \"blocks\": expected an array but found an object"},
        {R"({"heading":[1]})", "member \"heading\": expected an object but found an array"},
        {R"({"document_type":7})", "member \"document_type\": expected a string but found an integer (7)"},
        {R"([])", "expected an object but found an array"},
    };
    for (const auto& c : cases) EXPECT_EQ(Parse<online::Document>(c.text, Profile::General).error(), c.error) << c.text;
}

TEST(GeneralProfile, EmptyTextAndLiteralNullYieldNothingWhileMalformedTextFails) {
    // Empty or blank text and a literal null are treated alike: the read succeeds and yields no
    // record, leaving the caller to decide what that means.
    for (const char* nothing : {"", "   \n", "null", " null "}) {
        auto result = Parse<online::LocalConfig>(nothing, Profile::General);
        ASSERT_TRUE(result) << '"' << nothing << '"' << ": " << result.error();
        EXPECT_FALSE(*result) << '"' << nothing << '"';
    }
    // Each text breaks the grammar in its own way, among them a second value, a trailing comma,
    // single quotes and a byte that cannot occur in UTF-8.
    for (const char* malformed : {"{", "nul", "{\"a\":}", "{} {}", "<html>", "{\"a\":1,}", "'x'", "\"\xFF\""}) {
        auto result = Parse<online::LocalConfig>(malformed, Profile::General);
        EXPECT_FALSE(result) << malformed;
        EXPECT_FALSE(result.error().empty());
    }
    // Column 9 is the closing brace: the text up to "tru" takes 8 characters, and the parser
    // expected an "e" next.
    EXPECT_EQ(Parse<online::LocalConfig>("{\"a\":tru}", Profile::General).error(),
              "parse error at line 1, column 9: syntax error while parsing value - invalid literal; last read: "
              "'\"a\":tru}'");
}

// The value must be all there is: white space may follow it, nothing else, not even a NUL
// byte (which the underlying parser would take for the end of the input).
TEST(GeneralProfile, ContentAfterTheValueIsRefused) {
    using namespace std::string_literals;
    // The s suffix keeps the length of the literal. Built from a plain char pointer, "{}\0junk"
    // would end at the NUL and be the valid text "{}".
    for (const std::string& text : {"{}\0junk"s, "{\"a\":1}\0"s, "{} x"s, "[1] ]"s, "null\0{}"s, "\0"s}) {
        // Reading into a Value accepts every shape of JSON, so a refusal here is due to the text
        // and not to a mismatch with a record.
        auto result = Parse<engine::json::Value>(text, Profile::General);
        // Dumping the text as a JSON string shows NUL bytes as escapes in the failure message.
        EXPECT_FALSE(result) << engine::json::Dump(text);
        EXPECT_FALSE(result.error().empty());
    }
    for (const std::string& text : {"{} \n\t\r "s, " {\"a\":\"x\\u0000y\"}\n"s}) {
        auto result = Parse<engine::json::Value>(text, Profile::General);
        ASSERT_TRUE(result) << engine::json::Dump(text) << ": " << result.error();
        EXPECT_TRUE(*result);
    }
}

TEST(GeneralProfile, DeepNestingIsRefusedWithoutRecursingIntoIt) {
    // The brackets are balanced, so depth is the one thing wrong with this text. A parser that
    // recursed once per level could exhaust the stack at 100000 levels, so the limit has to apply
    // before that.
    std::string deep(100000, '[');
    auto result = Parse<engine::json::Value>(deep + std::string(100000, ']'), Profile::General);
    EXPECT_EQ(result.error(), "JSON nesting is deeper than 256 levels");
    // Brackets inside a string are not nesting. A depth check that just counted '[' would refuse
    // these 1000.
    std::string inString = "{\"reward\":\"" + std::string(1000, '[') + "\"}";
    EXPECT_TRUE(Parse<online::SubmitResponseData>(inString, Profile::General).ok());
    // 200 levels stay under the limit of 256.
    std::string fine = std::string(200, '[') + std::string(200, ']');
    EXPECT_TRUE(Parse<engine::json::Value>(fine, Profile::General).ok());
}

TEST(GeneralProfile, EnvelopeOfAnyPayload) {
    // Name matching without regard to case also holds for the envelope, where "Code" fills code,
    // and an unknown member inside the payload is skipped.
    auto ok = Parse<ApiEnvelope<online::AuthResponseData>>(
        R"({"Code":0,"message":"ok","data":{"token":"jwt","expires_in":60,"is_new_user":true}})", Profile::General);
    ASSERT_TRUE(ok && *ok) << ok.error();
    ASSERT_TRUE((*ok)->data.has_value());
    EXPECT_EQ((*ok)->data->token, "jwt");
    EXPECT_EQ((*ok)->data->expires_in, 60);

    auto bare = Parse<ApiEnvelope<online::AuthResponseData>>(R"({"code":0})", Profile::General);
    ASSERT_TRUE(bare && *bare);
    EXPECT_FALSE((*bare)->data.has_value());
    EXPECT_FALSE((*bare)->message.has_value());

    // With a Value as payload the code and message can be read before the shape of data is known,
    // or when there is none.
    auto business = Parse<ApiEnvelope<engine::json::Value>>(R"({"code":4001,"message":"terms_not_accepted"})",
                                                           Profile::General);
    ASSERT_TRUE(business && *business);
    EXPECT_EQ((*business)->code, 4001);
    EXPECT_EQ((*business)->message, "terms_not_accepted");

    auto bad = Parse<ApiEnvelope<online::AuthResponseData>>(R"({"code":0,"data":{"expires_in":"soon"}})",
                                                           Profile::General);
    // The path runs through the envelope into the payload, even though the two are separate types.
    EXPECT_EQ(bad.error(), "member \"data.expires_in\": expected a 32-bit integer but found a string");

    ApiEnvelope<std::vector<int>> list{0, std::nullopt, std::vector<int>{1, 2}};
    EXPECT_EQ(ToJson(list), R"({"code":0,"message":null,"data":[1,2]})");
}

TEST(GeneralProfile, IntegerKeyedMapsAreObjectsWithDecimalKeys) {
    online::Snapshot snapshot;
    snapshot.saved_at = 4'102'444'800;
    // Given as 12 before 2 but written as 2 before 12: the map sorts its keys as numbers. As text
    // "12" would come first.
    snapshot.booster_counts = {{12, 3}, {2, -1}};
    // Inserted as 1001 before 7 and written in that order, so sorting this map would change the
    // text.
    snapshot.item_map[1001] = 5;
    snapshot.item_map[7] = 1;
    snapshot.collected_info = R"({"a":"b"})";
    std::string text = ToJson(snapshot);
    EXPECT_EQ(text, R"({"saved_at":4102444800,"booster_counts":{"2":-1,"12":3},"item_map":{"1001":5,"7":1},)"
                    R"("collected_info":"{\"a\":\"b\"}"})");
    auto back = Parse<online::Snapshot>(text, Profile::General);
    ASSERT_TRUE(back && *back) << back.error();
    EXPECT_EQ((*back)->booster_counts, snapshot.booster_counts);
    EXPECT_EQ((*back)->item_map, snapshot.item_map);
    EXPECT_EQ((*back)->collected_info, snapshot.collected_info);

    // Keys are parsed back into ints. A key that is not a number and one that is too large, such
    // as 99999999999, give the same error; a bad value under a good key is reported as a value,
    // with the key in the path.
    EXPECT_EQ(Parse<online::Snapshot>(R"({"item_map":{"x":1}})", Profile::General).error(),
              "member \"item_map.x\": the key is not a 32-bit integer");
    EXPECT_EQ(Parse<online::Snapshot>(R"({"item_map":{"99999999999":1}})", Profile::General).error(),
              "member \"item_map.99999999999\": the key is not a 32-bit integer");
    EXPECT_EQ(Parse<online::Snapshot>(R"({"item_map":{"1":"many"}})", Profile::General).error(),
              "member \"item_map.1\": expected a 32-bit integer but found a string");
}

TEST(GeneralProfile, OptionalRecordsAndListsDistinguishNullFromPresent) {
    // An absent list leaves the optional empty, whereas the "[]" further down gives a list that is
    // present and has no elements. Callers can tell the two apart.
    auto absent = Parse<online::Document>(R"({"document_type":"terms_of_service"})", Profile::General);
    ASSERT_TRUE(absent && *absent);
    EXPECT_FALSE((*absent)->blocks.has_value());
    EXPECT_FALSE((*absent)->heading.has_value());

    auto present = Parse<online::Document>(R"({"blocks":[],"heading":{"TYPE":"h1"}})", Profile::General);
    ASSERT_TRUE(present && *present);
    ASSERT_TRUE((*present)->blocks.has_value());
    EXPECT_TRUE((*present)->blocks->empty());
    ASSERT_TRUE((*present)->heading.has_value());
    EXPECT_EQ((*present)->heading->type, "h1");
    EXPECT_EQ((*present)->heading->level, 1);  // default of the nested record
}

TEST(GeneralProfile, CompactTextForChecksumsIsStable) {
    online::Document document;
    document.documentType = "privacy_policy";
    document.blocks = std::vector<online::Block>{online::Block{"paragraph", 2, std::nullopt}};
    document.blocks->at(0).runs = std::vector<online::InlineRun>{{"Caf\xC3\xA9 \"/\" \x01", true}};
    std::string text = ToJson(document);
    // The whole text is compared because a checksum depends on every byte: added white space,
    // another member order or a different escape would change it.
    EXPECT_EQ(text, "{\"document_type\":\"privacy_policy\",\"raw_text\":null,\"blocks\":[{\"type\":\"paragraph\","
                    "\"level\":2,\"runs\":[{\"text\":\"Caf\xC3\xA9 \\\"/\\\" \\u0001\",\"bold\":true}]}],"
                    "\"heading\":null}");
    // Writes the document a second time, so the digest is taken from two separate outputs.
    EXPECT_EQ(engine::Md5Hex(text), engine::Md5Hex(ToJson(document)));
}

TEST(GeneralProfile, CustomConvertersTakePart) {
    online::Palette palette{{{255, 0, 16}, {1, 2, 3}}};
    EXPECT_EQ(ToJson(palette), R"({"colours":["#FF0010","#010203"]})");
    auto back = Parse<online::Palette>(R"({"colours":["#0A0B0C"]})", Profile::General);
    ASSERT_TRUE(back && *back);
    // 0x0B is 11, the middle pair of "#0A0B0C".
    EXPECT_EQ((*back)->colours.at(0).g, 11);
    // The converter supplies just the message after the colon; the member name and index are added
    // around it.
    EXPECT_EQ(Parse<online::Palette>(R"({"colours":[5]})", Profile::General).error(),
              "member \"colours[0]\": expected a colour \"#RRGGBB\"");
}

}  // namespace
