#pragma once
// The grown-ups' window to rate the app, share it and send a suggestion. In
// exit mode (opened by leaving the home screen) closing it ends the app.
#include "ui/ModalLayer.h"

namespace engine {
class EventKeyboard;
class Scale9Sprite;
}

namespace Game {

class RequestReviewLayer : public BaseWindow {
public:
    static RequestReviewLayer* create(bool exitMode);
    bool init(bool exitMode);
    // Ends the app in exit mode; otherwise the closing animation.
    void close();

    bool isExitMode() const { return exitMode; }
    // The panel behind the words and buttons.
    engine::Scale9Sprite* getPanel() const { return panel; }
    void onExit() override;

private:
    void onBackReleased();

    bool exitMode = false;
    engine::Scale9Sprite* panel = nullptr;
};

}  // namespace Game
