// Cost of one bridge call on the embedded VM: the per-call class and method
// lookup, string conversion through UTF-16 and local-reference clean-up.
#include <benchmark/benchmark.h>

#include <string>

#include "bridges/Ads.h"
#include "jni/JavaHost.h"

namespace {

bool javaReady(benchmark::State& state) {
    if (engine::JavaHost::start()) return true;
    state.SkipWithError("no Java VM");
    return false;
}

// A query without arguments: lookup and call only.
void BM_BridgeQuery(benchmark::State& state) {
    if (!javaReady(state)) return;
    auto ads = vx::Ads::shared();
    for (auto _ : state) benchmark::DoNotOptimize(ads->getBannerHeight(vx::BannerNetworks(0)));
}
BENCHMARK(BM_BridgeQuery);

// A call with one string argument of the given length in bytes (mixed
// scripts and emoji, as the game's texts are).
void BM_BridgeStringArgument(benchmark::State& state) {
    if (!javaReady(state)) return;
    const std::string unit = "Hello مرحبا 😀 ";
    std::string text;
    while (text.size() < static_cast<size_t>(state.range(0))) text += unit;
    auto ads = vx::Ads::shared();
    for (auto _ : state) ads->logFlurry(text);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_BridgeStringArgument)->Arg(16)->Arg(1024)->Arg(16384);

// A string result converted back to UTF-8.
void BM_BridgeStringResult(benchmark::State& state) {
    if (!javaReady(state)) return;
    auto ads = vx::Ads::shared();
    for (auto _ : state) benchmark::DoNotOptimize(ads->getAdvertisingID());
}
BENCHMARK(BM_BridgeStringResult);

}  // namespace
