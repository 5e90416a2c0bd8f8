#pragma once

#include "quillon_export.h"

#include <cstdint>

// The library's own file-handle functions. A handle is an opaque pointer (a C file stream).
extern "C" {

// Opens path (8-bit file-system text) with a C fopen mode; null when it cannot be opened.
QUILLON_EXPORT void* create_file(const char* path, const char* mode);
QUILLON_EXPORT int CheckFileHandle(void* handle);
// origin: 0 start, 1 current, 2 end. 0 on success.
QUILLON_EXPORT int fb_seek(void* handle, int32_t offset, int origin);
// The position, -1 on failure.
QUILLON_EXPORT long fb_tell(void* handle);
QUILLON_EXPORT uint32_t fb_write(void* handle, const void* buffer, uint32_t count);
QUILLON_EXPORT uint32_t fb_read(void* handle, void* buffer, uint32_t count);
// 0 on success.
QUILLON_EXPORT int fb_close(void* handle);
// Not computed: always 0.
QUILLON_EXPORT long fb_size(void* handle);
// Deletes nothing: always 0.
QUILLON_EXPORT int fb_delete_file(const char* path);
QUILLON_EXPORT void fb_flush(void* handle);
}
