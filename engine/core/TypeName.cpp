#include "engine/core/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace engine {

std::string TypeName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     std::free);
    return status == 0 && demangled ? demangled.get() : type.name();
}

std::string ShortTypeName(const std::type_info& type) {
    std::string name = TypeName(type);
    // Template arguments may hold "::" of their own; cut only the part before the type's name.
    auto end = name.find('<');
    auto colon = name.rfind("::", end == std::string::npos ? std::string::npos : end);
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

}  // namespace engine
