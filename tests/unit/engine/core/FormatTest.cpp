/*
 * Compares whole strings from Format for positional arguments, value conversions, numeric specs
 * and placeholders that it cannot fill.
 */
#include <gtest/gtest.h>

#include "engine/core/Format.h"

namespace engine {
enum class Fruit { Apple, Pear };
// Sits in the namespace of Fruit, where argument-dependent lookup can find it.
inline const char* ToString(Fruit f) { return f == Fruit::Apple ? "Apple" : "Pear"; }
}  // namespace engine

using engine::Format;

namespace {

TEST(FormatTest, PositionalPlaceholdersAndValueForms) {
    EXPECT_EQ(Format("{1}-{0}-{1}", "a", "b"), "b-a-b");
    EXPECT_EQ(Format("ok={0} no={1}", true, false), "ok=True no=False");
    EXPECT_EQ(Format("Booster_{0}", engine::Fruit::Pear), "Booster_Pear");
    EXPECT_EQ(Format("{0} {1} {2}", -3, 1.5, 0.1f), "-3 1.5 0.1");
    EXPECT_EQ(Format("{{literal}} {0}", 7), "{literal} 7");
}

TEST(FormatTest, NumericSpecs) {
    struct Case {
        const char* format;
        long long value;
        const char* expected;
    };
    // D2 pads the digits to two without counting the sign, so -5 gives "-05", and it cuts nothing
    // from 123.
    const Case cases[] = {
        {"{0:D2}", 5, "05"},   {"{0:D2}", 123, "123"}, {"{0:D2}", -5, "-05"},
        {"#{0:X2}", 10, "#0A"}, {"{0:x2}", 255, "ff"},  {"{0:X2}", 0, "00"},
    };
    for (const auto& c : cases) EXPECT_EQ(Format(c.format, c.value), c.expected) << c.format << " " << c.value;
    EXPECT_EQ(Format("{0:F2}", 2.5), "2.50");
}

TEST(FormatTest, MalformedPlaceholdersAreKept) {
    // There is no argument 3, x is not an index and the last brace is never closed, so all three
    // stay as text.
    EXPECT_EQ(Format("{3} {x} {", 1), "{3} {x} {");
}

}  // namespace
