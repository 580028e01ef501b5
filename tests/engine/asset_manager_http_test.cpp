// Pack updates against a real HTTP server on the loopback: whatever goes
// wrong, the pack installed before stays byte for byte as it was, and a
// later update with good files installs cleanly.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <zip.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "engine/AssetManager.h"
#include "engine/EventDispatcher.h"
#include "engine/FileUtils.h"
#include "engine/PackageFiles.h"
#include "support/Harness.h"
#include "support/LocalHttpServer.h"

using namespace engine;
using testsupport::Harness;
using testsupport::LocalHttpServer;
using Code = EventAssetManager::EventCode;
namespace fs = std::filesystem;

namespace {

// One file inside a zip. Tests pass these in a vector, so the entries are written in the order
// given and a test can rely on which one comes last.
struct Entry {
    std::string name, bytes;
};

// A zip of the entries, stored (so bytes can be changed in place) or deflated.
std::string zipOf(const std::vector<Entry>& entries, bool deflate, const std::string& scratch) {
    // The name is appended directly, so scratch must end in a slash. Each call reuses the same
    // file and removes it both before and after, so no archive is built on top of an older one.
    const std::string path = scratch + "built.zip";
    fs::remove(path);
    int err = 0;
    zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    for (const Entry& e : entries) {
        // libzip does not copy this buffer (the last argument, 0, also leaves freeing to the
        // caller). It is read only when zip_close writes the archive, so the entries must stay
        // alive and unchanged until then.
        zip_source_t* src = zip_source_buffer(z, e.bytes.data(), e.bytes.size(), 0);
        const zip_int64_t index = zip_file_add(z, e.name.c_str(), src, ZIP_FL_OVERWRITE);
        zip_set_file_compression(z, zip_uint64_t(index), deflate ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 0);
    }
    // The archive reaches the disk in this call, so the file can be read back only afterwards.
    zip_close(z);
    std::ifstream in(path, std::ios::binary);
    std::string out((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    fs::remove(path);
    return out;
}

// Takes a snapshot of a folder as relative path to contents. Comparing two snapshots with == shows
// a changed byte, a missing file, and also an extra file or empty folder. A folder that doesn't
// exist gives an empty map rather than an error.
std::map<std::string, std::string> treeOf(const std::string& folder) {
    std::map<std::string, std::string> tree;
    if (!fs::exists(folder)) return tree;
    for (const auto& item : fs::recursive_directory_iterator(folder)) {
        const std::string name = fs::relative(item.path(), folder).string();
        if (item.is_directory()) {
            // The trailing slash keeps a folder apart from an empty file of the same name, which
            // would otherwise look equal in the map.
            tree[name + "/"] = "";
            continue;
        }
        std::ifstream in(item.path(), std::ios::binary);
        tree[name] = std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    return tree;
}

// The order matters: "e" becomes the fifth and last entry of a pack, the one the CRC case damages
// after four good entries.
const std::vector<std::string> kNames = {"a", "b", "c", "d", "e"};

// The version is written into the contents, so a test can tell which pack a file came from: for
// "v2", sound_pack_es/a.mp3 holds "a-v2".
std::vector<Entry> packEntries(const std::string& version) {
    std::vector<Entry> entries;
    for (const std::string& n : kNames) entries.push_back({"sound_pack_es/" + n + ".mp3", n + "-" + version});
    return entries;
}

// Holds what the tests share: a local server, an app folder with the shipped manifest, a storage
// folder with the installed pack, and a record of the events. The usual order is
// installVersion1(), snapshot, serve the replies, makeManager(), update(), settle(), then compare
// events and files.
struct PackUpdateTest : ::testing::Test {
    PackUpdateTest() {
        h.director().runWithScene(Scene::create());
        storage = h.writableDir() + "es/";
        app = h.writableDir() + "app/";
        fs::create_directories(app + "assets_manager");
        savedPaths = FileUtils::getInstance()->getSearchPaths();
        // With the app folder as the only search path, the relative name
        // "assets_manager/local_es.manifest" given to the manager leads to the file
        // installVersion1() writes there.
        FileUtils::getInstance()->setSearchPaths({app});
        h.frame();
    }
    // FileUtils is a shared instance that outlives the fixture, so the paths are put back or later
    // tests would go on searching this fixture's folder.
    ~PackUpdateTest() override { FileUtils::getInstance()->setSearchPaths(savedPaths); }

    // Builds a manifest with a single asset, "pack". The values are pasted into the JSON without
    // escaping, so they must not contain quotes or backslashes. An empty md5 is written as an
    // empty string, which is how the case without an md5 is made.
    std::string manifest(const std::string& version, const std::string& path, const std::string& md5,
                         bool compressed) const {
        const std::string base = server.url("/es/");
        return R"({"version": ")" + version + R"(", "packageUrl": ")" + base + R"(", "remoteManifestUrl": ")" + base +
               R"(project.manifest", "assets": {"pack": {"path": ")" + path + R"(", "md5": ")" + md5 +
               R"(", "compressed": )" + (compressed ? "true" : "false") + "}}}";
    }
    // Version 1 as an earlier update left it: the files and the stored manifest.
    void installVersion1() {
        // Loops call this once per case, and the case before may have installed version 3, so the
        // folder is emptied to give each case the same start.
        fs::remove_all(storage);
        for (const Entry& e : packEntries("v1")) {
            fs::create_directories(fs::path(storage + e.name).parent_path());
            std::ofstream(storage + e.name, std::ios::binary) << e.bytes;
        }
        // The temporary stream closes at the end of the statement, so the manifest is complete on
        // disk before a manager is created. The zip used for the md5 is built in the writable
        // folder, outside storage, and so leaves nothing in the snapshots.
        std::ofstream(storage + AssetManager::STORED_MANIFEST)
            << manifest("1", "pack.zip", md5Hex(zipOf(packEntries("v1"), false, h.writableDir())), true);
        std::ofstream(app + "assets_manager/local_es.manifest") << manifest("1", "pack.zip", "", true);
    }
    AssetManager* makeManager() {
        AssetManager* m = AssetManager::create("assets_manager/local_es.manifest", storage);
        // The reference keeps the manager alive until the fixture ends, so tests can use the plain
        // pointer that is returned.
        managers.emplace_back(m);
        events.clear();
        auto* l = EventListenerAssetManager::create(m, [this](EventAssetManager* e) {
            // Progress events vary in number with timing, so they stay out of the record and
            // steps() can be compared exactly. Only those of the "pack" asset reach the hook,
            // which means a test using it acts during the pack's download and not during the
            // manifest's.
            if (e->getEventCode() == Code::UPDATE_PROGRESSION) {
                if (onProgress && e->getAssetId() == "pack") onProgress(e->getAssetManager());
                return;
            }
            events.push_back({e->getEventCode(), e->getMessage()});
        });
        h.director().getEventDispatcher()->addEventListenerWithFixedPriority(l, 1);
        return m;
    }
    // Frames until the update has delivered its last event (bounded: about ten seconds at most).
    void settle(AssetManager* m) {
        // The update may not have delivered anything yet, so an empty record also keeps the loop
        // going. 5000 rounds of 2 ms give the ten seconds; a test that runs into the bound fails
        // on its own checks afterwards.
        for (int i = 0; i < 5000 && (m->isUpdating() || events.empty()); ++i) {
            h.frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        h.frame();
    }
    std::vector<Code> steps() const {
        std::vector<Code> out;
        for (const auto& e : events) out.push_back(e.first);
        return out;
    }

    // Members are destroyed in reverse order. The managers, declared last, are released first,
    // while the hook, the event record, the server and the harness still exist.
    Harness h;
    LocalHttpServer server;
    std::string storage, app;
    std::vector<std::string> savedPaths;
    std::vector<std::pair<Code, std::string>> events;
    std::function<void(AssetManager*)> onProgress;
    std::vector<RefPtr<AssetManager>> managers;
};

// Runs each case twice over. First comes a faulty pack offered as version 2, which must end in
// exactly three events and an unchanged tree; then the same manager is offered a good version 3,
// which must install. The second half shows that a failure leaves nothing behind that blocks the
// next update.
TEST_F(PackUpdateTest, AFailedUpdateLeavesTheInstalledPackByteIdenticalAndALaterOneInstallsCleanly) {
    const std::string scratch = h.writableDir();
    const std::string good = zipOf(packEntries("v2"), false, scratch);
    std::string badCrc = good;
    // The zip is stored, so the text "e-v2" appears in it literally and becomes "X-v2". The
    // manifest's md5 is taken from the damaged bytes, so the md5 check passes and the failure has
    // to come from reading the entry.
    badCrc[badCrc.find("e-v2")] = 'X';  // the fifth entry's data; its CRC no longer fits
    const std::string zeros(1 << 20, '\0');
    // The ceilings are picked so each is hit alone. 1 MiB of zeros deflates to well under 2000
    // bytes, so it downloads and then exceeds the 65536 bytes for an entry. Three entries of 40960
    // bytes each fit that, but their sum of 122880 exceeds the 102400 for the total.
    AssetManager::Limits small;
    small.downloadBytes = 2000;
    small.entryBytes = 64 << 10;
    small.unpackedBytes = 100 << 10;
    const AssetManager::Limits defaults;

    // The body is both what the server sends and what the manifest's md5 is computed from, unless
    // noMd5 is set. The reply carries only the other settings, since the loop overwrites its body.
    struct Case {
        const char* what;
        std::string body;
        AssetManager::Limits limits;
        Code code;
        std::string message;  // a part of the failure's message
        std::string path = "pack.zip";
        bool compressed = true;
        bool noMd5 = false;
        LocalHttpServer::Reply reply = {};
    };
    std::vector<Case> cases = {
        {"fifth entry fails its CRC", badCrc, defaults, Code::ERROR_DECOMPRESS, "cannot read entry"},
        {"zip cut short, md5 of the cut bytes", good.substr(0, good.size() / 2), defaults, Code::ERROR_DECOMPRESS,
         "not a zip"},
        {"download over its ceiling", zipOf({{"big.bin", std::string(3000, 'x')}}, false, scratch), small,
         Code::ERROR_UPDATING, "more than 2000 bytes"},
        {"entry over its ceiling", zipOf({{"sound_pack_es/a.mp3", zeros}}, true, scratch), small,
         Code::ERROR_DECOMPRESS, "entry too large"},
        {"entry over the default ceiling",
         zipOf({{"sound_pack_es/a.mp3", std::string(defaults.entryBytes + 1, '\0')}}, true, scratch), defaults,
         Code::ERROR_DECOMPRESS, "entry too large"},
        {"unpacked total over its ceiling",
         zipOf({{"sound_pack_es/a.mp3", zeros.substr(0, 40 << 10)},
                {"sound_pack_es/b.mp3", zeros.substr(0, 40 << 10)},
                {"sound_pack_es/c.mp3", zeros.substr(0, 40 << 10)}},
               true, scratch),
         small, Code::ERROR_DECOMPRESS, "unpacked size too large"},
        {"entry named like the stored manifest",
         zipOf({{"sound_pack_es/a.mp3", "new"}, {AssetManager::STORED_MANIFEST, R"({"version": "9"})"}}, false,
               scratch),
         defaults, Code::ERROR_DECOMPRESS, "reserved name"},
        {"entry inside a folder named like the stored manifest",
         zipOf({{"sound_pack_es/a.mp3", "new"}, {AssetManager::STORED_MANIFEST + "/x", "x"}}, false, scratch),
         defaults, Code::ERROR_DECOMPRESS, "reserved name"},
        {"entry named like the file list", zipOf({{AssetManager::STORED_FILES, "{}"}}, false, scratch), defaults,
         Code::ERROR_DECOMPRESS, "reserved name"},
        {"asset path is the stored manifest", R"({"version": "9"})", defaults, Code::ERROR_UPDATING,
         "stored manifest", AssetManager::STORED_MANIFEST, false},
        {"asset path inside the stored manifest's place", "x", defaults, Code::ERROR_UPDATING, "stored manifest",
         AssetManager::STORED_MANIFEST + "/x", false},
        {"asset without an md5", good, defaults, Code::ERROR_UPDATING, "no md5", "pack.zip", true, true},
    };
    // The empty message accepts any wording, since find("") matches at position 0. The manifest
    // has the md5 of the whole zip while the connection ends after half of it.
    Case dropped{"connection dropped half way", good, defaults, Code::ERROR_UPDATING, ""};
    dropped.reply.cutAfter = good.size() / 2;
    cases.push_back(dropped);
    Case redirected{"redirect to a local file", "", defaults, Code::ERROR_UPDATING, ""};
    // The redirect points away from http. The case passes only if the update fails as a download
    // error and the installed files stay as they were.
    redirected.reply.status = 302;
    redirected.reply.headers = "Location: file:///etc/passwd\r\n";
    cases.push_back(redirected);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        installVersion1();
        // Taken after version 1 is in place and before the manager exists, so any later difference
        // comes from the update.
        const auto before = treeOf(storage);
        LocalHttpServer::Reply reply = c.reply;
        reply.body = c.body;
        server.serve("/es/" + c.path, reply);
        server.serve("/es/project.manifest", manifest("2", c.path, c.noMd5 ? "" : md5Hex(c.body), c.compressed));
        AssetManager* m = makeManager();
        m->setLimits(c.limits);
        m->update();
        settle(m);
        // This has to be an ASSERT: the next line reads events[1], which exists only if the
        // sequence has its three entries.
        ASSERT_EQ(steps(), (std::vector<Code>{Code::NEW_VERSION_FOUND, c.code, Code::UPDATE_FAILED}));
        EXPECT_NE(events[1].second.find(c.message), std::string::npos) << events[1].second;
        EXPECT_EQ(treeOf(storage), before);
        // The folder stands beside "es/" and not inside it, so the tree comparison can't notice it
        // and it needs a check of its own.
        EXPECT_FALSE(fs::exists(h.writableDir() + "es.fetch")) << "what was fetched is cleared";
        server.forget("/es/" + c.path);

        // Good files under a newer version: installed whole.
        server.serve("/es/pack.zip", good);
        server.serve("/es/project.manifest", manifest("3", "pack.zip", md5Hex(good), true));
        // The manager keeps the case's limits. The good pack is five entries of four bytes each,
        // stored, and fits even the small download ceiling of 2000 bytes.
        m->update();
        // Clearing after update() loses nothing, because events are delivered on later frames. It
        // drops the failed run's events, which would otherwise stand in front of the new ones in
        // steps().
        events.clear();
        settle(m);
        ASSERT_EQ(steps(), (std::vector<Code>{Code::NEW_VERSION_FOUND, Code::ASSET_UPDATED, Code::UPDATE_FINISHED}));
        auto after = treeOf(storage);
        for (const Entry& e : packEntries("v2")) EXPECT_EQ(after[e.name], e.bytes) << e.name;
        AssetManifest stored;
        ASSERT_TRUE(stored.parse(after[AssetManager::STORED_MANIFEST]));
        EXPECT_EQ(stored.getVersion(), "3");
        EXPECT_EQ(after.count("pack.zip"), 0u);
    }
}

TEST_F(PackUpdateTest, TheStoredManifestsPlaceCannotBeTakenByWhatTheFolderHolds) {
    installVersion1();
    fs::remove(storage + AssetManager::STORED_MANIFEST);
    // The manifest's place becomes a folder that isn't empty, so neither a plain file write nor a
    // rename onto that name could succeed there.
    fs::create_directories(storage + AssetManager::STORED_MANIFEST + "/in-the-way");
    const std::string good = zipOf(packEntries("v2"), false, h.writableDir());
    server.serve("/es/pack.zip", good);
    server.serve("/es/project.manifest", manifest("2", "pack.zip", md5Hex(good), true));
    AssetManager* m = makeManager();
    m->update();
    settle(m);
    // The next pack is built whole beside the folder: nothing in the old one is in its way.
    ASSERT_EQ(steps(), (std::vector<Code>{Code::NEW_VERSION_FOUND, Code::ASSET_UPDATED, Code::UPDATE_FINISHED}));
    EXPECT_TRUE(fs::is_regular_file(storage + AssetManager::STORED_MANIFEST));
    EXPECT_TRUE(m->hasInstalledPackage());
    // A second run against the same server shows that the stored manifest can be read back: it
    // says version 2, the same as the one served.
    m->update();
    events.clear();
    settle(m);
    EXPECT_EQ(steps(), (std::vector<Code>{Code::ALREADY_UP_TO_DATE}));
}

TEST_F(PackUpdateTest, ADownloadInProgressCanBeCancelledAndFetchedAgainLater) {
    installVersion1();
    const auto before = treeOf(storage);
    // About twenty seconds if never stopped: far past what settle() waits.
    std::vector<Entry> big = packEntries("v2");
    big.push_back({"sound_pack_es/long.mp3", std::string(400 << 10, 'n')});
    // Stored, not deflated: 400 KiB of one repeated letter would shrink to so little that the
    // download would be over before it could be cancelled.
    const std::string slow = zipOf(big, false, h.writableDir());
    LocalHttpServer::Reply drip;
    drip.body = slow;
    // 409600 bytes in pieces of 2048 make 200 pieces, and at 100 ms each that is the twenty
    // seconds. The update can therefore end within settle()'s bound only if cancel() really stops
    // the transfer.
    drip.dripBytes = 2048;
    drip.dripMilliseconds = 100;
    server.serve("/es/pack.zip", drip);
    server.serve("/es/project.manifest", manifest("2", "pack.zip", md5Hex(slow), true));
    AssetManager* m = makeManager();
    int cancels = 0;
    onProgress = [&](AssetManager* manager) {
        if (cancels++ == 0) manager->cancel();
    };
    m->update();
    settle(m);
    // A cancelled download gives no ERROR_UPDATING of its own, only the final failure with the
    // message "cancelled".
    ASSERT_EQ(steps(), (std::vector<Code>{Code::NEW_VERSION_FOUND, Code::UPDATE_FAILED}));
    EXPECT_EQ(events.back().second, "cancelled");
    EXPECT_FALSE(m->isUpdating());
    EXPECT_EQ(m->getFailedAssets(), (std::vector<std::string>{"pack"}));
    EXPECT_EQ(treeOf(storage), before);

    // The hook refers to the local counter, so it must not be left to run once the test body has
    // returned.
    onProgress = nullptr;
    // The same bytes at the same address, now without the delay, so they still match the md5 in
    // the manifest the manager already has. The retry doesn't look for a version again, hence no
    // NEW_VERSION_FOUND below.
    server.serve("/es/pack.zip", slow);
    events.clear();
    m->downloadFailedAssets();
    settle(m);
    ASSERT_EQ(steps(), (std::vector<Code>{Code::ASSET_UPDATED, Code::UPDATE_FINISHED}));
    EXPECT_EQ(treeOf(storage)["sound_pack_es/long.mp3"].size(), std::size_t(400 << 10));
}

// A zip whose one entry is marked, the Unix way, as a link to another file.
std::string zipWithLink(const std::string& scratch) {
    const std::string path = scratch + "link.zip";
    fs::remove(path);
    int err = 0;
    zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    const std::string target = "/etc/passwd";
    // An ordinary entry goes in ahead of the link, so the unchanged tree also proves that a good
    // entry before a refused one is not installed.
    zip_source_t* plain = zip_source_buffer(z, "ok", 2, 0);
    zip_file_add(z, "sound_pack_es/a.mp3", plain, ZIP_FL_OVERWRITE);
    // A zip stores a symbolic link as an entry whose contents are the target path. As the buffer
    // isn't copied, target has to live until zip_close.
    zip_source_t* src = zip_source_buffer(z, target.data(), target.size(), 0);
    const zip_int64_t index = zip_file_add(z, "sound_pack_es/b.mp3", src, ZIP_FL_OVERWRITE);
    // The Unix mode sits in the upper 16 bits of the external attributes. Octal 0120777 is the
    // link type 0120000 with permissions 0777, so the value is 0xA1FF0000. The cast comes before
    // the shift because the result does not fit a signed 32-bit int.
    zip_file_set_external_attributes(z, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX, zip_uint32_t(0120777) << 16);
    zip_close(z);
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A file-size limit for the length of a scope; past it a write fails with EFBIG instead of
// raising SIGXFSZ.
struct FileSizeLimit {
    // The signal is ignored before the limit drops, so no write can raise it in between. Only the
    // soft limit changes, which lets the destructor raise it again without privileges. Both
    // settings apply to the whole process, including other threads that write files.
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved);
        previous = signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Undone in reverse: the limit goes back first, so the old signal handling returns only when
    // the low limit is gone.
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved);
        signal(SIGXFSZ, previous);
    }
    rlimit saved{};
    sighandler_t previous;
};

TEST_F(PackUpdateTest, HostileServersFailTheUpdateWithTheirReasonAndLeaveThePackAsItWas) {
    const std::string scratch = h.writableDir();
    const std::string good = zipOf(packEntries("v2"), false, scratch);
    const std::string big = zipOf({{"sound_pack_es/big.mp3", std::string(256 << 10, 'b')}}, false, scratch);
    const std::string link = zipWithLink(scratch);
    const std::string base = server.url("/es/");
    // The package address is a good one and only remoteManifestUrl is not http, so a single such
    // address must be enough for the manifest to be refused.
    auto manifestWith = [&](const std::string& packageUrl, const std::string& bytes) {
        return R"({"version": "2", "packageUrl": ")" + packageUrl + R"(", "remoteManifestUrl": "file:///etc/x", )" +
               R"("assets": {"pack": {"path": "pack.zip", "md5": ")" + md5Hex(bytes) + R"(", "compressed": true}}})";
    };

    // The last two fields default to values that don't interfere: 300 seconds is far beyond
    // settle()'s bound, and the file size is unlimited.
    struct Case {
        const char* what;
        std::string manifest;  // the remote manifest
        LocalHttpServer::Reply pack;
        Code code;             // the event that says what went wrong
        std::string message;   // a part of its message, also in the update's failure
        int downloadSeconds = 300;
        rlim_t fileSizeLimit = RLIM_INFINITY;
    };
    LocalHttpServer::Reply drip;
    // At 20 bytes a second, 10 MiB would take 524288 seconds. Data keeps arriving all the while,
    // so a timeout for silence would not end it; the case needs a deadline on the whole download.
    drip.body = std::string(10 << 20, 'd');
    drip.dripBytes = 20;
    drip.dripMilliseconds = 1000;
    LocalHttpServer::Reply linkReply, bigReply;
    linkReply.body = link;
    bigReply.body = big;
    std::vector<Case> cases = {
        {"an entry that is a link", manifest("2", "pack.zip", md5Hex(link), true), linkReply, Code::ERROR_DECOMPRESS,
         "not a plain file or folder"},
        {"stored addresses that are not http", manifestWith(base, good), {}, Code::ERROR_PARSE_MANIFEST,
         "not http or https"},
        {"a server dripping 20 bytes a second", manifest("2", "pack.zip", md5Hex(drip.body), true), drip,
         Code::ERROR_UPDATING, "not done within 2 s", 2},
        {"a file-size limit during the download", manifest("2", "pack.zip", md5Hex(big), true), bigReply,
         Code::ERROR_UPDATING, "file too large", 300, 64 << 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        installVersion1();
        const auto before = treeOf(storage);
        server.serve("/es/pack.zip", c.pack);
        server.serve("/es/project.manifest", c.manifest);
        AssetManager* m = makeManager();
        AssetManager::Limits limits;
        limits.downloadSeconds = c.downloadSeconds;
        m->setLimits(limits);
        {
            // The inner block lifts the limit before the checks and before the next case writes
            // its files. The 256 KiB pack was built earlier for the same reason, as building it
            // writes a file beyond the 64 KiB allowed.
            FileSizeLimit limit(c.fileSizeLimit);
            m->update();
            settle(m);
        }
        ASSERT_FALSE(events.empty());
        bool said = false;
        for (const auto& [code, message] : events)
            if (code == c.code && message.find(c.message) != std::string::npos) said = true;
        EXPECT_TRUE(said) << events.back().second;
        // A manifest that can't be accepted ends the update with its own event, so UPDATE_FAILED
        // and its message are required only of the other cases.
        if (c.code != Code::ERROR_PARSE_MANIFEST) {
            EXPECT_EQ(events.back().first, Code::UPDATE_FAILED);
            EXPECT_NE(events.back().second.find(c.message), std::string::npos) << events.back().second;
        }
        EXPECT_EQ(treeOf(storage), before);
        EXPECT_FALSE(m->isUpdating());
    }
}

TEST_F(PackUpdateTest, AVersionFileThatRunsOutOfTimeLeavesTheManifestItsOwnTime) {
    installVersion1();
    // The stored manifest names a version file; the one served trickles far past the deadline.
    const std::string stored = manifest("1", "pack.zip", "", true);
    // Adds a field at the front of the manifest: a new opening brace and the version address,
    // followed by the old text without its first character, which was its brace.
    std::ofstream(storage + AssetManager::STORED_MANIFEST)
        << R"({"remoteVersionUrl": ")" + server.url("/es/version.manifest") + R"(", )" + stored.substr(1);
    LocalHttpServer::Reply drip;
    // 1000 bytes at one per 100 ms take 100 seconds, against the deadline of 2 seconds set below.
    drip.body = std::string(1000, 'v');
    drip.dripBytes = 1;
    drip.dripMilliseconds = 100;
    server.serve("/es/version.manifest", drip);
    server.serve("/es/project.manifest", manifest("1", "pack.zip", "", true));
    AssetManager* m = makeManager();
    AssetManager::Limits limits;
    limits.manifestSeconds = 2;
    m->setLimits(limits);
    m->update();
    settle(m);
    ASSERT_FALSE(events.empty());
    // The served manifest also says version 1, so this result can only come from having read it
    // after the version file failed. If both shared one deadline, nothing would be left for the
    // manifest.
    EXPECT_EQ(events.back().first, Code::ALREADY_UP_TO_DATE) << events.back().second;
    EXPECT_EQ(events.back().second.find("not done within"), std::string::npos) << events.back().second;
    EXPECT_EQ(server.requestsFor("/es/project.manifest"), 1);
}

TEST_F(PackUpdateTest, AStoredManifestWithAddressesThatAreNotHttpTakesTheAppsAddresses) {
    installVersion1();
    const std::string good = zipOf(packEntries("v2"), false, h.writableDir());
    std::string stored = manifest("1", "pack.zip", "", true);
    // Replaces each occurrence, the package address and the manifest address alike. The loop ends
    // because the replacement does not contain the text searched for.
    for (std::size_t at; (at = stored.find(server.url("/es/"))) != std::string::npos;)
        stored.replace(at, server.url("/es/").size(), "file:///tmp/es/");
    std::ofstream(storage + AssetManager::STORED_MANIFEST) << stored;
    server.serve("/es/pack.zip", good);
    server.serve("/es/project.manifest", manifest("2", "pack.zip", md5Hex(good), true));
    // The app's own manifest still has the server's addresses, so the update can succeed only by
    // using those instead of the stored ones.
    AssetManager* m = makeManager();
    m->update();
    settle(m);
    EXPECT_EQ(steps(), (std::vector<Code>{Code::NEW_VERSION_FOUND, Code::ASSET_UPDATED, Code::UPDATE_FINISHED}));
    EXPECT_EQ(treeOf(storage)["sound_pack_es/a.mp3"], "a-v2");
}

TEST(PackageFiles, AWriteThatFailsSaysWhy) {
    // On Linux /dev/full opens normally, but writing to it fails with ENOSPC. A single byte is
    // enough, so the failure has to show in write() itself.
    engine::PlainFileWriter full("/dev/full");
    ASSERT_TRUE(full.isOpen());
    EXPECT_FALSE(full.write("x", 1));
    EXPECT_EQ(full.failure(), "no space left on the device");
    // The text begins with "file too large", the part that the case with the file-size limit looks
    // for in its events.
    EXPECT_EQ(engine::writeFailureReason(EFBIG), "file too large for the file-size limit");
}

}  // namespace
