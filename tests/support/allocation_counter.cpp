/*
 * Replaces the global operator new and delete to count the heap bytes in use, so that a
 * PeakAllocation can tell how far they rose above the level at its construction. The counters are
 * shared by all threads, and a new PeakAllocation restarts the peak for one already alive.
 */
#include "tests/support/allocation_counter.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<std::size_t> held{0};
std::atomic<std::size_t> peak{0};

void* take(std::size_t size) {
    // malloc(0) may return null, which operator new must not.
    void* p = std::malloc(size == 0 ? 1 : size);
    if (!p) throw std::bad_alloc();
    const std::size_t now = held += ::malloc_usable_size(p);
    std::size_t most = peak.load();
    // A failed exchange reloads `most`, so the loop ends once another thread has stored a higher
    // peak.
    while (now > most && !peak.compare_exchange_weak(most, now)) {
    }
    return p;
}

void give(void* p) noexcept {
    if (!p) return;
    // Read before free(), after which the block's size may no longer be asked.
    held -= ::malloc_usable_size(p);
    std::free(p);
}

}  // namespace

void* operator new(std::size_t size) {
    return take(size);
}
void* operator new[](std::size_t size) {
    return take(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return take(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return take(size);
    } catch (...) {
        return nullptr;
    }
}
void operator delete(void* p) noexcept {
    give(p);
}
void operator delete[](void* p) noexcept {
    give(p);
}
void operator delete(void* p, std::size_t) noexcept {
    give(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    give(p);
}

namespace test_support {

PeakAllocation::PeakAllocation() : start_(held.load()) {
    peak.store(start_);
}

std::size_t PeakAllocation::bytes() const {
    return peak.load() - start_;
}

}  // namespace test_support
