#pragma once
// What the benchmarks that run the real executable share: a scratch folder of their own and one
// run of the host, headless as a benchmark wants it (the mixer on SDL's dummy driver).
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

extern char** environ;

namespace benchplay {

// An empty folder in the temporary one, named for `name` and this process.
inline std::filesystem::path freshDir(const std::string& name) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("toyphone-bench-" + name + "-" + std::to_string(getpid()));
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
    std::filesystem::create_directories(dir, ignored);
    return dir;
}

// Runs `args` (the host's path first) to its end, its output dropped and its errors written to
// `stderrPath`, in `workDir` when one is given; its exit status, or -1 when it did not start or
// did not end by itself.
inline int spawnHost(std::vector<std::string> args, const std::string& stderrPath, const std::string& workDir = "") {
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!workDir.empty()) posix_spawn_file_actions_addchdir_np(&actions, workDir.c_str());
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, stderrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    pid_t pid = 0;
    int status = 0;
    const bool ran = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0 &&
                     waitpid(pid, &status, 0) == pid && WIFEXITED(status);
    posix_spawn_file_actions_destroy(&actions);
    return ran ? WEXITSTATUS(status) : -1;
}

}  // namespace benchplay
