#pragma once
// Base of everything that lives in a scene (game objects and components), and `Ref<T>`, the
// weak reference game code holds to them. A Ref reads as empty once its object is destroyed,
// the way destroyed objects compared equal to null in the engine this game was first made for.

#include <cassert>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

namespace engine {

class Object;

// Shared control block: `object` is cleared when the object is torn down.
struct ObjectHandle {
    Object* object = nullptr;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    // Unique per process, in creation order.
    std::uint64_t GetInstanceID() const { return _id; }

    // True from the Destroy call until the end of the frame, when the object is torn down.
    bool IsDestroyPending() const { return _destroyPending; }

    const std::shared_ptr<ObjectHandle>& Handle() const { return _handle; }

protected:
    std::string _name;

private:
    friend class App;
    friend class GameObject;
    void MarkDead() { _handle->object = nullptr; }

    std::shared_ptr<ObjectHandle> _handle;
    std::uint64_t _id;
    bool _destroyPending = false;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : _ptr(p) {
        if (p) _handle = static_cast<const Object*>(p)->Handle();
    }
    Ref(T& p) : Ref(&p) {}
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& o) : Ref(o.Get()) {}

    T* Get() const { return _handle && _handle->object ? _ptr : nullptr; }
    // Dereferencing needs a live object: check the Ref (or use Get()) first.
    T* operator->() const { return Live(); }
    T& operator*() const { return *Live(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsAlive() const { return Get() != nullptr; }

    // The object this reference was made from, alive or not; for identity only.
    const void* Identity() const { return _ptr; }

    template <class U>
    Ref<U> As() const {
        return Ref<U>(dynamic_cast<U*>(Get()));
    }

    void Reset() { _handle.reset(); _ptr = nullptr; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    T* Live() const {
        T* p = Get();
        assert(p != nullptr && "dereferencing an empty or destroyed Ref");
        return p;
    }

    std::shared_ptr<ObjectHandle> _handle;
    T* _ptr = nullptr;
};

}  // namespace engine
