/*
 * Deletes an object when its last reference goes, and pools references to be released later.
 */
#include "engine/core/Ref.h"

#include <cassert>

namespace engine {

Ref::~Ref() = default;

void Ref::release() {
  assert(refCount_ > 0);
  if (--refCount_ == 0) delete this;
}

Ref* Ref::autorelease() {
  AutoreleasePool::instance().add(this);
  return this;
}

AutoreleasePool& AutoreleasePool::instance() {
  static AutoreleasePool pool;
  return pool;
}

void AutoreleasePool::drain() {
  std::vector<Ref*> batch;
  // Releases may add to the pool, so the loop walks a separate vector that cannot grow.
  std::swap(batch, objects_);
  for (Ref* r : batch) r->release();
}

bool AutoreleasePool::contains(const Ref* object) const {
  for (const Ref* r : objects_)
    if (r == object) return true;
  return false;
}

}  // namespace engine
