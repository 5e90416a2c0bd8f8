// A module with a TLS block of its own, two pointers long, that the loader allocates for a
// thread at the thread's first use of it (the module being loaded at run time).

namespace {
thread_local void* t_slots[2];
} // namespace

extern "C" __attribute__((visibility("default"))) void** threadSlots()
{
    return t_slots;
}
