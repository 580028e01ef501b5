#include <gtest/gtest.h>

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
        float fill;
    } cases[] = {{50.f, "50%", 0.5f}, {12.5f, "12.5%", 0.125f}, {100.f / 3.f, "33.3333%", 1.f / 3.f},
                 {100.f, "100%", 1.f}};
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

TEST(DownloadProgressbar, TrainRunsAtFiftyPointsASecondAndComesRoundAgain) {
    OverlayHarness h;
    DownloadProgressbar* bar = showBar(h);
    bar->onDownloadProgression(100.f);
    const float width = bar->getContentSize().width;
    const float trainWidth = bar->getTrain()->getContentSize().width;
    h.step(1.f);
    EXPECT_NEAR(bar->getTrain()->getPositionX(), -trainWidth + 50.f, 0.5f);
    // Past the right end it starts again outside the left end, and keeps going.
    float previous = bar->getTrain()->getPositionX();
    bool wrapped = false;
    const int frames = int((width + trainWidth) / 50.f * 60.f) + 30;
    for (int i = 0; i < frames; ++i) {
        h.frame();
        const float x = bar->getTrain()->getPositionX();
        EXPECT_LE(x, width + 1.f);
        if (x < previous) {
            wrapped = true;
            EXPECT_FLOAT_EQ(x, -trainWidth);
        }
        previous = x;
    }
    EXPECT_TRUE(wrapped);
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
    const Game::DownloadManagerObserver* gone = bar;
    bar->removeFromParent();  // the scene held the last reference: the bar is destroyed
    h.frame();
    EXPECT_FALSE(Game::DownloadManager::shared()->hasObserver(gone));
    report(60.f);
    h.frame();
    EXPECT_EQ(watcher.percents, std::vector<float>{60.f});
    Game::DownloadManager::shared()->removeObserver(&watcher);
}

}  // namespace
