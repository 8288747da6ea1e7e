#pragma once
// Random (version 4) GUIDs in the compact text form: 32 lower-case hex digits, no hyphens.

#include <string>

namespace engine {

// A new GUID from the secure generator, e.g. "3f2504e04f8941d39a0c0305e82c3301".
std::string NewGuidN();

}  // namespace engine
