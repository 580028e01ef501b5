/*
 * Checks the short-lived skeleton effect that the playPressEffect functions add to a parent node:
 * where it lands, how large it is and when it disappears. EffectScreen puts one layer into a
 * running scene, and effects() lists the skeleton nodes among that layer's children. A test plays
 * effects, moves time on with h.step and counts again, so the steps within a test add up to one
 * timeline.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Controls.h"
#include "FixtureSkeletons.h"
#include "UiTestSupport.h"
#include "engine/Layer.h"
#include "engine/Scene.h"

namespace {

// The press sparkle: "button_pressed" lasts 0.5 s.
const char* kSparkle = R"({
 "bones": [{"name": "root"}, {"name": "star", "parent": "root"}],
 "slots": [{"name": "star", "bone": "star", "attachment": "star"}],
 "skins": {"default": {"star": {"star": {"width": 50, "height": 50}}}},
 "animations": {"button_pressed": {"bones": {"star": {"rotate": [
   {"time": 0, "angle": 0}, {"time": 0.5, "angle": 90}]}}}}
})";

// The skeleton file is written before an effect is played. With withSparkle false nothing is
// written, which leaves the effect without its data.
struct EffectScreen {
    explicit EffectScreen(uitest::UiHarness& h, bool withSparkle = true) {
        if (withSparkle) uitest::writeScrambledSkeleton(h.writableDir(), "skeleton", kSparkle);
        engine::FileUtils::getInstance()->addSearchPath(h.writableDir(), true);
        engine::Scene* scene = engine::Scene::create();
        layer = engine::Layer::create();
        scene->addChild(layer);
        h.director().runWithScene(scene);
        h.frame();
    }
    // Scans the layer afresh on each call, so a removed effect drops out of the next result. It
    // sees direct children alone, not deeper nodes.
    std::vector<skeleton::SkeletonNode*> effects() const {
        std::vector<skeleton::SkeletonNode*> found;
        for (engine::Node* child : layer->getChildren()) {
            if (auto* node = dynamic_cast<skeleton::SkeletonNode*>(child)) found.push_back(node);
        }
        return found;
    }
    engine::Layer* layer = nullptr;
};

TEST(PressEffect, EachRemovesItself02SecondsAfterItsOwnAnimation) {
    uitest::UiHarness h(engine::Size(1600, 3200));
    EffectScreen screen(h);

    // The GUI scale is 2 on a 1600-wide window, and 2 x 0.5 gives 1, hence the unscaled star width
    // below.
    playPressEffect(screen.layer, engine::Point(100, 200), 0.5f);
    ASSERT_EQ(screen.effects().size(), 1u);
    skeleton::SkeletonNode* first = screen.effects()[0];
    EXPECT_EQ(first->getLocalZOrder(), 2);
    EXPECT_EQ(first->getPosition(), engine::Point(100, 200));
    ASSERT_NE(first->getCurrent(0), nullptr);
    EXPECT_FALSE(first->getCurrent(0)->loop);
    // Loaded at GUI scale x factor: the 50-point star is 50 wide.
    EXPECT_NEAR(Game::spRegionAttachment_getRect(first->findSlot("star")).size.width, 50.f, 1e-3);

    h.step(0.25f);
    playPressEffect(screen.layer, engine::Point(300, 400), 1.f);
    ASSERT_EQ(screen.effects().size(), 2u);

    // First: animation ends at 0.5 s, removed at 0.7 s; second: 0.75 s and 0.95 s.
    h.step(0.40f);  // t = 0.65
    EXPECT_EQ(screen.effects().size(), 2u);
    h.step(0.10f);  // t = 0.75
    ASSERT_EQ(screen.effects().size(), 1u);
    EXPECT_EQ(screen.effects()[0]->getPosition(), engine::Point(300, 400));
    h.step(0.15f);  // t = 0.90
    EXPECT_EQ(screen.effects().size(), 1u);
    h.step(0.10f);  // t = 1.00
    EXPECT_TRUE(screen.effects().empty());
}

TEST(PressEffect, WithoutItsSkeletonEachTapLeavesNothingBehind) {
    uitest::UiHarness h;
    EffectScreen screen(h, false);
    for (int tap = 0; tap < 3; ++tap) {
        playPressEffect(screen.layer, engine::Point(10, 10), 1.f);
        h.step(0.1f);
    }
    // The taps fall at 0, 0.1 and 0.2 s and the loop ends at 0.3 s. An empty animation lasts 0 s,
    // so an effect goes 0.2 s after its tap: the last is due at 0.4 s, and the next step reaches
    // 0.6 s.
    EXPECT_FALSE(screen.effects().empty()) << "each stays as long as an empty animation would";
    h.step(0.3f);
    EXPECT_TRUE(screen.effects().empty());
}

TEST(PressEffect, GoesWithItsParent) {
    uitest::UiHarness h;
    EffectScreen screen(h);
    engine::Node* holder = engine::Node::create();
    screen.layer->addChild(holder);
    playPressEffect(holder, engine::Point(10, 10), 1.f);
    h.step(0.2f);
    // Asked of holder, because effects() does not look below the layer's own children.
    ASSERT_EQ(holder->getChildren().size(), 1u);
    holder->removeFromParent();
    // The removal would have come at 0.7 s; nothing may touch the freed effect.
    h.step(1.0f);
    EXPECT_TRUE(screen.effects().empty());
}

TEST(PressEffect, PlacedOnTheBoneOrTheSlotCentre) {
    uitest::UiHarness h;
    EffectScreen screen(h);
    skeleton::SkeletonNode* keys = uitest::hitSkeletonNode();
    screen.layer->addChild(keys);

    playPressEffectByBone(screen.layer, keys, "turned", 1.f);
    playPressEffectBySlot(screen.layer, keys, "key", 1.f);
    playPressEffectBySlot(screen.layer, keys, "left", 1.f);
    std::vector<skeleton::SkeletonNode*> effects = screen.effects();
    // keys was added first and is a SkeletonNode too, so it has index 0 and the sparkles follow in
    // playing order.
    ASSERT_EQ(effects.size(), 4u);  // the keys skeleton and three sparkles
    EXPECT_EQ(effects[1]->getPosition(), engine::Point(400, 300));
    EXPECT_EQ(effects[2]->getPosition(), engine::Point(100, 200));
    // Slot "left" covers x 640..670 and y 95..105, so its centre is (655, 100), away from its bone
    // at (700, 100).
    EXPECT_EQ(effects[3]->getPosition(), engine::Point(655, 100));
}

}  // namespace
