// The options every program of the sanitizer build starts with; ASAN_OPTIONS adds to them and
// overrides them. Linked into each program rather than into a library: the runtime takes the
// program's definition over its own, and its own over any library's.

#include <sanitizer/asan_interface.h>

// A thread's TLS block of a library loaded at run time (a Qt plugin's, or a library such a
// plugin needs) is taken from malloc. Intercepting __tls_get_addr, GCC 12's runtime takes a
// block that starts 16 bytes past a page for one that an old C library put a header in front
// of, and reads the block's address and size from those 16 bytes, which are the allocator's
// own chunk header. The leak check at exit then scans that made-up range and dies in its
// tracer, whatever the threads do. Without the interception nothing is read there, and the
// check still scans those blocks: the loader allocated them, and what it allocates is reachable.
extern "C" __attribute__((visibility("default"))) const char* __asan_default_options()
{
    return "intercept_tls_get_addr=0";
}
