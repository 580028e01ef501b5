#pragma once
// The process's memory as a run goes: the resident set (the kernel keeps its high-water mark) and
// the bytes malloc has handed out (sampled once a frame for its peak), so that a run can say how
// much it held at its peak and at its end. Written as one JSON object for the memory benchmark.
#include <cstddef>
#include <string>

namespace host {

class MemoryStats {
public:
    void sample();
    // {"peakRssKb":..,"finalRssKb":..,"peakHeapKb":..,"finalHeapKb":..}, taking a last sample first.
    std::string finish();

private:
    std::size_t peakHeapKb_ = 0;
};

}  // namespace host
