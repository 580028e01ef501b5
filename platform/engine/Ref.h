#pragma once
// Reference counting with an autorelease pool drained at the end of every frame.
#include <cstddef>
#include <new>
#include <utility>
#include <vector>

namespace engine {

class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain() { ++refCount_; }
    // Deletes the object when the count reaches zero.
    void release();
    // Hands one reference to the current pool; it is released when the pool is drained.
    Ref* autorelease();
    unsigned getReferenceCount() const { return refCount_; }
    // Objects alive in the process: a count that keeps growing over a long run is a leak.
    static std::size_t liveCount();

protected:
    Ref();

private:
    unsigned refCount_ = 1;
};

class AutoreleasePool {
public:
    static AutoreleasePool& current();
    void add(Ref* object) { objects_.push_back(object); }
    bool contains(const Ref* object) const;
    // Releases every pooled reference; objects autoreleased meanwhile go to the next drain.
    void clear();
    std::size_t size() const { return objects_.size(); }

private:
    std::vector<Ref*> objects_;
    std::vector<Ref*> draining_;
};

// The usual create pattern: non-throwing allocation, init(args...), autorelease.
// Returns nullptr (and frees the object) when init fails.
template <class T, class... Args>
T* createAutoreleased(Args&&... initArgs) {
    T* object = new (std::nothrow) T();
    if (object && object->init(std::forward<Args>(initArgs)...)) {
        object->autorelease();
        return object;
    }
    delete object;
    return nullptr;
}

// Owning handle: retains on copy, releases on destruction.
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* p) : p_(p) { if (p_) p_->retain(); }  // NOLINT: implicit by design
    RefPtr(const RefPtr& o) : RefPtr(o.p_) {}
    RefPtr(RefPtr&& o) noexcept : p_(o.p_) { o.p_ = nullptr; }
    ~RefPtr() { if (p_) p_->release(); }
    RefPtr& operator=(RefPtr o) noexcept { std::swap(p_, o.p_); return *this; }
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    void reset() { RefPtr().swap(*this); }
    void swap(RefPtr& o) noexcept { std::swap(p_, o.p_); }
    bool operator==(const T* o) const { return p_ == o; }
    bool operator!=(const T* o) const { return p_ != o; }

private:
    T* p_ = nullptr;
};

}  // namespace engine
