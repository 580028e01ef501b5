/*
 * Checks what starting and releasing the model does to the shared services. Instances are noted
 * before a release and compared with those that shared() gives afterwards, and the launch counter
 * in the store shows whether the settings were built anew. Model::release keeps the settings,
 * while releaseServices drops them too.
 */
#include <cstdlib>
#include <ctime>

#include "FrameTest.h"
#include "services/DownloadManager.h"
#include "services/IdleActionDispatcher.h"
#include "services/Services.h"
#include "services/SoundManager.h"
#include "services/TextureManager.h"
#include "shell/Model.h"

namespace {

class ModelTest : public FrameTest {
protected:
    // The model goes first, while the harness and the store that the base class takes down still
    // exist.
    void TearDown() override {
        Game::Model::release();
        FrameTest::TearDown();
    }
};

TEST_F(ModelTest, InitLoadsTheSettingsAndSeedsFromTheClock) {
    const long before = static_cast<long>(std::time(nullptr));
    Game::Model::init();
    // Must be the first draw after init, as only that one can be matched with a seed.
    const long drawn = lrand48();
    const long after = static_cast<long>(std::time(nullptr));
    EXPECT_EQ(store()->getIntegerForKey("fsdf4334t4354747y4y", -1), 1);  // the launch was counted
    bool seededWithTheTime = false;
    // The clock may tick during init, so each second from before to after is tried as the seed. If
    // the draw made above comes out again, that second was the seed.
    for (long second = before; second <= after; ++second) {
        srand48(second);
        seededWithTheTime = seededWithTheTime || lrand48() == drawn;
    }
    EXPECT_TRUE(seededWithTheTime);
    Game::Model::init();  // the settings are loaded once per process
    EXPECT_EQ(store()->getIntegerForKey("fsdf4334t4354747y4y", -1), 1);
}

TEST_F(ModelTest, ReleaseDropsTheThreeServices) {
    const auto textures = Game::TextureManager::shared();
    const auto sound = Game::SoundManager::shared();
    Game::IdleActionDispatcher* idle = Game::IdleActionDispatcher::shared();
    idle->retain();  // to compare with the next instance without reusing its address
    const auto settings = Game::SettingsManager::shared();
    Game::Model::release();
    EXPECT_NE(Game::TextureManager::shared(), textures);
    EXPECT_NE(Game::SoundManager::shared(), sound);
    EXPECT_NE(Game::IdleActionDispatcher::shared(), idle);
    EXPECT_EQ(Game::SettingsManager::shared(), settings);  // never released
    idle->release();
}

// The end of a process, as the host's relaunch and every test stage see it.
TEST_F(ModelTest, ReleaseServicesDropsEveryServiceAndTheNextUseReadsTheStoreAgain) {
    const auto textures = Game::TextureManager::shared();
    const auto sound = Game::SoundManager::shared();
    Game::IdleActionDispatcher* idle = Game::IdleActionDispatcher::shared();
    idle->retain();
    const auto settings = Game::SettingsManager::shared();
    const auto texts = vx::localized::shared();
    const auto packs = Game::DownloadManager::shared();
    EXPECT_EQ(store()->getIntegerForKey("fsdf4334t4354747y4y", -1), 1);

    Game::releaseServices();
    // Asked before the shared() calls below, since those create the services again.
    EXPECT_EQ(Game::DownloadManager::sharedIfCreated(), nullptr);
    EXPECT_EQ(Game::SettingsManager::sharedIfCreated(), nullptr);
    EXPECT_NE(Game::TextureManager::shared(), textures);
    EXPECT_NE(Game::SoundManager::shared(), sound);
    EXPECT_NE(Game::IdleActionDispatcher::shared(), idle);
    EXPECT_NE(vx::localized::shared(), texts);
    EXPECT_NE(Game::DownloadManager::shared(), packs);
    EXPECT_NE(Game::SettingsManager::shared(), settings);
    // The count was 1 before the release; building the settings again added the second launch.
    EXPECT_EQ(store()->getIntegerForKey("fsdf4334t4354747y4y", -1), 2) << "a new launch counted";
    idle->release();
}

}  // namespace
