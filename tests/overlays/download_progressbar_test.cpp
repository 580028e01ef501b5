/*
 * Checks the download bar's text, fill and train, and its link to the download manager. A bar is
 * put on a harness screen and fed percentages, by direct calls to onDownloadProgression or, in the
 * last test, by asset-manager events sent through the dispatcher. Text and fill are read straight
 * after a report, while the train moves with time, so its checks come after stepping the harness
 * clock.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "OverlayTestSupport.h"
#include "engine/AssetManager.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/ProgressTimer.h"
#include "engine/Sprite.h"
#include "ui/DownloadProgressbar.h"

namespace {

using Game::DownloadProgressbar;
using overlaytest::OverlayHarness;

// The scene owns the bar it returns, so the raw pointer is good only while the bar stays in the
// scene.
DownloadProgressbar* showBar(OverlayHarness& h) {
    engine::Scene* scene = h.showScreen();
    DownloadProgressbar* bar = DownloadProgressbar::create();
    bar->setPosition(400, 1500);
    scene->addChild(bar);
    return bar;
}

TEST(DownloadProgressbar, StartsEmptyAtZeroWithTheTrainOutsideOnTheLeft) {
    OverlayHarness h;
    DownloadProgressbar* bar = showBar(h);
    EXPECT_EQ(bar->getPercentageLabel()->getString(), "0%");
    EXPECT_FLOAT_EQ(bar->getProgress()->getPercentage(), 0.f);
    EXPECT_FLOAT_EQ(bar->getProgress()->visibleFraction().size.width, 0.f);
    EXPECT_FLOAT_EQ(bar->getTrain()->getPositionX(), -bar->getTrain()->getContentSize().width);
    EXPECT_EQ(bar->getContentSize(), Game::TextureManager::shared()->createSprite(Game::ProgressBarRed)->getContentSize());
}

TEST(DownloadProgressbar, FillAndTextFollowTheProgress) {
    struct Case {
        float percent;
        const char* text;
        // The text drops the fraction while the fill keeps it: 99.6 reads "99%" but fills 0.996.
        // Values outside 0 to 100 are clamped in both, so -3 gives "0%" and 130 gives "100%".
        float fill;
    } cases[] = {{50.f, "50%", 0.5f},         {12.5f, "12%", 0.125f}, {100.f / 3.f, "33%", 1.f / 3.f},
                 {17.3041f, "17%", 0.173041f}, {99.6f, "99%", 0.996f},  {100.f, "100%", 1.f},
                 {-3.f, "0%", 0.f},            {130.f, "100%", 1.f}};
    OverlayHarness h;
    DownloadProgressbar* bar = showBar(h);
    for (const Case& c : cases) {
        bar->onDownloadProgression(c.percent);
        EXPECT_EQ(bar->getPercentageLabel()->getString(), c.text);
        const engine::Rect shown = bar->getProgress()->visibleFraction();
        EXPECT_FLOAT_EQ(shown.origin.x, 0.f) << "fills from the left edge";
        EXPECT_NEAR(shown.size.width, c.fill, 1e-5f);
        EXPECT_FLOAT_EQ(shown.size.height, 1.f);
    }
}

TEST(DownloadProgressbar, TrainRunsToTheFillsEdgeAndWaitsThere) {
    OverlayHarness h;
    DownloadProgressbar* bar = showBar(h);
    const float width = bar->getContentSize().width;
    const float trainWidth = bar->getTrain()->getContentSize().width;
    // The train's right-hand end, which is what has to meet the edge of the fill.
    const auto front = [&] { return bar->getTrain()->getPositionX() + trainWidth; };
    // Nothing downloaded: the train waits out of sight.
    h.step(1.f);
    EXPECT_FLOAT_EQ(front(), 0.f);
    // The last value is lower than the one before it, so the train must also run back to the left.
    for (float percent : {17.f, 60.f, 100.f, 40.f}) {
        SCOPED_TRACE(percent);
        bar->onDownloadProgression(percent);
        const float edge = width * percent / 100.f;
        const float start = front();
        // it runs there at its speed, neither jumping nor passing the edge
        h.step(0.1f);
        const float ran = std::abs(front() - start);
        // In 0.1 s the train covers a tenth of its speed, or less if the edge is nearer. The 3
        // points allow for rounding to frames.
        EXPECT_NEAR(ran, std::min(std::abs(edge - start), DownloadProgressbar::kTrainSpeed * 0.1f), 3.f);
        // Long enough to cross the whole bar, so the train arrives from any starting point.
        h.step(width / DownloadProgressbar::kTrainSpeed + 0.1f);
        EXPECT_NEAR(front(), edge, 0.01f);
        h.step(1.f);
        EXPECT_NEAR(front(), edge, 0.01f) << "it stays at the edge";
    }
}

TEST(DownloadProgressbar, ReportsReachTheBarThroughTheManagerAndStopWhenItIsGone) {
    OverlayHarness h;
    DownloadProgressbar* bar = showBar(h);
    engine::AssetManager* spanish = Game::DownloadManager::shared()->getAssetManager(Game::Spanish);
    auto report = [&](float percent) {
        engine::EventAssetManager event(spanish->getEventName(), spanish,
                                        engine::EventAssetManager::EventCode::UPDATE_PROGRESSION, "sound_pack_es", "",
                                        percent, percent);
        h.director().getEventDispatcher()->dispatchEvent(&event);
    };
    report(40.f);
    EXPECT_EQ(bar->getPercentageLabel()->getString(), "40%");
    ASSERT_TRUE(Game::DownloadManager::shared()->hasObserver(bar));
    // Destroyed, it is no longer told: a later report reaches only the observers still there.
    struct Watcher : Game::DownloadManagerObserver {
        void onDownloadProgression(float percent) override { percents.push_back(percent); }
        std::vector<float> percents;
    } watcher;
    Game::DownloadManager::shared()->addObserver(&watcher);
    // Taken while the bar is alive. After the removal it serves only as an address to look up.
    const Game::DownloadManagerObserver* gone = bar;
    bar->removeFromParent();  // the scene held the last reference: the bar is destroyed
    h.frame();
    EXPECT_FALSE(Game::DownloadManager::shared()->hasObserver(gone));
    report(60.f);
    h.frame();
    // The watcher joined after the 40 report, so it has exactly one entry.
    EXPECT_EQ(watcher.percents, std::vector<float>{60.f});
    // The watcher lives on this test's stack and must leave the shared manager before it goes out
    // of scope.
    Game::DownloadManager::shared()->removeObserver(&watcher);
}

}  // namespace
