// Cost of one frame of a mid-sized skeleton: 50 bones, 40 region attachments, one animation
// keying every bone. Goals: update <= 5 us, bounds <= 2 us.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/Log.h"
#include "skeleton/Animation.h"
#include "skeleton/AnimationState.h"
#include "skeleton/Atlas.h"
#include "skeleton/Skeleton.h"
#include "skeleton/SkeletonJson.h"

namespace {

constexpr int kBones = 50;
constexpr int kSlots = 40;

std::string atlasText() {
    std::string text = "page.png\nsize: 512,512\n";
    for (int i = 0; i < kSlots; ++i) {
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
        bones += (i ? "," : "") + std::string("{\"name\":") + name +
                 (i ? ",\"parent\":\"b" + std::to_string(i < 2 ? 0 : i - 2) + "\"" : std::string()) +
                 ",\"x\":" + std::to_string(10 + i % 7) + ",\"rotation\":" + std::to_string(i * 7 % 90) +
                 ",\"length\":20}";
        timelines += (i ? "," : "") + name +
                     ":{\"rotate\":[{\"time\":0,\"angle\":0},{\"time\":0.5,\"angle\":30,\"curve\":[0.25,0,0.75,1]},"
                     "{\"time\":1,\"angle\":-20},{\"time\":2,\"angle\":0}],"
                     "\"translate\":[{\"time\":0,\"x\":0,\"y\":0},{\"time\":1,\"x\":3,\"y\":-2},{\"time\":2,\"x\":0,\"y\":0}],"
                     "\"scale\":[{\"time\":0,\"x\":1,\"y\":1},{\"time\":1,\"x\":1.1,\"y\":0.9},{\"time\":2,\"x\":1,\"y\":1}]}";
    }
    for (int i = 0; i < kSlots; ++i) {
        const std::string name = "\"s" + std::to_string(i) + "\"", part = "\"part" + std::to_string(i) + "\"";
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
    std::shared_ptr<skeleton::SkeletonData> data;
    std::unique_ptr<skeleton::Skeleton> pose;
    std::unique_ptr<skeleton::AnimationState> state;
    std::vector<float> world;
    int problems = 0;
};

void BM_SkeletonUpdate50Bones(benchmark::State& bench) {
    Rig rig;
    if (rig.problems != 0 || rig.data->bones.size() != kBones || rig.data->slots.size() != kSlots) {
        bench.SkipWithError("the rig did not load");
        return;
    }
    for (auto _ : bench) {
        rig.state->update(1.f / 60.f);
        rig.state->apply(*rig.pose);
        rig.pose->updateWorldTransform();
        for (const skeleton::Slot& slot : rig.pose->getSlots())
            benchmark::DoNotOptimize(skeleton::computeWorldVertices(slot, rig.world.data(), 8));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_SkeletonUpdate50Bones);

void BM_SkeletonBounds(benchmark::State& bench) {
    Rig rig;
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

}  // namespace
