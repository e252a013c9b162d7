// Ref<T>: a weak handle to a scene object or component. It reads as null once the target has
// been destroyed (at the end of the frame that destroyed it), and a reused slot never answers
// for the old object. Resolve it at the point of use; never keep the raw pointer.
#pragma once

#include <type_traits>

#include "engine/core/object.h"

namespace engine {

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT: a null Ref reads naturally as `= nullptr`
  Ref(T* target) : ptr_(target) {  // NOLINT: taking a Ref of a live object is always safe
    if (target) id_ = static_cast<const Object*>(target)->id();
  }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : id_(other.id()), ptr_(other.unsafePointer()) {}  // NOLINT: upcast

  // The target, or null when it is gone.
  T* Get() const { return ptr_ && IsLiveObject(id_) ? ptr_ : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }

  ObjectId id() const { return id_; }
  // The pointer as stored, alive or not; for conversions between Ref types only.
  T* unsafePointer() const { return ptr_; }

  template <class U>
  bool operator==(const Ref<U>& o) const { return id_ == o.id(); }
  bool operator==(std::nullptr_t) const { return Get() == nullptr; }
  bool operator==(const T* p) const { return Get() == p; }

 private:
  ObjectId id_;
  T* ptr_ = nullptr;
};

// A Ref of the dynamic type U, or null when the target is not a U.
template <class U, class T>
Ref<U> RefCast(const Ref<T>& r) {
  return Ref<U>(dynamic_cast<U*>(r.Get()));
}

}  // namespace engine
