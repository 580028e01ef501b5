// Poses of two fixtures over whole loops, against a recorded reference: a change that makes the
// runtime faster must leave every bone and every world vertex where it was (to 1e-4 px).
// TOYPHONE_RECORD_POSES=1 writes the reference files instead of comparing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "SkeletonTestSupport.h"
#include "engine/FileUtils.h"
#include "skeleton/AnimationState.h"
#include "skeleton/Attachments.h"
#include "skeleton/Skeleton.h"

namespace {

using namespace skeleton_test;

// One recording: the fixture's base name, the animations to play together and the mirroring. The
// base name and flips also select the reference file.
struct PoseCase {
    const char* fixture;
    std::vector<const char*> tracks;  // one looping animation a track
    bool flipX, flipY;
};

// A file that cannot be opened gives an empty string, not an error, so the failure only shows when
// the text is parsed.
std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// One line a bone and a slot for every frame of 1/30 s over 2.4 s.
std::vector<std::string> recordPoses(const PoseCase& c) {
    const std::string base = fixture(c.fixture);
    auto atlas = skeleton::Atlas::parse(readText(base + ".atlas"), "", nullptr);
    auto data = load(readText(base + ".json"), atlas);
    // The ASSERT macros return without a value and cannot be used in a function that returns a
    // vector. The early return hands back no lines, and the caller's size check then stops the
    // test.
    EXPECT_TRUE(data);
    std::vector<std::string> lines;
    if (!data) return lines;
    skeleton::Skeleton pose(*data);
    pose.flipX = c.flipX;
    pose.flipY = c.flipY;
    skeleton::AnimationState state(*data);
    for (std::size_t i = 0; i < c.tracks.size(); ++i) EXPECT_TRUE(state.setAnimation(int(i), c.tracks[i], true));
    // Room for 32 vertices of x and y. An attachment that needs more writes nothing and its line
    // would hold only the name, so a fixture with bigger meshes needs a bigger buffer.
    std::vector<float> world(64);
    char buffer[64];
    // Frame 0 is recorded before any time passes and frame 72 at 72 / 30 = 2.4 s, which makes 73
    // poses.
    for (int frame = 0; frame <= 72; ++frame) {
        if (frame > 0) state.update(1.f / 30.f);
        // The order matters: apply changes the local pose, and the world values recorded below are
        // only brought up to date by updateWorldTransform.
        state.apply(pose);
        pose.updateWorldTransform();
        for (const skeleton::Bone& bone : pose.getBones()) {
            std::string line = "f" + std::to_string(frame) + " bone " + bone.getName();
            for (float v : {bone.worldX, bone.worldY, bone.worldScaleX, bone.worldScaleY, bone.m00,
                            bone.m01, bone.m10, bone.m11}) {
                // Six decimals keep the rounding error far below the 1e-4 that the comparison
                // allows.
                std::snprintf(buffer, sizeof buffer, " %.6f", double(v));
                line += buffer;
            }
            lines.push_back(line);
        }
        // Slots are written in draw order, so a change in that order also fails the comparison.
        for (const skeleton::Slot* slot : pose.getDrawOrder()) {
            std::string line = "f" + std::to_string(frame) + " slot " + slot->getName();
            const int n = skeleton::computeWorldVertices(*slot, world.data(), int(world.size()));
            for (int i = 0; i < n; ++i) {
                std::snprintf(buffer, sizeof buffer, " %.6f", double(world[std::size_t(i)]));
                line += buffer;
            }
            lines.push_back(line);
        }
    }
    return lines;
}

// Same words, numbers within the tolerance.
::testing::AssertionResult sameLine(const std::string& want, const std::string& got) {
    std::istringstream a(want), b(got);
    std::string x, y;
    while (a >> x) {
        if (!(b >> y)) return ::testing::AssertionFailure() << "shorter: " << got << "\nwanted: " << want;
        char* endX = nullptr;
        char* endY = nullptr;
        const double vx = std::strtod(x.c_str(), &endX), vy = std::strtod(y.c_str(), &endY);
        // A word counts as a number only if strtod used at least one character and left none over.
        // "f12" or a bone name is therefore compared as text.
        const bool numbers = *endX == '\0' && *endY == '\0' && endX != x.c_str() && endY != y.c_str();
        // 1.000000 against 1.000050 passes and against 1.000200 fails. A number against a word
        // falls to the text comparison and fails.
        if (numbers ? std::fabs(vx - vy) > 1e-4 : x != y)
            return ::testing::AssertionFailure() << "at " << x << " vs " << y << "\n got: " << got << "\nwant: " << want;
    }
    // The loop ends with the wanted words, so extra ones in the result have to be looked for
    // separately.
    if (b >> y) return ::testing::AssertionFailure() << "longer: " << got << "\nwanted: " << want;
    return ::testing::AssertionSuccess();
}

class RecordedPose : public ::testing::TestWithParam<PoseCase> {};

TEST_P(RecordedPose, MatchesTheReference) {
    const PoseCase& c = GetParam();
    // With both flips the name becomes rich_pose_flipx_flipy.poses, which keeps mirrored poses
    // apart from the plain ones.
    const std::string reference = fixture(std::string(c.fixture) + (c.flipX ? "_flipx" : "") +
                                          (c.flipY ? "_flipy" : "") + ".poses");
    const std::vector<std::string> lines = recordPoses(c);
    // Checked before the recording branch, so a fixture that failed to load cannot overwrite a
    // good reference with an empty file.
    ASSERT_GT(lines.size(), 100u);
    if (std::getenv("TOYPHONE_RECORD_POSES")) {
        std::ofstream out(reference);
        for (const std::string& l : lines) out << l << "\n";
        // Skipping also leaves the test here, so a recording run is not reported as a passed
        // comparison.
        GTEST_SKIP() << "recorded " << reference;
    }
    std::ifstream in(reference);
    ASSERT_TRUE(in) << reference;
    std::string want;
    std::size_t i = 0;
    for (; std::getline(in, want); ++i) {
        // Stops before lines[i] would be read past its end. The check after the loop covers the
        // opposite case, a reference that ends too early.
        ASSERT_LT(i, lines.size()) << "fewer lines than " << reference;
        ASSERT_TRUE(sameLine(want, lines[i])) << "line " << i + 1 << " of " << reference;
    }
    EXPECT_EQ(i, lines.size());
}

INSTANTIATE_TEST_SUITE_P(Fixtures, RecordedPose,
                         ::testing::Values(PoseCase{"real_size", {"walk", "look"}, false, false},
                                           PoseCase{"rich_pose", {"move"}, false, false},
                                           PoseCase{"rich_pose", {"move"}, true, true}));

}  // namespace
