/*
 * Checks timed sound sequences that run on a scene node, by stepping the frame harness and
 * comparing the effects the backend recorded. A sequence plays its first path at once and each
 * later one after its delay. Switching the sound off, stopping all effects or removing the node
 * silences the steps still to come. The steps are chosen to land clearly before or after a delay.
 */
#include <string>
#include <vector>

#include "FrameTest.h"
#include "engine/AudioEngine.h"
#include "engine/RecordingAudioBackend.h"
#include "services/SoundManager.h"

using Game::SoundManager;

namespace {

class SoundSequenceTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        engine::AudioEngine::getInstance()->setBackend(&backend);
        SoundManager::releaseShared();
        node = engine::Node::create();
        // The sequences advance with the node they are given, so it has to be part of the running
        // scene.
        scene->addChild(node);
        harness->frame();
    }
    void TearDown() override {
        SoundManager::releaseShared();
        engine::AudioEngine::getInstance()->setBackend(nullptr);
        FrameTest::TearDown();
    }
    std::vector<std::string> played() const {
        std::vector<std::string> names;
        // Cuts off the asset prefix so that results compare directly with the relative paths
        // below. This relies on full paths; substr throws for one shorter than the prefix.
        for (const std::string& path : backend.playedEffects()) names.push_back(path.substr(fixtureAssets().size()));
        return names;
    }

    engine::RecordingAudioBackend backend;
    engine::Node* node = nullptr;
};

const std::string kA = "sound/splash/splash_screen.mp3";
const std::string kB = "sound/effects/tap.mp3";
const std::string kC = "sound/music/music_screen_default.mp3";

TEST_F(SoundSequenceTest, SecondEffectStartsAfterTheDelay) {
    SoundManager::shared()->playSequence(node, kA, 1.0f, kB);
    harness->frame();
    EXPECT_EQ(played(), std::vector<std::string>{kA});
    harness->step(0.95f);
    EXPECT_EQ(played(), std::vector<std::string>{kA});
    // 0.95 s stays short of the 1 s delay; another 0.1 s makes at least 1.05 s and crosses it.
    harness->step(0.1f);
    EXPECT_EQ(played(), (std::vector<std::string>{kA, kB}));
}

TEST_F(SoundSequenceTest, StopAllEffectsWithinTheDelayCancelsTheRest) {
    SoundManager::shared()->playSequence(node, kA, 1.0f, kB);
    harness->step(0.5f);
    SoundManager::shared()->stopAllEffects();
    // Runs well past the 1 s mark where the second effect was due, so its absence means cancelled,
    // not late.
    harness->step(2.0f);
    EXPECT_EQ(played(), std::vector<std::string>{kA});
    EXPECT_EQ(backend.callsOf("stopAllEffects").size(), 1u);
    // A sequence started afterwards runs normally.
    SoundManager::shared()->playSequence(node, kB, 0.5f, kA);
    harness->step(1.0f);
    EXPECT_EQ(played(), (std::vector<std::string>{kA, kB, kA}));
}

TEST_F(SoundSequenceTest, LongFormsSkipEmptyPathsAfterTheSecond) {
    // A delay is waited after the path before it: first effect at 0 s, second at 0.5 s, third at
    // 1.0 s and the last at 1.5 s. The two steps look at 1.2 s and 1.7 s.
    SoundManager::shared()->playSequence(node, kA, 0.5f, kB, 0.5f, "", 5.0f, kC, 0.5f, kA);
    harness->step(1.2f);  // the empty third path brings no wait: its 5 s are skipped with it
    EXPECT_EQ(played(), (std::vector<std::string>{kA, kB, kC}));
    harness->step(0.5f);
    EXPECT_EQ(played(), (std::vector<std::string>{kA, kB, kC, kA}));
}

TEST_F(SoundSequenceTest, SwitchGatesTheStartAndEveryLaterStep) {
    Game::SettingsManager::shared()->setSoundEnabled(false);
    SoundManager::shared()->playSequence(node, kA, 0.2f, kB);
    harness->step(1.0f);
    EXPECT_TRUE(played().empty());

    Game::SettingsManager::shared()->setSoundEnabled(true);
    SoundManager::shared()->playSequence(node, kA, 0.5f, kB, 0.5f, kC);
    harness->frame();
    Game::SettingsManager::shared()->setSoundEnabled(false);
    // Covers both remaining steps, due at about 0.5 s and 1.0 s, so each of them must find the
    // switch off.
    harness->step(2.0f);
    EXPECT_EQ(played(), std::vector<std::string>{kA});
}

TEST_F(SoundSequenceTest, RemovedNodeTakesItsSequenceAlong) {
    SoundManager::shared()->playSequence(node, kA, 0.5f, kB);
    harness->frame();
    // The scene may have held the last reference, so the node is not touched after this.
    node->removeFromParent();
    harness->step(1.0f);
    EXPECT_EQ(played(), std::vector<std::string>{kA});
    SoundManager::shared()->stopAllEffects();  // the finished record is dropped without harm
}

}  // namespace
