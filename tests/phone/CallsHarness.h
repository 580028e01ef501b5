#pragma once
// The call screens' tests: the game's harness on a window the size of the
// design canvas (GUI scale 1, no origin offset), a plain screen at the bottom
// of the stack for the screens under test to return to, and the sounds by name.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "engine/Scene.h"
#include "engine/Transition.h"
#include "shell/BaseLayer.h"
#include "support/GameHarness.h"

namespace callstest {

// The screen the call screens are opened from in these tests.
class BottomScreen : public Game::BaseLayer {
public:
    static BottomScreen* create() { return engine::createAutoreleased<BottomScreen>(); }
};

class CallsHarness : public testsupport::GameHarness {
public:
    CallsHarness() : GameHarness(engine::Size(800, 1600)) {}

    // Runs the bottom screen, then pushes `scene` as the screens' openers do (0.5 s slide) and
    // lets the slide finish.
    void open(engine::Scene* scene) {
        engine::RefPtr<engine::Scene> keep(scene);  // the first frame drains the pool
        engine::Scene* bottom = engine::Scene::create();
        bottom->addChild(BottomScreen::create());
        director().runWithScene(bottom);
        frame();
        director().pushScene(engine::SlideInTransition::create(0.5f, scene, engine::SlideInTransition::From::Right));
        step(0.6f);
    }

    // The slide running now, or null.
    const engine::SlideInTransition* slide() const {
        return dynamic_cast<const engine::SlideInTransition*>(runningScene());
    }

    template <class Screen>
    Screen* screen() const {
        return dynamic_cast<Screen*>(runningScreen());
    }

    // Effect paths under "sound/" without the extension, in the order they started.
    std::vector<std::string> effectNames() const {
        std::vector<std::string> names;
        for (const auto& call : audio.callsOf("playEffect")) names.push_back(nameOf(call.path));
        return names;
    }
    // The looping effects still playing: a screen that has gone must have stopped its own.
    std::vector<std::string> loopsPlaying() {
        std::vector<std::string> names;
        for (const auto& call : audio.callsOf("playEffect"))
            if (call.loop && audio.isEffectPlaying(call.id)) names.push_back(nameOf(call.path));
        return names;
    }
    int timesPlayed(const std::string& name) const {
        const std::vector<std::string> names = effectNames();
        return int(std::count(names.begin(), names.end(), name));
    }

private:
    static std::string nameOf(const std::string& path) {
        const std::size_t at = path.rfind("sound/");
        std::string name = at == std::string::npos ? path : path.substr(at + 6);
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".mp3") == 0) name.resize(name.size() - 4);
        return name;
    }
};

}  // namespace callstest
