#pragma once
// Readable names of C++ types for log lines and registries ("KelvadoPuzzle::HomePanel").

#include <string>
#include <typeinfo>

namespace engine {

// The demangled, fully qualified name of the type.
std::string TypeName(const std::type_info& type);
// The demangled name without its namespaces ("HomePanel").
std::string ShortTypeName(const std::type_info& type);

}  // namespace engine
