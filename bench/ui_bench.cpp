// What a touch costs on a keypad-like skeleton of 64 region slots in an 8 x 8 grid: the slot
// list test when only the last slot is hit, the bone test, and a node following a slot (done
// every frame by some screens).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "Controls.h"
#include "skeleton/SkeletonJson.h"
#include "support/HeadlessStage.h"

namespace {

constexpr int kKeys = 64;

std::string keypadJson() {
    std::string bones = "{\"name\":\"root\"}", slots, skin;
    for (int i = 0; i < kKeys; ++i) {
        const std::string n = std::to_string(i);
        bones += ",{\"name\":\"key" + n + "\",\"parent\":\"root\",\"x\":" + std::to_string(50 + i % 8 * 90) +
                 ",\"y\":" + std::to_string(300 + i / 8 * 110) + ",\"rotation\":" + std::to_string(i % 5) + "}";
        slots += std::string(i ? "," : "") + "{\"name\":\"key" + n + "\",\"bone\":\"key" + n +
                 "\",\"attachment\":\"k\"}";
        skin += std::string(i ? "," : "") + "\"key" + n + "\":{\"k\":{\"width\":80,\"height\":100}}";
    }
    return "{\"bones\":[" + bones + "],\"slots\":[" + slots + "],\"skins\":{\"default\":{" + skin +
           "}},\"animations\":{}}";
}

struct Keypad {
    Keypad() {
        skeleton::SkeletonJson reader(nullptr);
        node = skeleton::SkeletonNode::createWithData(reader.readSkeletonData(keypadJson(), "bench"));
        node->retain();
        follower = engine::Node::create();
        follower->retain();
        for (int i = 0; i < kKeys; ++i) names.push_back("key" + std::to_string(i));
    }
    ~Keypad() {
        follower->release();
        node->release();
    }
    testsupport::HeadlessStage stage;
    skeleton::SkeletonNode* node = nullptr;
    engine::Node* follower = nullptr;
    std::vector<std::string> names;
};

// The centre of the last key: every slot before it is measured first.
const engine::Point kLastKey(50 + 7 * 90, 300 + 7 * 110);

void BM_SlotListHitTest(benchmark::State& state) {
    Keypad keypad;
    for (auto _ : state) {
        benchmark::DoNotOptimize(getSlotContainsPoint(keypad.node, keypad.names, kLastKey));
    }
}
BENCHMARK(BM_SlotListHitTest);

void BM_BoneHitTest(benchmark::State& state) {
    Keypad keypad;
    for (auto _ : state) {
        benchmark::DoNotOptimize(getBoneContainsPoint(keypad.node, "key63", kLastKey));
    }
}
BENCHMARK(BM_BoneHitTest);

void BM_UpdateNodeWithSlot(benchmark::State& state) {
    Keypad keypad;
    for (auto _ : state) {
        updateNodeWithSlot(keypad.follower, keypad.node, "key40");
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_UpdateNodeWithSlot);

}  // namespace
