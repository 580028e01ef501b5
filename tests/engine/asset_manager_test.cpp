/*
 * Runs whole AssetManager updates against a downloader that answers from a map in memory, so the
 * events, the addresses asked for and the files left in storage can be checked without a network.
 * A test typically writes the app's manifest, fills the map, calls update() or
 * downloadFailedAssets(), and lets settle() run frames until the end. A listener collects what
 * arrives in parallel vectors, which clear() must empty before a further run is judged. The
 * server's mutex guards its map and its list of requests while an update is running. Two tests at
 * the end check the path rule, the md5 and the refusal of other schemes directly.
 */
#include <gtest/gtest.h>
#include <zip.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/AssetManager.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/FileUtils.h"
#include "engine/PackageFiles.h"
#include "support/Harness.h"

using namespace engine;
using testsupport::Harness;
using Code = EventAssetManager::EventCode;
namespace fs = std::filesystem;

namespace {

// Serves fixed bodies by address; everything else fails. Records what was asked for.
class FakeServer : public Downloader {
public:
    // The address is recorded before the lookup, so failed requests show up in the list too. The
    // lock is held during the callbacks as well, so neither sink nor progress may lock this mutex
    // again.
    bool fetch(const std::string& url, const Sink& sink, std::string& error, const Progress& progress) override {
        std::lock_guard<std::mutex> lock(mutex);
        asked.push_back(url);
        auto it = files.find(url);
        if (it == files.end()) {
            error = "HTTP status 404";
            return false;
        }
        if (progress) progress(0.5);
        // The whole body goes over in one piece. A sink that returns false ends the fetch as a
        // failure, and the progress of 1.0 is then not reported.
        if (!sink(it->second.data(), it->second.size())) {
            error = "stopped";
            return false;
        }
        if (progress) progress(1.0);
        return true;
    }
    std::mutex mutex;
    std::map<std::string, std::string> files;
    std::vector<std::string> asked;
};

std::string zipOf(const std::map<std::string, std::string>& entries) {
    // The same file in the temp folder serves each call and is removed before and after. The bytes
    // stay in the caller's map and are read by zip_close, so the map must not change before that.
    const std::string path = (fs::temp_directory_path() / "toyphone-asset-test.zip").string();
    fs::remove(path);
    int err = 0;
    zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    for (const auto& [name, bytes] : entries) {
        zip_source_t* src = zip_source_buffer(z, bytes.data(), bytes.size(), 0);
        zip_file_add(z, name.c_str(), src, ZIP_FL_OVERWRITE);
    }
    zip_close(z);
    std::ifstream in(path, std::ios::binary);
    std::string out((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    fs::remove(path);
    return out;
}

// This serves only as the front part of the map's keys. It ends in a slash because paths are
// appended to it directly.
const std::string kHost = "https://packs.test/es/";

// The assets text goes between the braces as it is: empty for no assets, or several asset()
// results joined with commas. As the manifest names a version file, an update may ask for that
// before the manifest itself.
std::string manifest(const std::string& version, const std::string& assets) {
    return R"({"version": ")" + version + R"(", "packageUrl": ")" + kHost + R"(", "remoteManifestUrl": ")" + kHost +
           R"(project.manifest", "remoteVersionUrl": ")" + kHost + R"(version.manifest", "assets": {)" + assets +
           "}}";
}

// The md5 comes from the bytes passed in, not from what the server holds. A test can therefore
// announce one content and serve another to provoke a mismatch.
std::string asset(const std::string& id, const std::string& path, const std::string& bytes, bool zip) {
    return "\"" + id + R"(": {"path": ")" + path + R"(", "md5": ")" + md5Hex(bytes) + R"(", "compressed": )" +
           (zip ? "true" : "false") + "}";
}

// Storage is only named and not created, so the files found there come from the updates
// themselves. The server is shared with the managers, and the search path is narrowed to the app
// folder and put back at the end.
struct AssetManagerTest : ::testing::Test {
    AssetManagerTest() {
        h.director().runWithScene(Scene::create());
        storage = h.writableDir() + "es/";
        app = h.writableDir() + "app/";
        fs::create_directories(app + "assets_manager");
        savedPaths = FileUtils::getInstance()->getSearchPaths();
        FileUtils::getInstance()->setSearchPaths({app});
        server = std::make_shared<FakeServer>();
        h.frame();
    }
    ~AssetManagerTest() override { FileUtils::getInstance()->setSearchPaths(savedPaths); }

    void writeLocal(const std::string& text) {
        std::ofstream(app + "assets_manager/local_es.manifest") << text;
    }
    AssetManager* makeManager() {
        AssetManager* m = AssetManager::create("assets_manager/local_es.manifest", storage);
        // Set before any update starts, so all requests go to the map in memory.
        m->setDownloader(server);
        managers.emplace_back(m);
        // The first three vectors grow together, so index i describes the same event in each.
        // Percentages are collected only for progress whose id does not start with '@', and so do
        // not line up with the others.
        auto* l = EventListenerAssetManager::create(m, [this](EventAssetManager* e) {
            events.push_back(e->getEventCode());
            ids.push_back(e->getAssetId());
            messages.push_back(e->getMessage());
            if (e->getEventCode() == Code::UPDATE_PROGRESSION && e->getAssetId()[0] != '@')
                percents.push_back(e->getPercent());
        });
        h.director().getEventDispatcher()->addEventListenerWithFixedPriority(l, 1);
        return m;
    }
    // Frames until the manager's update has delivered its last event.
    void settle(AssetManager* m) {
        // The manager can be busy without having sent anything, and an empty record also means
        // waiting. Progress counts as an event in this check. The 5000 rounds keep a stuck update
        // from hanging the test.
        for (int i = 0; i < 5000 && (m->isUpdating() || events.empty()); ++i) {
            h.frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        h.frame();
    }
    // Events other than progress, in order.
    std::vector<Code> steps() const {
        std::vector<Code> out;
        for (Code c : events)
            if (c != Code::UPDATE_PROGRESSION) out.push_back(c);
        return out;
    }
    bool has(Code code, const std::string& id) const {
        for (std::size_t i = 0; i < events.size(); ++i)
            if (events[i] == code && ids[i] == id) return true;
        return false;
    }
    // Forgets the events and the recorded requests but keeps the files served, so a second run can
    // be judged alone against the same server.
    void clear() {
        events.clear(), ids.clear(), messages.clear(), percents.clear();
        std::lock_guard<std::mutex> lock(server->mutex);
        server->asked.clear();
    }
    // A missing file reads as an empty string, so comparing with text that isn't empty also proves
    // that the file exists.
    std::string read(const std::string& path) const {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    Harness h;
    std::string storage, app;
    std::vector<std::string> savedPaths;
    std::shared_ptr<FakeServer> server;
    std::vector<Code> events;
    std::vector<std::string> ids, messages;
    std::vector<float> percents;
    std::vector<RefPtr<AssetManager>> managers;
};

TEST_F(AssetManagerTest, NewVersionFetchesChangedAssetsUnpacksAndIsThenUpToDate) {
    // The entry whose name ends in a slash and has no bytes stands for a folder; unpacking must
    // create it although no file lies in it.
    const std::string pack = zipOf({{"sound_pack_es/hello.mp3", "HELLO"}, {"sound_pack_es/voices/", ""}});
    const std::string same = "unchanged";
    // Version 1, installed by an update of its own, holds the asset that version 2 keeps.
    writeLocal(manifest("0", ""));
    // No version file is served in this first run, so its request fails and the update has to go
    // on to the full manifest.
    server->files[kHost + "project.manifest"] = manifest("1", asset("same", "same.txt", same, false));
    server->files[kHost + "same.txt"] = same;
    {
        AssetManager* first = makeManager();
        first->update();
        settle(first);
        ASSERT_EQ(steps().back(), Code::UPDATE_FINISHED);
    }
    clear();
    // With the file gone from the server, fetching it again would fail the update. Version 2 can
    // keep it only by taking it from the installed pack.
    server->files.erase(kHost + "same.txt");
    server->files[kHost + "version.manifest"] = R"({"version": "2"})";
    server->files[kHost + "project.manifest"] =
        manifest("2", asset("same", "same.txt", same, false) + "," + asset("pack", "pack.zip", pack, true) + "," +
                          asset("readme", "docs/readme.txt", "words", false));
    server->files[kHost + "pack.zip"] = pack;
    server->files[kHost + "docs/readme.txt"] = "words";

    AssetManager* m = makeManager();
    m->update();
    EXPECT_TRUE(events.empty()) << "events arrive on later frames, never inside update()";
    settle(m);
    // Two updated assets for three in the manifest: "pack" and "readme" are new, while "same" is
    // carried over without an event.
    EXPECT_EQ(steps(), (std::vector<Code>{Code::NEW_VERSION_FOUND, Code::ASSET_UPDATED, Code::ASSET_UPDATED,
                                          Code::UPDATE_FINISHED}));
    EXPECT_TRUE(has(Code::UPDATE_PROGRESSION, AssetManager::VERSION_ID));
    EXPECT_TRUE(has(Code::UPDATE_PROGRESSION, AssetManager::MANIFEST_ID));
    EXPECT_TRUE(has(Code::ASSET_UPDATED, "pack"));
    EXPECT_TRUE(has(Code::ASSET_UPDATED, "readme"));
    ASSERT_FALSE(percents.empty());
    // Progress over the assets must never step back, even when one asset ends and the next begins.
    EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));
    EXPECT_GE(percents.back(), 95.f);
    EXPECT_EQ(read(storage + "sound_pack_es/hello.mp3"), "HELLO");
    EXPECT_TRUE(fs::is_directory(storage + "sound_pack_es/voices"));
    EXPECT_EQ(read(storage + "docs/readme.txt"), "words");
    EXPECT_FALSE(fs::exists(storage + "pack.zip")) << "the zip goes once unpacked";
    EXPECT_EQ(read(storage + "same.txt"), same) << "carried over from the installed version";
    {
        std::lock_guard<std::mutex> lock(server->mutex);
        for (const std::string& url : server->asked) EXPECT_NE(url, kHost + "same.txt") << "unchanged md5";
    }

    // The stored manifest now says 2: the same version file means nothing to do.
    clear();
    m->update();
    settle(m);
    EXPECT_EQ(steps(), (std::vector<Code>{Code::ALREADY_UP_TO_DATE}));
}

TEST_F(AssetManagerTest, ManifestProblemsEndTheUpdateWithTheirOwnEvent) {
    struct Case {
        const char* what;
        std::string local;
        std::map<std::string, std::string> served;
        Code expected;
    };
    // No case serves a version file, so those with a readable local manifest are decided by the
    // project manifest. The deeply nested one checks that the reader gives an error instead of
    // exhausting the stack.
    const Case cases[] = {
        {"no local manifest", "", {}, Code::ERROR_NO_LOCAL_MANIFEST},
        {"unreadable local manifest", "{not json", {}, Code::ERROR_NO_LOCAL_MANIFEST},
        {"remote manifest missing", manifest("1", ""), {}, Code::ERROR_DOWNLOAD_MANIFEST},
        {"remote manifest garbage", manifest("1", ""), {{kHost + "project.manifest", "<html>"}},
         Code::ERROR_PARSE_MANIFEST},
        {"remote manifest nested past the reader's limit", manifest("1", ""),
         {{kHost + "project.manifest", std::string(100000, '[') + std::string(100000, ']')}},
         Code::ERROR_PARSE_MANIFEST},
        {"same version in the manifest", manifest("1", ""), {{kHost + "project.manifest", manifest("1", "")}},
         Code::ALREADY_UP_TO_DATE},
    };
    for (const Case& c : cases) {
        // Removed for each case, since an empty local text means that no file exists, not that an
        // empty one does.
        fs::remove(app + "assets_manager/local_es.manifest");
        if (!c.local.empty()) writeLocal(c.local);
        server->files = c.served;
        clear();
        AssetManager* m = makeManager();
        m->update();
        settle(m);
        EXPECT_EQ(steps(), (std::vector<Code>{c.expected})) << c.what;
        EXPECT_FALSE(m->isUpdating()) << c.what;
    }
}

TEST_F(AssetManagerTest, FailedAssetsAreReportedAndOnlyTheyAreFetchedAgain) {
    const std::string good = "good bytes", bad = "bad bytes";
    writeLocal(manifest("1", ""));
    // Two kinds of failure in one update: the server's "tampered" does not match the md5 of "bad
    // bytes", and "gone.txt" is not served at all. The good asset after them must still be
    // fetched.
    server->files[kHost + "project.manifest"] =
        manifest("2", asset("good", "good.txt", good, false) + "," + asset("bad", "bad.txt", bad, false) + "," +
                          asset("gone", "gone.txt", "x", false));
    server->files[kHost + "good.txt"] = good;
    server->files[kHost + "bad.txt"] = "tampered";

    AssetManager* m = makeManager();
    m->update();
    settle(m);
    // Assets go in id order: bad, gone, good.
    EXPECT_EQ(steps(), (std::vector<Code>{Code::NEW_VERSION_FOUND, Code::ERROR_UPDATING, Code::ERROR_UPDATING,
                                          Code::ASSET_UPDATED, Code::UPDATE_FAILED}));
    EXPECT_TRUE(has(Code::ERROR_UPDATING, "bad"));
    EXPECT_TRUE(has(Code::ERROR_UPDATING, "gone"));
    EXPECT_FALSE(fs::exists(storage + "bad.txt")) << "a file failing its md5 is never written";
    EXPECT_FALSE(fs::exists(storage + AssetManager::STORED_MANIFEST)) << "the update is not done";
    EXPECT_EQ(m->getFailedAssets(), (std::vector<std::string>{"bad", "gone"}));

    clear();
    server->files[kHost + "bad.txt"] = bad;
    server->files[kHost + "gone.txt"] = "x";
    m->downloadFailedAssets();
    settle(m);
    EXPECT_EQ(steps(), (std::vector<Code>{Code::ASSET_UPDATED, Code::ASSET_UPDATED, Code::UPDATE_FINISHED}));
    {
        std::lock_guard<std::mutex> lock(server->mutex);
        // The exact list shows that the retry asks for neither the manifest nor good.txt again.
        EXPECT_EQ(server->asked, (std::vector<std::string>{kHost + "bad.txt", kHost + "gone.txt"}));
    }
    EXPECT_EQ(read(storage + "bad.txt"), bad);
    EXPECT_TRUE(m->getFailedAssets().empty());
}

TEST_F(AssetManagerTest, TheFailureEventsListenerMayRetryAtOnceAndCheckAgainAfterwards) {
    writeLocal(manifest("1", ""));
    server->files[kHost + "project.manifest"] = manifest("2", asset("pack", "pack.txt", "P", false));
    AssetManager* m = makeManager();
    int retries = 0;
    auto* retry = EventListenerAssetManager::create(m, [&](EventAssetManager* e) {
        // The counter is reached only for UPDATE_FAILED, because && stops earlier for other
        // events. A second failure would not be retried, so the test cannot loop.
        if (e->getEventCode() == Code::UPDATE_FAILED && retries++ == 0) {
            // The lock is held until the block ends, including the call that starts the retry.
            // This works only because that call does not fetch on the calling thread; a fetch on
            // another thread waits until the lock is released.
            std::lock_guard<std::mutex> lock(server->mutex);
            server->files[kHost + "pack.txt"] = "P";
            m->downloadFailedAssets();
        }
        // The new update begins inside the listener, so the manager is busy again when settle()
        // looks and the frames go on. It ends in ALREADY_UP_TO_DATE, which starts nothing further.
        if (e->getEventCode() == Code::UPDATE_FINISHED) m->update();
    });
    h.director().getEventDispatcher()->addEventListenerWithFixedPriority(retry, 2);
    m->update();
    settle(m);
    EXPECT_EQ(steps(), (std::vector<Code>{Code::NEW_VERSION_FOUND, Code::ERROR_UPDATING, Code::UPDATE_FAILED,
                                          Code::ASSET_UPDATED, Code::UPDATE_FINISHED, Code::ALREADY_UP_TO_DATE}));
    EXPECT_EQ(read(storage + "pack.txt"), "P");
    // The listener refers to locals of this test and must be gone before they are.
    h.director().getEventDispatcher()->removeEventListener(retry);
}

TEST_F(AssetManagerTest, NothingLandsOutsideTheStorageFolder) {
    // Seen from the storage folder "es/", "../escaped.txt" would land directly in the writable
    // folder, where the check below looks for it.
    const std::string evil = zipOf({{"fine.txt", "ok"}, {"../escaped.txt", "gotcha"}});
    writeLocal(manifest("1", ""));
    server->files[kHost + "project.manifest"] =
        manifest("2", asset("evil", "evil.zip", evil, true) + "," + asset("climb", "../../climb.txt", "c", false));
    server->files[kHost + "evil.zip"] = evil;
    // The file is served, so the failure of "climb" cannot come from a missing file. The list of
    // requests then shows that its path was refused before anything was asked for.
    server->files[kHost + "../../climb.txt"] = "c";

    AssetManager* m = makeManager();
    m->update();
    settle(m);
    EXPECT_TRUE(has(Code::ERROR_DECOMPRESS, "evil"));
    EXPECT_TRUE(has(Code::ERROR_UPDATING, "climb"));
    EXPECT_EQ(steps().back(), Code::UPDATE_FAILED);
    EXPECT_FALSE(fs::exists(h.writableDir() + "escaped.txt"));
    EXPECT_FALSE(fs::exists(storage + "fine.txt")) << "a bad entry stops the whole zip before any write";
    EXPECT_FALSE(fs::exists(h.writableDir() + "climb.txt"));
    {
        std::lock_guard<std::mutex> lock(server->mutex);
        for (const std::string& url : server->asked) EXPECT_EQ(url.find("climb"), std::string::npos);
    }
}

TEST(PackagePaths, OnlyPlainRelativePathsAreSafe) {
    // A trailing slash is accepted, as folders in a zip have one. Refused are the empty path, a
    // leading slash, an empty part as in "a//b", the parts "." and "..", and the backslash form,
    // which another system could read as a separator.
    const std::pair<const char*, bool> cases[] = {
        {"a.txt", true},     {"dir/a.txt", true},  {"dir/", true},      {"", false},
        {"/etc/passwd", false}, {"../a", false},   {"a/../../b", false}, {"a/./b", false},
        {"a//b", false},     {"a\\..\\b", false},  {"..", false},
    };
    for (const auto& [path, safe] : cases) EXPECT_EQ(isSafeRelativePath(path), safe) << path;
}

TEST(PackageFiles, Md5MatchesKnownDigestsAndOnlyHttpIsFetched) {
    // Both are the well-known MD5 test values; the first also covers input with no bytes.
    EXPECT_EQ(md5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(md5Hex("The quick brown fox jumps over the lazy dog"), "9e107d9d372bb6826bd81d3542a419d6");
    auto http = makeHttpDownloader();
    // A refused address must fail with a reason and leave the body empty. Both strings are new for
    // each address, so nothing from the one before can satisfy the checks.
    for (const char* url : {"file:///etc/passwd", "ftp://host/x", "gopher://host/"}) {
        std::string body, error;
        EXPECT_FALSE(http->fetchText(url, body, 1024, error, nullptr)) << url;
        EXPECT_TRUE(body.empty()) << url;
        EXPECT_FALSE(error.empty()) << url;
    }
}

}  // namespace
