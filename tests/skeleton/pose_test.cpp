// World transforms, attachment vertices, skins and IK.
#include <cmath>

#include "SkeletonTestSupport.h"
#include "skeleton/Animation.h"
#include "skeleton/Skeleton.h"

using namespace skeleton;
using skeleton_test::load;

namespace {

// The expected list sets how many floats are read, so actual must hold at least that many.
void expectVertices(const float* actual, const std::vector<float>& expected) {
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(actual[i], expected[i], 1e-3f) << "float " << i;
}

}  // namespace

// Checks that the bone's turn and the region's own turn add up, and in which order the corners
// come out: bottom-left, top-left, top-right, bottom-right.
TEST(SkeletonPose, RegionOnRotatedBoneHasRotatedCorners) {
    // Bone turned 90 degrees at (10, 20); a 4 x 2 region itself turned 90 degrees and moved (5, 0) along the bone.
    auto data = load(R"({
      "bones": [{"name": "root", "x": 10, "y": 20, "rotation": 90}],
      "slots": [{"name": "s", "bone": "root", "attachment": "r"}],
      "skins": {"default": {"s": {"r": {"x": 5, "rotation": 90, "width": 4, "height": 2}}}}})");
    ASSERT_TRUE(data);
    Skeleton skeleton(*data);
    skeleton.updateWorldTransform();
    float v[8];
    ASSERT_EQ(computeWorldVertices(skeleton.getSlots()[0], v, 8), 8);
    // Half a turn in all: bottom-left (-2,-1) goes to (2,1); the offset (5,0) turns to (0,5).
    expectVertices(v, {12, 26, 12, 24, 8, 24, 8, 26});

    // The bones are not updated again: the skeleton's position is added when the vertices are
    // computed. The first x goes from 12 to 112.
    skeleton.x = 100;  // the skeleton's position moves every vertex
    computeWorldVertices(skeleton.getSlots()[0], v, 8);
    EXPECT_NEAR(v[0], 112, 1e-3f);
}

// Each flag removes one part of what a bone takes from its parent, yet the bone's position still
// goes through the parent's full transform.
TEST(SkeletonPose, InheritFlagsAlongAChain) {
    auto data = load(R"({
      "bones": [
        {"name": "root", "rotation": 30, "scaleX": 2, "scaleY": 2},
        {"name": "a", "parent": "root", "x": 5, "rotation": 30, "inheritScale": false},
        {"name": "b", "parent": "a", "x": 10, "inheritRotation": false}]})");
    ASSERT_TRUE(data);
    Skeleton skeleton(*data);
    skeleton.updateWorldTransform();
    const Bone& a = *skeleton.findBone("a");
    const Bone& b = *skeleton.findBone("b");
    // a: placed through the scaled parent, but keeps its own scale of 1.
    EXPECT_NEAR(a.worldX, 10 * std::cos(0.5236f), 1e-3f);
    // The root doubles the offset of 5 to 10 and turns it by 30 degrees, which puts a at about
    // (8.66, 5). 0.5236 is 30 degrees in radians.
    EXPECT_NEAR(a.worldY, 10 * std::sin(0.5236f), 1e-3f);
    EXPECT_NEAR(a.worldRotation, 60, 1e-4f);
    EXPECT_NEAR(a.worldScaleX, 1, 1e-6f);
    // b: placed along a (60 degrees), but with only its own rotation.
    EXPECT_NEAR(b.worldX, a.worldX + 10 * 0.5f, 1e-3f);
    // The offset of 10 is not doubled, because a has a world scale of 1 and so does not pass on
    // the root's 2. At 60 degrees it adds (5, 8.66).
    EXPECT_NEAR(b.worldY, a.worldY + 10 * std::sqrt(3.f) / 2, 1e-3f);
    EXPECT_NEAR(b.worldRotation, 0, 1e-4f);
    EXPECT_NEAR(b.m00, 1, 1e-5f);
    EXPECT_NEAR(b.m10, 0, 1e-5f);
}

// Combines a flip of the whole skeleton with a flip of a single bone, to show that the child takes
// on the first and adds its own.
TEST(SkeletonPose, FlipsMirrorTheMatrixAndTheRoot) {
    auto data = load(R"({"bones": [{"name": "root", "x": 3, "y": 4},
                                   {"name": "child", "parent": "root", "x": 10, "flipY": true}]})");
    ASSERT_TRUE(data);
    Skeleton skeleton(*data);
    skeleton.flipX = true;
    skeleton.updateWorldTransform();
    const Bone& root = skeleton.getBones()[0];
    const Bone& child = skeleton.getBones()[1];
    EXPECT_FLOAT_EQ(root.worldX, -3);
    EXPECT_FLOAT_EQ(root.worldY, 4);
    EXPECT_FLOAT_EQ(root.m00, -1);
    // The child's offset of 10 runs along the root's mirrored x axis: -3 - 10 = -13.
    EXPECT_FLOAT_EQ(child.worldX, -13);
    EXPECT_TRUE(child.worldFlipX);
    EXPECT_TRUE(child.worldFlipY);
    // The minus comes from the child's own flipY; the skeleton is flipped in x only.
    EXPECT_FLOAT_EQ(child.m11, -1);
}

// Each vertex in the data starts with its number of influences, followed by a bone index, a
// position in that bone's space and a weight for each of them.
TEST(SkeletonPose, SkinnedMeshWeightsBlendBones) {
    // b1 sits at (100, 0) turned 90 degrees. Vertex 1 is half on each bone.
    const char* json = R"({
      "bones": [{"name": "b0"}, {"name": "b1", "x": 100, "rotation": 90}],
      "slots": [{"name": "s", "bone": "b0", "attachment": "m"}],
      "skins": {"default": {"s": {"m": {"type": "skinnedmesh",
          "vertices": [1, 0, 5, 5, 1,   2, 0, 10, 0, 0.5, 1, 10, 0, 0.5,   1, 1, 0, 10, 1],
          "uvs": [0, 0, 1, 0, 1, 1], "triangles": [0, 1, 2], "hull": 3}}}},
      "animations": {"bend": {"ffd": {"default": {"s": {"m": [
          {"time": 0, "offset": 2, "vertices": [4, 0]}]}}}}}})";
    auto data = load(json);
    ASSERT_TRUE(data);
    Skeleton skeleton(*data);
    skeleton.updateWorldTransform();
    float v[6];
    ASSERT_EQ(computeWorldVertices(skeleton.getSlots()[0], v, 6), 6);
    // Vertex 1 lies at (10, 0) through b0 and at (100, 10) through b1, and half of each gives (55,
    // 5). Vertex 2 hangs on b1 alone: (0, 10) turned by 90 degrees is (-10, 0), so it lands at
    // (90, 0).
    expectVertices(v, {5, 5, 55, 5, 90, 0});

    // The deformation offsets the first influence of vertex 1 by (4, 0) in b0's space: half of it shows.
    data->findAnimation("bend")->apply(skeleton, -1, 0, false, nullptr);
    // Deformation is stored for each influence, not for each vertex: 1 + 2 + 1 influences with x
    // and y make 8 floats. Offset 2 in the key therefore lands on the first influence of vertex 1.
    ASSERT_EQ(skeleton.getSlots()[0].attachmentVertices.size(), 8u);
    computeWorldVertices(skeleton.getSlots()[0], v, 6);
    // The shift of 4 counts with the weight of 0.5, so x moves from 55 to 57.
    expectVertices(v, {5, 5, 57, 5, 90, 0});
}

// A plain mesh has one x and y for each vertex, so the key's offset counts directly into its six
// floats. A key without vertices stands for the undeformed mesh.
TEST(SkeletonPose, MeshUsesDeformedVerticesWhenTheyMatch) {
    auto data = load(R"({
      "bones": [{"name": "root", "x": 1}],
      "slots": [{"name": "s", "bone": "root", "attachment": "m"}],
      "skins": {"default": {"s": {"m": {"type": "mesh", "vertices": [0, 0, 10, 0, 0, 10],
          "uvs": [0, 0, 1, 0, 0, 1], "triangles": [0, 1, 2], "hull": 3}}}},
      "animations": {"wave": {"ffd": {"default": {"s": {"m": [
          {"time": 0}, {"time": 1, "offset": 3, "vertices": [2, 0, 4]}]}}}}}})");
    ASSERT_TRUE(data);
    Skeleton skeleton(*data);
    skeleton.updateWorldTransform();
    float v[6];
    ASSERT_EQ(computeWorldVertices(skeleton.getSlots()[0], v, 6), 6);
    expectVertices(v, {1, 0, 11, 0, 1, 10});
    data->findAnimation("wave")->apply(skeleton, -1, 0.5f, false, nullptr);
    computeWorldVertices(skeleton.getSlots()[0], v, 6);
    // Halfway between the keys half of (2, 0, 4) is added from float 3 on: the second vertex's y
    // becomes 1 and the third's y goes from 10 to 12. The root's x of 1 then moves every vertex.
    expectVertices(v, {1, 0, 11, 1, 1, 12});
    // A capacity too small for the attachment writes nothing.
    EXPECT_EQ(computeWorldVertices(skeleton.getSlots()[0], v, 4), 0);
}

// The slot shows the same attachment throughout, so the deformed vertices must be cleared even
// when resetting the pose does not change the attachment.
TEST(SkeletonPose, SetupPoseClearsDeformedVerticesOfAnUnchangedAttachment) {
    auto data = load(R"({
      "bones": [{"name": "root"}],
      "slots": [{"name": "s", "bone": "root", "attachment": "m"}],
      "skins": {"default": {"s": {"m": {"type": "mesh", "vertices": [0, 0, 10, 0, 0, 10],
          "uvs": [0, 0, 1, 0, 0, 1], "triangles": [0, 1, 2], "hull": 3}}}},
      "animations": {"late": {"ffd": {"default": {"s": {"m": [
          {"time": 0.5, "vertices": [3, 3, 3, 3, 3, 3]}, {"time": 1, "vertices": [5, 0, 5, 0, 5, 0]}]}}}}}})");
    ASSERT_TRUE(data);
    Skeleton skeleton(*data);
    const Animation& late = *data->findAnimation("late");
    // Time 1 is the last key and leaves a shift of 5 in x on every vertex. If it survived the
    // reset, the vertices checked below would start at 5 instead of 0.
    late.apply(skeleton, -1, 1.f, false, nullptr);
    skeleton.setToSetupPose();
    // Before the first key the timeline leaves the slot alone: only the setup pose shows.
    late.apply(skeleton, -1, 0.2f, false, nullptr);
    skeleton.updateWorldTransform();
    float v[6];
    ASSERT_EQ(computeWorldVertices(skeleton.getSlots()[0], v, 6), 6);
    expectVertices(v, {0, 0, 10, 0, 0, 10});

    // Deforms the mesh again, so that the reset of the slots alone has something to clear.
    late.apply(skeleton, -1, 1.f, false, nullptr);
    skeleton.setSlotsToSetupPose();
    EXPECT_TRUE(skeleton.getSlots()[0].attachmentVertices.empty());
}

namespace {
// The widths tell the attachments apart: 1 is the default body, 10 and 11 are boy's hat and body,
// 20 is girl's hat. The default skin has no hat and girl has no body, which leaves a gap for each
// fallback case.
const char* kSkins = R"({
  "bones": [{"name": "root"}],
  "slots": [{"name": "hat", "bone": "root", "attachment": "hat"},
            {"name": "body", "bone": "root", "attachment": "body"}],
  "skins": {
    "default": {"body": {"body": {"width": 1}}},
    "boy": {"hat": {"hat": {"width": 10}}, "body": {"body": {"width": 11}}},
    "girl": {"hat": {"hat": {"width": 20}}}}})";

// Gives -1 for an empty slot, a width no attachment here has. The cast is unchecked, so it suits
// only slots that hold regions.
float widthOf(const Slot& slot) {
    auto* r = static_cast<const RegionAttachment*>(slot.getAttachment());
    return r ? r->width : -1.f;
}
}  // namespace

TEST(SkeletonPose, SwitchingSkinsSwapsAttachmentsByName) {
    auto data = load(kSkins);
    ASSERT_TRUE(data);
    Skeleton skeleton(*data);
    // These references stay in use across the skin changes below, which swap the attachments
    // inside the slots.
    Slot& hat = *skeleton.findSlot("hat");
    Slot& body = *skeleton.findSlot("body");
    EXPECT_EQ(hat.getAttachment(), nullptr);  // only the default skin so far, and it has no hat
    EXPECT_EQ(widthOf(body), 1);

    ASSERT_TRUE(skeleton.setSkin("boy"));  // no skin before: setup attachments from the new skin
    EXPECT_EQ(widthOf(hat), 10);
    EXPECT_EQ(widthOf(body), 11);

    ASSERT_TRUE(skeleton.setSkin("girl"));  // what boy showed is replaced by name where girl has it
    EXPECT_EQ(widthOf(hat), 20);
    // Girl has no body, so the slot keeps the one from boy even though that skin is no longer set.
    EXPECT_EQ(widthOf(body), 11);
    // A lookup by name goes to the current skin first and then to the default one. It finds the
    // body of width 1 here while the slot still shows the one of width 11. Index 1 is the body's
    // place in the slot list.
    EXPECT_EQ(skeleton.getAttachment(body.data.index, "body"), data->defaultSkin->getAttachment(1, "body"));

    EXPECT_FALSE(skeleton.setSkin("nobody"));
    // A failed switch leaves the current skin in place.
    EXPECT_EQ(skeleton.getSkin(), data->findSkin("girl"));
}

// A skin switch replaces what a slot shows at that moment. An empty slot has nothing to match by
// name, so the new skin's hat must not appear by itself.
TEST(SkeletonPose, ClearedSlotStaysClearAcrossASkinSwitch) {
    auto data = load(kSkins);
    ASSERT_TRUE(data);
    Skeleton skeleton(*data);
    skeleton.setSkin("boy");
    ASSERT_TRUE(skeleton.setAttachment("hat", ""));
    skeleton.setSkin("girl");
    EXPECT_EQ(skeleton.findSlot("hat")->getAttachment(), nullptr);
    EXPECT_TRUE(skeleton.setAttachment("hat", "hat"));
    EXPECT_EQ(widthOf(*skeleton.findSlot("hat")), 20);
    // An unknown attachment and an unknown slot are both refused with false.
    EXPECT_FALSE(skeleton.setAttachment("hat", "cap"));
    EXPECT_FALSE(skeleton.setAttachment("nose", "hat"));
    // The setup pose names the attachment, not the skin, so the hat is looked up in girl and has
    // width 20.
    skeleton.setSlotsToSetupPose();
    EXPECT_EQ(widthOf(*skeleton.findSlot("hat")), 20);
}

TEST(SkeletonPose, BoundsCoverEveryAttachment) {
    auto data = load(R"({
      "bones": [{"name": "root"}, {"name": "far", "parent": "root", "x": 100, "y": -50}],
      "slots": [{"name": "a", "bone": "root", "attachment": "a"}, {"name": "b", "bone": "far", "attachment": "b"},
                {"name": "box", "bone": "root", "attachment": "box"}],
      "skins": {"default": {"a": {"a": {"width": 10, "height": 20}}, "b": {"b": {"width": 2, "height": 2}},
                            "box": {"box": {"type": "boundingbox", "vertices": [-500, -500, 500, 500]}}}}})");
    ASSERT_TRUE(data);
    Skeleton skeleton(*data);
    skeleton.updateWorldTransform();
    float minX, minY, maxX, maxY;
    ASSERT_TRUE(skeleton.getBounds(minX, minY, maxX, maxY));  // bounding boxes do not count
    // Region a covers -5..5 by -10..10 and b, centred on (100, -50), covers 99..101 by -51..-49.
    // Each region supplies two of the four edges. Had the box counted, the edges would be at 500.
    EXPECT_FLOAT_EQ(minX, -5);
    EXPECT_FLOAT_EQ(maxX, 101);
    EXPECT_FLOAT_EQ(minY, -51);
    EXPECT_FLOAT_EQ(maxY, 10);
    for (Slot& s : skeleton.getSlots()) s.setAttachment(nullptr);
    // With nothing to measure the call returns false, and the four values must not be used.
    EXPECT_FALSE(skeleton.getBounds(minX, minY, maxX, maxY));
}

namespace {
// Tip of a bone: its world position plus its length along its x axis.
void tipOf(const Bone& bone, float& x, float& y) {
    x = bone.worldX + bone.m00 * bone.data.length;
    y = bone.worldY + bone.m10 * bone.data.length;
}
}  // namespace

// The arm starts at 45 degrees in the world and the goal lies at 180 degrees from it, so full IK
// has to turn it by 135.
TEST(SkeletonPose, IkPointsOneBoneAtItsTarget) {
    auto data = load(R"({
      "bones": [{"name": "root", "rotation": 45}, {"name": "arm", "parent": "root", "length": 5},
                {"name": "goal", "x": -10, "y": 0}],
      "ik": [{"name": "aim", "bones": ["arm"], "target": "goal"}]})");
    ASSERT_TRUE(data);
    Skeleton skeleton(*data);
    skeleton.updateWorldTransform();
    const Bone& arm = *skeleton.findBone("arm");
    EXPECT_NEAR(arm.worldRotation, 180, 1e-3f);
    EXPECT_NEAR(arm.rotation, 0, 1e-6f);  // the local pose is untouched
    // Half of the 135 degrees is 67.5. The result also shows that every update starts again from
    // the local pose: starting from the last result, the arm would already point at the goal and
    // stay at 180.
    skeleton.getIkConstraints()[0].mix = 0.5f;
    skeleton.updateWorldTransform();
    EXPECT_NEAR(arm.worldRotation, 45 + 67.5f, 1e-3f);
}

// The shoulder is at (2, 0) and the target at (8, 12), about 13.4 away. That is between 10 - 8 and
// 10 + 8, so the tip can reach it exactly, with two possible elbows. The bend direction chooses
// between them.
TEST(SkeletonPose, IkBendsTwoBonesToReachTheTarget) {
    for (const char* bend : {"true", "false"}) {
        SCOPED_TRACE(bend);
        // The word from the loop is pasted in without quotes, so the JSON holds a real boolean.
        const std::string json = std::string(R"({
          "bones": [{"name": "root"}, {"name": "upper", "parent": "root", "x": 2, "length": 10, "rotation": 10},
                    {"name": "lower", "parent": "upper", "x": 10, "length": 8},
                    {"name": "goal", "x": 8, "y": 12}],
          "ik": [{"name": "leg", "bones": ["upper", "lower"], "target": "goal", "bendPositive": )") + bend + "}]}";
        auto data = load(json);
        ASSERT_TRUE(data);
        Skeleton skeleton(*data);
        skeleton.updateWorldTransform();
        float x, y;
        tipOf(*skeleton.findBone("lower"), x, y);
        EXPECT_NEAR(x, 8, 1e-2f);
        EXPECT_NEAR(y, 12, 1e-2f);
        // A positive bend turns the lower bone counter-clockwise: the elbow lies clockwise of the
        // line from the shoulder to the target.
        const Bone& lower = *skeleton.findBone("lower");
        // The cross product of shoulder to elbow with shoulder to target, where (6, 12) is the
        // target minus the shoulder. It is positive when the target lies counter-clockwise of the
        // elbow.
        const float cross = (lower.worldX - 2) * 12 - (lower.worldY - 0) * 6;
        EXPECT_EQ(cross > 0, std::string(bend) == "true");
        // The local angle that IK worked out has the sign of the bend: the lower bone turns back
        // towards the target from the side where the elbow lies.
        EXPECT_EQ(lower.rotationIK > 0, std::string(bend) == "true");
    }
}
