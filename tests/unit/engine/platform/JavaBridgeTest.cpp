/*
 * Exercises the bridge in both directions against an in-process registry of Java classes. Outgoing
 * static calls are looked up by class name, method name and argument types, and a failure comes
 * back as the text of a JavaException. Incoming messages go into a queue that other threads can
 * hold, and reach a component of the named game object when the app steps. A test therefore calls
 * or sends first, steps the app where delivery matters, and then looks at what was recorded.
 */
#include "engine/platform/JavaBridge.h"

#include <gtest/gtest.h>

#include <thread>

#include "engine/core/App.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/DesktopJavaClasses.h"

namespace {

using engine::JavaArgument;
using engine::JavaType;

// Returning false means the message was not taken. The warning test relies on this, since a
// Recorder refuses everything except "OnResult".
struct Recorder : engine::Component, engine::IJavaMessageReceiver {
    std::vector<std::pair<std::string, std::string>> received;
    bool OnJavaMessage(std::string_view method, const std::string& payload) override {
        if (method != "OnResult") return false;
        received.emplace_back(std::string(method), payload);
        return true;
    }
};

// The bridge is initialised from app and classes, so both must stay declared above it.
struct JavaBridgeTest : ::testing::Test {
    engine::App app;
    std::shared_ptr<engine::DesktopJavaClasses> classes = std::make_shared<engine::DesktopJavaClasses>();
    engine::JavaBridge bridge{app, classes};
    std::vector<std::vector<JavaArgument>> calls;

    void SetUp() override {
        auto plugin = std::make_shared<engine::DesktopJavaClass>("com.example.Plugin");
        // The type list is part of the lookup: a call with other argument types does not find this
        // method. The body only records, so tests can tell whether it was reached.
        plugin->AddStaticMethod("signIn", {JavaType::Activity, JavaType::String, JavaType::Boolean},
                                [this](const std::vector<JavaArgument>& args) { calls.push_back(args); });
        plugin->AddStaticMethod("explode", {}, [](const std::vector<JavaArgument>&) {
            throw std::runtime_error("no account service");
        });
        classes->Register(plugin);
    }
    // Gives the exception text, or a marker that matches no expected message, so a call that
    // wrongly succeeds fails the comparison readably.
    std::string ThrownBy(std::string_view className, std::string_view method, std::vector<JavaArgument> args) {
        try {
            bridge.CallStatic(className, method, args);
        } catch (const engine::JavaException& e) {
            return e.what();
        }
        return "<nothing thrown>";
    }
};

TEST_F(JavaBridgeTest, CallsReachTheRegisteredMethodWithTheirArguments) {
    bridge.CallStatic("com.example.Plugin", "signIn", {engine::JavaCurrentActivity{}, std::string("Bridge"), true});
    ASSERT_EQ(calls.size(), 1u);
    // Index 0 holds the activity, so the string is at 1 and the boolean at 2.
    EXPECT_EQ(std::get<std::string>(calls[0][1]), "Bridge");
    EXPECT_TRUE(std::get<bool>(calls[0][2]));
}

TEST_F(JavaBridgeTest, UnknownClassesMethodsAndSignaturesThrowWithAMessage) {
    EXPECT_EQ(ThrownBy("com.example.Missing", "signIn", {}), "java.lang.ClassNotFoundException: com.example.Missing");
    // The signature in the message is built from the arguments passed: a single activity gives
    // (Landroid/app/Activity;)V.
    EXPECT_EQ(ThrownBy("com.example.Plugin", "signOut", {engine::JavaCurrentActivity{}}),
              "java.lang.NoSuchMethodError: no static method with name='signOut' signature='(Landroid/app/Activity;)V' "
              "in class Lcom/example/Plugin;");
    // The right name with a wrong argument list is a missing method too.
    EXPECT_NE(ThrownBy("com.example.Plugin", "signIn", {std::string("x")}).find("NoSuchMethodError"),
              std::string::npos);
    // A C++ exception from the method body surfaces as a Java exception carrying the same text.
    EXPECT_EQ(ThrownBy("com.example.Plugin", "explode", {}), "java.lang.RuntimeException: no account service");
    EXPECT_TRUE(calls.empty());
}

TEST_F(JavaBridgeTest, MessagesFromAnyThreadArriveOnTheMainThreadOnALaterFrame) {
    engine::GameObject& go = engine::GameObject::Create("Bridge");
    Recorder& recorder = go.AddComponent<Recorder>();
    // The thread holds the shared queue, not the bridge. Joining it completes the send before the
    // next check, so an empty recorder shows that delivery waits for Step and not for thread
    // timing.
    std::thread([queue = bridge.Messages()] { queue->Send({"Bridge", "OnResult", "from a thread"}); }).join();
    EXPECT_TRUE(recorder.received.empty());
    app.Step(0.02f);
    ASSERT_EQ(recorder.received.size(), 1u);
    EXPECT_EQ(recorder.received[0].second, "from a thread");

    // Sent during a frame (after delivery), it waits for the next one.
    bridge.Messages()->Send({"Bridge", "OnResult", "second"});
    EXPECT_EQ(recorder.received.size(), 1u);
    app.Step(0.02f);
    EXPECT_EQ(recorder.received.size(), 2u);
}

TEST_F(JavaBridgeTest, MessagesNobodyTakesAreDroppedWithAWarning) {
    engine::LogCapture capture;
    engine::GameObject& go = engine::GameObject::Create("Bridge");
    Recorder& recorder = go.AddComponent<Recorder>();
    // Two ways to go undelivered: no object has the name, or the object exists but its receiver
    // returns false.
    bridge.Messages()->Send({"Nobody", "OnResult", "x"});
    bridge.Messages()->Send({"Bridge", "OnOther", "y"});
    app.Step(0.02f);
    EXPECT_TRUE(recorder.received.empty());
    EXPECT_TRUE(capture.Contains("no active object named 'Nobody'"));
    EXPECT_TRUE(capture.Contains("'Bridge' has no receiver for it"));
}

TEST_F(JavaBridgeTest, ALateAnswerAfterTheAppHasGoneLandsNowhere) {
    std::shared_ptr<engine::JavaMessageQueue> queue;
    {
        engine::JavaBridge other(app, classes);
        // The shared pointer keeps the queue alive after its bridge is destroyed at the end of
        // this block.
        queue = other.Messages();
    }
    queue->Send({"Bridge", "OnResult", "late"});
    app.Step(0.02f);
    // The message is still queued, so the step neither drained the orphaned queue nor delivered
    // from it.
    EXPECT_EQ(queue->TakeAll().size(), 1u);
}

}  // namespace
