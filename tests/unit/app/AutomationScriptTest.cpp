#include <gtest/gtest.h>

#include "app/Automation.h"
#include "engine/core/App.h"
#include "engine/platform/Prefs.h"

using kelvado_app::ParseScript;
using Kind = kelvado_app::ScriptAction::Kind;

namespace {

TEST(AutomationScript, EveryActionKindIsRead) {
    auto script = ParseScript(R"({"actions":[
        {"at": 1, "tap": [10, 20]}, {"at": 1.5, "tapWorld": [-1.5, 2]}, {"at": 2, "tapBox": 3},
        {"at": 2.5, "tapObject": "Canvas/X"}, {"at": 3, "key": "back"}, {"at": 3.5, "text": "GIFT"},
        {"at": 4, "screenshot": "a.png"}, {"at": 4.5, "dump": "b.json"}, {"at": 5, "quit": true}]})");
    ASSERT_TRUE(script) << script.error();
    ASSERT_EQ(script->actions.size(), 9u);
    EXPECT_EQ(script->actions[0].kind, Kind::Tap);
    EXPECT_EQ(script->actions[1].kind, Kind::TapWorld);
    EXPECT_FLOAT_EQ(script->actions[1].point.x, -1.5f);
    EXPECT_EQ(script->actions[2].box, 3);
    EXPECT_EQ(script->actions[3].argument, "Canvas/X");
    EXPECT_EQ(script->actions[8].kind, Kind::Quit);
}

TEST(AutomationScript, WaitsNameWhatTheyHoldForAndTheirTimeOut) {
    auto script = ParseScript(R"({"actions":[{"at": 1, "waitFor": "Canvas/Home", "timeout": 5},
        {"at": 2, "waitForFile": "/tmp/go"}]})");
    ASSERT_TRUE(script) << script.error();
    EXPECT_EQ(script->actions[0].kind, Kind::WaitFor);
    EXPECT_EQ(script->actions[0].argument, "Canvas/Home");
    EXPECT_EQ(script->actions[0].timeout, 5);
    EXPECT_EQ(script->actions[1].kind, Kind::WaitForFile);
    EXPECT_EQ(script->actions[1].timeout, 30);
}

TEST(AutomationScript, SandboxStoreControlsAreRead) {
    auto script = ParseScript(R"({"actions":[{"sandboxStore": "settle"}, {"sandboxStore": "clear"}]})");
    ASSERT_TRUE(script) << script.error();
    EXPECT_EQ(script->actions[0].kind, Kind::SandboxStore);
    EXPECT_EQ(script->actions[0].argument, "settle");
    auto bad = ParseScript(R"({"actions":[{"sandboxStore": "refund"}]})");
    ASSERT_FALSE(bad);
    EXPECT_NE(bad.error().find("\"sandboxStore\" must be"), std::string::npos);
}

TEST(AutomationScript, StateDumpNeverShowsAStoredTokenWhole) {
    engine::App app;
    app.SetService(std::make_shared<engine::Prefs>(engine::Prefs::InMemory()));
    const std::string token = "eyJhbGciOiJIUzI1NiJ9.eyJwcm9kdWN0X2lkIjoiY29pbnNfc21hbGwifQ.c2lnbmF0dXJlLWJ5dGVz";
    app.GetService<engine::Prefs>()->SetString("google_sdk_order_cache", R"([{"purchaseToken":")" + token + R"("}])");
    app.GetService<engine::Prefs>()->SetString("LivesData", R"({"lives":5})");
    nlohmann::json dump = kelvado_app::DumpState(app);
    EXPECT_EQ(dump["prefs"]["google_sdk_order_cache"].get<std::string>().find(token), std::string::npos)
        << dump["prefs"]["google_sdk_order_cache"];
    EXPECT_EQ(dump["prefs"]["LivesData"], R"({"lives":5})");
}

TEST(AutomationScript, BadScriptsNameTheAction) {
    const std::pair<const char*, const char*> cases[] = {
        {"[]", "\"actions\" array"},
        {R"({"actions":[{"tapWorld": [1]}]})", "action 0: \"tapWorld\" must be [x, y]"},
        {R"({"actions":[{"at": 1, "tap": [1, 2]}, {"at": -1, "quit": true}]})", "action 1: \"at\" must be seconds"},
        {R"({"actions":[{"key": "home"}]})", "\"key\" supports only \"back\""},
        {R"({"actions":[]} x)", "\"actions\" array"},
        {R"({"actions":[{"waitFor": 3}]})", "action 0: \"waitFor\" must be an object path"},
        {R"({"actions":[{"waitForFile": "f", "timeout": 0}]})", "\"timeout\" must be seconds > 0"},
    };
    for (const auto& [text, fragment] : cases) {
        auto script = ParseScript(text);
        EXPECT_FALSE(script);
        EXPECT_NE(script.error().find(fragment), std::string::npos) << script.error();
    }
    EXPECT_TRUE(ParseScript(R"({"actions":[]})"));
    EXPECT_FALSE(ParseScript(std::string("{\"actions\":[]}\0junk", 19))) << "a NUL and junk after the script";
}

}  // namespace
