#pragma once
// The desktop backend of the Java bridge: C++ classes standing in for the platform's plugins,
// registered under their fully qualified Java names with the static methods they offer. A call
// fails as it does on Android: an unknown class throws ClassNotFoundException, a method that
// does not exist with that name and argument list throws NoSuchMethodError.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/JavaBridge.h"

namespace engine {

enum class JavaType { Activity, String, Boolean };

class DesktopJavaClass {
public:
    using StaticMethod = std::function<void(const std::vector<JavaArgument>& arguments)>;

    explicit DesktopJavaClass(std::string qualifiedName) : _name(std::move(qualifiedName)) {}
    const std::string& Name() const { return _name; }

    // A method may be overloaded by its argument list, as in Java.
    void AddStaticMethod(std::string name, std::vector<JavaType> signature, StaticMethod method);
    // Throws JavaException (NoSuchMethodError) when no method has this name and argument list.
    void CallStatic(std::string_view name, const std::vector<JavaArgument>& arguments) const;

private:
    struct Method {
        std::string name;
        std::vector<JavaType> signature;
        StaticMethod body;
    };
    std::string _name;
    std::vector<Method> _methods;
};

class DesktopJavaClasses : public IJavaBackend {
public:
    // Replaces a class registered under the same name.
    void Register(std::shared_ptr<DesktopJavaClass> javaClass);
    void Unregister(const std::string& qualifiedName);
    bool Has(const std::string& qualifiedName) const { return _classes.count(qualifiedName) != 0; }

    void CallStatic(std::string_view className, std::string_view methodName,
                    const std::vector<JavaArgument>& arguments) override;

private:
    std::map<std::string, std::shared_ptr<DesktopJavaClass>, std::less<>> _classes;
};

// The JNI spelling of an argument list, "(Landroid/app/Activity;Ljava/lang/String;Z)V", as the
// platform's error messages show it.
std::string JniSignature(const std::vector<JavaArgument>& arguments);

}  // namespace engine
