#include "ProcessClock.h"

#include <time.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>

namespace host {

namespace {

// Process age when first asked, from /proc/self/stat (start time in clock ticks since boot) and the
// boot-time clock; 0 when either cannot be read.
double ageFromKernelMs() {
    std::ifstream in("/proc/self/stat");
    std::string stat;
    if (!std::getline(in, stat)) return 0.0;
    // The command name may hold spaces: fields are counted after its closing parenthesis.
    const std::size_t close = stat.rfind(')');
    if (close == std::string::npos) return 0.0;
    std::istringstream fields(stat.substr(close + 2));
    std::string field;
    unsigned long long startTicks = 0;
    for (int i = 3; i <= 22 && fields >> field; ++i)
        if (i == 22) startTicks = std::stoull(field);
    const long ticksPerSecond = sysconf(_SC_CLK_TCK);
    timespec now{};
    if (startTicks == 0 || ticksPerSecond <= 0 || clock_gettime(CLOCK_BOOTTIME, &now) != 0) return 0.0;
    const double nowMs = double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1e6;
    const double startMs = double(startTicks) * 1000.0 / double(ticksPerSecond);
    return nowMs > startMs ? nowMs - startMs : 0.0;
}

struct Origin {
    std::chrono::steady_clock::time_point at = std::chrono::steady_clock::now();
    double ageMs = ageFromKernelMs();
};

// Taken during static initialisation, before main runs.
const Origin origin;

}  // namespace

double msSinceProcessStart() {
    const std::chrono::duration<double, std::milli> since = std::chrono::steady_clock::now() - origin.at;
    return origin.ageMs + since.count();
}

}  // namespace host
