#pragma once
// The harness of the two game-corner games: the generated assets on the search
// path, recorded sound, fresh services and store, and a plain screen at the
// bottom of the stack for the game to be pushed over and to close onto.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/AudioEngine.h"
#include "engine/FileUtils.h"
#include "engine/Layer.h"
#include "engine/RecordingAudioBackend.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "engine/Transition.h"
#include "engine/UserDefault.h"
#include "services/Localized.h"
#include "services/SettingsManager.h"
#include "services/SoundManager.h"
#include "services/TextureManager.h"
#include "shell/ScreenFlow.h"
#include "shell/ViewSettings.h"
#include "support/Harness.h"

namespace gamestest {

class GamesHarness : public testsupport::Harness {
public:
    explicit GamesHarness(engine::Size window = engine::Size(800, 1600)) : Harness(window) {
        engine::FileUtils* files = engine::FileUtils::getInstance();
        savedPaths_ = files->getSearchPaths();
        files->setSearchPaths({assetDir() + "/"});
        files->setWritablePath(writableDir());
        engine::UserDefault::destroyInstance();
        releaseServices();
        engine::AudioEngine::getInstance()->setBackend(&audio);
        audio.clear();
        Game::ViewSettings::forgetHeaderHeight();
    }
    ~GamesHarness() {
        director().reset();
        engine::AutoreleasePool::current().clear();
        releaseServices();
        engine::AudioEngine::getInstance()->stopAllEffects();
        engine::AudioEngine::getInstance()->setBackend(nullptr);
        engine::UserDefault::destroyInstance();
        engine::FileUtils::getInstance()->setSearchPaths(savedPaths_);
    }

    // Runs a plain scene, pushes `scene` over it as the game corner does, and lets the slide end.
    void pushOverBase(engine::Scene* scene) {
        engine::RefPtr<engine::Scene> held(scene);  // autoreleased, and a frame runs before the push
        base = engine::Scene::create();
        base->addChild(engine::Layer::create());
        director().runWithScene(base);
        frame();
        Game::pushScreen(scene, Game::SlideFrom::Right);
        step(0.6f);
    }

    // Paths (below the asset folder) of the effects started since the last clear, in order.
    std::vector<std::string> effectsPlayed() const {
        std::vector<std::string> paths;
        for (const auto& call : audio.callsOf("playEffect")) paths.push_back(relative(call.path));
        return paths;
    }
    // Sound names ("game/lion/default") of the looping effects that are still playing.
    std::vector<std::string> loopsPlaying() {
        std::vector<std::string> names;
        for (const auto& call : audio.callsOf("playEffect"))
            if (call.loop && audio.isEffectPlaying(call.id)) names.push_back(relative(call.path));
        return names;
    }
    static std::string relative(const std::string& full) {
        const std::string root = assetDir() + "/";
        return full.compare(0, root.size(), root) == 0 ? full.substr(root.size()) : full;
    }
    // "sound/" + name + ".mp3", the file a sound name plays.
    static std::string soundFile(const std::string& name) { return "sound/" + name + ".mp3"; }

    engine::RecordingAudioBackend audio;
    engine::Scene* base = nullptr;

private:
    static void releaseServices() {
        Game::SoundManager::releaseShared();
        Game::TextureManager::releaseShared();
        Game::SettingsManager::releaseShared();
        vx::localized::releaseShared();
    }
    std::vector<std::string> savedPaths_;
};

// The screen layer of type T in the running scene (the incoming one during a slide).
template <class T>
T* screenOf(const testsupport::Harness& h) {
    return dynamic_cast<T*>(h.runningScreen());
}

}  // namespace gamestest
