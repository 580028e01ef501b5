#pragma once
// The harness of the two game-corner games: the game harness with a plain
// screen at the bottom of the stack for a game to be pushed over and to close
// onto, and sound paths read below the asset folder.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Layer.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "shell/ScreenFlow.h"
#include "support/GameHarness.h"

namespace gamestest {

class GamesHarness : public testsupport::GameHarness {
public:
    explicit GamesHarness(engine::Size window = engine::Size(800, 1600)) : GameHarness(window) {}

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

    engine::Scene* base = nullptr;
};

// The screen layer of type T in the running scene (the incoming one during a slide).
template <class T>
T* screenOf(const testsupport::Harness& h) {
    return dynamic_cast<T*>(h.runningScreen());
}

}  // namespace gamestest
