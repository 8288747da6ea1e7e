/*
 * Gives each object a process-unique id and a shared handle that its destructor clears.
 */
#include "engine/core/Object.h"

#include <atomic>

namespace engine {
namespace {
std::atomic<std::uint64_t> nextId{1};
}

Object::Object() : _handle(std::make_shared<ObjectHandle>()), _id(nextId++) { _handle->object = this; }

Object::~Object() { _handle->object = nullptr; }

}  // namespace engine
