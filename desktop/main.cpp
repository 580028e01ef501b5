#include <malloc.h>

#include <csignal>
#include <cstdio>
#include <string>

#include "HostOptions.h"
#include "HostRun.h"

int main(int argc, char** argv) {
    // Pictures and sounds are large blocks that come and go with the screens. Mapped each on its
    // own they go back to the system when freed; glibc's sliding threshold would soon move them
    // into the heap, where the space they leave stays resident.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    // Under a file-size limit a write past it then fails with EFBIG, which the store, the pack
    // downloads and the sound server's client report, instead of ending the process.
    std::signal(SIGXFSZ, SIG_IGN);
    host::HostOptions options;
    std::string error;
    if (!host::parseHostOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "toyphone: %s\n", error.c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(host::hostUsage().c_str(), stdout);
        return 0;
    }
    host::HostRun run(options);
    return run.run();
}
