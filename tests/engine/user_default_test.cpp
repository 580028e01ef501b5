/*
 * Exercises a key-value store that lives in memory, reaches disk as JSON on flush and is loaded
 * again by the next getInstance after a destroy or a change of writable path. The fixture points
 * the store at a temporary directory, so tests can plant a file before the first getInstance or
 * inspect what a flush left. A file that cannot be loaded is moved to a ".corrupt" name with one
 * log line, and defaults are served instead. Cases that could hang or must die halfway run in a
 * forked child, whose results the parent checks from disk.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>

#include "ResourceTestSupport.h"
#include "engine/FileUtils.h"
#include "engine/Trace.h"
#include "engine/UserDefault.h"

using namespace engine;
using restest::LogCapture;
using restest::TempDir;

namespace {

// UserDefault is one shared instance tied to the writable path, so both have to be set up before a
// test and put back after it.
class UserDefaultTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Drops any store an earlier test left before the path changes, so the first getInstance
        // in the test loads from the temporary directory.
        UserDefault::destroyInstance();
        saved_ = FileUtils::getInstance()->getWritablePath();
        FileUtils::getInstance()->setWritablePath(dir.path);
    }
    void TearDown() override {
        // Goes before the path is restored, so this test's store is gone by the time the saved
        // path applies again.
        UserDefault::destroyInstance();
        FileUtils::getInstance()->setWritablePath(saved_);
    }
    // Drops the in-memory store and reads it back from disk.
    UserDefault* reload() {
        // Callers must go on with the returned pointer; the one they had belongs to the destroyed
        // store.
        UserDefault::destroyInstance();
        return UserDefault::getInstance();
    }
    std::string storePath() const { return dir.path + UserDefault::kFileName; }

    // Google Test builds a new fixture object for each test, so no test sees another's files.
    TempDir dir;
    std::string saved_;
};

}  // namespace

TEST_F(UserDefaultTest, EveryTypeSurvivesFlushAndReload) {
    UserDefault* store = UserDefault::getInstance();
    store->setBoolForKey("b_true", true);
    store->setBoolForKey("b_false", false);
    // The smallest 32-bit int is written as a subtraction because 2147483648 does not fit an int,
    // so negating it would not give an int expression.
    store->setIntegerForKey("i_neg", -2147483647 - 1);
    store->setIntegerForKey("i_big", 2147483647);
    // One third has no exact decimal form. The equality check after the reload therefore demands
    // that enough digits are written to get the same float back.
    store->setFloatForKey("f_third", 1.f / 3.f);
    store->setFloatForKey("f_neg", -1.5e-7f);
    // Mixes multi-byte UTF-8 with quotes and a newline, which JSON text must escape.
    store->setStringForKey("s_text", "h\xc3\xa9llo \"quoted\"\n\xe0\xb8\x81 \xf0\x9f\x90\xb6");
    store->setStringForKey("s_empty", "");
    store->setStringForKey("key with spaces / and \xe2\x9c\x93", "v");
    ASSERT_TRUE(store->flush());

    store = reload();
    // Defaults that differ from the stored values prove the values came from the file.
    EXPECT_TRUE(store->getBoolForKey("b_true", false));
    EXPECT_FALSE(store->getBoolForKey("b_false", true));
    EXPECT_EQ(store->getIntegerForKey("i_neg", 7), -2147483647 - 1);
    EXPECT_EQ(store->getIntegerForKey("i_big", 7), 2147483647);
    EXPECT_EQ(store->getFloatForKey("f_third", 7.f), 1.f / 3.f);
    EXPECT_EQ(store->getFloatForKey("f_neg", 7.f), -1.5e-7f);
    EXPECT_EQ(store->getStringForKey("s_text", "d"), "h\xc3\xa9llo \"quoted\"\n\xe0\xb8\x81 \xf0\x9f\x90\xb6");
    EXPECT_EQ(store->getStringForKey("s_empty", "d"), "");
    EXPECT_EQ(store->getStringForKey("key with spaces / and \xe2\x9c\x93", "d"), "v");
}

TEST_F(UserDefaultTest, NonFiniteFloatsAreRefusedSoTheStoreStaysReadable) {
    // JSON has no notation for infinity or NaN, so writing one could make the whole file
    // unreadable and lose the other keys with it.
    for (float bad : {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                      std::numeric_limits<float>::quiet_NaN()}) {
        SCOPED_TRACE(bad);
        UserDefault* store = UserDefault::getInstance();
        store->setFloatForKey("speed", 2.5f);
        store->setIntegerForKey("launches", 3);
        {
            // The inner scope limits the count to the refused call.
            LogCapture log;
            store->setFloatForKey("speed", bad);
            EXPECT_EQ(log.countWithPrefix("UserDefault: "), 1);
        }
        ASSERT_TRUE(store->flush());
        store = reload();
        EXPECT_EQ(store->getFloatForKey("speed", 7.f), 2.5f);  // the last finite value
        EXPECT_EQ(store->getIntegerForKey("launches", 7), 3);   // and the rest of the store with it
    }
}

TEST_F(UserDefaultTest, AbsentKeysGiveTheDefaults) {
    UserDefault* store = UserDefault::getInstance();
    store->setIntegerForKey("present", 5);
    EXPECT_TRUE(store->getBoolForKey("absent", true));
    EXPECT_FALSE(store->getBoolForKey("absent", false));
    EXPECT_EQ(store->getIntegerForKey("absent", 42), 42);
    EXPECT_EQ(store->getFloatForKey("absent", 2.5f), 2.5f);
    EXPECT_EQ(store->getStringForKey("absent", "fallback"), "fallback");
    EXPECT_EQ(store->getIntegerForKey("absent"), 0);
    EXPECT_EQ(store->getStringForKey("absent"), "");
    // A string is no number: the default wins rather than a parse of the text.
    store->setStringForKey("text", "12");
    EXPECT_EQ(store->getIntegerForKey("text", -1), -1);
    // Overwriting changes the type.
    store->setIntegerForKey("present", 1);
    store->setBoolForKey("present", false);
    // The stored false reads as integer 0. Getting 9 would mean the default was used, and 1 that
    // the old value survived.
    EXPECT_EQ(store->getIntegerForKey("present", 9), 0);
    EXPECT_FALSE(std::filesystem::exists(storePath())) << "nothing is written before flush";
}

TEST_F(UserDefaultTest, NewDataDirectoryLoadsItsOwnStore) {
    UserDefault::getInstance()->setIntegerForKey("k", 1);
    TempDir other;
    // The next getInstance loads from the new directory, so a pointer fetched before this call
    // must not be reused.
    FileUtils::getInstance()->setWritablePath(other.path);
    EXPECT_EQ(UserDefault::getInstance()->getIntegerForKey("k", -1), -1);
    // The old store was flushed on the way out.
    FileUtils::getInstance()->setWritablePath(dir.path);
    // `other` is deleted when the scope ends; by now the path points back to the fixture's
    // directory.
    EXPECT_EQ(UserDefault::getInstance()->getIntegerForKey("k", -1), 1);
}

TEST_F(UserDefaultTest, WritesAreTraced) {
    std::vector<std::string> events;
    Trace::setSink([&](const std::string& kind, const std::string& body) { events.push_back(kind + " " + body); });
    UserDefault* store = UserDefault::getInstance();
    store->setBoolForKey("sound", false);
    store->setStringForKey("name", "a\"b");
    store->flush();
    // The sink refers to the local `events`, so it must be removed before that vector goes away.
    Trace::setSink(nullptr);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0], "store {\"op\":\"set\",\"key\":\"sound\",\"type\":\"bool\",\"value\":false}");
    // The value a"b appears in the trace as a\"b; the further backslashes belong to the C++
    // literal.
    EXPECT_EQ(events[1], "store {\"op\":\"set\",\"key\":\"name\",\"type\":\"string\",\"value\":\"a\\\"b\"}");
    EXPECT_EQ(events[2], "store {\"op\":\"flush\"}");
}

TEST_F(UserDefaultTest, UnreadableStoreIsKeptAsideAndReportedOnce) {
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"garbage", "\x00\x01 not json at all"},
        {"truncated", "{\"frf34345654366\": 3, \"gdgdfdg444\": tr"},
        {"not an object", "[1, 2, 3]"},
        {"empty file", ""},
        {"deep nesting", std::string(5000, '[') + std::string(5000, ']')},
        {"trailing junk", "{\"a\": 1} xyz"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        UserDefault::destroyInstance();
        // Also removes the copy kept by the previous case. Otherwise ".corrupt" would be taken and
        // this case's bytes would land under another name.
        std::filesystem::remove_all(dir.path);
        std::filesystem::create_directories(dir.path);
        dir.write(UserDefault::kFileName, c.bytes);

        LogCapture log;
        UserDefault* store = UserDefault::getInstance();
        // The truncated case holds a complete 3 for this key, yet the default comes back: nothing
        // is salvaged from a file that fails to parse as a whole.
        EXPECT_EQ(store->getIntegerForKey("frf34345654366", -1), -1);
        EXPECT_TRUE(store->getBoolForKey("gdgdfdg444", true));
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_EQ(log.lines[0].rfind("UserDefault: ", 0), 0u) << log.lines[0];
        EXPECT_NE(log.lines[0].find(".corrupt"), std::string::npos) << log.lines[0];

        // The bad bytes are kept, and the next flush does not touch them.
        EXPECT_EQ(restest::readFile(storePath() + ".corrupt"), c.bytes);
        store->setIntegerForKey("frf34345654366", 4);
        ASSERT_TRUE(store->flush());
        EXPECT_EQ(restest::readFile(storePath() + ".corrupt"), c.bytes);
        EXPECT_EQ(reload()->getIntegerForKey("frf34345654366", -1), 4);
        // The capture is still running, so this also shows that the flush and the reload of the
        // repaired store log nothing.
        EXPECT_EQ(log.lines.size(), 1u);
    }
}

TEST_F(UserDefaultTest, SecondBadStoreDoesNotReplaceTheFirstKeptCopy) {
    dir.write(UserDefault::kFileName, "first bad");
    dir.write(std::string(UserDefault::kFileName) + ".corrupt", "older bad");
    LogCapture log;
    UserDefault::getInstance();
    EXPECT_EQ(restest::readFile(storePath() + ".corrupt"), "older bad");
    // With ".corrupt" taken, the next free numbered name is used, so both bad files survive.
    EXPECT_EQ(restest::readFile(storePath() + ".corrupt.1"), "first bad");
    EXPECT_EQ(log.lines.size(), 1u);
}

TEST_F(UserDefaultTest, StoreThatCannotBeMovedAsideIsNeverOverwritten) {
    if (::geteuid() == 0) {
        // Root ignores directory permissions. A directory in the store's place whose every kept-aside
        // name is taken by a non-empty directory cannot be renamed either.
        std::filesystem::create_directories(storePath() + "/inner");
        // A rename cannot replace a non-empty directory, hence the entry inside each one. With
        // suffixes 1 to 99 taken as well, no name is left.
        std::filesystem::create_directories(storePath() + ".corrupt/x");
        for (int n = 1; n < 100; ++n) {
            std::filesystem::create_directories(storePath() + ".corrupt." + std::to_string(n) + "/x");
        }
    } else {
        dir.write(UserDefault::kFileName, "bad");
        // Without write permission on the directory its files can still be read, but none can be
        // renamed or created.
        std::filesystem::permissions(dir.path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    }
    LogCapture log;
    UserDefault* store = UserDefault::getInstance();
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("will not be saved"), std::string::npos) << log.lines[0];
    store->setIntegerForKey("k", 1);
    // The flush must report failure instead of replacing the bad file, while the value stays
    // usable in memory.
    EXPECT_FALSE(store->flush());
    EXPECT_EQ(store->getIntegerForKey("k", 0), 1);
    // Write access is needed again for the temporary directory to be cleaned up.
    std::filesystem::permissions(dir.path, std::filesystem::perms::owner_all);
}

// A writer killed at any moment of a flush leaves the previous or the new store, never a broken one.
TEST_F(UserDefaultTest, KilledWriterNeverLeavesAnUnloadableStore) {
    // Waits in microseconds, counted from the child's first complete flush, spread out so that the
    // kill lands at different points of later flushes.
    const int delaysMicros[] = {0, 50, 150, 300, 700, 1200, 2000, 3500, 5000, 8000, 11000, 15000};
    int sawProgress = 0;
    for (int delay : delaysMicros) {
        SCOPED_TRACE(delay);
        UserDefault::destroyInstance();
        // Lets the child tell the parent that one whole store is on disk; without it an early kill
        // could leave no store to load.
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ready[0]);
            UserDefault* store = UserDefault::getInstance();
            for (int i = 1;; ++i) {
                store->setIntegerForKey("counter", i);
                // Length and letter both follow from i, so the parent can tell whether all values
                // come from the same flush. For i = 1 this is 20001 times 'b'.
                store->setStringForKey("payload", std::string(20000 + i % 977, char('a' + i % 26)));
                store->setFloatForKey("half", float(i) / 2.f);
                store->flush();
                if (i == 1) {
                    const char byte = 1;
                    // _exit ends the child at once, without running the exit handlers it inherited
                    // from the test process.
                    if (::write(ready[1], &byte, 1) != 1) ::_exit(2);
                }
            }
        }
        ::close(ready[1]);
        char byte = 0;
        // The parent has closed its own write end, so if the child dies early this returns 0
        // instead of waiting forever.
        ASSERT_EQ(::read(ready[0], &byte, 1), 1);
        ::close(ready[0]);
        ::usleep(useconds_t(delay));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        // The child loops without end, so a normal exit would mean that its pipe write failed.
        ASSERT_TRUE(WIFSIGNALED(status));

        LogCapture log;
        UserDefault* store = UserDefault::getInstance();
        EXPECT_TRUE(log.lines.empty()) << log.lines.front();
        const int counter = store->getIntegerForKey("counter", 0);
        ASSERT_GE(counter, 1);
        EXPECT_EQ(store->getStringForKey("payload"), std::string(20000 + counter % 977, char('a' + counter % 26)));
        EXPECT_EQ(store->getFloatForKey("half"), float(counter) / 2.f);
        // Each child counts from 1 again, so a value above 1 proves that a later flush of this
        // round was completed. Short delays may not get that far; one round that does is enough.
        sawProgress += counter > 1 ? 1 : 0;
    }
    EXPECT_GT(sawProgress, 0) << "the writer never got past its first flush";
}

TEST_F(UserDefaultTest, AFifoInTheStoresPlaceIsRefusedAtOnceAndKeptAside) {
    ASSERT_EQ(::mkfifo(storePath().c_str(), 0600), 0);
    // Opened the usual way, the read would wait for a writer for good: a child shows it does not.
    const pid_t child = ::fork();
    // The alarm ends a hung child by signal after ten seconds. That fails the WIFEXITED check
    // below, so a blocked open shows up as a test failure and not as a stuck run.
    if (child == 0) {
        ::alarm(10);
        LogCapture log;
        UserDefault* store = UserDefault::getInstance();
        // Failed expectations in the child would not reach the parent's result, so the checks are
        // folded into one bool and passed on as the exit status.
        const bool fine = store->getIntegerForKey("k", 7) == 7 && log.lines.size() == 1 &&
                          log.lines[0].find("not a regular file") != std::string::npos;
        store->setIntegerForKey("k", 1);
        ::_exit(fine && store->flush() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the start hung on the FIFO";
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(std::filesystem::is_fifo(storePath() + ".corrupt"));
    // The parent has loaded no store so far. The 1 comes from the regular file the child flushed
    // after the FIFO was moved away.
    EXPECT_EQ(reload()->getIntegerForKey("k", 7), 1);
}

TEST_F(UserDefaultTest, AValueOfTheWrongTypeGivesTheDefaultAndOneLinePerKey) {
    dir.write(UserDefault::kFileName,
              R"({"flag": "yes", "count": [1], "ratio": {"a": 1}, "name": 12, "good": 3, "alsoFlag": 1})");
    LogCapture log;
    UserDefault* store = UserDefault::getInstance();
    struct Case {
        const char* key;
        // Returns true when the default came back. For "flag" the default is itself true, so the
        // value read serves as the answer.
        std::function<bool()> readsDefault;
        const char* says;
    } cases[] = {
        {"flag", [&] { return store->getBoolForKey("flag", true); }, "holds a string where a boolean is read"},
        {"count", [&] { return store->getIntegerForKey("count", 5) == 5; }, "holds a list where an integer is read"},
        {"ratio", [&] { return store->getFloatForKey("ratio", 0.5f) == 0.5f; }, "holds an object where a number is read"},
        {"name", [&] { return store->getStringForKey("name", "x") == "x"; }, "holds an integer where a string is read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        log.lines.clear();
        EXPECT_TRUE(c.readsDefault());
        // The second read must stay silent: a wrong type is logged once per key, not once per
        // read.
        EXPECT_TRUE(c.readsDefault()) << "read twice";
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find(std::string("\"") + c.key + "\""), std::string::npos) << log.lines[0];
        EXPECT_NE(log.lines[0].find(c.says), std::string::npos) << log.lines[0];
    }
    log.lines.clear();
    EXPECT_EQ(store->getIntegerForKey("good", 0), 3);
    EXPECT_TRUE(store->getBoolForKey("alsoFlag", false)) << "a number reads as a boolean, as before";
    EXPECT_TRUE(log.lines.empty());
    // A wrong type affects just its own key. The file parsed well, so it is not moved aside.
    EXPECT_FALSE(std::filesystem::exists(storePath() + ".corrupt")) << "the store itself is fine";
}
