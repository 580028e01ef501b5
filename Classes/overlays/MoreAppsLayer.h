#pragma once
// The grown-ups' window with four other apps of the makers. In exit mode
// closing it ends the app.
#include "ui/ModalLayer.h"

namespace Game {

class MoreAppsLayer : public BaseWindow {
public:
    static MoreAppsLayer* create(bool exitMode);
    bool init(bool exitMode);
    // Ends the app in exit mode; otherwise the closing animation.
    void close();

    bool isExitMode() const { return exitMode; }
    void onExit() override;

private:
    bool exitMode = false;
};

}  // namespace Game
