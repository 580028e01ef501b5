#include "support/GameHarness.h"

#include "engine/AudioEngine.h"
#include "engine/FileUtils.h"
#include "engine/Ref.h"
#include "engine/UserDefault.h"
#include "services/DownloadManager.h"
#include "services/IdleActionDispatcher.h"
#include "services/Localized.h"
#include "services/PlayClock.h"
#include "services/SettingsManager.h"
#include "services/SoundManager.h"
#include "services/TextureManager.h"
#include "shell/ViewSettings.h"

namespace testsupport {

namespace {
void releaseServices() {
    Game::DownloadManager::releaseShared();
    Game::DownloadManager::resetFailureCount();
    Game::SoundManager::releaseShared();
    Game::TextureManager::releaseShared();
    Game::SettingsManager::releaseShared();
    Game::PlayClock::releaseShared();
    Game::IdleActionDispatcher::releaseShared();
    vx::localized::releaseShared();
}

bool endsWith(const std::string& text, const std::string& suffix) {
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}
}  // namespace

GameHarness::GameHarness(engine::Size window) : Harness(window) {
    // Screen tests look at what they save, never at the recorded frames.
    setDrawFrames(false);
    engine::FileUtils* files = engine::FileUtils::getInstance();
    savedPaths_ = files->getSearchPaths();
    savedRoot_ = files->getDefaultResourceRootPath();
    files->setDefaultResourceRootPath(assetDir());
    files->setSearchPaths({});
    files->setWritablePath(writableDir());
    engine::UserDefault::destroyInstance();
    releaseServices();
    engine::AudioEngine::getInstance()->setBackend(&audio);
    audio.clear();
    Game::ViewSettings::forgetHeaderHeight();
}

GameHarness::~GameHarness() {
    // Screens go before the services they use.
    director().reset();
    engine::AutoreleasePool::current().clear();
    releaseServices();
    engine::AudioEngine::getInstance()->stopAllEffects();
    engine::AudioEngine::getInstance()->setBackend(nullptr);
    engine::UserDefault::destroyInstance();
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setSearchPaths(savedPaths_);
    files->setDefaultResourceRootPath(savedRoot_);
}

void GameHarness::simulateEarlierLaunches(int count) {
    for (int i = 0; i < count; ++i) {
        Game::SettingsManager::shared();
        Game::SettingsManager::releaseShared();
    }
}

engine::Scene* GameHarness::show(engine::Node* screen) {
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(screen);
    director().runWithScene(scene);
    frame();
    return scene;
}

int GameHarness::effectCount(const std::string& suffix) const {
    int count = 0;
    for (const std::string& path : audio.playedEffects())
        if (endsWith(path, suffix)) ++count;
    return count;
}

bool GameHarness::isEffectPlaying(const std::string& suffix) {
    for (const auto& call : audio.callsOf("playEffect"))
        if (endsWith(call.path, suffix) && audio.isEffectPlaying(call.id)) return true;
    return false;
}

}  // namespace testsupport
