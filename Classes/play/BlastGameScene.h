#pragma once
// The endless popping game: balloons or bubbles rise from below the screen and
// pop under the finger, each with a burst and a sound. No score, no end.
#include "play/BlastElements.h"
#include "shell/BaseLayer.h"

namespace engine {
class Scene;
class Touch;
}  // namespace engine

namespace Game {

class BlastGameScene : public BaseLayer {
public:
    static constexpr std::size_t kMaxElements = 5;
    // A new element is added in the frames whose random fraction is above this.
    static constexpr double kSpawnChance = 0.95;

    static BlastGameScene* create(BlastElementType type);
    static engine::Scene* createScene(BlastElementType type);

    using BaseLayer::init;
    BlastGameScene();
    void backAction() override { close(); }
    bool init(BlastElementType type);
    void update(float dt) override;

    // Pops the newest element under the touch; false (the touch is not claimed) when there is none.
    bool touchBegan(engine::Touch* touch);
    // The spawn rule of one frame.
    static bool shouldSpawn(std::size_t alive, double fraction) {
        return alive < kMaxElements && fraction > kSpawnChance;
    }

    BlastElementType getElementType() const { return elementType; }
    engine::Node* getElementsLayer() const { return elementsLayer; }

private:
    BlastElementType elementType = Balloons;
    engine::Node* elementsLayer = nullptr;
    void onShown() override;
    void onUncovered() override;
    void onCovered() override;
    void onLeft() override;
};

}  // namespace Game
