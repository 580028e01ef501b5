/*
 * Checks how voice packs are fetched, installed, announced and retried, by running the game frame
 * by frame against a loopback server. PackTest joins a fresh harness to that server; a test
 * publishes a pack, may then replace the zip's answer to slow or damage it, and pumps frames until
 * the log names an outcome. Recorder listens as an observer, so that the order and number of
 * announcements can be compared. Other tests skip the network and send asset manager events
 * straight to the dispatcher through report. Since log lines mark the end of an update, old ones
 * have to be cleared before the next update is awaited.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "OverlayTestSupport.h"
#include "support/GameHarness.h"
#include "VoicePackServer.h"
#include "engine/AssetManager.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "phone/HomeScene.h"
#include "ui/DownloadProgressbar.h"
#include "ui/Spinwheel.h"

namespace {

using Game::DownloadManager;
using Game::DownloadManagerObserver;
using overlaytest::OverlayHarness;
using overlaytest::VoicePackServer;

// Counts what the download manager tells.
struct Recorder : DownloadManagerObserver {
    // Joins the shared manager on construction, so it is declared after the harness, which also
    // makes it go first at the end of a test.
    Recorder() { DownloadManager::shared()->addObserver(this); }
    ~Recorder() override {
        // Asking with sharedIfCreated avoids creating a manager just to leave it. In the restart
        // test the manager joined at first has been released by then.
        if (auto manager = DownloadManager::sharedIfCreated()) manager->removeObserver(this);
    }
    void onDownloadingStarted() override { calls.push_back("started"); }
    void onDownloadingFinished() override { calls.push_back("finished"); }
    void onDownloadProgression(float percent) override {
        calls.push_back("progress");
        percents.push_back(percent);
    }
    // Unpacking has a list of its own, so that `calls` holds just the start, the progress and the
    // end of a download.
    void onUnpackingStarted() override { unpacking.push_back("started"); }
    void onUnpackingFinished() override { unpacking.push_back("finished"); }
    int count(const std::string& what) const { return int(std::count(calls.begin(), calls.end(), what)); }
    std::vector<std::string> calls;
    std::vector<float> percents;
    std::vector<std::string> unpacking;
};

// Frames until `done` holds, within a bound of real time (the downloads run on a worker).
template <class Done>
bool pumpUntil(OverlayHarness& h, Done done, double seconds = 30.0) {
    // The limit is in real time because the worker does not follow the game's clock. The short
    // sleep between frames leaves the worker time to run.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // The condition is tested before the first frame. If an old log line already satisfies it, the
    // wait ends at once, which is why downloadSpanish clears the log.
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        h.frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // One more frame runs whatever the last one left for later, before the caller checks the
    // screen.
    h.frame();
    return true;
}

// A missing file reads as an empty string, so a pack that was not installed shows up as a failed
// comparison.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Counts the node itself and everything below it. `node` must not be null.
int spinwheelsIn(engine::Node* node) {
    int found = dynamic_cast<Game::Spinwheel*>(node) ? 1 : 0;
    for (engine::Node* child : node->getChildren()) found += spinwheelsIn(child);
    return found;
}

struct PackTest {
    PackTest() {
        EXPECT_TRUE(server.http.isListening());
        // The server address has to be in the settings before a download starts; without it the
        // update is skipped, as WithoutAPackServerNothingIsFetched shows.
        h.useSettings("{\"voicePackServer\": \"" + server.base() + "\"}");
        h.showScreen();
    }
    std::string voicePath() const { return h.writableDir() + "es/" + VoicePackServer::kVoice; }
    // The four ways an update ends: installed, out of retries, manifest not available, or nothing
    // newer on the server. A new ending needs its log text here, or downloadSpanish waits until
    // its time runs out.
    bool finishedOrGaveUp() const {
        return h.logContains("DownloadManager: Update finished.") ||
               h.logContains("Reach maximum fail count") || h.logContains("update skipped") ||
               h.logContains("Already up to date");
    }
    // One update of Spanish to its end.
    void downloadSpanish() {
        h.clearLog();
        DownloadManager::shared()->downloadSoundPack(Game::Spanish);
        // A fatal check leaves only this helper, so the calling test goes on after a timeout and
        // its own checks fail as well.
        ASSERT_TRUE(pumpUntil(h, [this] { return finishedOrGaveUp(); }));
    }
    OverlayHarness h;
    VoicePackServer server;
};

TEST(DownloadManager, FreshInstallHasOnlyEnglish) {
    OverlayHarness h;
    std::shared_ptr<DownloadManager> manager = DownloadManager::shared();
    for (Game::Language language : Game::SettingsManager::getSupportedLanguages()) {
        // Comparing two truth values covers both cases in one loop: English counts as installed
        // and has no asset manager, while the other supported languages are the reverse.
        EXPECT_EQ(manager->isSoundPackInstalled(language), language == Game::English) << language;
        EXPECT_EQ(manager->getAssetManager(language) != nullptr, language != Game::English) << language;
    }
    EXPECT_TRUE(manager->isSoundPackForCurrentLangaugeInstalled());
    Game::SettingsManager::shared()->setLanguage(Game::Spanish);
    EXPECT_FALSE(manager->isSoundPackForCurrentLangaugeInstalled());
    // The installed flag is stored under this exact key. With a changed key, packs installed
    // earlier would look missing.
    EXPECT_EQ(DownloadManager::installedKey(Game::Spanish), "ff34f3ty3t3dsdsddes");
    EXPECT_EQ(manager->getAssetManager(Game::Spanish)->getStoragePath(), h.writableDir() + "es/");
}

TEST(DownloadManager, SpanishUpdateInstallsReportsInOrderAndSurvivesARestart) {
    PackTest t;
    t.server.publish("es", "1", "HOLA");
    // Over a slow line the pack reports its progress in steps.
    t.server.http.serve(t.server.zipPath("es"), overlaytest::slowly(t.server.zipBytes));
    Recorder recorder;
    t.downloadSpanish();
    ASSERT_TRUE(t.h.logContains("DownloadManager: Update finished. version 1 for language es"));
    EXPECT_EQ(readFile(t.voicePath()), "HOLA");

    // One start, then progress only, then the end.
    ASSERT_GE(recorder.calls.size(), 3u);
    EXPECT_EQ(recorder.calls.front(), "started");
    EXPECT_EQ(recorder.calls.back(), "finished");
    EXPECT_EQ(recorder.count("started"), 1);
    EXPECT_EQ(recorder.count("finished"), 1);
    // A lower bound, since timing decides how many reports the ten pieces lead to.
    EXPECT_GE(recorder.count("progress"), 5);
    EXPECT_TRUE(std::is_sorted(recorder.percents.begin(), recorder.percents.end()));
    // Version and manifest progress is only logged: every observer call is an asset line.
    int assetLines = 0;
    // The comparison with 0 accepts only lines that begin with the text, and each match adds one
    // to the sum.
    for (const std::string& line : t.h.logLines()) assetLines += line.find("DownloadManager: Asset file:") == 0;
    EXPECT_EQ(assetLines, recorder.count("progress"));
    EXPECT_TRUE(t.h.logContains("DownloadManager: Manifest file:"));

    // The unpacking told once as it starts and once as it ends.
    EXPECT_GE(recorder.percents.back(), 95.f);
    EXPECT_EQ(recorder.unpacking, (std::vector<std::string>{"started", "finished"}));
    EXPECT_FALSE(DownloadManager::shared()->isUnpacking());

    std::shared_ptr<DownloadManager> manager = DownloadManager::shared();
    EXPECT_TRUE(manager->isSoundPackInstalled(Game::Spanish));
    EXPECT_FALSE(manager->isSoundPackInstalled(Game::French));
    // This local pointer would keep the old manager alive beyond releaseShared.
    manager.reset();

    // The next launch: a new store object read from the file, a new manager.
    DownloadManager::releaseShared();
    // Drops the store held in memory, so the flag read next must have been written to the file.
    engine::UserDefault::destroyInstance();
    EXPECT_TRUE(engine::UserDefault::getInstance()->getBoolForKey("ff34f3ty3t3dsdsddes", false));
    EXPECT_TRUE(DownloadManager::shared()->isSoundPackInstalled(Game::Spanish));

    // The same version again is up to date: nothing fetched.
    const int zips = t.server.http.requestsFor(t.server.zipPath("es"));
    t.downloadSpanish();
    EXPECT_TRUE(t.h.logContains("DownloadManager: Already up to date. version 1 for language es"));
    EXPECT_EQ(t.server.http.requestsFor(t.server.zipPath("es")), zips);
}

TEST(DownloadManager, WithoutAPackServerNothingIsFetched) {
    OverlayHarness h;
    VoicePackServer server;
    // The pack is published but the settings never name the server, so the update fails for want
    // of an address and not for want of a pack.
    server.publish("es", "1", "HOLA");
    h.showScreen();
    DownloadManager::shared()->downloadSoundPack(Game::Spanish);
    ASSERT_TRUE(pumpUntil(h, [&] { return h.logContains("update skipped"); }));
    EXPECT_TRUE(h.logContains("DownloadManager: Fail to download manifest file, update skipped for language es"));
    EXPECT_EQ(server.http.requestsFor("/packs/es/project.manifest"), 0);
    EXPECT_FALSE(DownloadManager::shared()->isSoundPackInstalled(Game::Spanish));
}

TEST(DownloadManager, ServerErrorsAreRetriedUntilTheFifthFailureThenStop) {
    PackTest t;
    t.server.publish("es", "1", "HOLA");
    // The version and manifest files still answer normally; only the zip fails, so each attempt
    // gets as far as the pack.
    t.server.http.serve(t.server.zipPath("es"), overlaytest::failing(500));
    Recorder recorder;
    t.downloadSpanish();
    EXPECT_TRUE(t.h.logContains("DownloadManager: Reach maximum fail count, exit update process for language es"));
    EXPECT_EQ(DownloadManager::failureCount(), 5);
    EXPECT_EQ(t.server.http.requestsFor(t.server.zipPath("es")), 5) << "the first try and four retries";
    // Each failed attempt also tells observers that the download finished, so "finished" does not
    // mean installed.
    EXPECT_EQ(recorder.count("finished"), 5);
    // Nothing more happens afterwards.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    t.h.step(0.5f);
    EXPECT_EQ(t.server.http.requestsFor(t.server.zipPath("es")), 5);
    EXPECT_FALSE(DownloadManager::shared()->isSoundPackInstalled(Game::Spanish));

    // The budget is the process's: a later update of any language gets no retry.
    t.server.publish("fr", "1", "SALUT");
    t.server.http.serve(t.server.zipPath("fr"), overlaytest::failing(500));
    t.h.clearLog();
    // The failure count already stands at five, so the first French failure ends the update after
    // a single request.
    DownloadManager::shared()->downloadSoundPack(Game::French);
    ASSERT_TRUE(pumpUntil(t.h, [&] { return t.h.logContains("Reach maximum fail count"); }));
    EXPECT_EQ(t.server.http.requestsFor(t.server.zipPath("fr")), 1);
}

TEST(DownloadManager, ADamagedUpdateLeavesTheInstalledPackIntact) {
    enum Damage { BrokenZip, WrongMd5, DroppedConnection };
    for (Damage damage : {BrokenZip, WrongMd5, DroppedConnection}) {
        SCOPED_TRACE(damage);
        // Each kind of damage gets a fresh harness and server, with version 1 properly installed
        // before version 2 goes wrong.
        PackTest t;
        t.server.publish("es", "1", "HOLA");
        t.downloadSpanish();
        ASSERT_EQ(readFile(t.voicePath()), "HOLA");
        // Kept for comparison: if the manifest of version 2 replaced this one, the stored version
        // would no longer match the files on disk.
        const std::string stored = readFile(t.h.writableDir() + "es/project.manifest");

        switch (damage) {
            case BrokenZip: {
                const std::string junk = overlaytest::noise(5000, 3);
                // The manifest carries the junk's own sum, so the checksum passes and the failure
                // comes from opening the zip.
                t.server.publish("es", "2", "ADIOS", engine::md5Hex(junk));
                t.server.http.serve(t.server.zipPath("es"), junk);
                break;
            }
            case WrongMd5:
                // The zip itself is sound here. The given sum has the length of an MD5 but does
                // not match, so the checksum alone must reject it.
                t.server.publish("es", "2", "ADIOS", std::string(32, '0'));
                break;
            case DroppedConnection:
                t.server.publish("es", "2", "ADIOS");
                t.server.http.serve(t.server.zipPath("es"),
                                  overlaytest::cutHalfway(t.server.zipBytes));
                break;
        }
        t.downloadSpanish();
        EXPECT_TRUE(t.h.logContains("Reach maximum fail count"));
        EXPECT_EQ(readFile(t.voicePath()), "HOLA");
        EXPECT_EQ(readFile(t.h.writableDir() + "es/project.manifest"), stored);
        EXPECT_TRUE(DownloadManager::shared()->isSoundPackInstalled(Game::Spanish));
        EXPECT_FALSE(DownloadManager::shared()->isUnpacking()) << "no busy wheel left for good";
    }
}

TEST(DownloadManager, HomeScreenShowsOneProgressBarWhileThePackDownloadsThenOneBusyWheel) {
    PackTest t;
    t.server.publish("es", "1", "HOLA");
    t.server.http.serve(t.server.zipPath("es"), overlaytest::slowly(t.server.zipBytes));
    engine::Scene* scene = Game::HomeScene::createScene(false);
    t.h.director().runWithScene(scene);
    t.h.step(0.5f);
    // Relies on createScene adding the home screen as the scene's second child. With another order
    // the cast gives null and the test stops at the next line.
    auto* home = dynamic_cast<Game::HomeScene*>(scene->getChildren()[1]);
    ASSERT_NE(home, nullptr);
    std::size_t most = 0;
    int framesWithBar = 0;
    int mostWheels = 0;
    DownloadManager::shared()->downloadSoundPack(Game::Spanish);
    // The condition doubles as a probe: it runs once between frames and records the largest number
    // of bars and wheels seen together, which a check at the end would miss.
    ASSERT_TRUE(pumpUntil(t.h, [&] {
        const std::size_t bars = testsupport::findNodes<Game::DownloadProgressbar>(home).size();
        most = std::max(most, bars);
        framesWithBar += bars > 0;
        mostWheels = std::max(mostWheels, spinwheelsIn(scene));
        return t.finishedOrGaveUp();
    }));
    EXPECT_TRUE(t.h.logContains("DownloadManager: Update finished."));
    EXPECT_EQ(most, 1u);
    EXPECT_GT(framesWithBar, 5) << "shown while the pack came in";
    EXPECT_EQ(mostWheels, 1) << "one busy wheel over the unpacking";
    // The screen's own pointers are checked as well as the node tree, since a pointer kept after
    // its node has gone would dangle.
    EXPECT_EQ(home->getBusyWheel(), nullptr);
    EXPECT_TRUE(testsupport::findNodes<Game::DownloadProgressbar>(home).empty());
    EXPECT_EQ(home->getProgressBar(), nullptr);
    EXPECT_EQ(spinwheelsIn(scene), 0);
}

// Reports as the asset manager of a language would send them.
void report(engine::AssetManager* manager, engine::EventAssetManager::EventCode code, const std::string& asset,
            float percent, const std::string& message = "") {
    // The manager's event name takes the report to the listener of that language. The event lives
    // on the stack, so it is handled before this returns and callers can check at once, without a
    // frame.
    engine::EventAssetManager event(manager->getEventName(), manager, code, asset, message, percent, percent);
    engine::Director::getInstance()->getEventDispatcher()->dispatchEvent(&event);
}

TEST(DownloadManager, UnpackingFromNinetyFivePercentUntilTheEndUnderOneBusyWheel) {
    using Code = engine::EventAssetManager::EventCode;
    OverlayHarness h;
    engine::Scene* scene = Game::HomeScene::createScene(false);
    h.director().runWithScene(scene);
    h.step(0.5f);
    Recorder recorder;
    engine::AssetManager* spanish = DownloadManager::shared()->getAssetManager(Game::Spanish);
    // Version and manifest progress is logged but not announced, not even at 100 percent.
    report(spanish, Code::UPDATE_PROGRESSION, engine::AssetManager::VERSION_ID, 50.f);
    report(spanish, Code::UPDATE_PROGRESSION, engine::AssetManager::MANIFEST_ID, 100.f);
    EXPECT_TRUE(recorder.calls.empty());
    report(spanish, Code::UPDATE_PROGRESSION, "sound_pack_es", 94.f);
    EXPECT_TRUE(recorder.unpacking.empty());
    EXPECT_EQ(spinwheelsIn(scene), 0);
    // 94 percent left the unpacking unannounced, 96 crosses the threshold and starts it, and 99
    // must not start it again or add a second wheel.
    report(spanish, Code::UPDATE_PROGRESSION, "sound_pack_es", 96.f);
    report(spanish, Code::UPDATE_PROGRESSION, "sound_pack_es", 99.f);
    EXPECT_EQ(recorder.unpacking, (std::vector<std::string>{"started"}));
    EXPECT_TRUE(DownloadManager::shared()->isUnpacking());
    EXPECT_EQ(spinwheelsIn(scene), 1);
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"started", "progress", "progress", "progress"}));
    // The percentage here is 0: it is the event's code, not its progress, that ends the unpacking
    // and removes the wheel.
    report(spanish, Code::UPDATE_FINISHED, "", 0.f, "version 2");
    EXPECT_EQ(recorder.unpacking, (std::vector<std::string>{"started", "finished"}));
    EXPECT_EQ(spinwheelsIn(scene), 0);
    EXPECT_TRUE(h.logContains("DownloadManager: Version file: 50.00 % for language es"));
    EXPECT_TRUE(h.logContains("DownloadManager: Update finished. version 2 for language es"));
    // No pack was unpacked in this test, so the finish event alone sets the installed flag.
    EXPECT_TRUE(DownloadManager::shared()->isSoundPackInstalled(Game::Spanish));
}

TEST(DownloadManager, ObserversAreKeptOnceAndOneDestroyedDuringAPassIsNotCalled) {
    using Code = engine::EventAssetManager::EventCode;
    OverlayHarness h;
    h.showScreen();
    std::shared_ptr<DownloadManager> manager = DownloadManager::shared();
    // Each destroys the other when told the download finished, as the home screen drops its
    // progress bar: whichever the pass meets first, the second must not be called afterwards
    // (the sanitizer build reports the call on the destroyed one).
    struct Destroyer : DownloadManagerObserver {
        explicit Destroyer(int& finished) : finished(finished) {}
        ~Destroyer() override { DownloadManager::shared()->removeObserver(this); }
        void onDownloadingFinished() override {
            // The counter belongs to the test and outlives both objects, so it can still be read
            // once one of them is deleted.
            ++finished;
            if (!other) return;
            other->other = nullptr;
            // Deleting the partner runs its destructor, which removes it from the manager in the
            // middle of the manager's pass over its observers.
            delete other;
            // Cleared so that the survivor only counts in the next pass and does not delete its
            // partner twice.
            other = nullptr;
        }
        int& finished;
        Destroyer* other = nullptr;
    };
    int finished = 0;
    auto* a = new Destroyer(finished);
    auto* b = new Destroyer(finished);
    a->other = b;
    b->other = a;
    // Both are added twice. If the manager kept duplicates, the survivor would raise the count by
    // two in a pass.
    for (int i = 0; i < 2; ++i) {
        manager->addObserver(a);
        manager->addObserver(b);
    }
    report(manager->getAssetManager(Game::French), Code::UPDATE_FINISHED, "", 0.f);
    EXPECT_EQ(finished, 1) << "the one destroyed during the pass was called";
    // The order of the pass decides which one is left, so the manager is asked instead of assuming
    // it.
    Destroyer* survivor = manager->hasObserver(a) ? a : b;
    ASSERT_TRUE(manager->hasObserver(survivor));
    EXPECT_EQ(survivor->other, nullptr);
    report(manager->getAssetManager(Game::French), Code::UPDATE_FINISHED, "", 0.f);
    EXPECT_EQ(finished, 2) << "the survivor, registered twice, is called once a pass";
    delete survivor;  // leaves the manager as it goes
    // With the survivor gone no observer of this test is left, so the count has to stay at 2.
    report(manager->getAssetManager(Game::French), Code::UPDATE_FINISHED, "", 0.f);
    EXPECT_EQ(finished, 2);
}

TEST(DownloadManager, LanguagesWithoutAPackAreRefused) {
    OverlayHarness h;
    DownloadManager::shared()->downloadSoundPack(Game::English);
    DownloadManager::shared()->downloadSoundPack(Game::Italian);
    // The refusal is logged before downloadSoundPack returns, so no frames have to be pumped.
    EXPECT_TRUE(h.logContains("DownloadManager: no voice pack for language en"));
    EXPECT_TRUE(h.logContains("DownloadManager: no voice pack for language it"));
}

}  // namespace
