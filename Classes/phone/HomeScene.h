#pragma once
// The hub: the boy holding the phone, whose icons open the phone and play
// screens. It stays at the bottom of the scene stack for the whole run; the
// timed interruptions, the exit window and the table of screens its icons open
// are the app-wide flow's (Interruptions), which it asks. The grown-up buttons
// sit behind a 3-second press.
#include <string>
#include <vector>

#include "phone/Interruptions.h"
#include "services/DownloadManager.h"
#include "shell/BaseLayer.h"
#include "shell/LoopingSound.h"

namespace engine {
class Node;
class Scene;
class Touch;
}  // namespace engine
namespace skeleton {
class SkeletonNode;
}

namespace Game {

class IconButton;

class HomeScene : public BaseLayer, public DownloadManagerObserver {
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

    void removeChild(engine::Node* child, bool cleanup = true) override;
    void backAction() override;
    void onDownloadingStarted() override;
    void onDownloadingFinished() override;
    // The busy wheel over the running scene while a voice pack unpacks.
    void onUnpackingStarted() override;
    void onUnpackingFinished() override;

    // The icon group under a touch (window points); None off the icons.
    HomeTouchType getTouchResult(engine::Touch* touch) const;
    HomeTouchType getTouchResult(const engine::Vec2& location) const;
    void openView(HomeTouchType type);
    // The boy's entry, then his idle loop.
    void updateAnim();
    void addProgressBar();
    void removeProgressBar();

    // The flow's interruptions, as its timers call them.
    void onIdle(IdleActionDispatcher* dispatcher) { flow.onIdle(dispatcher); }
    void showCharger() { flow.showCharger(); }
    Interruptions& getFlow() { return flow; }

    skeleton::SkeletonNode* getHomeSkeleton() const { return homeSkeleton; }
    IconButton* getLanguageButton() const { return languageButton; }
    IconButton* getExitButton() const { return exitButton; }
    engine::Node* getProgressBar() const { return progressBar; }
    engine::Node* getBusyWheel() const { return busyWheel; }
    // The home screen the splash opened, not yet covered by another screen.
    bool isFirstEntry() const { return launchEntry && !hasBeenCovered(); }
    bool isMissedCallShown() const { return flow.isMissedCallShown(); }
    bool isExitWindowShown() const { return flow.isExitWindowShown(); }
    unsigned getHomeSoundId() const { return homeLoop.id(); }

private:
    void onShown() override;
    void onUncovered() override;
    void onLanguageButton(bool heldLongEnough);
    void onExitButton(bool heldLongEnough);
    void showLongPressWarning();

    Interruptions flow{this};
    engine::Node* progressBar = nullptr;
    engine::Node* busyWheel = nullptr;  // retained: it sits on whichever scene runs
    skeleton::SkeletonNode* homeSkeleton = nullptr;
    // Built by the splash.
    bool launchEntry = true;
    LoopingSound homeLoop{this};

    IconButton* languageButton = nullptr;
    IconButton* exitButton = nullptr;
};

// The flow's exit window on the home screen (the exit button, the back key).
void onAndroidExit(HomeScene* home);
// On launches after the first, puts the review or more-apps window (not in exit mode) on `layer`;
// true when a window was added.
bool onIOSLaunch(engine::Node* layer);

}  // namespace Game
