/*
 * Loads skeleton JSON from disk into nodes and checks what the caller gets back. The fixture
 * points the engine's search paths at a temporary directory, write() puts a file there, scrambled
 * or plain, and Game::createScrambledSkeleton() is asked for it by relative path. Neither test
 * writes an atlas, so the checks stay on bones, animations and the loaded state, and on getting a
 * node rather than null when reading fails.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/DataUtils.h"
#include "engine/FileUtils.h"
#include "engine/Ref.h"
#include "shell/LogCapture.h"
#include "shell/SkeletonLoading.h"
#include "skeleton/SkeletonNode.h"

namespace {

const char* const kSkeleton = R"({"bones": [{"name": "root"}, {"name": "arm", "parent": "root", "length": 10, "x": 5}],
                                  "animations": {"wave": {}}})";

class SkeletonLoadingTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = ::testing::TempDir() + "toyphone_skeleton_loading/";
        files()->createDirectory(dir + "animations");
        // Taken before the next line replaces the whole list, so TearDown can put it back for
        // later tests in the process.
        saved = files()->getSearchPaths();
        files()->setSearchPaths({dir});
    }
    void TearDown() override {
        // Pooled objects go while this test's search path is still in force, so none of them
        // reaches the next test.
        engine::AutoreleasePool::current().clear();
        files()->setSearchPaths(saved);
    }
    static engine::FileUtils* files() { return engine::FileUtils::getInstance(); }
    // Writes the text as the asset pipeline stores skeletons, or plainly.
    void write(const std::string& path, std::string text, bool scramble) {
        // text is a copy, so scrambling it in place leaves kSkeleton plain for the next caller.
        if (scramble) encryptDecrypt(reinterpret_cast<unsigned char*>(text.data()), static_cast<int>(text.size()));
        ASSERT_TRUE(files()->writeStringToFile(text, dir + path));
    }

    std::string dir;
    std::vector<std::string> saved;
};

TEST_F(SkeletonLoadingTest, ScrambledFilesLoadWithTheBuildKeyAndScale) {
    write("animations/arm.json", kSkeleton, true);
    LogCapture quiet;  // no atlas: the skeleton has no attachments to look up
    skeleton::SkeletonNode* node = Game::createScrambledSkeleton("animations/arm.json", "animations/arm.atlas", 2.0f);
    ASSERT_NE(node, nullptr);
    ASSERT_TRUE(node->isLoaded());
    ASSERT_NE(node->findBone("arm"), nullptr);
    // The file gives x = 5 and the load scale is 2, so 5 * 2 = 10.
    EXPECT_FLOAT_EQ(node->findBone("arm")->data.x, 10.0f);
    EXPECT_NE(node->setAnimation(0, "wave", false), nullptr);
}

TEST_F(SkeletonLoadingTest, PlainOrMissingFilesGiveANodeThatDrawsNothing) {
    write("animations/plain.json", kSkeleton, false);
    LogCapture log;
    skeleton::SkeletonNode* plain = Game::createScrambledSkeleton("animations/plain.json", "animations/plain.atlas", 1);
    ASSERT_NE(plain, nullptr);
    // The plain file is read as if it were scrambled, so its bones are not found although the JSON
    // is valid.
    EXPECT_EQ(plain->findBone("arm"), nullptr);

    skeleton::SkeletonNode* missing = Game::createScrambledSkeleton("animations/none.json", "animations/none.atlas", 1);
    ASSERT_NE(missing, nullptr);
    EXPECT_FALSE(missing->isLoaded());
    bool reported = false;
    // Other lines may be logged as well, so one match is enough; the message holds the relative
    // path as it was passed in.
    for (const std::string& line : log.lines)
        reported = reported || line.find("Unable to read skeleton file: animations/none.json") != std::string::npos;
    EXPECT_TRUE(reported);
}

}  // namespace
