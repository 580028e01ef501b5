#include "engine/Ref.h"

#include <algorithm>
#include <atomic>
#include <cassert>

namespace engine {

namespace {
// Events of the asset manager's workers are made off the main thread.
std::atomic<std::size_t> liveObjects{0};
}  // namespace

Ref::Ref() { liveObjects.fetch_add(1, std::memory_order_relaxed); }

Ref::~Ref() { liveObjects.fetch_sub(1, std::memory_order_relaxed); }

std::size_t Ref::liveCount() { return liveObjects.load(std::memory_order_relaxed); }

void Ref::release() {
    assert(refCount_ > 0);
    if (--refCount_ == 0) delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::current().add(this);
    return this;
}

AutoreleasePool& AutoreleasePool::current() {
    static AutoreleasePool pool;
    return pool;
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(objects_.begin(), objects_.end(), object) != objects_.end();
}

void AutoreleasePool::clear() {
    // A destructor may autorelease again: swap first so those land in the next drain.
    draining_.swap(objects_);
    for (Ref* object : draining_) object->release();
    draining_.clear();
}

}  // namespace engine
