/*
 * Replaces the process's operator new and delete with versions that keep a running total of held
 * bytes and its high-water mark. The operators here go through allocate and release, which update
 * two atomics, so threads can allocate at once without a lock. A measurement calls startHeapPeak
 * first and passes its result to heapPeakSince.
 */
#include "bench/support/HeapCount.h"

#include <atomic>
#include <cstdlib>
#include <malloc.h>
#include <new>

namespace {

std::atomic<long long> g_heapNow{0};
std::atomic<long long> g_heapPeak{0};

void* allocate(size_t size)
{
    // malloc(0) may return null, so one byte is requested and null can only mean failure.
    void* p = std::malloc(size ? size : 1);
    if (!p)
        throw std::bad_alloc();
    // Counts the usable block size, not the requested one, because release can read the same
    // figure back.
    const long long now = g_heapNow += static_cast<long long>(malloc_usable_size(p));
    long long peak = g_heapPeak.load();
    // A failed exchange reloads peak, so the loop ends once another thread has stored a higher
    // value.
    while (now > peak && !g_heapPeak.compare_exchange_weak(peak, now)) {
    }
    return p;
}

void release(void* p)
{
    if (!p)
        return;
    // The size must be read before the block is freed.
    g_heapNow -= static_cast<long long>(malloc_usable_size(p));
    std::free(p);
}
} // namespace

void* operator new(size_t size)
{
    return allocate(size);
}
void* operator new[](size_t size)
{
    return allocate(size);
}
// The nothrow forms too: one left to the runtime would hand our delete a block of its own
// allocator, which AddressSanitizer refuses.
void* operator new(size_t size, const std::nothrow_t&) noexcept
{
    try {
        return allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](size_t size, const std::nothrow_t&) noexcept
{
    try {
        return allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void operator delete(void* p, const std::nothrow_t&) noexcept
{
    release(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept
{
    release(p);
}
void operator delete(void* p) noexcept
{
    release(p);
}
void operator delete[](void* p) noexcept
{
    release(p);
}
void operator delete(void* p, size_t) noexcept
{
    release(p);
}
void operator delete[](void* p, size_t) noexcept
{
    release(p);
}

namespace sondrix::bench {

long long heapNow()
{
    return g_heapNow.load();
}

long long startHeapPeak()
{
    const long long now = g_heapNow.load();
    g_heapPeak = now;
    return now;
}

long long heapPeakSince(long long start)
{
    return g_heapPeak.load() - start;
}

} // namespace sondrix::bench
