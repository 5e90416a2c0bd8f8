#pragma once

#include <QtGlobal>

// The global memory status of the host: what a process may still allocate.
namespace platform {

// Physical memory available without swapping (MemAvailable), in bytes; 0 when unknown.
quint64 availablePhysicalBytes();
// Address space this process may still map: its limit (or the 47-bit user space) minus VmSize.
quint64 availableVirtualBytes();

} // namespace platform
