// The grown-up windows and the download progress bar as the home screen opens them.
#include <gtest/gtest.h>

#include "engine/AssetManager.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Label.h"
#include "overlays/FlagRadioBtn.h"
#include "overlays/LanguagesLayer.h"
#include "phone/HomeScene.h"
#include "phone/Interruptions.h"
#include "skeleton/SkeletonNode.h"
#include "services/DownloadManager.h"
#include "services/SettingsManager.h"
#include "shell/ViewSettings.h"
#include "support/GameHarness.h"
#include "ui/DownloadProgressbar.h"
#include "ui/Header.h"
#include "ui/IconButton.h"
#include "ui/WarningMessageBox.h"

namespace {

using Game::HomeScene;
using testsupport::GameHarness;
using testsupport::findNodes;

// GoogleTest builds a new fixture for each test, so each one gets its own harness and must show
// the home screen itself.
struct HomeOverlaysTest : ::testing::Test {
    GameHarness h;

    HomeScene* showHome() {
        engine::Scene* scene = HomeScene::createScene(true);
        h.director().runWithScene(scene);
        h.frame();
        h.step(1.f);
        // The home layer is expected as the scene's second child. The cast gives null if something
        // else stands at that index.
        return dynamic_cast<HomeScene*>(scene->getChildren()[1]);
    }
    static engine::Vec2 centreOf(engine::Node* node) {
        const engine::Size size = node->getContentSize();
        return node->convertToWorldSpace(engine::Vec2(size.width * 0.5f, size.height * 0.5f));
    }
    // The length of the press is simulated time stepped between touch down and touch up. This is
    // how the tests choose between a short press and the three-second hold that the grown-up
    // buttons ask for.
    void press(engine::Node* node, float seconds) {
        const engine::Vec2 at = centreOf(node);
        h.touchDown(at.x, at.y);
        h.step(seconds);
        h.touchUp(at.x, at.y);
        h.frame();
    }
    Game::LanguagesLayer* openLanguages(HomeScene* home) {
        // 3.2 seconds passes the three-second limit with a little to spare. The result is null
        // when no window opened, and also when more than one did.
        press(home->getLanguageButton(), 3.2f);
        h.step(0.3f);
        std::vector<Game::LanguagesLayer*> found = findNodes<Game::LanguagesLayer>(h.runningScene());
        return found.size() == 1 ? found[0] : nullptr;
    }
    // A progress report as Spanish's asset manager sends it.
    static void report(engine::EventAssetManager::EventCode code, float percent) {
        engine::AssetManager* spanish = Game::DownloadManager::shared()->getAssetManager(Game::Spanish);
        // The event can live on the stack because the listeners run inside dispatchEvent. Tests
        // may therefore check the outcome right after a report, without stepping a frame.
        engine::EventAssetManager event(spanish->getEventName(), spanish, code, "sound_pack_es", "", percent, percent);
        engine::Director::getInstance()->getEventDispatcher()->dispatchEvent(&event);
    }
};

TEST_F(HomeOverlaysTest, ChoosingALanguageInTheWindowChangesTheHomeScreensTexts) {
    HomeScene* home = showHome();
    Game::LanguagesLayer* window = openLanguages(home);
    ASSERT_NE(window, nullptr);
    Game::FlagRadioBtn* spanish = window->getFlagButtons()[1];
    ASSERT_EQ(spanish->getLanguage(), Game::Spanish);
    // A flag reacts to a short press; the three-second hold guards just the way into the window.
    press(spanish, 0.1f);
    EXPECT_EQ(Game::SettingsManager::shared()->getLanguage(), Game::Spanish);
    EXPECT_EQ(h.effectCount("language_selection/selecting_language.mp3"), 1);

    // Back closes the window and nothing else.
    h.pressBack();
    h.frame();
    EXPECT_TRUE(findNodes<Game::LanguagesLayer>(h.runningScene()).empty());
    EXPECT_FALSE(home->isExitWindowShown());

    // The home screen now speaks Spanish.
    press(home->getLanguageButton(), 0.5f);
    std::vector<Game::WarningMessageBox*> warnings = findNodes<Game::WarningMessageBox>(h.runningScene());
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0]->getMessageLabel()->getString(), "Mantén pulsado durante 3 segundos para abrir");
}

// The bird flies over the boy, never over the exit window laid on the screen.
TEST_F(HomeOverlaysTest, TheBirdDrawsUnderTheExitWindow) {
    HomeScene* home = showHome();
    skeleton::SkeletonNode* bird = nullptr;
    // The search covers the whole tree, but only a direct child of the home screen will do: local
    // z orders can be compared only between nodes with the same parent, and the exit window is
    // looked up among the same children.
    for (skeleton::SkeletonNode* node : findNodes<skeleton::SkeletonNode>(home))
        if (node->getParent() == home && node->getJsonPath().find("bird") != std::string::npos) bird = node;
    ASSERT_NE(bird, nullptr);
    h.pressBack();
    h.step(0.5f);
    ASSERT_TRUE(home->isExitWindowShown());
    engine::Node* window = nullptr;
    for (engine::Node* child : home->getChildren())
        if (Game::Interruptions::isExitWindow(child)) window = child;
    ASSERT_NE(window, nullptr);
    EXPECT_LT(bird->getLocalZOrder(), window->getLocalZOrder());
}

// The first progress report brings up the bar, and later reports or starts must update that bar
// instead of adding another. With 10 and then 40 reported, one bar reading 40% remains.
TEST_F(HomeOverlaysTest, OneProgressBarAtTheTopWhileADownloadRuns) {
    using Code = engine::EventAssetManager::EventCode;
    HomeScene* home = showHome();
    EXPECT_EQ(home->getProgressBar(), nullptr);
    report(Code::UPDATE_PROGRESSION, 10.f);
    report(Code::UPDATE_PROGRESSION, 40.f);
    home->onDownloadingStarted();  // a second start while shown
    std::vector<Game::DownloadProgressbar*> bars = findNodes<Game::DownloadProgressbar>(home);
    ASSERT_EQ(bars.size(), 1u);
    EXPECT_EQ(home->getProgressBar(), bars[0]);
    EXPECT_EQ(bars[0]->getPercentageLabel()->getString(), "40%");
    const float g = Game::ViewSettings::getGuiScale();
    const engine::Size win = h.director().getWinSize();
    // With the anchor at the middle of the top edge, the bar's position is that of its top edge,
    // and half the window width centres it.
    EXPECT_EQ(bars[0]->getAnchorPoint(), engine::Vec2(0.5f, 1.f));
    EXPECT_FLOAT_EQ(bars[0]->getPositionX(), win.width * 0.5f);
    // Just under the header, clear of its dots, and drawn over anything else there.
    std::vector<Game::Header*> headers = findNodes<Game::Header>(home);
    ASSERT_EQ(headers.size(), 1u);
    const float headerFoot = headers[0]->getBoundingBox().getMinY();
    EXPECT_LE(bars[0]->getBoundingBox().getMaxY(), headerFoot);
    // The gap is eight units times the interface scale, so at a scale of 2 the bar's top lies 16
    // points below the header's foot. One point of tolerance allows for rounding.
    EXPECT_NEAR(bars[0]->getBoundingBox().getMaxY(), headerFoot - 8.f * g, 1.f);
    EXPECT_GT(bars[0]->getBoundingBox().getMinY(), win.height * 0.5f);
    EXPECT_GT(bars[0]->getLocalZOrder(), headers[0]->getLocalZOrder());

    // The event code ends the download, not the percentage, which is 0 here. The same event must
    // remove the bar and mark the sound pack as installed.
    report(Code::UPDATE_FINISHED, 0.f);
    EXPECT_EQ(home->getProgressBar(), nullptr);
    EXPECT_TRUE(findNodes<Game::DownloadProgressbar>(home).empty());
    EXPECT_TRUE(Game::DownloadManager::shared()->isSoundPackInstalled(Game::Spanish));
}

}  // namespace
