#pragma once
// The game harness for the chat and charger screens, with a plain screen at
// the bottom of the stack for the tested screen to be pushed over, and the
// sounds named as the screens name them.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "engine/Scene.h"
#include "engine/Touch.h"
#include "shell/BaseLayer.h"
#include "shell/ScreenFlow.h"
#include "shell/ViewSettings.h"
#include "support/GameHarness.h"

namespace phonetest {

// What stays below the tested screen.
class BottomScreen : public Game::BaseLayer {
public:
    static BottomScreen* create() { return Game::createScreen<BottomScreen>(); }
    static engine::Scene* createScene() { return Game::createScreenScene<BottomScreen>(); }
};

class PhoneHarness : public testsupport::GameHarness {
public:
    explicit PhoneHarness(engine::Size window = engine::Size(800, 1600)) : GameHarness(window) { srand48(12345); }

    // The bottom screen running, then a new Screen pushed over it from the top and its slide finished.
    template <class Screen>
    Screen* open() {
        director().runWithScene(BottomScreen::createScene());
        frame();
        Game::pushScreen(Screen::createScene(), Game::SlideFrom::Top);
        step(0.6f);
        return dynamic_cast<Screen*>(runningScreen());
    }

    // Effects started whose full path ends in "sound/" + name + ".mp3", in order.
    int timesPlayed(const std::string& name) const {
        const std::string tail = "sound/" + name + ".mp3";
        int n = 0;
        for (const auto& call : audio.callsOf("playEffect")) n += endsWith(call.path, tail);
        return n;
    }
    // Names (as played by name) of the effects still playing that loop.
    std::vector<std::string> loopsPlaying() {
        std::vector<std::string> names;
        for (const auto& call : audio.callsOf("playEffect")) {
            if (call.loop && audio.isEffectPlaying(call.id)) names.push_back(nameOf(call.path));
        }
        return names;
    }
    // Names of every effect started since the last clear, in order.
    std::vector<std::string> effectNames() const {
        std::vector<std::string> names;
        for (const auto& call : audio.callsOf("playEffect")) names.push_back(nameOf(call.path));
        return names;
    }

    // Window point of a layer point of a screen moved down by the origin offset.
    static engine::Vec2 toWindow(const engine::Vec2& layerPoint) {
        return engine::Vec2(layerPoint.x, layerPoint.y - Game::ViewSettings::getOriginY());
    }
    // A touch at a window point, for the screens' lookups.
    static engine::RefPtr<engine::Touch> touchAt(const engine::Vec2& windowPoint) {
        return engine::RefPtr<engine::Touch>(engine::Touch::create(0, windowPoint));
    }

private:
    static bool endsWith(const std::string& s, const std::string& tail) {
        return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
    }
    static std::string nameOf(const std::string& path) {
        const std::size_t at = path.rfind("sound/");
        std::string name = at == std::string::npos ? path : path.substr(at + 6);
        if (endsWith(name, ".mp3")) name.resize(name.size() - 4);
        return name;
    }
};

}  // namespace phonetest
