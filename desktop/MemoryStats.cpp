#include "MemoryStats.h"

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#if defined(__SANITIZE_ADDRESS__)
// From the sanitizer runtime (its header is not shipped with every compiler).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace host {
namespace {

struct MemoryFigures {
    std::size_t residentKb = 0;
    std::size_t peakResidentKb = 0;  // since the process started
    std::size_t heapKb = 0;          // in use in every malloc arena, mapped blocks included
};

// The value in kB of a "Name:   123 kB" line of /proc/self/status.
std::size_t statusField(const char* text, const char* name) {
    const char* at = std::strstr(text, name);
    if (!at) return 0;
    unsigned long long kb = 0;
    std::sscanf(at + std::strlen(name), " %llu", &kb);
    return std::size_t(kb);
}

std::size_t heapInUseKb() {
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizer's allocator stands in for malloc's, which then has nothing to tell.
    return __sanitizer_get_current_allocated_bytes() / 1024;
#else
    const struct mallinfo2 info = mallinfo2();
    return (info.uordblks + info.hblkhd) / 1024;
#endif
}

// The figures of this process now.
MemoryFigures currentMemory() {
    MemoryFigures figures;
    if (std::FILE* f = std::fopen("/proc/self/status", "r")) {
        char text[4096];
        const std::size_t n = std::fread(text, 1, sizeof text - 1, f);
        std::fclose(f);
        text[n] = '\0';
        figures.residentKb = statusField(text, "VmRSS:");
        figures.peakResidentKb = statusField(text, "VmHWM:");
    }
    figures.heapKb = heapInUseKb();
    return figures;
}

}  // namespace

// The kernel keeps the resident peak itself; only the heap's needs sampling.
void MemoryStats::sample() { peakHeapKb_ = std::max(peakHeapKb_, heapInUseKb()); }

std::string MemoryStats::finish() {
    const MemoryFigures last = currentMemory();
    peakHeapKb_ = std::max(peakHeapKb_, last.heapKb);
    char text[160];
    std::snprintf(text, sizeof text, "{\"peakRssKb\":%zu,\"finalRssKb\":%zu,\"peakHeapKb\":%zu,\"finalHeapKb\":%zu}\n",
                  last.peakResidentKb, last.residentKb, peakHeapKb_, last.heapKb);
    return text;
}

}  // namespace host
