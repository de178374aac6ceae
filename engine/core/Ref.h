#pragma once
// Reference-counted engine objects. A new object starts with one reference; create() functions hand
// that reference to the autorelease pool, which the director drains once per frame. Parents retain their
// children and RefVector retains its entries; scenes keep plain non-owning pointers to their nodes.
#include <cstddef>
#include <utility>
#include <vector>

namespace engine {

class Ref {
 public:
  Ref(const Ref&) = delete;
  Ref& operator=(const Ref&) = delete;

  void retain() { ++refCount_; }
  void release();
  // Gives one reference to the current autorelease pool.
  Ref* autorelease();
  unsigned getReferenceCount() const { return refCount_; }

 protected:
  Ref() = default;
  virtual ~Ref();

 private:
  unsigned refCount_ = 1;
};

class AutoreleasePool {
 public:
  static AutoreleasePool& instance();
  void add(Ref* object) { objects_.push_back(object); }
  // Releases every pooled reference. Objects released here may add new ones; those wait for the next drain.
  void drain();
  size_t size() const { return objects_.size(); }
  bool contains(const Ref* object) const;

 private:
  std::vector<Ref*> objects_;
};

// Intrusive owning pointer: retains what it holds.
template <class T>
class RefPtr {
 public:
  RefPtr() = default;
  RefPtr(T* p) : p_(p) { if (p_) p_->retain(); }  // NOLINT: implicit by design
  RefPtr(const RefPtr& o) : RefPtr(o.p_) {}
  RefPtr(RefPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
  ~RefPtr() { if (p_) p_->release(); }
  RefPtr& operator=(RefPtr o) noexcept { std::swap(p_, o.p_); return *this; }
  T* get() const { return p_; }
  T* operator->() const { return p_; }
  T& operator*() const { return *p_; }
  explicit operator bool() const { return p_ != nullptr; }
  operator T*() const { return p_; }  // NOLINT: reads like the plain pointers scenes keep

 private:
  T* p_ = nullptr;
};

// A retained list of engine objects (the game's "arrays of sprites").
template <class T>
class RefVector {
 public:
  RefVector() = default;
  RefVector(const RefVector& o) : items_(o.items_) { for (T* t : items_) t->retain(); }
  RefVector& operator=(const RefVector& o) {
    if (this != &o) { RefVector copy(o); std::swap(items_, copy.items_); }
    return *this;
  }
  ~RefVector() { clear(); }

  void pushBack(T* t) { if (t) { t->retain(); items_.push_back(t); } }
  void insert(size_t i, T* t) { if (t) { t->retain(); items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(i), t); } }
  void eraseAt(size_t i) {
    T* t = items_[i];
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(i));
    t->release();
  }
  // Removes the first occurrence; false when absent.
  bool eraseObject(T* t) {
    for (size_t i = 0; i < items_.size(); ++i)
      if (items_[i] == t) { eraseAt(i); return true; }
    return false;
  }
  void clear() {
    std::vector<T*> old;
    std::swap(old, items_);
    for (T* t : old) t->release();
  }
  bool contains(const T* t) const {
    for (T* i : items_) if (i == t) return true;
    return false;
  }
  long indexOf(const T* t) const {
    for (size_t i = 0; i < items_.size(); ++i) if (items_[i] == t) return static_cast<long>(i);
    return -1;
  }
  size_t size() const { return items_.size(); }
  bool empty() const { return items_.empty(); }
  T* at(size_t i) const { return items_.at(i); }
  T* operator[](size_t i) const { return items_[i]; }
  T* front() const { return items_.front(); }
  T* back() const { return items_.back(); }
  typename std::vector<T*>::const_iterator begin() const { return items_.begin(); }
  typename std::vector<T*>::const_iterator end() const { return items_.end(); }
  const std::vector<T*>& raw() const { return items_; }

 private:
  std::vector<T*> items_;
};

// Allocates T, runs its init(args...), and hands it to the pool; null (and destroyed) when init fails.
template <class T, class... Args>
T* createObject(Args&&... args) {
  T* t = new T();
  if (!t->init(std::forward<Args>(args)...)) {
    t->release();
    return nullptr;
  }
  t->autorelease();
  return t;
}

}  // namespace engine
