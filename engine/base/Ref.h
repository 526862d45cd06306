// Intrusive reference counting for engine objects, and the owning handle Ptr<T>.
// Single-threaded by design: the engine runs every callback on one thread.
#pragma once

#include <cstddef>
#include <utility>

namespace eng {

class Ref {
 public:
  Ref() = default;
  Ref(const Ref&) : refs_(0) {}
  Ref& operator=(const Ref&) { return *this; }
  virtual ~Ref() = default;

  void retain() { ++refs_; }
  void release() {
    if (--refs_ == 0) delete this;
  }
  int referenceCount() const { return refs_; }

 private:
  int refs_ = 0;
};

template <class T>
class Ptr {
 public:
  Ptr() = default;
  Ptr(std::nullptr_t) {}
  Ptr(T* p) : p_(p) {
    if (p_) p_->retain();
  }
  Ptr(const Ptr& o) : Ptr(o.p_) {}
  Ptr(Ptr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
  template <class U>
  Ptr(const Ptr<U>& o) : Ptr(o.get()) {}
  ~Ptr() {
    if (p_) p_->release();
  }
  Ptr& operator=(Ptr o) noexcept {
    std::swap(p_, o.p_);
    return *this;
  }

  T* get() const { return p_; }
  T* operator->() const { return p_; }
  T& operator*() const { return *p_; }
  explicit operator bool() const { return p_ != nullptr; }
  bool operator==(const Ptr& o) const { return p_ == o.p_; }
  bool operator==(const T* o) const { return p_ == o; }

 private:
  T* p_ = nullptr;
};

// Makes a new reference-counted object owned by the returned handle.
template <class T, class... Args>
Ptr<T> make(Args&&... args) {
  return Ptr<T>(new T(std::forward<Args>(args)...));
}

template <class T, class U>
Ptr<T> dynamic_ptr_cast(const Ptr<U>& p) {
  return Ptr<T>(dynamic_cast<T*>(p.get()));
}

}  // namespace eng
