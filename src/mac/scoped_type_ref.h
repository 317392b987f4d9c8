#pragma once

// Sole ownership of a reference-counted C object (a Core Foundation or Core Graphics "Ref"):
// adopts a +1 reference from a Create or Copy call and gives it back exactly once. Move-only,
// so a reference can be handed on but never released twice. The release function comes from
// Traits (`static void release(T)`), which keeps this header free of any system header.

#include <utility>

namespace tuckly::mac {

template <class T, class Traits>
class ScopedTypeRef {
  public:
    ScopedTypeRef() = default;
    // Adopts object, which may be null (a Create call that failed).
    explicit ScopedTypeRef(T object) : object_(object) {}
    ~ScopedTypeRef() { reset(); }

    ScopedTypeRef(ScopedTypeRef&& other) noexcept : object_(other.take()) {}
    ScopedTypeRef& operator=(ScopedTypeRef&& other) noexcept {
        if (this != &other)
            reset(other.take());
        return *this;
    }
    ScopedTypeRef(const ScopedTypeRef&) = delete;
    ScopedTypeRef& operator=(const ScopedTypeRef&) = delete;

    T get() const { return object_; }
    explicit operator bool() const { return object_ != nullptr; }

    // Releases the held reference, if any, and adopts object.
    void reset(T object = nullptr) {
        T old = std::exchange(object_, object);
        if (old != nullptr)
            Traits::release(old);
    }
    // Gives up ownership without releasing: the caller now owns the reference.
    [[nodiscard]] T take() { return std::exchange(object_, nullptr); }

  private:
    T object_ = nullptr;
};

}  // namespace tuckly::mac
