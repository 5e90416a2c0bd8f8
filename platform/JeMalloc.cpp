/*
 * Pairs allocation and release on one heap chosen at build time; blocks from jeMalloc go back only
 * through jeFree.
 */
#include "platform/JeMalloc.h"

#ifdef SONDRIX_USE_JEMALLOC
#define JEMALLOC_NO_DEMANGLE
#include <jemalloc/jemalloc.h>
#else
#include <cstdlib>
#endif

namespace platform {

void* jeMalloc(std::size_t size)
{
#ifdef SONDRIX_USE_JEMALLOC
    // malloc(0) may return null, which je_allocator takes for failure.
    return je_malloc(size == 0 ? 1 : size);
#else
    return std::malloc(size == 0 ? 1 : size);
#endif
}

void jeFree(void* block)
{
#ifdef SONDRIX_USE_JEMALLOC
    je_free(block);
#else
    std::free(block);
#endif
}

} // namespace platform
