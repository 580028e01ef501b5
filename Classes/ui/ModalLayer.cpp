/*
 * Covers what lies beneath with a colour layer that claims touches, and builds windows on it that
 * grow in and shrink out. Both create() functions go through createModal(), which runs
 * initWithColor() and so switches touch handling on before the overlay is handed out.
 */
#include "ui/ModalLayer.h"

#include "engine/Actions.h"
#include "engine/EventDispatcher.h"

namespace Game {

namespace {
const char* const kCloseKey = "closeKey";
constexpr float kCloseSeconds = 0.2f;
constexpr float kOpenSeconds = 0.4f;
constexpr float kSmallScale = 0.7f;
constexpr uint8_t kBackdropOpacity = 150;
}  // namespace

ModalLayer* ModalLayer::create(const engine::Color4B& color) {
    return createModal<ModalLayer>(color);
}

bool ModalLayer::initWithColor(const engine::Color4B& color) {
    if (!engine::LayerColor::initWithColor(color)) {
        return false;
    }
    // Swallowing keeps a touch claimed in onTouchBegan() from also reaching the listeners below.
    setSwallowsTouches(true);
    setTouchEnabled(true);
    return true;
}

bool ModalLayer::onTouchBegan(engine::Touch*, engine::Event*) {
    return true;
}

// Hides the inherited create(), which would build a plain ModalLayer without the two animations.
BaseWindow* BaseWindow::create(const engine::Color4B& color) {
    return createModal<BaseWindow>(color);
}

void BaseWindow::appear() {
    // The starting size for the ScaleTo below, which grows the window to 1.
    setScale(kSmallScale);
    runAction(engine::FadeTo::create(kOpenSeconds, kBackdropOpacity));
    runAction(engine::EaseExponentialOut::create(engine::Spawn::create(
        engine::ScaleTo::create(kOpenSeconds, 1.f), engine::FadeIn::create(kOpenSeconds))));
}

void BaseWindow::dissapear() {
    // Only this node's listeners: its children keep theirs until the window goes.
    getEventDispatcher()->removeEventListenersForTarget(this, false);
    runAction(engine::EaseExponentialIn::create(engine::Spawn::create(
        engine::ScaleTo::create(kCloseSeconds, kSmallScale), engine::FadeOut::create(kCloseSeconds))));
    runAction(engine::Sequence::create(engine::FadeOut::create(kCloseSeconds), engine::RemoveSelf::create(true)));
    // Whichever removal comes first wins.
    unschedule(kCloseKey);
    // The key is what the line above cancels by, so repeated calls leave one timer pending instead
    // of several.
    scheduleOnce([this](float) { removeFromParent(); }, kCloseSeconds, kCloseKey);
}

}  // namespace Game
