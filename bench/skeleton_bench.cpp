// Cost of one frame of a mid-sized skeleton: 50 bones, 40 region attachments, one animation
// keying every bone. Goals: update <= 5 us, bounds <= 2 us. And of a figure the size the game's
// characters are: 20 bones, 17 regions (one rotated in its atlas), two looping animations on two
// tracks with linear, stepped and bezier rotate and translate keys.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "skeleton/Animation.h"
#include "skeleton/AnimationState.h"
#include "skeleton/Atlas.h"
#include "skeleton/Skeleton.h"
#include "skeleton/SkeletonJson.h"

namespace {

// Times the per-frame work of two skeletons without a director or renderer: one generated as text
// in memory, one read from fixture files. atlasText() and skeletonJson() describe the generated
// one, and Rig parses both texts and starts its looping animation. A measured frame advances the
// clock, applies the keys to the pose, computes world transforms and then the vertices of each
// slot; the order matters because each step works on the result of the one before. The bounds
// benchmark poses its rig once and times only the bounds. Each benchmark builds its own pose, so
// none starts from where another stopped.
constexpr int kBones = 50;
constexpr int kSlots = 40;

// Places the parts in rows of eight cells of 64 pixels: part13 lands at 13 % 8 * 64 = 320, 13 / 8
// * 64 = 64, and the last, part39, at 448, 256, which still fits the 512-pixel page. The names
// must match the attachments in skeletonJson().
std::string atlasText() {
    std::string text = "page.png\nsize: 512,512\n";
    for (int i = 0; i < kSlots; ++i) {
        // Parts 0, 3, 6 and so on are stored rotated, so the vertex work meets both orientations.
        // The packed size is smaller than orig, so the offset matters too.
        text += "part" + std::to_string(i) + "\n  rotate: " + (i % 3 == 0 ? "true" : "false") + "\n  xy: " +
                std::to_string(i % 8 * 64) + ", " + std::to_string(i / 8 * 64) + "\n  size: 60, 40\n  orig: 64, 48\n"
                "  offset: 2, 4\n  index: -1\n";
    }
    return text;
}

// A tree: each bone hangs on the bone two before it, so chains are 25 deep.
std::string skeletonJson() {
    std::string bones, slots, skin, timelines;
    for (int i = 0; i < kBones; ++i) {
        const std::string name = "\"b" + std::to_string(i) + "\"";
        // The comma precedes each entry but the first, since JSON allows none after the last. b0
        // is the root, b1 and b2 both hang on it, b3 hangs on b1; a parent is thus listed before
        // its children.
        bones += (i ? "," : "") + std::string("{\"name\":") + name +
                 (i ? ",\"parent\":\"b" + std::to_string(i < 2 ? 0 : i - 2) + "\"" : std::string()) +
                 ",\"x\":" + std::to_string(10 + i % 7) + ",\"rotation\":" + std::to_string(i * 7 % 90) +
                 ",\"length\":20}";
        // The keys at 2 s repeat the values at 0, so the loop closes without a jump.
        timelines += (i ? "," : "") + name +
                     ":{\"rotate\":[{\"time\":0,\"angle\":0},{\"time\":0.5,\"angle\":30,\"curve\":[0.25,0,0.75,1]},"
                     "{\"time\":1,\"angle\":-20},{\"time\":2,\"angle\":0}],"
                     "\"translate\":[{\"time\":0,\"x\":0,\"y\":0},{\"time\":1,\"x\":3,\"y\":-2},{\"time\":2,\"x\":0,\"y\":0}],"
                     "\"scale\":[{\"time\":0,\"x\":1,\"y\":1},{\"time\":1,\"x\":1.1,\"y\":0.9},{\"time\":2,\"x\":1,\"y\":1}]}";
    }
    for (int i = 0; i < kSlots; ++i) {
        const std::string name = "\"s" + std::to_string(i) + "\"", part = "\"part" + std::to_string(i) + "\"";
        // Slot i sits on bone i + 10, so the slots use b10 to b49; kSlots + 10 must not exceed
        // kBones, or a slot would name a bone that does not exist.
        slots += (i ? "," : "") + std::string("{\"name\":") + name + ",\"bone\":\"b" + std::to_string(i + 10) +
                 "\",\"attachment\":" + part + "}";
        skin += (i ? "," : "") + name + ":{" + part + ":{\"x\":5,\"rotation\":" + std::to_string(i * 11) +
                ",\"width\":64,\"height\":48}}";
    }
    return "{\"bones\":[" + bones + "],\"slots\":[" + slots + "],\"skins\":{\"default\":{" + skin +
           "}},\"animations\":{\"move\":{\"bones\":{" + timelines + "}}}}";
}

struct Rig {
    Rig() {
        engine::Log::setEchoToStderr(false);
        skeleton::SkeletonJson reader(skeleton::Atlas::parse(atlasText(), "", nullptr));
        data = reader.readSkeletonData(skeletonJson(), "bench");
        problems = reader.getProblemCount();
        pose = std::make_unique<skeleton::Skeleton>(*data);
        state = std::make_unique<skeleton::AnimationState>(*data);
        state->setAnimation(0, "move", true);
        world.resize(8);
    }
    // Declared before pose and state, which are built from it, so it is destroyed after them.
    std::shared_ptr<skeleton::SkeletonData> data;
    std::unique_ptr<skeleton::Skeleton> pose;
    std::unique_ptr<skeleton::AnimationState> state;
    std::vector<float> world;
    int problems = 0;
};

void BM_SkeletonUpdate50Bones(benchmark::State& bench) {
    Rig rig;
    // A rig with parts missing would give a time that looks good but measures less work.
    if (rig.problems != 0 || rig.data->bones.size() != kBones || rig.data->slots.size() != kSlots) {
        bench.SkipWithError("the rig did not load");
        return;
    }
    for (auto _ : bench) {
        // At this step the 2 s animation repeats after 120 iterations, so a long run averages over
        // all its key segments.
        rig.state->update(1.f / 60.f);
        rig.state->apply(*rig.pose);
        rig.pose->updateWorldTransform();
        for (const skeleton::Slot& slot : rig.pose->getSlots())
            benchmark::DoNotOptimize(skeleton::computeWorldVertices(slot, rig.world.data(), 8));
        // The slots overwrite the same eight floats; this makes the compiler treat those writes as
        // used, so it cannot drop them.
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_SkeletonUpdate50Bones);

void BM_SkeletonBounds(benchmark::State& bench) {
    Rig rig;
    // 0.7 s lies between keys, so the bounds are taken of bones moved away from their setup pose.
    rig.state->update(0.7f);
    rig.state->apply(*rig.pose);
    rig.pose->updateWorldTransform();
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    for (auto _ : bench) {
        benchmark::DoNotOptimize(rig.pose->getBounds(minX, minY, maxX, maxY));
        benchmark::DoNotOptimize(maxX);
    }
}
BENCHMARK(BM_SkeletonBounds);

// A file that cannot be opened gives an empty string and no error here; the caller has to check
// what was loaded.
std::string fixtureText(const std::string& name) {
    std::ifstream in(std::string(TOYPHONE_SOURCE_DIR) + "/tests/fixtures/skeleton/" + name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void BM_SkeletonRealSize(benchmark::State& bench) {
    engine::Log::setEchoToStderr(false);
    skeleton::SkeletonJson reader(skeleton::Atlas::parse(fixtureText("real_size.atlas"), "", nullptr));
    auto data = reader.readSkeletonData(fixtureText("real_size.json"), "real_size");
    if (!data || reader.getProblemCount() != 0 || data->bones.size() != 20 || data->slots.size() != 17) {
        bench.SkipWithError("the figure did not load");
        return;
    }
    skeleton::Skeleton pose(*data);
    skeleton::AnimationState state(*data);
    state.setAnimation(0, "walk", true);
    state.setAnimation(1, "look", true);
    std::vector<float> world(8);
    for (auto _ : bench) {
        state.update(1.f / 60.f);
        state.apply(pose);
        pose.updateWorldTransform();
        for (const skeleton::Slot& slot : pose.getSlots())
            benchmark::DoNotOptimize(skeleton::computeWorldVertices(slot, world.data(), 8));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_SkeletonRealSize);

}  // namespace
