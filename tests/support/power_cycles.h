// Starts of the machine one after another. The driver starts once in its life and a process has one machine, so each
// start runs in a process of its own, forked from the test's: all that the test prepared is there, and the variables
// that flash keeps (the non-volatile ones) pass on from each start to the next, as over a reset.
#pragma once

#include <sys/mman.h>

#include <functional>
#include <new>
#include <span>

/// Runs the start in a process of its own and waits for it to end. False when it failed an expectation, the firmware
/// stopped it or a sanitizer did; the failure is reported there. The calling process must not have run the machine.
bool RunStart(const std::function<void()>& start);

/// Runs the jobs side by side, each in a process of its own, and waits for all. False when one of them failed.
bool RunSideBySide(std::span<const std::function<void()>> jobs);

/// An object that the starts write and the test reads afterwards.
template <typename T>
class SharedWithStarts {
public:
    SharedWithStarts()
        : value_(new (mmap(nullptr, sizeof(T), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0)) T{}) {}
    ~SharedWithStarts() {
        value_->~T();
        munmap(value_, sizeof(T));
    }
    SharedWithStarts(const SharedWithStarts&) = delete;
    SharedWithStarts& operator=(const SharedWithStarts&) = delete;

    T& operator*() const { return *value_; }
    T* operator->() const { return value_; }

private:
    T* value_;
};
