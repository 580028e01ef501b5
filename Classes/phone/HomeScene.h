#pragma once
// The hub: the boy holding the phone, whose icons open the phone and play
// screens. It stays at the bottom of the scene stack for the whole run and
// drives the timed interruptions (a missed call on some launches, an incoming
// call after three idle minutes, the charger every ten minutes), the
// grown-up buttons behind a 3-second press and the exit through the back key.
#include <string>
#include <vector>

#include "services/DownloadManager.h"
#include "services/IdleActionDispatcher.h"
#include "shell/BaseLayer.h"
#include "ui/HeldTouch.h"

namespace engine {
class Node;
class Scene;
class Sprite;
class Touch;
}  // namespace engine
namespace skeleton {
class SkeletonNode;
}

namespace Game {

class IconButton;

enum class HomeTouchType : int { None = 0, Dialer = 1, Messages = 2, Games = 3, Music = 4, Contacts = 5 };

class HomeScene : public BaseLayer, public IdleActionListener, public DownloadManagerObserver {
public:
    // A scene holding a new home screen; `firstEntry` is true for the one the splash opens.
    static engine::Scene* createScene(bool firstEntry);
    static HomeScene* create(bool firstEntry);
    // The atlases of the skeletons that building the screen loads, for decoding their pages ahead
    // (the splash does).
    static std::vector<std::string> atlasFiles();

    HomeScene();
    ~HomeScene() override;

    bool init(bool firstEntry);

    void onEnter() override;
    void onExitTransitionDidStart() override;
    void removeChild(engine::Node* child, bool cleanup = true) override;
    void backAction() override;
    void onIdle(IdleActionDispatcher* dispatcher) override;
    void onDownloadingStarted() override;
    void onDownloadingFinished() override;

    // The icon group under a touch (window points); None off the icons.
    HomeTouchType getTouchResult(engine::Touch* touch) const;
    HomeTouchType getTouchResult(const engine::Vec2& location) const;
    void openView(HomeTouchType type);
    // The boy's entry, then his idle loop.
    void updateAnim();
    // The loading jingle and then the loop on the first call; the loop alone afterwards.
    void updateSound();
    void showCharger();
    void addProgressBar();
    void removeProgressBar();

    skeleton::SkeletonNode* getHomeSkeleton() const { return homeSkeleton; }
    IconButton* getLanguageButton() const { return languageButton; }
    IconButton* getExitButton() const { return exitButton; }
    engine::Node* getProgressBar() const { return progressBar; }
    bool isOpening() const { return opening; }
    bool isFirstEntry() const { return firstEntry; }
    bool isMissedCallShown() const { return missedCallShown; }
    bool isExitWindowShown() const { return exitWindowShown; }
    unsigned getHomeSoundId() const { return homeSoundId; }

private:
    void onLanguageButton(bool heldLongEnough);
    void onExitButton(bool heldLongEnough);
    void showLongPressWarning();

    engine::Node* progressBar = nullptr;
    skeleton::SkeletonNode* homeSkeleton = nullptr;
    HomeTouchType touchedType = HomeTouchType::None;
    HeldTouch heldTouch;
    bool missedCallShown = false;
    bool firstEntry = true;
    bool loadingSoundPending = true;
    unsigned homeSoundId = 0;
    bool opening = false;
    bool exitWindowShown = false;

    IconButton* languageButton = nullptr;
    IconButton* exitButton = nullptr;
    engine::Sprite* chargerTimerTarget = nullptr;  // retained
};

// Stops every sound, pauses the home screen's idle timer for good and puts the exit window
// (more apps, or the review window on launches whose count is divisible by 3) on the home screen.
void onAndroidExit(HomeScene* home);
// On launches after the first, puts the review or more-apps window (not in exit mode) on `layer`;
// true when a window was added.
bool onIOSLaunch(engine::Node* layer);

}  // namespace Game
