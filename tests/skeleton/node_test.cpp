// The skeleton node: loading through the scramble, drawing, bounds, advancing in a running scene.
#include <fstream>

#include "SkeletonTestSupport.h"
#include "engine/FileUtils.h"
#include "engine/Scene.h"
#include "skeleton/SkeletonNode.h"
#include "support/Harness.h"

using namespace skeleton;
using skeleton_test::fixture;

namespace {

// SetUp scrambles the fixture with this key and figure() reads it back with the same one by
// default. The wrong-key check derives its key from it too.
constexpr uint8_t kKey = 0x5A;

// Sets up a running scene and a scrambled copy of figure.json for each test. No node is added
// here, because some tests need one that is outside the scene.
struct NodeTest : ::testing::Test {
    void SetUp() override {
        // FileUtils is a singleton that outlives the fixture, so the paths are saved before the
        // change and put back in TearDown. Otherwise later tests would also search this directory.
        savedPaths = engine::FileUtils::getInstance()->getSearchPaths();
        engine::FileUtils::getInstance()->addSearchPath(harness.writableDir(), true);
        std::string json;
        ASSERT_TRUE(readWholeFile(fixture("figure.json"), json));
        // Running unscramble over readable text is what scrambles it: applying it twice with one
        // key gives the text back.
        unscramble(json, kKey);
        // The temporary stream is destroyed at the end of this statement, so the file is flushed
        // and closed before a node reads it. Binary mode matters because scrambled bytes can take
        // values that text mode would translate.
        std::ofstream(harness.writableDir() + "figure.json", std::ios::binary) << json;
        scene = engine::Scene::create();
        harness.director().runWithScene(scene);
    }
    void TearDown() override { engine::FileUtils::getInstance()->setSearchPaths(savedPaths); }

    // The node comes back autoreleased: a test that runs a frame must first add it to the scene or
    // hold a RefPtr to it.
    SkeletonNode* figure(uint8_t key = kKey) {
        return SkeletonNode::createWithScrambledFile(key, "figure.json", fixture("parts.atlas"), 1.f);
    }
    // Triangle commands of the last frame with a given blend.
    std::vector<engine::RecordingRenderer::Command> drawn(engine::BlendMode blend) {
        std::vector<engine::RecordingRenderer::Command> out;
        for (const auto& c : harness.renderer().commands())
            if (c.kind == engine::RecordingRenderer::Command::Kind::Triangles && c.blend == blend) out.push_back(c);
        return out;
    }

    // Declared first, so it is destroyed after the other members. The scene is a plain pointer and
    // does not keep its object alive.
    testsupport::Harness harness;
    engine::Scene* scene = nullptr;
    std::vector<std::string> savedPaths;
};

// The last argument is the texture v coordinate, named t because v is the vertex. Positions may
// differ by 1e-3, texture coordinates by only 1e-5.
void expectVertex(const engine::Vertex& v, float x, float y, float u, float t) {
    EXPECT_NEAR(v.x, x, 1e-3f);
    EXPECT_NEAR(v.y, y, 1e-3f);
    EXPECT_NEAR(v.u, u, 1e-5f);
    EXPECT_NEAR(v.v, t, 1e-5f);
}

}  // namespace

TEST_F(NodeTest, LoadsTheScrambledFileThroughTheSearchPaths) {
    SkeletonNode* node = figure();
    ASSERT_TRUE(node->isLoaded());
    EXPECT_EQ(node->getJsonPath(), "figure.json");
    ASSERT_NE(node->findSlot("glow"), nullptr);
    EXPECT_TRUE(node->findSlot("glow")->data.additive);
    EXPECT_NE(node->findBone("arm"), nullptr);
    EXPECT_EQ(node->findBone("leg"), nullptr);
    // The atlas reached the attachments: the rotated region knows its page.
    const auto* turned = static_cast<const RegionAttachment*>(node->findSlot("glow")->getAttachment());
    // The cast above is unchecked and relies on the fixture giving glow a region. The region is
    // asserted first because the next line goes through it to the page.
    ASSERT_NE(turned->part.region, nullptr);
    EXPECT_NE(turned->part.region->page->texture.get(), nullptr);

    // Read with the wrong key the bytes are no JSON: nothing loads, and that is said.
    harness.clearLog();
    // One flipped bit is enough to spoil the text. The log was cleared just before, so the message
    // must come from this load.
    EXPECT_FALSE(figure(kKey ^ 1)->isLoaded());
    EXPECT_TRUE(harness.logContains("SkeletonJson: figure.json"));
}

TEST_F(NodeTest, UnreadableFileLogsAndGivesANodeThatDrawsNothing) {
    SkeletonNode* node = SkeletonNode::createWithScrambledFile(kKey, "animations/missing.json", fixture("parts.atlas"));
    ASSERT_NE(node, nullptr);
    EXPECT_TRUE(harness.logContains("SkeletonJson: Unable to read skeleton file: animations/missing.json"));
    EXPECT_FALSE(node->isLoaded());
    // A position away from the origin shows that the empty box below still sits at the node: (30,
    // 40) with no size.
    node->setPosition({30, 40});
    scene->addChild(node);
    // Every call is harmless.
    EXPECT_EQ(node->setAnimation(0, "wave", true), nullptr);
    EXPECT_EQ(node->addAnimation(0, "wave", true), nullptr);
    EXPECT_FALSE(node->setSkin("small"));
    EXPECT_EQ(node->findSlot("body"), nullptr);
    EXPECT_FALSE(node->setAttachment("body", nullptr));
    node->setToSetupPose();
    node->update(0.1f);
    EXPECT_EQ(node->getBoundingBox(), engine::Rect(30, 40, 0, 0));
    harness.frame();
    EXPECT_TRUE(drawn(engine::BlendMode::Alpha).empty());
    EXPECT_TRUE(drawn(engine::BlendMode::Opaque).empty());
    EXPECT_TRUE(drawn(engine::BlendMode::Additive).empty());
}

TEST_F(NodeTest, DrawsAttachmentsAsTexturedTrianglesWithColoursAndBlending) {
    SkeletonNode* node = figure();
    node->setPosition({100, 200});
    node->setColor(engine::Color3B(255, 128, 255));
    scene->addChild(node);
    harness.frame();
    // This refers to the renderer's own buffer. The body and glow pointers are taken from it, so
    // they are read before the next frame is drawn.
    const auto& vertices = harness.renderer().vertices();

    // The body: opaque page, opaque colour: drawn without blending. Slot ff8080 x node ff80ff.
    const auto opaque = drawn(engine::BlendMode::Opaque);
    ASSERT_EQ(opaque.size(), 1u);
    ASSERT_EQ(opaque[0].vertexCount, 4u);
    EXPECT_EQ(opaque[0].indexCount, 6u);
    const engine::Vertex* body = &vertices[opaque[0].firstVertex];
    // Corner 0 is bottom-left and corner 2 top-right: a 40 x 40 region centred on (100, 200). The
    // texture's v runs downwards, so the bottom edge has the larger value.
    expectVertex(body[0], 80, 180, 0.f, 0.5f);
    expectVertex(body[2], 120, 220, 0.5f, 0.f);
    EXPECT_EQ(body[0].color.r, 255);
    // Channels multiply as fractions of 255: green is 128 * 128 / 255, about 64, and blue is 128 *
    // 255 / 255 = 128. The tolerance of 1 leaves the rounding open.
    EXPECT_NEAR(body[0].color.g, 64, 1);
    EXPECT_NEAR(body[0].color.b, 128, 1);
    EXPECT_EQ(body[0].color.a, 255);

    // The glow: additive; a rotated region with whitespace stripped (orig 6x4, offset 1,0) on a bone
    // turned 90 degrees at x 20.
    const auto additive = drawn(engine::BlendMode::Additive);
    ASSERT_EQ(additive.size(), 1u);
    ASSERT_EQ(additive[0].vertexCount, 4u);
    const engine::Vertex* glow = &vertices[additive[0].firstVertex];
    // With the bone at (120, 200), undoing the quarter turn takes this corner to (-4, -4) in bone
    // space and corner 2 to (4, 0). The corners keep the body's order, starting at bottom-left,
    // while the texture coordinates follow the region's turn in the atlas.
    expectVertex(glow[0], 124, 196, 0.75f, 0.5f);
    expectVertex(glow[1], 120, 196, 0.5f, 0.5f);
    expectVertex(glow[2], 120, 204, 0.5f, 0.f);
    expectVertex(glow[3], 124, 204, 0.75f, 0.f);
    EXPECT_TRUE(drawn(engine::BlendMode::Alpha).empty());  // the bounding box draws nothing

    // Translucent node colour: the body now needs blending.
    node->setOpacity(128);
    harness.frame();
    // One command means that only the body moved to alpha blending; the glow does not join it.
    EXPECT_EQ(drawn(engine::BlendMode::Alpha).size(), 1u);
    EXPECT_TRUE(drawn(engine::BlendMode::Opaque).empty());
}

TEST_F(NodeTest, BoundingBoxIsInParentSpaceAndNeverNegative) {
    // Attachments span x -20..24 and y -20..20 (the bounding-box attachment does not count).
    struct Case {
        float sx, sy;
        engine::Rect expected;
    };
    // Mirroring swaps the ends of a span. With sx = -1, x -20..24 becomes -24..20, so the left
    // edge is 10 - 24 = -14 and the width stays 44. With sy = -2, y becomes -40..40 and the height
    // 80.
    const Case cases[] = {
        {1, 1, {10 - 20, 5 - 20, 44, 40}},
        {-1, 1, {10 - 24, 5 - 20, 44, 40}},
        {1, -2, {10 - 20, 5 - 40, 44, 80}},
        {-0.5f, -0.5f, {10 - 12, 5 - 10, 22, 20}},
    };
    // The node is never updated or added to a scene here, so the box has to be right straight
    // after loading.
    SkeletonNode* node = figure();
    node->setPosition({10, 5});
    node->setRotation(30);  // plays no part
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sx << " x " << c.sy);
        node->setScaleX(c.sx);
        node->setScaleY(c.sy);
        const engine::Rect box = node->getBoundingBox();
        EXPECT_NEAR(box.origin.x, c.expected.origin.x, 1e-3f);
        EXPECT_NEAR(box.origin.y, c.expected.origin.y, 1e-3f);
        EXPECT_NEAR(box.size.width, c.expected.size.width, 1e-3f);
        EXPECT_NEAR(box.size.height, c.expected.size.height, 1e-3f);
    }
}

TEST_F(NodeTest, AdvancesWithTheFramesTimesItsTimeScaleOnlyWhileRunning) {
    SkeletonNode* node = figure();
    engine::RefPtr<SkeletonNode> keep(node);  // outlives the frames' autorelease
    TrackEntry* entry = node->setAnimation(0, "wave", true);
    ASSERT_NE(entry, nullptr);
    harness.step(0.25f);  // not in a running scene: no time passes
    EXPECT_FLOAT_EQ(entry->getTime(), 0.f);

    scene->addChild(node);
    // A step of 0.25 s at scale 2 is 0.5 s of animation. The earlier step left no time behind, or
    // the entry would now be further on.
    node->setTimeScale(2);
    harness.step(0.25f);
    EXPECT_NEAR(entry->getTime(), 0.5f, 1e-4f);
    EXPECT_NEAR(node->findBone("arm")->worldRotation, 90 + 45, 1e-2f);

    // Advancing by zero poses the skeleton without moving time.
    node->setAnimation(0, "quick", false);
    node->update(0);
    EXPECT_NEAR(node->findBone("arm")->worldX, 20, 1e-4f);
}

TEST_F(NodeTest, CompletionListenerMayRemoveTheNode) {
    SkeletonNode* node = figure();
    const std::size_t before = scene->getChildren().size();
    scene->addChild(node);
    TrackEntry* entry = node->setAnimation(0, "quick", false);
    int completions = 0;
    // The test holds no reference of its own, so removal can drop the last one while the node's
    // update is still on the call stack. The node is not touched after the step for that reason.
    node->setTrackCompleteListener(entry, [&](int, int) {
        ++completions;
        node->removeFromParent();
    });
    harness.step(1.f);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(scene->getChildren().size(), before);
}

TEST_F(NodeTest, SkinAndAttachmentsThroughTheNode) {
    SkeletonNode* node = figure();
    ASSERT_TRUE(node->setSkin("small"));
    node->update(0);
    // The body is 20 x 20 now; the glow (not in the skin) stays.
    EXPECT_EQ(node->getBoundingBox(), engine::Rect(-10, -10, 34, 20));
    harness.clearLog();
    EXPECT_FALSE(node->setSkin("large"));
    EXPECT_TRUE(harness.logContains("SkeletonNode: skin not found: large"));

    // Clearing a slot counts as success on a loaded node, whereas the node that failed to load
    // returns false for the same call.
    EXPECT_TRUE(node->setAttachment("body", nullptr));
    EXPECT_EQ(node->findSlot("body")->getAttachment(), nullptr);
    node->setSlotsToSetupPose();
    EXPECT_NE(node->findSlot("body")->getAttachment(), nullptr);
}
