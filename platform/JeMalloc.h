#pragma once

#include <cstddef>
#include <new>

// The allocator behind position records and track-point vectors. jemalloc in normal builds; the
// system allocator in sanitizer builds, where jemalloc cannot be used.
namespace platform {

void* jeMalloc(std::size_t size);
void jeFree(void* block);

} // namespace platform

template <class T>
struct je_allocator
{
    using value_type = T;

    je_allocator() noexcept = default;
    template <class U>
    je_allocator(const je_allocator<U>&) noexcept
    {}

    T* allocate(std::size_t n)
    {
        if (n > static_cast<std::size_t>(-1) / sizeof(T))
            throw std::bad_array_new_length();
        void* block = platform::jeMalloc(n * sizeof(T));
        if (!block)
            throw std::bad_alloc();
        return static_cast<T*>(block);
    }
    void deallocate(T* block, std::size_t) noexcept { platform::jeFree(block); }

    template <class U>
    bool operator==(const je_allocator<U>&) const noexcept
    {
        return true;
    }
    template <class U>
    bool operator!=(const je_allocator<U>&) const noexcept
    {
        return false;
    }
};
