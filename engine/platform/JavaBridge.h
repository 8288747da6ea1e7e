#pragma once
// The bridge to the platform's Java side, as a plugin sees it: static calls on a class named at
// run time, and string messages the plugin sends back to a named scene object. Calls go to a
// backend: on Android the JNI one, on the desktop a registry of C++ classes standing in for the
// plugins (DesktopJavaClasses). Messages may be sent from any thread; they are queued and
// delivered on the main thread, on a later frame than the one they were sent in.

#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/Event.h"

namespace engine {

class App;

// Stands for the platform's current activity in an argument list; the backend passes its own.
struct JavaCurrentActivity {
    bool operator==(const JavaCurrentActivity&) const = default;
};

using JavaArgument = std::variant<JavaCurrentActivity, std::string, bool>;

// What a call on the Java side threw (class or method missing, a platform error), with the
// Java exception's text as the message.
class JavaException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class IJavaBackend {
public:
    virtual ~IJavaBackend() = default;
    // Calls the static method; throws JavaException when the class or a method of that name
    // and argument list does not exist, or when the method throws.
    virtual void CallStatic(std::string_view className, std::string_view methodName,
                            const std::vector<JavaArgument>& arguments) = 0;
};

// A component on a scene object that plugins address by the object's name.
class IJavaMessageReceiver {
public:
    virtual ~IJavaMessageReceiver() = default;
    // Handles the message `methodName`; false when this receiver has no such entry point.
    virtual bool OnJavaMessage(std::string_view methodName, const std::string& payload) = 0;
};

struct JavaMessage {
    std::string objectName;
    std::string methodName;
    std::string payload;
};

// The thread-safe mailbox between plugins and the main thread. Plugins keep it by shared
// pointer, so a late answer after the app has gone lands in a queue nobody reads.
class JavaMessageQueue {
public:
    void Send(JavaMessage message);
    // Everything sent so far, oldest first, leaving the queue empty.
    std::vector<JavaMessage> TakeAll();

private:
    std::mutex _mutex;
    std::vector<JavaMessage> _messages;
};

class JavaBridge {
public:
    // Delivers the queued messages once per frame in the app's input phase.
    JavaBridge(App& app, std::shared_ptr<IJavaBackend> backend);

    void CallStatic(std::string_view className, std::string_view methodName,
                    const std::vector<JavaArgument>& arguments);
    // What plugins send their messages into (the native entry point Java calls on Android).
    const std::shared_ptr<JavaMessageQueue>& Messages() const { return _messages; }
    IJavaBackend* Backend() const { return _backend.get(); }

    // Hands one message to every receiver on the first active object with that name; a message
    // nobody takes is logged and dropped.
    static void Deliver(const JavaMessage& message);

private:
    void DeliverQueued();

    std::shared_ptr<IJavaBackend> _backend;
    std::shared_ptr<JavaMessageQueue> _messages = std::make_shared<JavaMessageQueue>();
    ScopedConnection _hook;
};

}  // namespace engine
