// Counted and self-clearing pointers to views, components, layouts and update nodes.
#pragma once

#include <utility>

// An object starts with one reference, its creator's, and frees itself when the last one goes.
class RefCounted {
public:
    RefCounted() = default;
    RefCounted(const RefCounted&) = delete;
    RefCounted& operator=(const RefCounted&) = delete;

    void AddRef() { ++refCount_; }
    void Release();

protected:
    virtual ~RefCounted() = default;

private:
    int refCount_ = 1;
};

// Keeps an object alive.
template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(T* object) : object_{object} {
        if (object_) object_->AddRef();
    }
    Ref(const Ref& other) : Ref{other.object_} {}
    template <typename Derived>
    Ref(const Ref<Derived>& other) : Ref{other.Get()} {}
    Ref(Ref&& other) noexcept : object_{std::exchange(other.object_, nullptr)} {}
    Ref& operator=(Ref other) noexcept {
        std::swap(object_, other.object_);
        return *this;
    }
    ~Ref() {
        if (object_) object_->Release();
    }

    // Takes over the creator's reference.
    static Ref Adopt(T* object) {
        Ref ref;
        ref.object_ = object;
        return ref;
    }

    T* Get() const { return object_; }
    T* operator->() const { return object_; }
    T& operator*() const { return *object_; }
    explicit operator bool() const { return object_ != nullptr; }

private:
    T* object_ = nullptr;
};

template <typename T, typename... Args>
Ref<T> MakeRef(Args&&... args) {
    return Ref<T>::Adopt(new T(std::forward<Args>(args)...));
}

// Outlives a view for as long as anyone may ask whether the view is still there.
struct Lifeline final : RefCounted {
    bool alive = true;
};

// A pointer to a view or a component that reads as null from the moment the view's destruction begins.
template <typename T>
class Weak {
public:
    Weak() = default;
    Weak(T* object) : object_{object}, lifeline_{object ? &object->GetLifeline() : nullptr} {}

    T* Get() const { return object_ && lifeline_ && lifeline_->alive ? object_ : nullptr; }
    T* operator->() const { return Get(); }
    operator T*() const { return Get(); }

private:
    T* object_ = nullptr;
    Ref<Lifeline> lifeline_;
};
