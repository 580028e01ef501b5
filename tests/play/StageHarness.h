#pragma once
// The harness for the play screens: the generated assets on the search path,
// fresh services and store, recorded sound, and a plain screen at the bottom
// of the stack for a screen under test to be pushed over and to close onto.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/AudioEngine.h"
#include "engine/FileUtils.h"
#include "engine/RecordingAudioBackend.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "engine/Transition.h"
#include "engine/UserDefault.h"
#include "services/Localized.h"
#include "services/SettingsManager.h"
#include "services/SoundManager.h"
#include "services/TextureManager.h"
#include "shell/BaseLayer.h"
#include "shell/ScreenFlow.h"
#include "shell/ViewSettings.h"
#include "skeleton/Animation.h"
#include "skeleton/AnimationState.h"
#include "skeleton/SkeletonNode.h"
#include "support/Harness.h"

namespace playtest {

// The screen beneath the one under test.
class PlainScreen : public Game::BaseLayer {
public:
    static PlainScreen* create() { return Game::createScreen<PlainScreen>(); }
};

class StageHarness : public testsupport::Harness {
public:
    explicit StageHarness(engine::Size window = engine::Size(800, 1600)) : Harness(window) {
        engine::FileUtils* files = engine::FileUtils::getInstance();
        savedPaths_ = files->getSearchPaths();
        files->setSearchPaths({assetDir()});
        files->setWritablePath(writableDir());
        engine::UserDefault::destroyInstance();
        releaseServices();
        engine::AudioEngine::getInstance()->setBackend(&audio);
        Game::ViewSettings::forgetHeaderHeight();
        srand48(1);
    }
    ~StageHarness() {
        director().reset();
        engine::AutoreleasePool::current().clear();
        releaseServices();
        engine::AudioEngine::getInstance()->stopAllEffects();
        engine::AudioEngine::getInstance()->stopBackgroundMusic();
        engine::AudioEngine::getInstance()->setBackend(nullptr);
        engine::UserDefault::destroyInstance();
        engine::FileUtils::getInstance()->setSearchPaths(savedPaths_);
    }

    // Runs the plain screen, then pushes `scene` over it (0.5 s slide) and waits `settle` seconds.
    void pushOverPlain(engine::Scene* scene, float settle = 1.5f) {
        engine::RefPtr<engine::Scene> held(scene);  // across the frame that drains the pool
        engine::Scene* base = engine::Scene::create();
        base->addChild(PlainScreen::create());
        director().runWithScene(base);
        frame();
        Game::pushScreen(scene, Game::SlideFrom::Left);
        step(settle);
    }

    // The running screen as T, or null (also during a transition to another kind).
    template <class T>
    T* screen() const {
        return dynamic_cast<T*>(runningScreen());
    }

    // Full path of a sound by name, as the sound manager resolves it.
    static std::string soundFile(const std::string& name) {
        return engine::FileUtils::getInstance()->fullPathForFilename("sound/" + name + ".mp3");
    }

    std::vector<std::string> effectsPlayed() const { return audio.playedEffects(); }
    bool played(const std::string& name) const {
        const std::vector<std::string> paths = effectsPlayed();
        return std::find(paths.begin(), paths.end(), soundFile(name)) != paths.end();
    }
    int callCount(const std::string& op) const { return int(audio.callsOf(op).size()); }

    engine::RecordingAudioBackend audio;

private:
    static void releaseServices() {
        Game::SoundManager::releaseShared();
        Game::TextureManager::releaseShared();
        Game::SettingsManager::releaseShared();
        vx::localized::releaseShared();
    }
    std::vector<std::string> savedPaths_;
};

// The name of the animation playing now on track 0, "" without one.
inline std::string currentAnimation(const skeleton::SkeletonNode* node) {
    const skeleton::TrackEntry* entry = node ? node->getCurrent(0) : nullptr;
    return entry && entry->getAnimation() ? entry->getAnimation()->getName() : std::string();
}

inline std::string skinName(const skeleton::SkeletonNode* node) {
    const skeleton::Skin* skin = node && node->getSkeleton() ? node->getSkeleton()->getSkin() : nullptr;
    return skin ? skin->getName() : std::string();
}

}  // namespace playtest
