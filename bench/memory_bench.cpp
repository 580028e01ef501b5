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

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "HostProcess.h"
#include "PlayStage.h"

namespace {

namespace fs = std::filesystem;

#ifdef TOYPHONE_HOST_PATH

using benchplay::assetDir;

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
    if (!benchplay::haveAsset(state, "animations/home_screen.json")) return;
    const fs::path dir = benchplay::freshDir("memory");
    const std::string stats = (dir / "memory.json").string();
    const std::string log = (dir / "log.txt").string();
    std::vector<std::string> args = {TOYPHONE_HOST_PATH, "--headless", "--size", "450x900", "--assets", assetDir(),
                                     "--data-dir", (dir / "data").string(), "--memory-stats", stats};
    if (!c.script.empty()) {
        std::ofstream((dir / "run.script").string()) << c.script;
        args.insert(args.end(), {"--script", (dir / "run.script").string()});
    }
    args.insert(args.end(), c.extra.begin(), c.extra.end());

    for (auto _ : state) {
        // Screenshots land in the scratch folder. A soak that finds faults ends with status 1, yet
        // its figures stand.
        const int status = benchplay::spawnHost(args, log, dir.string());
        if (status < 0 || status > (c.script.empty() ? 1 : 0)) {
            state.SkipWithError(("the host failed; its log: " + log).c_str());
            return;
        }
    }
    std::ifstream in(stats);
    std::string json;
    std::getline(in, json);
    const double mb = 1.0 / 1024.0;
    state.counters["peak_rss_MB"] = field(json, "peakRssKb") * mb;
    state.counters["final_rss_MB"] = field(json, "finalRssKb") * mb;
    state.counters["peak_heap_MB"] = field(json, "peakHeapKb") * mb;
    state.counters["final_heap_MB"] = field(json, "finalHeapKb") * mb;
    std::error_code ignored;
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
