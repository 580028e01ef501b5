/*
 * Runs the shared FileUtils instance against real files in a temporary directory and checks how
 * names resolve, what reads and writes return, and which paths are refused. The instance outlives
 * each test, so the fixture saves its search paths and resource root, starts with an empty list
 * and a fresh root, and puts both back. Failures are checked twice: by the returned value and by
 * the captured log lines.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "ResourceTestSupport.h"
#include "engine/FileUtils.h"

using namespace engine;
using restest::LogCapture;
using restest::TempDir;

namespace {

class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = files->getSearchPaths();
        savedRoot_ = files->getDefaultResourceRootPath();
        files->setSearchPaths({});
        files->setDefaultResourceRootPath(root.path);
    }
    void TearDown() override {
        // The root goes back first, so that a relative entry among the saved search paths is
        // completed with its own root and not the temporary one.
        files->setDefaultResourceRootPath(savedRoot_);
        files->setSearchPaths(saved_);
    }
    FileUtils* files = FileUtils::getInstance();
    // Tests append names straight to root.path, so it has to end with a slash.
    TempDir root;
    std::vector<std::string> saved_;
    std::string savedRoot_;
};

}  // namespace

TEST_F(FileUtilsTest, SearchOrderFollowsAppendAndFront) {
    root.write("a/same.txt", "from a");
    root.write("b/same.txt", "from b");
    root.write("b/only_b.txt", "b only");
    root.write("c/same.txt", "from c");
    root.write("rootfile.txt", "root");

    files->addSearchPath("a");
    files->addSearchPath(root.path + "b");  // absolute form
    EXPECT_EQ(files->fullPathForFilename("same.txt"), root.path + "a/same.txt");
    EXPECT_EQ(files->fullPathForFilename("only_b.txt"), root.path + "b/only_b.txt");

    files->addSearchPath("c", true);
    EXPECT_EQ(files->fullPathForFilename("same.txt"), root.path + "c/same.txt");
    // Entries are kept as absolute paths with a closing slash, however they were given: "a" and
    // root.path + "b" come back in the same form.
    EXPECT_EQ(files->getSearchPaths(),
              (std::vector<std::string>{root.path + "c/", root.path + "a/", root.path + "b/"}));

    // Adding a path again keeps its place.
    files->addSearchPath("a/");
    // Even a request for the front does not move a known path, so c still wins below.
    files->addSearchPath("a", true);
    EXPECT_EQ(files->getSearchPaths().size(), 3u);
    EXPECT_EQ(files->fullPathForFilename("same.txt"), root.path + "c/same.txt");

    // The resource root is searched last.
    EXPECT_EQ(files->fullPathForFilename("rootfile.txt"), root.path + "rootfile.txt");

    // This replaces the whole list: a and c still hold same.txt but are no longer searched.
    files->setSearchPaths({"b"});
    EXPECT_EQ(files->fullPathForFilename("same.txt"), root.path + "b/same.txt");
}

TEST_F(FileUtilsTest, ResolutionMissesGiveEmptyPath) {
    root.write("assets/dir/file.txt", "x");
    files->addSearchPath("assets");
    struct Case {
        std::string name;
        std::string expected;
    } cases[] = {
        {"dir/file.txt", root.path + "assets/dir/file.txt"},
        {"dir", ""},  // a directory is not a file
        {"missing.txt", ""},
        {"", ""},
        {root.path + "assets/dir/file.txt", root.path + "assets/dir/file.txt"},
        {root.path + "assets/nothing.txt", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(files->fullPathForFilename(c.name), c.expected) << c.name;
        // isFileExist must agree with the lookup: true exactly when a path was found.
        EXPECT_EQ(files->isFileExist(c.name), !c.expected.empty()) << c.name;
    }
    EXPECT_TRUE(files->isDirectoryExist(root.path + "assets/dir"));
    EXPECT_FALSE(files->isDirectoryExist(root.path + "assets/dir/file.txt"));
}

TEST_F(FileUtilsTest, WholeFileReadsKeepEveryByte) {
    // The length is explicit because the text holds a zero byte after "a". It counts the eleven
    // written characters plus the literal's closing zero.
    const std::string bytes("a\0b\r\n\xff\xfe end", 12);
    root.write("data/blob.bin", bytes);
    files->addSearchPath("data");
    EXPECT_EQ(files->getStringFromFile("blob.bin"), bytes);
    const std::vector<uint8_t> data = files->getDataFromFile("blob.bin");
    EXPECT_EQ(std::string(data.begin(), data.end()), bytes);
    EXPECT_EQ(files->getFileSize("blob.bin"), 12);

    LogCapture log;
    EXPECT_EQ(files->getStringFromFile("nope.bin"), "");
    EXPECT_TRUE(files->getDataFromFile("nope.bin").empty());
    EXPECT_EQ(files->getFileSize("nope.bin"), -1);
    // Three calls miss but two lines are logged; the next check rules out lines with another
    // prefix.
    EXPECT_EQ(log.countWithPrefix("FileUtils: "), 2);
    EXPECT_EQ(log.lines.size(), 2u);
}

TEST_F(FileUtilsTest, WritablePathEndsWithSlashAndIsCreated) {
    // The fixture does not save the writable path, so this test restores it itself.
    const std::string saved = files->getWritablePath();
    files->setWritablePath(root.path + "deep/data");
    EXPECT_EQ(files->getWritablePath(), root.path + "deep/data/");
    EXPECT_TRUE(files->isDirectoryExist(root.path + "deep/data"));

    EXPECT_TRUE(files->writeStringToFile("hello", files->getWritablePath() + "w.txt"));
    EXPECT_EQ(restest::readFile(root.path + "deep/data/w.txt"), "hello");
    {
        LogCapture log;
        // Writing does not create parent directories, unlike setWritablePath above.
        EXPECT_FALSE(files->writeStringToFile("x", root.path + "no/such/dir/w.txt"));
        EXPECT_EQ(log.countWithPrefix("FileUtils: "), 1);
    }
    files->setWritablePath(saved);
}

TEST_F(FileUtilsTest, WhatIsNotARegularFileIsRefusedAtOnce) {
    const std::string fifo = root.path + "pipe";
    // Opening a pipe for reading normally waits for a writer, so a reader that did not check the
    // file type could hang here.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    root.write("folder/inside.txt", "x");
    const std::pair<std::string, const char*> cases[] = {
        {fifo, "not a regular file"},
        {root.path + "folder", "not a regular file"},
        {"/dev/null", "not a regular file"},
        {root.path + "absent", "no such file"},
    };
    for (const auto& [path, why] : cases) {
        SCOPED_TRACE(path);
        // The old text shows that a failed read clears its output.
        std::string text = "left over", reason;
        EXPECT_FALSE(readRegularFile(path, text, reason));
        EXPECT_EQ(reason, why);
        EXPECT_TRUE(text.empty());
        // Capture starts after the direct read, so the single line comes from getStringFromFile.
        LogCapture log;
        EXPECT_EQ(files->getStringFromFile(path), "");
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_EQ(log.lines[0].rfind("FileUtils: ", 0), 0u);
    }
    root.write("plain.txt", "words");
    std::string text, reason;
    EXPECT_TRUE(readRegularFile(root.path + "plain.txt", text, reason));
    EXPECT_EQ(text, "words");
}
