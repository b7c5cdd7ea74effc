// What a library built without ThreadSanitizer (FFmpeg's scaler, the
// encoders) reads and writes of our buffers, told to the sanitizer in a
// build with it; elsewhere these calls are nothing. The sanitizer watches
// only instrumented code, so a picture one of our threads hands another
// through such a library would be watched on one side only, and a buffer
// reused too early would go unreported.
// Does not: lock, order or copy anything.
#pragma once

#include <cstddef>

#if defined(__SANITIZE_THREAD__)
#define DEMO_RACE_CHECK 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define DEMO_RACE_CHECK 1
#endif
#endif

#ifdef DEMO_RACE_CHECK
// The sanitizer's runtime provides these (the compiler's own calls for
// memory it cannot see element by element); its public header does not
// declare them.
extern "C" void __tsan_read_range(void* address, unsigned long size);
extern "C" void __tsan_write_range(void* address, unsigned long size);

inline void RaceCheckRead(const void* address, std::size_t size)
{
    __tsan_read_range(const_cast<void*>(address), size);
}
inline void RaceCheckWrite(void* address, std::size_t size) { __tsan_write_range(address, size); }
#else
inline void RaceCheckRead(const void*, std::size_t) {}
inline void RaceCheckWrite(void*, std::size_t) {}
#endif
