#pragma once
// The app-wide flow that the home screen asks about: the screens its icons
// open, the incoming call after three idle minutes, the charger every ten
// minutes over whatever shows, the missed call on some launches, and the exit
// window with the end of the app behind it, and the sleep when the play time
// is up. One lives with the home screen, at the bottom of the scene stack for
// the whole run.
#include <string>
#include <vector>

#include "services/IdleActionDispatcher.h"
#include "shell/ScreenFlow.h"

namespace engine {
class Node;
class Scene;
class Sprite;
}  // namespace engine

namespace Game {

enum class HomeTouchType : int { None = 0, Dialer = 1, Messages = 2, Games = 3, Music = 4, Contacts = 5 };

// What a home icon opens: its slots of the home skeleton, the bone of its sparkle, the screen and
// where that slides in from.
struct HomeIcon {
    HomeTouchType type;
    std::vector<std::string> slots;
    const char* bone;
    engine::Scene* (*makeScene)();
    SlideFrom from;
};

class Interruptions final : public IdleActionListener {
public:
    static constexpr float kIdleSeconds = 180.f;
    static constexpr float kChargerSeconds = 600.f;

    // `home` receives the exit windows. The idle call counts from now, the charger timer runs from
    // now whatever screen shows.
    explicit Interruptions(engine::Node* home);
    ~Interruptions();
    Interruptions(const Interruptions&) = delete;
    Interruptions& operator=(const Interruptions&) = delete;

    // The icons in hit-test order.
    static const std::vector<HomeIcon>& icons();
    static const HomeIcon* iconOf(HomeTouchType type);
    // The atlases of the screens built ahead (their pictures are decoded with the home screen's),
    // and the building itself: the layers are dropped again at the frame's end.
    static std::vector<std::string> warmUpAtlases();
    static void warmUpScreens();

    // The incoming call, unless a ringing screen is on top, another change waits or the phone
    // sleeps (or is about to).
    void onIdle(IdleActionDispatcher* dispatcher) override;
    // The charger, unless a ringing or charger screen is on top, another change waits or the phone
    // sleeps (or is about to).
    void showCharger();
    // Each frame: the play clock counts, and once its time is up the phone falls asleep as soon as
    // the screen showing has finished what it does (a call ends, a slide lands, a window closes);
    // a call ringing for the child is covered by it.
    void tickPlayClock(float dt);
    // The sleep screen is on top.
    static bool isAsleep();
    // The home screen entered (`launchEntry`: the entry right after the splash): on launches whose
    // count is a non-zero multiple of 4 a missed call rings, once per run and never on that entry.
    void onHomeEntered(bool launchEntry);
    // Stops every sound, pauses the idle call for good and puts the exit window (more apps, or the
    // review window on launches whose count is divisible by 3) on the home screen.
    void showExitWindow();
    // The home screen's back: a window over it closes first; then the exit window; then the end.
    void onBack();
    bool isMissedCallShown() const { return missedCallShown; }
    bool isExitWindowShown() const { return exitWindowShown; }

    // On launches after the first, the review or more-apps window (not in exit mode) on `layer`;
    // true when one was added.
    static bool showLaunchWindow(engine::Node* layer);
    // The review and more-apps windows: their removal brings the home screen's boy and sound back.
    static bool isExitWindow(engine::Node* node);
    // The language window, added to `scene` and shown.
    static void showLanguageWindow(engine::Node* scene);

private:
    // The sleep shows, waits for its moment, or comes within moments.
    static bool sleepDue();
    static bool canFallAsleep();

    engine::Node* home;
    engine::Sprite* chargerTimerTarget = nullptr;  // retained
    bool missedCallShown = false;
    bool exitWindowShown = false;
};

}  // namespace Game
