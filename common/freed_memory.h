#pragma once

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace ctiq {

// glibc gives a freed block above its mmap threshold (128 KiB at first) back to the system and
// trims the heap's free top beyond its trim threshold, so a program that reads file after file
// of one size faulted every page of each new buffer in again (90 faults, about 0.2 ms, for a
// 512 × 512 slice: half of what ctiq-cli stats spent on it). Blocks below 256 MiB come from the
// heap and up to 512 MiB of freed heap is kept for the next file; the peak stays the largest
// file's.
inline void keepFreedMemoryForReuse() {
#if defined(__GLIBC__)
    mallopt(M_TRIM_THRESHOLD, 512 << 20);
    mallopt(M_MMAP_THRESHOLD, 256 << 20);
#endif
}

}  // namespace ctiq
