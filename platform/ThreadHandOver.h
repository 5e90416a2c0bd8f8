#pragma once

// A hand-over that Qt orders but ThreadSanitizer cannot see: data filled on one thread and read
// on another after a queued call. Qt is not built with ThreadSanitizer, so the lock of its event
// queue is invisible to it. The sending thread releases the data's address before posting, the
// receiving thread acquires it before reading; outside a ThreadSanitizer build both do nothing.
#if defined(__SANITIZE_THREAD__)
#define SONDRIX_TSAN 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define SONDRIX_TSAN 1
#endif
#endif

#ifdef SONDRIX_TSAN
extern "C" void __tsan_acquire(void* address);
extern "C" void __tsan_release(void* address);
#endif

namespace platform {

inline void handOverRelease([[maybe_unused]] const void* data)
{
#ifdef SONDRIX_TSAN
    __tsan_release(const_cast<void*>(data));
#endif
}

inline void handOverAcquire([[maybe_unused]] const void* data)
{
#ifdef SONDRIX_TSAN
    __tsan_acquire(const_cast<void*>(data));
#endif
}

} // namespace platform
