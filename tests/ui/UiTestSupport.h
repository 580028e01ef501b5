#pragma once
// Shared bits of the toolkit's tests: a harness whose search path sees the
// toolkit's fixture assets, with fresh services, a fresh store and recorded
// sound for every test.
#include <string>
#include <vector>

#include "engine/AudioEngine.h"
#include "engine/FileUtils.h"
#include "engine/Ref.h"
#include "engine/RecordingAudioBackend.h"
#include "engine/Scene.h"
#include "engine/UserDefault.h"
#include "services/Services.h"
#include "shell/ViewSettings.h"
#include "support/Harness.h"

namespace uitest {

inline std::string fixtureAssets() { return testsupport::Harness::fixtureDir() + "/ui/"; }

class UiHarness : public testsupport::Harness {
public:
    explicit UiHarness(engine::Size window = engine::Size(800, 1600)) : Harness(window) {
        engine::FileUtils* files = engine::FileUtils::getInstance();
        savedPaths_ = files->getSearchPaths();
        files->setSearchPaths({fixtureAssets()});
        files->setWritablePath(writableDir());
        engine::UserDefault::destroyInstance();
        Game::releaseServices();
        engine::AudioEngine::getInstance()->setBackend(&audio);
        audio.clear();
        Game::ViewSettings::forgetHeaderHeight();
    }
    ~UiHarness() {
        // Nodes made by the test go before the services they use (which the stage drops).
        director().reset();
        engine::AutoreleasePool::current().clear();
        engine::AudioEngine::getInstance()->stopAllEffects();
        engine::AudioEngine::getInstance()->setBackend(nullptr);
        engine::UserDefault::destroyInstance();
        engine::FileUtils::getInstance()->setSearchPaths(savedPaths_);
    }

    // A running scene holding `child`, after one frame.
    engine::Scene* show(engine::Node* child) {
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(child);
        director().runWithScene(scene);
        frame();
        return scene;
    }

    // Paths of the effects started so far.
    std::vector<std::string> effectsPlayed() const {
        std::vector<std::string> paths;
        for (const auto& call : audio.callsOf("playEffect")) paths.push_back(call.path);
        return paths;
    }

    engine::RecordingAudioBackend audio;

private:
    std::vector<std::string> savedPaths_;
};

}  // namespace uitest
