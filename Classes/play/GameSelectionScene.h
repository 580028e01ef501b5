#pragma once
// The game corner: an animated phone keypad whose twelve keys each open one
// mini-game, the balloon or the bubble game, or animal fun with one of ten
// animals.
#include <functional>

#include "data/GameTables.h"
#include "shell/BaseLayer.h"
#include "shell/LoopingSound.h"

namespace engine {
class Scene;
class Touch;
}  // namespace engine
namespace skeleton {
class SkeletonNode;
}

namespace Game {

class GameSelectionScene : public BaseLayer {
public:
    // Build the scene of a game; null when that game cannot be opened.
    struct GameOpeners {
        std::function<engine::Scene*(int kind)> blastGame;
        std::function<engine::Scene*(AnimalType animal)> animalFun;
    };
    // The openers every game corner uses; an empty one restores its default.
    static void setGameOpeners(GameOpeners openers);

    static GameSelectionScene* create();
    static engine::Scene* createScene();

    GameSelectionScene();
    void backAction() override { close(); }
    ~GameSelectionScene() override;
    bool init() override;

    // The index in the game table of the key under the touch, or -1.
    int getTouchButtonIndex(engine::Touch* touch) const;
    // Opens the game of that key, unless a slide away is under way.
    void onButtonTap(int index);

    skeleton::SkeletonNode* getScreenSkeleton() const { return screenSkeleton; }
    unsigned getBackgroundSoundId() const { return backgroundSound.id(); }

private:
    void listenForTouches();
    void onShown() override;

    skeleton::SkeletonNode* screenSkeleton = nullptr;
    LoopingSound backgroundSound{this};
};

}  // namespace Game
