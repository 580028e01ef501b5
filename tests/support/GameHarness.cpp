/*
 * Adds the game's assets, services and a recording sound backend to the headless harness. The
 * constructor installs the backend and the destructor takes it out again once the screens are
 * gone. In between, show() puts a screen on stage, and the counting helpers match path endings or
 * parts against the recorded effects.
 */
#include "support/GameHarness.h"

#include "engine/AudioEngine.h"
#include "engine/Ref.h"
#include "services/DownloadManager.h"
#include "services/SettingsManager.h"

namespace testsupport {

namespace {
bool endsWith(const std::string& text, const std::string& suffix) {
    // The size test comes first because the subtraction is unsigned and would wrap for a longer
    // suffix. An empty suffix matches any text.
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}
}  // namespace

GameHarness::GameHarness(engine::Size window) : Harness(window) {
    // Screen tests look at what they save, never at the recorded frames.
    setDrawFrames(false);
    stage().useGameFiles();
    // Each test is a new process: no voice-pack failures counted yet.
    Game::DownloadManager::resetFailureCount();
    engine::AudioEngine::getInstance()->setBackend(&audio);
    audio.clear();
}

GameHarness::~GameHarness() {
    // Screens stop their sounds on the recording backend before it goes; the stage drops the rest.
    director().reset();
    engine::AutoreleasePool::current().clear();
    engine::AudioEngine::getInstance()->stopAllEffects();
    // The audio member is destroyed right after this body, before the base class ends the stage,
    // so the engine must let go of it here.
    engine::AudioEngine::getInstance()->setBackend(nullptr);
}

void GameHarness::simulateEarlierLaunches(int count) {
    for (int i = 0; i < count; ++i) {
        // Each round is one load and one release; without the release, the next shared() would not
        // be a new launch.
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

std::vector<std::string> GameHarness::screenEffectsPlayed() const {
    std::vector<std::string> own;
    for (const std::string& path : audio.playedEffects())
        if (!endsWith(path, kUntakenTapSound)) own.push_back(path);
    return own;
}

int GameHarness::effectCount(const std::string& suffix) const {
    int count = 0;
    for (const std::string& path : audio.playedEffects())
        if (endsWith(path, suffix)) ++count;
    return count;
}

int GameHarness::playingCount(const std::string& suffix) {
    int count = 0;
    // Counts starts, not paths: the same sound started twice and still playing gives 2. The
    // backend is asked about matching calls alone.
    for (const auto& call : audio.callsOf("playEffect"))
        count += endsWith(call.path, suffix) && audio.isEffectPlaying(call.id);
    return count;
}

int GameHarness::playingCountHolding(const std::string& part) {
    int count = 0;
    for (const auto& call : audio.callsOf("playEffect"))
        count += call.path.find(part) != std::string::npos && audio.isEffectPlaying(call.id);
    return count;
}

}  // namespace testsupport
