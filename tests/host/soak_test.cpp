// The soak's checks on small scenes: looping sounds outliving their screen, a stack deeper than the
// game goes, and the verdict on counts that level off or keep growing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SoakWatch.h"
#include "engine/Layer.h"
#include "engine/RecordingAudioBackend.h"
#include "engine/Scene.h"
#include "support/Harness.h"

namespace {

using host::SoakWatch;

// The layer gives the screen something to be named by: a fault message is later searched for
// engine::Layer.
engine::Scene* plainScene() {
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(engine::Layer::create());
    return scene;
}

class SoakWatchTest : public ::testing::Test {
public:
    // The backend is declared before the watch, so it is already built when it is passed in here.
    SoakWatchTest() : watch(real) {}
    // Frames as the host runs them, each followed by the watch.
    void play(float seconds) {
        // Adding a half rounds to the nearest frame, so a float product just under a whole number
        // loses none: 0.1 s gives 6 frames.
        for (int i = 0; i < int(seconds * 60.f + 0.5f); ++i) {
            harness.frame();
            now += testsupport::Harness::kFrame;
            watch.afterFrame(now);
        }
    }
    // As the audio front calls its backend.
    unsigned loop(const char* path) {
        // Ids start at 1 and are not reused, so a test can stop one loop and leave another
        // playing.
        watch.playEffect(++lastId, path, true, 1.f, 0.f, 1.f);
        return lastId;
    }

    testsupport::Harness harness{engine::Size(40, 40)};
    engine::RecordingAudioBackend real;
    SoakWatch watch;
    double now = 0.0;
    unsigned lastId = 0;
};

TEST_F(SoakWatchTest, LoopLeftPlayingAfterItsScreenLeftIsAFault) {
    harness.director().runWithScene(plainScene());
    play(0.5f);
    loop("/a/left.mp3");
    const unsigned stopped = loop("/a/stopped.mp3");
    play(1.f);
    watch.stopEffect(stopped);
    harness.director().pushScene(plainScene());
    // The loop's screen was covered just before this, so the watch is now one second short of the
    // grace; the next two seconds take it one second past.
    play(SoakWatch::kLoopGrace - 1.f);
    EXPECT_FALSE(watch.failed()) << "within the grace";
    play(2.f);
    // Exactly one fault means that the stopped loop is not blamed and that the remaining one is
    // not reported again in each later frame.
    ASSERT_EQ(watch.failures().size(), 1u);
    EXPECT_NE(watch.failures()[0].find("/a/left.mp3"), std::string::npos) << watch.failures()[0];
    EXPECT_NE(watch.failures()[0].find("engine::Layer"), std::string::npos) << "names the screen";
}

// A screen that opens the next one and starts that one's loop (the dialer's ring) hands it over.
TEST_F(SoakWatchTest, LoopStartedAsTheNextScreenOpensBelongsToIt) {
    harness.director().runWithScene(plainScene());
    play(0.5f);
    // No frame runs between this call and the push, which is what ties the loop to the new screen;
    // in the test above a second passes first.
    loop("/a/ring.mp3");
    harness.director().pushScene(plainScene());
    play(SoakWatch::kLoopGrace * 2);
    // The message is evaluated only if the check fails, so the empty list is not indexed on
    // success.
    EXPECT_FALSE(watch.failed()) << watch.failures()[0];
    // Leaving the screen that took over the loop starts the grace for it, and the sound is never
    // stopped.
    harness.director().popScene();
    play(SoakWatch::kLoopGrace + 1.f);
    EXPECT_TRUE(watch.failed());
}

TEST_F(SoakWatchTest, StackDeeperThanTheGameGoesIsAFault) {
    harness.director().runWithScene(plainScene());
    // The first scene is depth 1, so this loop ends with exactly kMaxDepth scenes, the deepest
    // stack still allowed. The push after it goes one too far.
    for (std::size_t depth = 2; depth <= SoakWatch::kMaxDepth; ++depth) {
        harness.director().pushScene(plainScene());
        play(0.1f);
    }
    EXPECT_FALSE(watch.failed());
    harness.director().pushScene(plainScene());
    play(0.1f);
    ASSERT_EQ(watch.failures().size(), 1u);
    EXPECT_NE(watch.failures()[0].find(std::to_string(SoakWatch::kMaxDepth + 1) + " deep"), std::string::npos)
        << watch.failures()[0];
}

// Builds samples whose first field steps by 10. Only the object count, and the node count when
// nodeStep is set, change; the last two fields stay constant so that they cannot cause a verdict.
std::vector<SoakWatch::Sample> series(const std::vector<std::size_t>& objects, std::size_t nodes = 50,
                                      std::size_t nodeStep = 0) {
    std::vector<SoakWatch::Sample> samples;
    for (std::size_t i = 0; i < objects.size(); ++i)
        samples.push_back({10.0 * double(i), nodes + nodeStep * i, objects[i], 100000, 200000});
    return samples;
}

TEST(SoakGrowth, CountsThatLevelOffPassAndCountsThatClimbFail) {
    struct Case {
        const char* what;
        std::vector<SoakWatch::Sample> samples;
        const char* verdict;  // a part of it; "" when the counts level off
    };
    // The reported 500 to 740 are not the end samples 460 and 780 but the middle values of the
    // first three and last three. A rise from 510 to 570 by that measure passes as noise. The
    // slowly filling cache goes from 500 to 748 and still passes, because its steps shrink from
    // 200 to 4. Nodes are held tighter: 3 more per sample, 40 to 64, is already growth. Eight
    // samples give no verdict even when they climb by 200 each.
    const Case cases[] = {
        {"flat", series({500, 500, 501, 500, 500, 502, 500, 500, 500}), ""},
        {"a first visit that fills the caches", series({100, 500, 505, 510, 515, 520, 525, 530, 535}), ""},
        {"a cache that fills and stays",
         series({300, 420, 560, 700, 700, 700, 701, 700, 700, 700, 700, 700}), ""},
        {"a cache that fills slowly", series({300, 500, 600, 660, 700, 725, 740, 748, 752}), ""},
        {"noise up and down", series({500, 500, 640, 500, 650, 500, 660, 500, 670}), ""},
        {"objects that climb", series({460, 500, 540, 580, 620, 660, 700, 740, 780}), "objects keep growing: 500 to 740"},
        {"objects that climb within the noise", series({500, 510, 520, 530, 540, 550, 560, 570, 580}), ""},
        {"nodes that climb", series({500, 500, 500, 500, 500, 500, 500, 500, 500}, 40, 3), "nodes keep growing"},
        {"too few samples to tell", series({100, 300, 500, 700, 900, 1100, 1300, 1500}), ""},
    };
    for (const Case& c : cases) {
        const std::string verdict = SoakWatch::growth(c.samples, true);
        if (*c.verdict) {
            // Only a part has to match, so the nodes case need not spell out its numbers.
            EXPECT_NE(verdict.find(c.verdict), std::string::npos) << c.what << ": " << verdict;
        } else {
            EXPECT_EQ(verdict, "") << c.what;
        }
    }
}

}  // namespace
