#pragma once
// The common base of every full-screen screen and the keeper of its
// lifecycle: the back key, a leave that happens once (push, pop or replace),
// being covered by another screen and uncovered again, the touches it lets go
// of when covered, and the loops it plays (LoopingSound), which stop with it.
// A screen states what it plays and what a tap does; it keeps no flags for these.
// A tap that no part of the screen takes still gets a small answer (answerUntakenTap).
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/Event.h"
#include "engine/Layer.h"
#include "shell/ScreenFlow.h"

namespace engine {
class Scene;
}

namespace Game {

class LoopingSound;

// What close() stops before the screen slides away. `None` leaves it to the slide's start,
// which stops the screen's loops; `Loops` stops them at once; `AllEffects` every effect.
enum class CloseSounds { None, Loops, AllEffects };

class BaseLayer : public engine::Layer {
public:
    // `closeFrom`: where the screen beneath slides in from when this one closes.
    explicit BaseLayer(SlideFrom closeFrom = SlideFrom::Left, CloseSounds closeSounds = CloseSounds::None);
    ~BaseLayer() override;

    // Initialises the layer and, when that succeeds, listens for released keys, for the taps no
    // other listener took, and for the sound being switched on or off.
    bool init() override;
    // Called on the release of the back key while the screen is active; nothing in the base, most
    // screens close.
    virtual void backAction() {}
    void onKeyboardReleased(engine::EventKeyboard::KeyCode keyCode, engine::Event* event);

    // Pops the screen (once): its close sounds stop and the one beneath slides in.
    void close();
    void close(CloseSounds sounds);

    // The screen's way out, each taken at most once until the screen enters again: false (and
    // nothing built or done) while it is leaving, covered, or another scene change waits for the
    // next frame. An accepted one lets go of the fingers held on the screen, whose listeners then
    // hear nothing until it enters again.
    using SceneMaker = std::function<engine::Scene*()>;
    bool openScreen(const SceneMaker& make, SlideFrom from);
    bool replaceScreen(const SceneMaker& make, SlideFrom from);

    // From an accepted leave until the screen enters again; a popped or replaced one stays so.
    bool isLeaving() const { return leaving; }
    // From the start of another screen's slide over this one until this one enters again.
    bool isCovered() const { return covered; }
    // Taps, timers and the back key act only then.
    bool isActive() const { return !leaving && !covered; }
    bool isBusy() const { return !isActive(); }
    // Another screen has covered this one at least once.
    bool hasBeenCovered() const { return coveredOnce; }

    void onEnter() override;
    void onExitTransitionDidStart() override;
    void onExit() override;
    void cleanup() override;

    // The small answer to a tap that nothing on the screen took: a sparkle where the finger is and
    // a soft sound of its own, while the screen is active only, at most one each 0.2 s. It starts
    // nothing. The base gives it
    // to every touch no node's listener claimed; a screen that claims every touch (to follow
    // swipes) gives it itself to a tap that met no control and made no swipe.
    void answerUntakenTap(const engine::Vec2& worldLocation);

protected:
    // The first entry.
    virtual void onShown() {}
    // Another screen starts to slide over this one. Its held touches have been cancelled before
    // this; its loops stop right after it, and those playing or asked for then come back when it
    // is uncovered.
    virtual void onCovered() {}
    // Back on top after a cover; the loops the cover stopped start again right after this.
    virtual void onUncovered() {}
    // The screen's own pop or replace starts to slide it away; its loops stop right after this.
    virtual void onLeft() {}

private:
    friend class LoopingSound;
    bool canLeave() const;
    bool beginLeave(bool forGood);
    bool popThisScreen(SlideFrom from, CloseSounds sounds);
    bool acceptsSounds() const { return !covered && !(leaving && leavingForGood); }
    void stopLoops(bool toResume);
    void soundSwitched(bool on);

    SlideFrom closeFrom;
    CloseSounds closeSounds;
    bool shown = false;
    bool leaving = false;
    bool leavingForGood = false;
    bool covered = false;
    bool coveredOnce = false;
    bool gone = false;
    int64_t lastUntakenTapMs = -1;
    std::vector<LoopingSound*> loops;
};

}  // namespace Game
