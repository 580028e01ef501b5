// Memory of the real executable (release build, headless at 450 x 900, the Java VM started when
// the jar is there, the mixer on SDL's dummy driver) for the states a child brings it into. Each
// benchmark is one run of the host with --memory-stats; its counters are the run's peak and final
// resident set and malloc heap in MB:
// - BM_Memory/Startup: start-up to the home screen, which then rests for a while;
// - BM_Memory/<Screen>: from the home screen, that screen opened, used a moment and left again
//   (its final figures are the home screen after it);
// - BM_Memory/Tour: the whole tour of every screen (tests/e2e/tour.script);
// - BM_Memory/Soak: an hour of a seeded child's play (--soak 3 --seconds 3600).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

#ifdef TOYPHONE_HOST_PATH

std::string assetDir() {
    if (const char* env = std::getenv("TOYPHONE_ASSET_DIR")) return env;
    return TOYPHONE_ASSET_DIR;
}

const char* const kToHome = "wait 5\nexpect-screen HomeScene\n";

struct MemoryCase {
    const char* name;
    std::string script;           // empty: a soak run
    std::vector<std::string> extra;
};

// A screen opened from the home screen, used, and left by the back key.
std::string visit(const char* open, const char* screen, const char* use) {
    return std::string(kToHome) + open + "\nwait 1.5\nexpect-screen " + screen + "\n" + use +
           "\nwait 3\nback\nwait 1.5\nexpect-screen HomeScene\nwait 2\n";
}

std::vector<MemoryCase> memoryCases() {
    std::ifstream tour(std::string(TOYPHONE_SOURCE_DIR) + "/tests/e2e/tour.script");
    std::stringstream tourText;
    tourText << tour.rdbuf();
    return {
        {"Startup", std::string(kToHome) + "wait 10\n", {}},
        {"Dialer", visit("tap-slot home_screen calling_icon", "DialerScene",
                         "tap-bone dialer_screen key5\ntap-bone dialer_screen key1"), {}},
        {"Contacts", visit("tap-slot home_screen cotact_list", "ContactsListScene", "wait 1"), {}},
        {"Messages", visit("tap-bone home_screen message_button", "MessageScene", "tap-slot message_keypad key1"), {}},
        {"Music", visit("tap-slot home_screen musical_icon", "MusicScene", "tap-bone music_screen key1"), {}},
        {"GameCorner", visit("tap-slot home_screen game_icon", "GameSelectionScene",
                             "tap-bone game_selection key1\nwait 1.5\nexpect-screen BlastGameScene\ntap 225 300\n"
                             "wait 2\nback\nwait 1.5\nexpect-screen GameSelectionScene"), {}},
        {"Tour", tourText.str(), {}},
        {"Soak", "", {"--soak", "3", "--seconds", "3600"}},
    };
}

// The number after "key": in a one-line JSON object; negative when absent.
double field(const std::string& json, const std::string& key) {
    const std::size_t at = json.find("\"" + key + "\":");
    return at == std::string::npos ? -1.0 : std::atof(json.c_str() + at + key.size() + 3);
}

void BM_Memory(benchmark::State& state, const MemoryCase& c) {
    if (!fs::is_regular_file(assetDir() + "/animations/home_screen.json")) {
        state.SkipWithError(("no generated assets in " + assetDir()).c_str());
        return;
    }
    const fs::path dir = fs::temp_directory_path() / ("toyphone-bench-memory-" + std::to_string(getpid()));
    std::error_code ignored;
    fs::remove_all(dir, ignored);
    fs::create_directories(dir);
    const std::string stats = (dir / "memory.json").string();
    std::vector<std::string> args = {TOYPHONE_HOST_PATH, "--headless", "--size", "450x900", "--assets", assetDir(),
                                     "--data-dir", (dir / "data").string(), "--memory-stats", stats};
    if (!c.script.empty()) {
        std::ofstream((dir / "run.script").string()) << c.script;
        args.insert(args.end(), {"--script", (dir / "run.script").string()});
    }
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());  // screenshots land there
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, (dir / "log.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    setenv("SDL_AUDIODRIVER", "dummy", 1);

    for (auto _ : state) {
        pid_t pid = 0;
        int status = 0;
        // A soak that finds faults ends with status 1, yet its figures stand.
        if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0 || waitpid(pid, &status, 0) != pid ||
            !WIFEXITED(status) || WEXITSTATUS(status) > (c.script.empty() ? 1 : 0)) {
            state.SkipWithError(("the host failed; its log: " + (dir / "log.txt").string()).c_str());
            posix_spawn_file_actions_destroy(&actions);
            return;
        }
    }
    posix_spawn_file_actions_destroy(&actions);
    std::ifstream in(stats);
    std::string json;
    std::getline(in, json);
    const double mb = 1.0 / 1024.0;
    state.counters["peak_rss_MB"] = field(json, "peakRssKb") * mb;
    state.counters["final_rss_MB"] = field(json, "finalRssKb") * mb;
    state.counters["peak_heap_MB"] = field(json, "peakHeapKb") * mb;
    state.counters["final_heap_MB"] = field(json, "finalHeapKb") * mb;
    fs::remove_all(dir, ignored);
}

const bool registered = [] {
    static const std::vector<MemoryCase> cases = memoryCases();
    for (const MemoryCase& c : cases)
        benchmark::RegisterBenchmark(("BM_Memory/" + std::string(c.name)).c_str(), BM_Memory, c)
            ->Unit(benchmark::kSecond)
            ->Iterations(1)
            ->UseRealTime();
    return true;
}();

#endif

}  // namespace
