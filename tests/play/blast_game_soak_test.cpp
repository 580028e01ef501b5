// Ten minutes of game time in the balloon game with a finger coming down every frame: the scene
// graph and the heap stay bounded while elements are made, popped and removed by the thousand.
#include <gtest/gtest.h>

#include <malloc.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "PlayHarness.h"
#include "play/BlastGameScene.h"
#include "skeleton/SkeletonNode.h"

#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer's allocator counts every live byte; malloc's own figures do not see its heap.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

using Game::BaseElement;
using Game::BlastGameScene;

std::size_t heapInUse() {
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

std::size_t countNodes(const engine::Node* node) {
    std::size_t n = 1;
    for (const engine::Node* child : node->getChildren()) n += countNodes(child);
    return n;
}

TEST(BlastGameSoak, TenMinutesOfATapEveryFrameStayBounded) {
    playtest::PlayHarness h(engine::Size(450, 900));
    srand48(2024);
    h.pushOverPlain(BlastGameScene::createScene(Game::Balloons), 0.6f, Game::SlideFrom::Right);
    BlastGameScene* game = h.screen<BlastGameScene>();
    ASSERT_NE(game, nullptr);
    engine::Node* layer = game->getElementsLayer();
    const std::size_t fixedNodes = countNodes(h.runningScene()) - countNodes(layer) + 1;
    // An element is its node and its skeleton node; a tap between the balloons adds a sparkle
    // (one node), at most one each 0.2 s, each gone 0.55 s later.
    constexpr std::size_t kMostSparkles = 3;
    const std::size_t mostNodes = fixedNodes + BlastGameScene::kMaxElements * 2 + kMostSparkles;

    constexpr int kFramesPerMinute = 60 * 60;
    constexpr long kTapTop = 700;
    std::vector<std::size_t> heapByMinute, nodesByMinute;
    std::size_t pops = 0, highest = 0;
    for (int minute = 0; minute < 10; ++minute) {
        std::size_t minuteNodes = 0;
        for (int f = 0; f < kFramesPerMinute; ++f) {
            // Every other frame on the newest balloon still whole, otherwise anywhere; never as high
            // as the home button.
            engine::Vec2 at(float(lrand48() % 450), float(lrand48() % kTapTop));
            if (f % 2 == 0) {
                for (auto it = layer->getChildren().rbegin(); it != layer->getChildren().rend(); ++it) {
                    auto* e = dynamic_cast<BaseElement*>(*it);
                    if (!e || e->isPopped()) continue;
                    const engine::Rect box = e->getSkeleton()->getBoundingBox();
                    const engine::Vec2 centre = e->convertToWorldSpace(engine::Vec2(box.getMidX(), box.getMidY()));
                    if (centre.y >= kTapTop) continue;
                    at = centre;
                    break;
                }
            }
            h.audio.clear();
            h.touchDown(at.x, at.y);
            h.touchUp(at.x, at.y);
            // A burst is over long before the next minute; the recording device would keep it forever.
            for (const auto& call : h.audio.callsOf("playEffect")) {
                pops += call.path.find(h.kUntakenTapSound) == std::string::npos;
                h.audio.finishEffect(call.id);
            }
            h.frame();
            minuteNodes = std::max(minuteNodes, countNodes(h.runningScene()));
        }
        highest = std::max(highest, minuteNodes);
        nodesByMinute.push_back(minuteNodes);
        heapByMinute.push_back(heapInUse());
    }
    for (std::size_t m = 0; m < heapByMinute.size(); ++m) {
        std::printf("minute %zu: heap %zu bytes, most nodes %zu\n", m + 1, heapByMinute[m], nodesByMinute[m]);
    }
    std::printf("pops %zu, fixed nodes %zu\n", pops, fixedNodes);
    RecordProperty("pops", std::to_string(pops));
    RecordProperty("heap_minute_2", std::to_string(heapByMinute[1]));
    RecordProperty("heap_minute_10", std::to_string(heapByMinute[9]));

    EXPECT_EQ(h.runningScreen(), game);
    // About one balloon comes every 20 frames while fewer than five fly.
    EXPECT_GT(pops, 1200u) << "the fingers really popped balloons";
    EXPECT_LE(highest, mostNodes);
    // From the second minute on (caches warm), the heap may wobble but not climb.
    const auto [low, high] = std::minmax_element(heapByMinute.begin() + 1, heapByMinute.end());
    EXPECT_LT(*high - *low, std::size_t(256 * 1024)) << "heap after each minute varies by more than 256 KiB";
}

}  // namespace
