/*
 * Pins how ParseOptions turns an argument list into options, or into an error text that names the
 * offending option. An empty error marks success, so it is checked before the parsed values are
 * trusted.
 */
#include <gtest/gtest.h>

#include "app/Options.h"

using kelvado_app::ParseOptions;

namespace {

TEST(Options, AutomationOptionsAreRead) {
    auto r = ParseOptions({"--headless", "--frames", "120", "--fixed-dt", "0.02", "--data-dir", "/tmp/d",
                           "--seed", "7", "--script", "s.json", "--screenshot", "a.png", "--dump-state", "b.json",
                           "--wall-clock", "1767225600", "--sandbox-settle"});
    ASSERT_EQ(r.error, "");
    EXPECT_TRUE(r.options.headless);
    EXPECT_EQ(r.options.frames, 120);
    // fixedDt is dereferenced here, so the fatal error check above has to come first.
    EXPECT_DOUBLE_EQ(*r.options.fixedDt, 0.02);
    EXPECT_EQ(r.options.dataDir, "/tmp/d");
    EXPECT_EQ(r.options.seed, 7u);
    EXPECT_EQ(r.options.script, "s.json");
    EXPECT_EQ(r.options.screenshot, "a.png");
    EXPECT_EQ(r.options.dumpState, "b.json");
    EXPECT_EQ(r.options.wallClock, 1767225600);
    EXPECT_TRUE(r.options.sandboxSettle);
    // Without its option wallClock holds no value at all, which keeps "not given" distinct from a
    // given time.
    EXPECT_FALSE(ParseOptions({}).options.wallClock);
    EXPECT_FALSE(ParseOptions({}).options.sandboxSettle);
}

TEST(Options, BadInputIsAClearError) {
    struct Case {
        std::vector<std::string> args;
        const char* fragment;
    };
    // Zero is refused for --fixed-dt, and 253402300800 is refused for its size alone, being whole
    // and positive.
    const Case cases[] = {
        {{"--frames"}, "--frames needs a value"},
        {{"--frames", "-1"}, "--frames needs a whole number"},
        {{"--fixed-dt", "0"}, "--fixed-dt needs seconds"},
        {{"--fixed-dt", "abc"}, "--fixed-dt needs seconds"},
        {{"--wall-clock", "-5"}, "--wall-clock needs Unix seconds"},
        {{"--wall-clock", "1.5"}, "--wall-clock needs Unix seconds"},
        {{"--wall-clock", "253402300800"}, "--wall-clock needs Unix seconds"},
        {{"--wat"}, "unknown option '--wat'"},
    };
    for (const auto& c : cases) {
        auto r = ParseOptions(c.args);
        EXPECT_NE(r.error.find(c.fragment), std::string::npos) << r.error;
    }
}

}  // namespace
