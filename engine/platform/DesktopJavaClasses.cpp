#include "engine/platform/DesktopJavaClasses.h"

#include <algorithm>

namespace engine {

namespace {

JavaType TypeOf(const JavaArgument& argument) {
    if (std::holds_alternative<JavaCurrentActivity>(argument)) return JavaType::Activity;
    if (std::holds_alternative<std::string>(argument)) return JavaType::String;
    return JavaType::Boolean;
}

bool Matches(const std::vector<JavaType>& signature, const std::vector<JavaArgument>& arguments) {
    // The sizes are compared first because std::equal reads as many arguments as the signature has
    // entries.
    return signature.size() == arguments.size() &&
           std::equal(signature.begin(), signature.end(), arguments.begin(),
                      [](JavaType type, const JavaArgument& argument) { return type == TypeOf(argument); });
}

// Gives "Lcom/example/Plugin;" for "com.example.Plugin".
std::string JniClassName(std::string_view qualifiedName) {
    std::string name(qualifiedName);
    std::replace(name.begin(), name.end(), '.', '/');
    return "L" + name + ";";
}

}  // namespace

std::string JniSignature(const std::vector<JavaArgument>& arguments) {
    std::string signature = "(";
    for (const JavaArgument& argument : arguments) {
        switch (TypeOf(argument)) {
            case JavaType::Activity: signature += "Landroid/app/Activity;"; break;
            case JavaType::String: signature += "Ljava/lang/String;"; break;
            case JavaType::Boolean: signature += "Z"; break;
        }
    }
    // The return type is fixed at V because a StaticMethod returns nothing; an empty argument list
    // gives "()V".
    return signature + ")V";
}

void DesktopJavaClass::AddStaticMethod(std::string name, std::vector<JavaType> signature, StaticMethod method) {
    _methods.push_back({std::move(name), std::move(signature), std::move(method)});
}

void DesktopJavaClass::CallStatic(std::string_view name, const std::vector<JavaArgument>& arguments) const {
    // Methods are tried in the order they were added, so the earlier of two with the same name and
    // signature is the one that runs.
    for (const Method& method : _methods) {
        if (method.name != name || !Matches(method.signature, arguments)) continue;
        try {
            method.body(arguments);
        } catch (const JavaException&) {
            throw;
        } catch (const std::exception& e) {
            // What a plugin throws reaches the caller as a Java exception with its message.
            throw JavaException(std::string("java.lang.RuntimeException: ") + e.what());
        }
        return;
    }
    throw JavaException("java.lang.NoSuchMethodError: no static method with name='" + std::string(name) +
                        "' signature='" + JniSignature(arguments) + "' in class " + JniClassName(_name));
}

void DesktopJavaClasses::Register(std::shared_ptr<DesktopJavaClass> javaClass) {
    // A null pointer is ignored, so CallStatic can use what it finds in the map without a check.
    if (!javaClass) return;
    std::string name = javaClass->Name();
    _classes[std::move(name)] = std::move(javaClass);
}

void DesktopJavaClasses::Unregister(const std::string& qualifiedName) { _classes.erase(qualifiedName); }

void DesktopJavaClasses::CallStatic(std::string_view className, std::string_view methodName,
                                    const std::vector<JavaArgument>& arguments) {
    // The map's transparent comparator lets a string_view be looked up without building a string.
    auto it = _classes.find(className);
    if (it == _classes.end()) throw JavaException("java.lang.ClassNotFoundException: " + std::string(className));
    // Kept alive for the call: a method may unregister its own class.
    std::shared_ptr<DesktopJavaClass> javaClass = it->second;
    javaClass->CallStatic(methodName, arguments);
}

}  // namespace engine
