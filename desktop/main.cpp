#include <csignal>
#include <cstdio>
#include <string>

#include "HostOptions.h"
#include "HostRun.h"

int main(int argc, char** argv) {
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
