// A process installing a voice pack of a few thousand files is killed with
// SIGKILL at each named moment of the install, then started again: the pack
// folder is then the old pack or the new one exactly, the installed flag
// agrees with it, and the next update installs cleanly.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zip.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "engine/PackageFiles.h"
#include "support/LocalHttpServer.h"

// The program has to declare this POSIX variable itself. The spawned child gets this environment,
// which is how the settings path set by the fixture reaches it.
extern char** environ;

namespace {
namespace fs = std::filesystem;
using testsupport::LocalHttpServer;

constexpr int kFiles = 3000;

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// What a pack folder holds, the file list of the install left out (it is checked on its own).
std::map<std::string, std::string> treeOf(const fs::path& folder) {
    std::map<std::string, std::string> tree;
    // A missing folder and an empty one both give an empty map, so callers that care about the
    // difference ask fs::exists themselves.
    if (!fs::exists(folder)) return tree;
    for (const auto& item : fs::recursive_directory_iterator(folder)) {
        const std::string name = fs::relative(item.path(), folder).string();
        // The name is relative to the pack folder, so only a project.files at its top is left out.
        if (name == "project.files") continue;
        // Folders get a trailing slash and an empty body. An empty folder therefore still counts
        // in a comparison, and a file can't pass for a folder of the same name.
        tree[item.is_directory() ? name + "/" : name] = item.is_directory() ? "" : readFile(item.path());
    }
    return tree;
}

// A child process with its stdin and stdout on pipes.
struct Child {
    // Above 0 only while there is a process to reap. wait() and killHard() set it back to -1 so
    // that the destructor doesn't signal a number the system may have given to another process.
    pid_t pid = -1;
    int in = -1, out = -1;
    std::string buffer;

    // args[0] is used as a path, as posix_spawn does no PATH search. The argv pointers reach into
    // args, which outlives the spawn call.
    Child(const std::vector<std::string>& args) {
        int toChild[2], fromChild[2];
        if (::pipe(toChild) != 0 || ::pipe(fromChild) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, toChild[0], 0);
        posix_spawn_file_actions_adddup2(&actions, fromChild[1], 1);
        // The child closes the parent's ends. If it kept the write end of its own stdin, it would
        // not see the end of input when the parent closes its side.
        posix_spawn_file_actions_addclose(&actions, toChild[1]);
        posix_spawn_file_actions_addclose(&actions, fromChild[0]);
        std::vector<char*> argv;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
        // Once the child is started, the parent closes the two ends that belong to it. With the
        // parent's copy of fromChild[1] open, a dead child would never show as the end of the
        // output in line().
        posix_spawn_file_actions_destroy(&actions);
        ::close(toChild[0]);
        ::close(fromChild[1]);
        in = toChild[1];
        out = fromChild[0];
    }
    // A copy would kill and close the same process and pipes twice. spawn() can still return a
    // Child, because the object is built directly in the caller's variable.
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    ~Child() {
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
        if (in >= 0) ::close(in);
        if (out >= 0) ::close(out);
    }
    // The next line, or "" at the end of the output or after a minute.
    std::string line() {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        for (;;) {
            // One read may bring several lines or half of one. What follows the newline stays in
            // buffer for the next call; a last piece without a newline is not returned.
            const std::size_t nl = buffer.find('\n');
            if (nl != std::string::npos) {
                std::string l = buffer.substr(0, nl);
                buffer.erase(0, nl + 1);
                return l;
            }
            // The wait is cut into 200 ms slices so that the deadline is looked at even when the
            // child stays silent.
            pollfd p{out, POLLIN, 0};
            if (std::chrono::steady_clock::now() > end || ::poll(&p, 1, 200) < 0) return "";
            // POLLHUP alone also goes on to read(), which hands out what is left in the pipe and
            // then 0, the end of the output.
            if (!(p.revents & (POLLIN | POLLHUP))) continue;
            char chunk[512];
            const ssize_t n = ::read(out, chunk, sizeof chunk);
            if (n <= 0) return "";
            buffer.append(chunk, std::size_t(n));
        }
    }
    // The negation uses the result of write(), since a plain cast to void does not quiet the
    // unused-result warning of some compilers.
    void say(const std::string& text) { (void)!::write(in, text.data(), text.size()); }
    // Waits for the end; the exit status, or -1.
    int wait() {
        int status = 0;
        const pid_t got = ::waitpid(pid, &status, 0);
        pid = -1;
        // A child ended by a signal has no exit status and gives -1, so a crash can't pass for the
        // 0 the tests expect.
        return got > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    void killHard() {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        // The waitpid before this returns once the process is gone, so nothing writes to the pack
        // folder while the test looks at it.
        pid = -1;
    }
};

// Owns the server, a temporary folder and the expected trees by version. The server is a member
// and so exists before the constructor body, which writes its address into the settings file.
struct PackKillTest : ::testing::Test {
    PackKillTest() {
        std::string pattern = ::testing::TempDir() + "toyphone_packkill_XXXXXX";
        // mkdtemp writes the final name over the X characters, so it needs a buffer it may change.
        root = mkdtemp(pattern.data());
        data = root / "data";
        const fs::path settings = root / "settings.json";
        // The unnamed stream closes at the end of this statement, so the file is complete before a
        // child reads it.
        std::ofstream(settings) << R"({"voicePackServer": ")" << server.url("/") << R"("})";
        setenv("TOYPHONE_SETTINGS", settings.c_str(), 1);
    }
    ~PackKillTest() override {
        unsetenv("TOYPHONE_SETTINGS");
        fs::remove_all(root);
    }

    // Version `v` of a pack of kFiles voices, served as the generator lays packs out.
    void servePack(int version) {
        const std::string zipPath = (root / "pack.zip").string();
        int err = 0;
        zip_t* z = zip_open(zipPath.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
        // libzip keeps only pointers to these buffers and reads them in zip_close. All bodies are
        // therefore built before the first pointer is taken, and they must live until the archive
        // is closed.
        std::vector<std::string> bodies;
        bodies.reserve(kFiles);
        for (int i = 0; i < kFiles; ++i) bodies.push_back("voice " + std::to_string(i) + " of version " +
                                                          std::to_string(version) + std::string(200, 'v'));
        for (int i = 0; i < kFiles; ++i) {
            zip_source_t* src = zip_source_buffer(z, bodies[std::size_t(i)].data(), bodies[std::size_t(i)].size(), 0);
            const zip_int64_t index = zip_file_add(z, entryName(i).c_str(), src, ZIP_FL_OVERWRITE);
            // The bodies are mostly one repeated letter and would shrink to little. Stored as they
            // are, 3000 bodies of at least 220 bytes keep the archive above 660,000 bytes.
            zip_set_file_compression(z, zip_uint64_t(index), ZIP_CM_STORE, 0);
        }
        zip_close(z);
        const std::string bytes = readFile(zipPath);
        const std::string base = server.url("/es/");
        // Both manifests start with this text, so their versions agree. version.manifest just
        // closes the object, while project.manifest adds the assets.
        const std::string head = R"({"version": ")" + std::to_string(version) + R"(", "packageUrl": ")" + base +
                                 R"(", "remoteManifestUrl": ")" + base + R"(project.manifest", "remoteVersionUrl": ")" +
                                 base + R"(version.manifest")";
        const std::string manifest = head + R"(, "assets": {"sound_pack_es": {"path": "sound_pack_es.zip", "md5": ")" +
                                     engine::md5Hex(bytes) + R"(", "compressed": true}}})";
        // Slow enough that a stop during the download lands while bytes still flow.
        LocalHttpServer::Reply reply;
        reply.body = bytes;
        // At 64 KiB per piece the archive goes out in more than ten pieces, 5 ms apart.
        reply.dripBytes = 64 << 10;
        reply.dripMilliseconds = 5;
        server.serve("/es/sound_pack_es.zip", reply);
        server.serve("/es/version.manifest", head + "}");
        server.serve("/es/project.manifest", manifest);
        // The tree that treeOf must find after an install: the two folders, every voice and the
        // manifest as served. It is kept by version, so the old pack can still be compared after a
        // newer one is served.
        auto& tree = trees[version];
        tree.clear();
        tree["sound_pack_es/"] = "";
        tree["sound_pack_es/voices/"] = "";
        for (int i = 0; i < kFiles; ++i) tree[entryName(i)] = bodies[std::size_t(i)];
        tree["project.manifest"] = manifest;
    }
    static std::string entryName(int i) { return "sound_pack_es/voices/" + std::to_string(i) + ".mp3"; }

    Child spawn(const std::string& stage, const std::string& mode) {
        return Child({TOYPHONE_PACK_CHILD, data.string(), stage, mode});
    }
    // A whole run without a stop; its "end" line.
    std::string install() {
        // "none" is no name in kStages, so the child has no moment to pause at. Its output is read
        // to the end before wait(), since a child blocked on a full pipe would not exit.
        Child child = spawn("none", "download");
        std::string l, end;
        while (!(l = child.line()).empty())
            if (l.rfind("end ", 0) == 0) end = l;
        EXPECT_EQ(child.wait(), 0);
        return end;
    }

    LocalHttpServer server{2000};
    fs::path root, data;
    std::map<int, std::map<std::string, std::string>> trees;
};

// The names are passed to the child, which must answer "paused" and the same name; a new stage has
// to be known on both sides.
const char* const kStages[] = {"downloading", "unpacking", "staged",   "marked",
                               "old-aside",   "swapped",   "unmarked", "installed"};

// Runs 2 x 8 = 16 cases. Each one starts from an empty data folder, or from version 1 for an
// update, is killed while installing version 2, is restarted to check what is left, and then
// installs version 3.
TEST_F(PackKillTest, AKilledInstallLeavesTheOldPackOrTheNewOneAndTheNextUpdateInstallsCleanly) {
    for (bool firstInstall : {true, false}) {
        for (const char* stage : kStages) {
            SCOPED_TRACE(std::string(firstInstall ? "first install, killed at " : "update, killed at ") + stage);
            fs::remove_all(data);
            fs::create_directories(data);
            if (!firstInstall) {
                servePack(1);
                ASSERT_EQ(install(), "end installed 1 finished");
                ASSERT_EQ(treeOf(data / "es"), trees[1]);
            }
            servePack(2);
            {
                Child child = spawn(stage, "download");
                std::string l;
                // Passes over other output. An empty line means that the child ended or went
                // silent, and the check below then fails instead of killing it at the wrong
                // moment.
                while (!(l = child.line()).empty() && l.rfind("paused", 0) != 0) {
                }
                ASSERT_EQ(l, std::string("paused ") + stage);
                child.killHard();
            }

            // The next start puts things right before anything looks at the pack.
            Child next = spawn("none", "wait");
            // This line is read before the folder is looked at. The child then waits for "go", so
            // the tree doesn't change during the checks.
            const std::string start = next.line();
            const auto tree = treeOf(data / "es");
            const bool isOld = !firstInstall && tree == trees[1];
            const bool isNew = tree == trees[2];
            // No pack at all is a fair outcome only for a first install; an update must still have
            // version 1 or 2.
            const bool isNone = firstInstall && !fs::exists(data / "es");
            EXPECT_TRUE(isOld || isNew || isNone) << tree.size() << " entries";
            std::printf("%s killed at %s: %s pack after the restart\n", firstInstall ? "first install" : "update",
                        stage, isNew ? "new" : isOld ? "old" : isNone ? "no" : "a mixed");
            EXPECT_EQ(start, std::string("start installed ") + (isNone ? "0" : "1"));
            for (const char* leftover : {"es.staging", "es.old", "es.fetch", "es.swap"})
                EXPECT_FALSE(fs::exists(data / leftover)) << leftover;
            if (!isNone) {
                EXPECT_TRUE(fs::is_regular_file(data / "es" / "project.files"));
            }

            // Served before "go", so the waiting child finds version 3 when it starts its update.
            servePack(3);
            next.say("go\n");
            std::string l, end;
            while (!(l = next.line()).empty())
                if (l.rfind("end ", 0) == 0) end = l;
            EXPECT_EQ(next.wait(), 0);
            EXPECT_EQ(end, "end installed 1 finished");
            EXPECT_EQ(treeOf(data / "es"), trees[3]);
        }
    }
}

}  // namespace
