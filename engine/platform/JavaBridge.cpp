#include "engine/platform/JavaBridge.h"

#include "engine/core/App.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

void JavaMessageQueue::Send(JavaMessage message) {
    std::lock_guard lock(_mutex);
    _messages.push_back(std::move(message));
}

std::vector<JavaMessage> JavaMessageQueue::TakeAll() {
    std::lock_guard lock(_mutex);
    return std::exchange(_messages, {});
}

JavaBridge::JavaBridge(App& app, std::shared_ptr<IJavaBackend> backend)
    : _backend(std::move(backend)), _hook(app.AddHook(FramePhase::Input, [this] { DeliverQueued(); })) {}

void JavaBridge::CallStatic(std::string_view className, std::string_view methodName,
                            const std::vector<JavaArgument>& arguments) {
    if (!_backend) throw JavaException("java.lang.UnsupportedOperationException: no Java runtime on this platform");
    _backend->CallStatic(className, methodName, arguments);
}

// The messages are taken out under the lock and handed on outside it, so a receiver may call
// into a plugin that answers at once on this thread; such an answer waits for the next frame.
void JavaBridge::DeliverQueued() {
    for (const JavaMessage& message : _messages->TakeAll()) Deliver(message);
}

void JavaBridge::Deliver(const JavaMessage& message) {
    GameObject* target = GameObject::Find(message.objectName);
    if (!target) {
        Log::Warning("JavaBridge: message {0} dropped: no active object named '{1}'.", message.methodName,
                     message.objectName);
        return;
    }
    bool handled = false;
    // A snapshot: a receiver may add or remove components while it handles the message.
    std::vector<Ref<Component>> components;
    for (const auto& component : target->components()) components.emplace_back(component.get());
    for (const Ref<Component>& component : components) {
        auto* receiver = dynamic_cast<IJavaMessageReceiver*>(component.Get());
        if (!receiver) continue;
        try {
            handled = receiver->OnJavaMessage(message.methodName, message.payload) || handled;
        } catch (const std::exception& e) {
            handled = true;
            Log::Error("JavaBridge: {0} on '{1}' threw: {2}", message.methodName, message.objectName, e.what());
        }
    }
    if (!handled)
        Log::Warning("JavaBridge: message {0} dropped: '{1}' has no receiver for it.", message.methodName,
                     message.objectName);
}

}  // namespace engine
