#pragma once
// The harness for the play screens: the game harness with a plain screen at
// the bottom of the stack for a screen under test to be pushed over and to
// close onto, and a few looks at sounds and skeletons.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/FileUtils.h"
#include "engine/RecordingAudioBackend.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "engine/Transition.h"
#include "shell/BaseLayer.h"
#include "shell/ScreenFlow.h"
#include "skeleton/Animation.h"
#include "skeleton/AnimationState.h"
#include "skeleton/SkeletonNode.h"
#include "support/GameHarness.h"

namespace playtest {

// The screen beneath the one under test.
class PlainScreen : public Game::BaseLayer {
public:
    static PlainScreen* create() { return Game::createScreen<PlainScreen>(); }
};

class PlayHarness : public testsupport::GameHarness {
public:
    explicit PlayHarness(engine::Size window = engine::Size(800, 1600)) : GameHarness(window) { srand48(1); }

    // Runs the plain screen, then pushes `scene` over it sliding in from `from`, and waits
    // `settle` seconds (the slide takes 0.5 s).
    void pushOverPlain(engine::Scene* scene, float settle = 1.5f, Game::SlideFrom from = Game::SlideFrom::Left) {
        engine::RefPtr<engine::Scene> held(scene);  // across the frame that drains the pool
        base = engine::Scene::create();
        base->addChild(PlainScreen::create());
        director().runWithScene(base);
        frame();
        Game::pushScreen(scene, from);
        step(settle);
    }

    // Pushes a plain screen over the running one (as the incoming call or the charger comes) and
    // returns its scene; the caller steps the slide.
    engine::Scene* pushCover(Game::SlideFrom from = Game::SlideFrom::Right) {
        engine::Scene* cover = engine::Scene::create();
        cover->addChild(PlainScreen::create());
        Game::pushScreen(cover, from);
        return cover;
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

    bool played(const std::string& name) const {
        const std::vector<std::string> paths = effectsPlayed();
        return std::find(paths.begin(), paths.end(), soundFile(name)) != paths.end();
    }
    int callCount(const std::string& op) const { return int(audio.callsOf(op).size()); }

    // Full paths of the looping effects that are still playing.
    std::vector<std::string> loopsPlaying() {
        std::vector<std::string> paths;
        for (const auto& call : audio.callsOf("playEffect"))
            if (call.loop && audio.isEffectPlaying(call.id)) paths.push_back(call.path);
        return paths;
    }

    // The plain scene beneath the screen under test.
    engine::Scene* base = nullptr;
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
