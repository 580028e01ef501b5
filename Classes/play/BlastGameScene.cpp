/*
 * Each frame may add one element to a layer of its own, and the number of children in that layer
 * is the only count of what is alive, so a popped element frees its place only once it is removed.
 * A touch is tested against the elements from the newest to the oldest and handed to the first one
 * hit. The track plays while the screen is shown and stops when it is covered or left.
 */
#include "play/BlastGameScene.h"

#include <vector>

#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"
#include "engine/Scene.h"
#include "services/SoundManager.h"
#include "shell/ScreenFlow.h"
#include "ui/ScreenHeader.h"

namespace Game {

namespace {
const std::string kBackgroundSkin = "boy_game";
const std::string kTrack = "game/ballon_default";
}  // namespace

BlastGameScene::BlastGameScene() : BaseLayer(SlideFrom::Left) {}

BlastGameScene* BlastGameScene::create(BlastElementType type) { return createScreen<BlastGameScene>(type); }

engine::Scene* BlastGameScene::createScene(BlastElementType type) { return createScreenScene<BlastGameScene>(type); }

bool BlastGameScene::init(BlastElementType type) {
    if (!BaseLayer::init()) return false;
    elementType = type;
    placeScreenLayer(this);

    addScreenBackground(this, kBackgroundSkin);
    addScreenHeader(this);
    elementsLayer = engine::Node::create();
    addChild(elementsLayer);
    addHomeButton(this, [this] { close(); });

    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [this](engine::Touch* touch, engine::Event*) { return touchBegan(touch); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    scheduleUpdate();
    return true;
}

void BlastGameScene::onShown() { SoundManager::shared()->playTrackByName(kTrack, true); }
void BlastGameScene::onUncovered() { SoundManager::shared()->playTrackByName(kTrack, true); }
void BlastGameScene::onCovered() { SoundManager::shared()->stopTrack(); }
void BlastGameScene::onLeft() { SoundManager::shared()->stopTrack(); }

void BlastGameScene::update(float) {
    // No fraction is drawn while the screen is full.
    const std::size_t alive = elementsLayer->getChildrenCount();
    // With 4 alive, a fraction of 0.96 adds an element and 0.5 adds none; with 5 the first test
    // ends the frame. About one fraction in twenty exceeds 0.95, so a free place is filled after
    // some twenty frames on average.
    if (alive >= kMaxElements || !shouldSpawn(alive, static_cast<double>(randomFraction()))) return;
    if (BaseElement* element = BlastElementsFactory::create(elementType)) elementsLayer->addChild(element);
}

bool BlastGameScene::touchBegan(engine::Touch* touch) {
    // Held while walking: a pop may remove elements.
    std::vector<engine::RefPtr<engine::Node>> elements(elementsLayer->getChildren().begin(),
                                                       elementsLayer->getChildren().end());
    // Elements are added at the end, so walking backwards lets the newest win where two overlap;
    // one touch pops at most one.
    for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
        auto* element = dynamic_cast<BaseElement*>(it->get());
        if (element && element->getTouched(touch)) {
            element->onTouch();
            return true;
        }
    }
    return false;
}

}  // namespace Game
