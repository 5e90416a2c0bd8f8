/*
 * Wraps C file streams as opaque handles and tests for null before calling the C library. A handle
 * from create_file serves the other calls until fb_close, after which it must not be used.
 */
#include "featurelib/FileHandle.h"

#include <cstdio>

namespace {

FILE* stream(void* handle)
{
    return static_cast<FILE*>(handle);
}

} // namespace

extern "C" {

void* create_file(const char* path, const char* mode)
{
    if (!path || !mode)
        return nullptr;
    return std::fopen(path, mode);
}

int CheckFileHandle(void* handle)
{
    return handle != nullptr ? 1 : 0;
}

int fb_seek(void* handle, int32_t offset, int origin)
{
    static const int kWhence[] = {SEEK_SET, SEEK_CUR, SEEK_END};
    // The origin indexes the table, so the range test must come first.
    if (!handle || origin < 0 || origin > 2)
        return -1;
    return std::fseek(stream(handle), offset, kWhence[origin]);
}

long fb_tell(void* handle)
{
    return handle ? std::ftell(stream(handle)) : -1;
}

// With an element size of 1 the result counts bytes; fewer than count means the write fell short.
uint32_t fb_write(void* handle, const void* buffer, uint32_t count)
{
    if (!handle || !buffer)
        return 0;
    return static_cast<uint32_t>(std::fwrite(buffer, 1, count, stream(handle)));
}

uint32_t fb_read(void* handle, void* buffer, uint32_t count)
{
    if (!handle || !buffer)
        return 0;
    return static_cast<uint32_t>(std::fread(buffer, 1, count, stream(handle)));
}

int fb_close(void* handle)
{
    return handle ? std::fclose(stream(handle)) : -1;
}

long fb_size(void*)
{
    return 0;
}

int fb_delete_file(const char*)
{
    return 0;
}

void fb_flush(void*) {}
}
