/*
 * Checks how slots and bones of a skeleton are measured and hit, with expected rectangles worked
 * out by hand from the fixture skeleton. Most tests put that skeleton into a running scene through
 * Screen, then ask for a slot's rectangle or whether a point hits it. Three spaces matter:
 * skeleton space, the layer's space, which adds the node's position and scale, and world space,
 * which adds the layer's offset. On the default 800 x 1600 window the layer has no offset, so
 * world points and layer points are the same there.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Controls.h"
#include "FixtureSkeletons.h"
#include "UiTestSupport.h"
#include "engine/Layer.h"
#include "engine/Scene.h"

namespace {

using engine::Point;
using engine::Rect;

// Compares with a small tolerance, since rotation and scaling leave rounding errors in the floats.
void expectRect(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.origin.x, expected.origin.x, 1e-3);
    EXPECT_NEAR(actual.origin.y, expected.origin.y, 1e-3);
    EXPECT_NEAR(actual.size.width, expected.size.width, 1e-3);
    EXPECT_NEAR(actual.size.height, expected.size.height, 1e-3);
}

// A screen as the screens build it: a layer placed by the view rule in a running
// scene, with the skeleton node as its direct child.
struct Screen {
    // The y origin is negated when the layer is placed, the x origin is not. The frame is run here
    // so that tests measure a scene that is already running.
    explicit Screen(testsupport::Harness& h, skeleton::SkeletonNode* node) : skeletonNode(node) {
        engine::Scene* scene = engine::Scene::create();
        layer = engine::Layer::create();
        layer->setPosition(Game::ViewSettings::getOriginX(), -Game::ViewSettings::getOriginY());
        layer->addChild(node);
        scene->addChild(layer);
        h.director().runWithScene(scene);
        h.frame();
    }
    // Both pointers are borrowed: the scene tree holds the nodes, so they are good only while the
    // harness keeps this scene.
    engine::Layer* layer = nullptr;
    skeleton::SkeletonNode* skeletonNode = nullptr;
};

struct PointCase {
    Point point;
    bool inside;
};

TEST(SlotHitTest, EdgesOfTheSlotRectangleCountAsInside) {
    uitest::UiHarness h;
    Screen screen(h, uitest::hitSkeletonNode());
    // An 80 x 40 region centred on its bone at (100, 200): x 60..140, y 180..220.
    expectRect(getSlotBoundingBox(screen.skeletonNode, "key"), Rect(60, 180, 80, 40));

    // The four corners and a point on the bottom edge count as hits; a tenth of a point beyond
    // each side does not.
    const std::vector<PointCase> cases = {
        {{60, 180}, true},  {{140, 220}, true},     {{60, 220}, true},     {{140, 180}, true},
        {{100, 180}, true}, {{59.9f, 200}, false}, {{140.1f, 200}, false}, {{100, 179.9f}, false},
        {{100, 220.1f}, false},
    };
    for (const PointCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.x << ", " << c.point.y);
        EXPECT_EQ(getSlotContainsPoint(screen.skeletonNode, {"key"}, c.point), c.inside);
    }
}

TEST(SlotHitTest, SlotListsAndBones) {
    uitest::UiHarness h;
    Screen screen(h, uitest::hitSkeletonNode());
    skeleton::SkeletonNode* node = screen.skeletonNode;

    // An empty list hits nothing. Otherwise one matching slot is enough, and an unknown name ahead
    // of it does not end the search.
    EXPECT_FALSE(getSlotContainsPoint(node, {}, Point(100, 200)));
    EXPECT_TRUE(getSlotContainsPoint(node, {"turned", "missing", "key"}, Point(100, 200)));
    EXPECT_FALSE(getSlotContainsPoint(node, {"turned", "left"}, Point(100, 200)));

    // Bone "pair" carries two dots: x 640..670 and 730..760, y 95..105.
    struct BoneCase { const char* bone; Point point; bool hit; };
    // The left dot's centre is at 700 - 30 * 1.5 = 655 and its half width is 10 * 1.5 = 15, which
    // gives 640..670; the half height is 10 * 0.5 = 5. The point (700, 100) lies in the gap
    // between the dots, so it would be a hit if the bone were tested by one box around both slots.
    const std::vector<BoneCase> cases = {
        {"pair", {650, 100}, true},  {"pair", {745, 104}, true},  {"pair", {700, 100}, false},
        {"pair", {650, 106}, false}, {"key", {100, 200}, true},   {"turned", {100, 200}, false},
        {"lonely", {300, 600}, false}, {"missing", {100, 200}, false},
    };
    for (const BoneCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bone << " at " << c.point.x << ", " << c.point.y);
        EXPECT_EQ(getBoneContainsPoint(node, c.bone, c.point), c.hit);
    }
}

TEST(SlotHitTest, RotatedRegionGivesTheBoxAroundItsCorners) {
    uitest::UiHarness h;
    Screen screen(h, uitest::hitSkeletonNode());
    const float rad = 30.f * 3.14159265f / 180.f;
    // Half extents of a turned 100 x 40 rectangle: 43.3 + 10 = 53.3 across and 25 + 17.3 = 42.3
    // up, so the box runs from about (346.7, 257.7) to (453.3, 342.3).
    const float halfW = 50.f * std::cos(rad) + 20.f * std::sin(rad);
    const float halfH = 50.f * std::sin(rad) + 20.f * std::cos(rad);
    const Rect box = getSlotBoundingBox(screen.skeletonNode, "turned");
    expectRect(box, Rect(400 - halfW, 300 - halfH, 2 * halfW, 2 * halfH));
    // A corner of the box lies outside the turned region itself but counts as a hit.
    EXPECT_TRUE(getSlotContainsPoint(screen.skeletonNode, {"turned"}, Point(400 - halfW + 1, 300 - halfH + 1)));
    // Equal to the box above only because the node is unscaled and at the origin, where skeleton
    // space and layer space coincide.
    expectRect(Game::spRegionAttachment_getRect(screen.skeletonNode->findSlot("turned")), box);
}

TEST(SlotHitTest, NodeScaleAndPositionMoveTheRectangle) {
    uitest::UiHarness h;
    Screen screen(h, uitest::hitSkeletonNode());
    skeleton::SkeletonNode* node = screen.skeletonNode;
    node->setPosition(900, 10);

    struct ScaleCase { float sx, sy; Rect expected; };
    // The scale applies before the position. In the last row y 180..220 becomes -440..-360 at
    // scale -2, then moves up by 10 to -430..-350. Width and height must come out positive even
    // when the node is mirrored.
    const std::vector<ScaleCase> cases = {
        {1.f, 1.f, Rect(960, 190, 80, 40)},
        // Mirrored: x from -140 to -60 before moving by 900.
        {-1.f, 1.f, Rect(760, 190, 80, 40)},
        {-1.f, -2.f, Rect(760, -430, 80, 80)},
    };
    for (const ScaleCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "scale " << c.sx << ", " << c.sy);
        node->setScaleX(c.sx);
        node->setScaleY(c.sy);
        const Rect rect = getSlotBoundingBox(node, "key");
        expectRect(rect, c.expected);
        // A mirrored rectangle left with a negative size would contain no point, not even its
        // middle.
        EXPECT_TRUE(getSlotContainsPoint(node, {"key"}, Point(rect.getMidX(), rect.getMidY())));
    }
    // The skeleton-space rectangle ignores the node's scale and position.
    expectRect(Game::spRegionAttachment_getRect(node->findSlot("key")), Rect(60, 180, 80, 40));
}

TEST(SlotHitTest, TouchesAreMovedByTheOriginOffset) {
    // "key" is drawn at layer x 60..140, y 180..220. On an 800 x 2000 window the layer sits 200
    // points high, so world y 380..420 hits it; on 1000 x 1600 it sits 100 points in, so world x
    // 160..240 does; with no offset world and layer agree.
    struct OffsetCase { float width, height; float worldX, worldY; bool hit; };
    const std::vector<OffsetCase> cases = {
        {800, 1600, 100, 200, true},   {800, 1600, 100, 100, false},
        {800, 2000, 100, 400, true},   {800, 2000, 100, 380, true},  {800, 2000, 100, 379, false},
        {800, 2000, 100, 200, false},
        {1000, 1600, 200, 200, true},  {1000, 1600, 240, 200, true}, {1000, 1600, 241, 200, false},
        {1000, 1600, 100, 200, false},
    };
    for (const OffsetCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " at world " << c.worldX << ", " << c.worldY);
        // The window size is fixed when the harness is built, so each case needs its own; it is
        // gone before the next one starts, as only one stage may exist at a time.
        uitest::UiHarness h(engine::Size(c.width, c.height));
        Screen screen(h, uitest::hitSkeletonNode());
        EXPECT_EQ(getSlotContainsPoint(screen.skeletonNode, {"key"}, Point(c.worldX, c.worldY)), c.hit);
        // Bone "key" also carries the slot "box", which spans x -200..400 and y -100..500 in the
        // layer. The misses therefore also show that a bounding box adds nothing to its bone's hit
        // area.
        EXPECT_EQ(getBoneContainsPoint(screen.skeletonNode, "key", Point(c.worldX, c.worldY)), c.hit);
    }
}

TEST(SlotHitTest, SlotsWithoutAreaAreNeverHit) {
    uitest::UiHarness h;
    Screen screen(h, uitest::hitSkeletonNode());
    skeleton::SkeletonNode* node = screen.skeletonNode;
    node->setPosition(30, 40);

    // The bounding box spreads 300 points around bone "key" yet is never hit, not even at the
    // node's position.
    for (const Point& p : {Point(100, 200), Point(0, 0), Point(30, 40), Point(130, 240)}) {
        EXPECT_FALSE(getSlotContainsPoint(node, {"box"}, p)) << p.x << ", " << p.y;
    }
    const Rect box = getSlotBoundingBox(node, "box");
    // Edges count as inside, so a rectangle of zero size could still be hit at its one point. A
    // negative width leaves no x between the left and the right edge.
    EXPECT_LT(box.size.width, 0.f);

    for (const char* name : {"bare", "missing"}) {
        SCOPED_TRACE(name);
        // A slot with no attachment and an unknown slot both give the plain zero rectangle, not
        // shifted by the node's position.
        expectRect(getSlotBoundingBox(node, name), Rect::ZERO);
        EXPECT_FALSE(getSlotContainsPoint(node, {name}, Point(100, 200)));
    }
}

TEST(SlotHitTest, MeshesAreMeasuredWhateverTheirSize) {
    uitest::UiHarness h;
    Screen screen(h, uitest::hitSkeletonNode());
    expectRect(getSlotBoundingBox(screen.skeletonNode, "mesh"), Rect(500, 500, 100, 150));
    expectRect(Game::spMeshAttachment_getRect(screen.skeletonNode->findSlot("mesh")), Rect(500, 500, 100, 150));

    // 700 vertices on a circle of radius 100 around (300, 300), one of them pushed out to x 900:
    // more than the usual scratch space, and the far vertex must still count.
    std::string vertices, uvs, triangles;
    const int count = 700;
    // Vertex 650 sits at about 334 degrees, so its y of about 257 stays within the circle's range
    // and only the right edge moves. It comes late in the list, so a measurement that stopped
    // early would miss it.
    for (int i = 0; i < count; ++i) {
        const float a = 2.f * 3.14159265f * float(i) / float(count);
        const float x = i == 650 ? 900.f : 300.f + 100.f * std::cos(a);
        vertices += (i ? "," : "") + std::to_string(x) + "," + std::to_string(300.f + 100.f * std::sin(a));
        uvs += std::string(i ? "," : "") + "0,0";
        // A fan around vertex 0: i = 2 gives the triangle 0,1,2 and i = 3 gives 0,2,3, each closed
        // by the newest vertex.
        if (i >= 2) triangles += std::string(i > 2 ? "," : "") + "0," + std::to_string(i - 1) + "," + std::to_string(i);
    }
    const std::string json = R"({"bones": [{"name": "root"}], "slots": [{"name": "big", "bone": "root", "attachment": "big"}],
      "skins": {"default": {"big": {"big": {"type": "mesh", "vertices": [)" + vertices + R"(], "uvs": [)" + uvs +
                             R"(], "triangles": [)" + triangles + R"(], "hull": 700}}}}, "animations": {}})";
    skeleton::SkeletonNode* big = skeleton::SkeletonNode::createWithData(uitest::loadSkeleton(json));
    // Stops here if the generated JSON gave no skeleton, before anything is measured.
    ASSERT_NE(big->getSkeleton(), nullptr);
    const Rect rect = getSlotBoundingBox(big, "big");
    // Without the far vertex this would be 400, the circle's own right edge. The tolerance is
    // wider than in expectRect because the coordinates went through decimal text.
    EXPECT_NEAR(rect.getMaxX(), 900.f, 1e-2);
    EXPECT_NEAR(rect.getMinX(), 200.f, 1e-2);
    EXPECT_NEAR(rect.getMinY(), 200.f, 1e-2);
    EXPECT_NEAR(rect.getMaxY(), 400.f, 1e-2);
}

TEST(SkeletonRects, KindsAndWorldSpace) {
    uitest::UiHarness h;
    Screen screen(h, uitest::hitSkeletonNode());
    skeleton::SkeletonNode* node = screen.skeletonNode;
    skeleton::Skeleton* skeleton = node->getSkeleton();

    expectRect(Game::spAttachment_getRect(skeleton->findSlot("key")), Rect(60, 180, 80, 40));
    expectRect(Game::spAttachment_getRect(skeleton->findSlot("mesh")), Rect(500, 500, 100, 150));
    // Here a bounding box gives the zero rectangle, unlike getSlotBoundingBox, which gives it a
    // negative width.
    expectRect(Game::spAttachment_getRect(skeleton->findSlot("box")), Rect::ZERO);
    expectRect(Game::spAttachment_getRect(skeleton->findSlot("bare")), Rect::ZERO);
    // A region slot handed to the skinned mesh function: the wrong kind gives zero, not a misread
    // attachment.
    expectRect(Game::spSkinnedMeshAttachment_getRect(skeleton->findSlot("key")), Rect::ZERO);

    // World space: the node at (50, 20) in a layer 100 points low, scaled by 2.
    node->setPosition(50, 20);
    node->setScale(2.f);
    screen.layer->setPositionY(-100.f);
    const Rect world = Game::spAttachment_convertRectToWorldSpace(Rect(60, 180, 80, 40), node);
    // The corner goes through the node and the layer: x 50 + 60 * 2 = 170, y 20 + 180 * 2 - 100 =
    // 280. The size stays 80 x 40 despite the node's scale.
    expectRect(world, Rect(50 + 120, 20 + 360 - 100, 80, 40));

    // The point goes into the layer's space; the skeleton-space rectangle is not moved by the node.
    EXPECT_TRUE(Game::doesSlotContainPoint(node, "key", Point(60, 80)));
    // World (140, 120) is (140, 220) in the layer, the top-right corner of the unmoved rectangle.
    // Were the node's scale and position applied, the rectangle would start at x 170 and both hits
    // would be misses.
    EXPECT_TRUE(Game::doesSlotContainPoint(node, "key", Point(140, 120)));
    EXPECT_FALSE(Game::doesSlotContainPoint(node, "key", Point(60, 180 + 100 + 1)));
    EXPECT_FALSE(Game::doesSlotContainPoint(node, "box", Point(100, 100)));
    EXPECT_FALSE(Game::doesSlotContainPoint(node, "missing", Point(100, 100)));
    EXPECT_TRUE(h.logContains("doesSlotContainPoint: no slot missing"));
}

TEST(UpdateNodeWithSlot, FollowsTheBoneScaledByTheGuiScale) {
    uitest::UiHarness h(engine::Size(1600, 3200));
    Screen screen(h, uitest::hitSkeletonNode());
    engine::Node* picture = engine::Node::create();
    updateNodeWithSlot(picture, screen.skeletonNode, "left");
    EXPECT_EQ(picture->getPosition(), Point(700, 100));
    // The bone's own scale times a GUI scale of 2 on this window: 1.5 * 2 = 3 and 0.5 * 2 = 1. The
    // position is the bone's, without the slot's offset of -30 and without the GUI scale.
    EXPECT_FLOAT_EQ(picture->getScaleX(), 3.f);
    EXPECT_FLOAT_EQ(picture->getScaleY(), 1.f);

    // A position no slot would give, so that a write by either of the next two calls would show.
    // An unknown slot and a null node must both be ignored.
    picture->setPosition(1, 2);
    updateNodeWithSlot(picture, screen.skeletonNode, "missing");
    updateNodeWithSlot(nullptr, screen.skeletonNode, "left");
    EXPECT_EQ(picture->getPosition(), Point(1, 2));
}

TEST(AnimalSpineName, EveryAnimalHasItsSkeleton) {
    // The index is cast to AnimalType, so this list must keep the order of the enum's values,
    // starting at 0.
    const std::vector<std::string> names = {"elephant", "kangaroo", "monkey", "lion",  "parrot",
                                            "rabbit",   "giraffe",  "tiger",  "fish",  "octopus"};
    for (int i = 0; i < int(names.size()); ++i) {
        EXPECT_EQ(Game::getAnimalSpineName(Game::AnimalType(i)), names[i]);
    }
}

}  // namespace
