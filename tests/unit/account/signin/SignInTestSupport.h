#pragma once
// An app with the Java bridge over a registry of desktop plugin classes, and a scripted
// stand-in for the sign-in plugin that records its calls and answers when a test says so.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/App.h"
#include "engine/platform/DesktopJavaClasses.h"
#include "engine/platform/JavaBridge.h"
#include "src/account/GoogleIdSignInBridge.h"

namespace account_test {

struct PluginCall {
    std::string className;
    std::string method;
    std::vector<engine::JavaArgument> arguments;
    std::string Text(std::size_t i) const { return std::get<std::string>(arguments.at(i)); }
};

// Registers the two static methods of the sign-in plugin under `className`.
class ScriptedPlugin {
public:
    ScriptedPlugin(engine::DesktopJavaClasses& classes, engine::JavaBridge& bridge, std::string className)
        : _messages(bridge.Messages()) {
        auto javaClass = std::make_shared<engine::DesktopJavaClass>(className);
        using engine::JavaType;
        javaClass->AddStaticMethod(
            "signIn", {JavaType::Activity, JavaType::String, JavaType::String, JavaType::String, JavaType::Boolean},
            [this, className](const std::vector<engine::JavaArgument>& args) {
                calls.push_back({className, "signIn", args});
            });
        javaClass->AddStaticMethod("clearCredentialState", {JavaType::Activity, JavaType::String},
                                   [this, className](const std::vector<engine::JavaArgument>& args) {
                                       calls.push_back({className, "clearCredentialState", args});
                                   });
        classes.Register(javaClass);
    }
    void AnswerSignIn(const std::string& json) {
        _messages->Send({Kelvado::OnlineSdk::GoogleIdSignInBridge::BridgeObjectName, "OnGoogleSignInResult", json});
    }
    void AnswerSignOut(const std::string& json) {
        _messages->Send({Kelvado::OnlineSdk::GoogleIdSignInBridge::BridgeObjectName, "OnGoogleSignOutResult", json});
    }

    std::vector<PluginCall> calls;

private:
    std::shared_ptr<engine::JavaMessageQueue> _messages;
};

struct BridgeFixture : ::testing::Test {
    engine::App app;
    std::shared_ptr<engine::DesktopJavaClasses> classes = std::make_shared<engine::DesktopJavaClasses>();
    std::shared_ptr<engine::JavaBridge> java = std::make_shared<engine::JavaBridge>(app, classes);

    BridgeFixture() { app.SetService(java); }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) app.Step(0.02f);
    }
};

}  // namespace account_test
