// Unpacking a voice pack with one large entry: time per unpack and how far the
// process's peak resident memory grows (entries are streamed to disk, so it
// should stay near the copy buffer, whatever the entry's size).
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>
#include <zip.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/PackageFiles.h"

namespace {

namespace fs = std::filesystem;

long peakKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void BM_UnpackLargeEntry(benchmark::State& state) {
    const std::size_t entryBytes = std::size_t(state.range(0)) << 20;
    const fs::path dir = fs::temp_directory_path() / ("toyphone-bench-pack-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string zipPath = (dir / "pack.zip").string();
    {
        // Written from a file, so the bytes are never held here either.
        const std::string source = (dir / "zeros.bin").string();
        std::FILE* f = std::fopen(source.c_str(), "wb");
        if (f) {
            std::fclose(f);
            fs::resize_file(source, entryBytes);
        }
        int err = 0;
        zip_t* z = zip_open(zipPath.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
        zip_file_add(z, "sound_pack_es/zeros.mp3", zip_source_file(z, source.c_str(), 0, -1), ZIP_FL_OVERWRITE);
        zip_close(z);
        fs::remove(source);
    }
    engine::UnpackRules rules{entryBytes + 1, entryBytes + 1, {"project.manifest"}, nullptr};
    const long before = peakKilobytes();
    for (auto _ : state) {
        const std::string out = (dir / "out/").string();
        std::string error;
        if (!engine::unpackZip(zipPath, out, rules, error)) state.SkipWithError(error.c_str());
        fs::remove_all(out);
    }
    state.counters["peak_growth_MB"] = double(peakKilobytes() - before) / 1024.0;
    state.counters["zip_KB"] = double(fs::file_size(zipPath)) / 1024.0;
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(entryBytes));
    fs::remove_all(dir);
}
BENCHMARK(BM_UnpackLargeEntry)->Arg(300)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
