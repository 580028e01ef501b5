// A tap that no part of a screen takes gets one small answer (a sparkle where the finger is and a
// sound of its own) and starts nothing; a tap on a control gets the control's answer only.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "TestScreens.h"
#include "Controls.h"
#include "SceneProbe.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "phone/CallerScene.h"
#include "phone/ChargerScene.h"
#include "phone/ContactsListScene.h"
#include "phone/DialerScene.h"
#include "phone/HomeScene.h"
#include "phone/MessageScene.h"
#include "phone/RingerScene.h"
#include "play/AnimalFunScene.h"
#include "play/BlastGameScene.h"
#include "play/GameSelectionScene.h"
#include "play/MusicScene.h"
#include "shell/BaseLayer.h"
#include "shell/ScreenFlow.h"
#include "support/GameHarness.h"

namespace {

using testsupport::GameHarness;

const char* const kAnswer = "effects/misc/empty_tap.mp3";
constexpr int kSparkleZ = 50;

using phonetest::contactsScene;
using phonetest::plainScene;

// Nothing moves into the sky of the games while the test taps it.
void emptyTheSky(Game::BaseLayer* screen) {
    if (auto* game = dynamic_cast<Game::BlastGameScene*>(screen)) {
        engine::Node* elements = game->getElementsLayer();
        elements->removeAllChildren();
        for (std::size_t i = 0; i < Game::BlastGameScene::kMaxElements; ++i) elements->addChild(engine::Node::create());
    }
}

void startTune(GameHarness& h, Game::BaseLayer* screen) {
    auto* music = dynamic_cast<Game::MusicScene*>(screen);
    ASSERT_NE(music, nullptr);
    const engine::Rect box = music->getInstrumentSkeleton()->getBoundingBox();
    h.tap(box.getMidX(), box.getMidY());
    h.step(1.f);
    ASSERT_TRUE(music->isPopupOpen());
}

// A screen, what to do once it shows, and a point of it (window points of 450 x 900, origin at
// the bottom left) where nothing is: sky, wall or floor. The points were read off a probe of
// each screen and its screenshot.
struct SkyCase {
    const char* name;
    std::function<engine::Scene*()> make;
    std::function<void(GameHarness&, Game::BaseLayer*)> setUp;
    engine::Vec2 sky;
};

void PrintTo(const SkyCase& c, std::ostream* os) { *os << c.name; }

const std::vector<SkyCase>& skyCases() {
    static const std::vector<SkyCase> cases = {
        {"Home", [] { return Game::HomeScene::createScene(false); }, nullptr, {60.f, 600.f}},
        {"Dialer", [] { return Game::DialerScene::createScene(0, ""); }, nullptr, {25.f, 640.f}},
        {"Contacts", contactsScene, nullptr, {25.f, 880.f}},
        {"IncomingCall", [] { return Game::RingerScene::createScene(Game::IncomingCall, 2, ""); }, nullptr,
         {25.f, 600.f}},
        {"Call", [] { return Game::CallerScene::createScene(4); }, nullptr, {25.f, 600.f}},
        {"Chat", [] { return Game::MessageScene::createScene(); }, nullptr, {25.f, 300.f}},
        {"Charger", [] { return Game::ChargerScene::createScene(); }, nullptr, {25.f, 600.f}},
        {"Music", [] { return Game::MusicScene::createScene(0); }, nullptr, {25.f, 580.f}},
        // A key, which plays nothing while the tune goes on.
        {"MusicDuringATune", [] { return Game::MusicScene::createScene(0); }, startTune, {225.f, 220.f}},
        {"GameCorner", [] { return Game::GameSelectionScene::createScene(); }, nullptr, {225.f, 100.f}},
        {"Balloons", [] { return Game::BlastGameScene::createScene(Game::Balloons); }, nullptr, {225.f, 460.f}},
        {"Bubbles", [] { return Game::BlastGameScene::createScene(Game::Bubbles); }, nullptr, {225.f, 460.f}},
        {"Animal", [] { return Game::AnimalFunScene::createScene(Game::Elephant); }, nullptr, {25.f, 640.f}},
    };
    return cases;
}

struct UntakenTapTest : ::testing::TestWithParam<SkyCase> {
    GameHarness h;
    Game::BaseLayer* screen = nullptr;

    // Over a plain screen, so that a close leaves a screen to go back to.
    void open(const SkyCase& c) {
        h.director().runWithScene(plainScene());
        h.frame();
        Game::pushScreen(c.make(), Game::SlideFrom::Right);
        h.step(1.5f);
        screen = dynamic_cast<Game::BaseLayer*>(h.runningScreen());
        ASSERT_NE(screen, nullptr);
        if (c.setUp) c.setUp(h, screen);
        emptyTheSky(screen);
    }
    int answers() const { return h.effectCount(GameHarness::kUntakenTapSound); }
    int sparkles() const {
        int count = 0;
        for (engine::Node* child : screen->getChildren()) count += child->getLocalZOrder() == kSparkleZ;
        return count;
    }
};

TEST_P(UntakenTapTest, ATapOnTheSkyGetsOneAnswerAndOpensNothing) {
    const SkyCase& c = GetParam();
    open(c);
    const std::size_t ownSounds = h.screenEffectsPlayed().size();
    h.tap(c.sky.x, c.sky.y);
    h.frame();
    EXPECT_EQ(answers(), 1);
    EXPECT_EQ(sparkles(), 1);
    h.step(1.f);
    EXPECT_EQ(h.runningScreen(), screen) << "the tap opened another screen";
    EXPECT_EQ(h.sceneStack().size(), 2u);
    EXPECT_TRUE(screen->isActive());
    // The screen's own sounds that started meanwhile are loops and timers, never a tap's.
    const std::vector<std::string> own = h.screenEffectsPlayed();
    for (std::size_t i = ownSounds; i < own.size(); ++i) {
        const std::string name = own[i].substr(own[i].rfind("/sound/") + 1);
        EXPECT_EQ(name.find("tap"), std::string::npos) << name;
        EXPECT_EQ(name.find("popup"), std::string::npos) << name;
    }
    h.step(3.f);
    EXPECT_EQ(sparkles(), 0) << "the sparkle goes by itself";
}

TEST_P(UntakenTapTest, TheHomeButtonGetsItsOwnAnswerOnly) {
    const SkyCase& c = GetParam();
    open(c);
    // The top bar's home button on every screen but the home screen, whose exit button sits there.
    h.tap(400.f, 760.f);
    h.step(1.f);
    EXPECT_EQ(answers(), 0);
}

TEST_P(UntakenTapTest, NoAnswerWhileTheScreenLeavesOrIsCovered) {
    const SkyCase& c = GetParam();
    open(c);
    screen->close();
    h.tap(c.sky.x, c.sky.y);
    h.frame();
    EXPECT_EQ(answers(), 0) << "leaving";
    EXPECT_EQ(sparkles(), 0);
}

INSTANTIATE_TEST_SUITE_P(Screens, UntakenTapTest, ::testing::ValuesIn(skyCases()),
                         [](const ::testing::TestParamInfo<SkyCase>& info) { return std::string(info.param.name); });

// Controls of the screens: each takes its tap, and the small answer stays away.
TEST(UntakenTap, KeysIconsAndContactsGetNoExtraAnswer) {
    GameHarness h;
    h.director().runWithScene(Game::HomeScene::createScene(false));
    h.frame();
    h.step(1.5f);
    auto* home = dynamic_cast<Game::HomeScene*>(h.runningScreen());
    ASSERT_NE(home, nullptr);
    ASSERT_TRUE(h.tapSlot(*home->getHomeSkeleton(), "calling_icon"));
    h.step(1.5f);
    EXPECT_EQ(h.runningScreenName(), "Game::DialerScene");
    auto* dialer = dynamic_cast<Game::DialerScene*>(h.runningScreen());
    ASSERT_NE(dialer, nullptr);
    ASSERT_TRUE(h.tapBone(*dialer->getKeypadSkeleton(), "key1"));
    h.step(0.5f);
    EXPECT_EQ(h.effectCount("dialer/number_tapping_1.mp3") + h.effectCount("dialer/number_tapping_2.mp3"), 1);
    EXPECT_EQ(h.effectCount(GameHarness::kUntakenTapSound), 0);
}

// A drumming finger: one answer in 0.2 s, the next after the gap.
TEST(UntakenTap, TapsFasterThanTheGapGetOneAnswer) {
    GameHarness h;
    h.director().runWithScene(Game::ChargerScene::createScene());
    h.frame();
    h.step(1.5f);
    for (int i = 0; i < 3; ++i) h.tap(25.f, 600.f);
    EXPECT_EQ(h.effectCount(GameHarness::kUntakenTapSound), 1);
    h.step(0.25f);
    h.tap(25.f, 600.f);
    h.frame();
    EXPECT_EQ(h.effectCount(GameHarness::kUntakenTapSound), 2);
}

}  // namespace
