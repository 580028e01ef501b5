/*
 * Builds a track with a roller inside it, then polls the scroll view on every update instead of
 * listening for scroll events. Each update checks that there is something to measure, then sizes
 * the roller and then places it. The view is kept as a plain pointer and read on each update, so
 * it must outlive the bar's updates.
 */
#include "ui/VerticalScrollBar.h"

#include "engine/Log.h"
#include "engine/Scale9Sprite.h"
#include "engine/ScrollView.h"
#include "ui/ScrollRoller.h"

namespace Game {

namespace {
constexpr float kFirstRollerHeight = 20.f;
}

VerticalScrollBar* VerticalScrollBar::create(engine::ScrollView* scrollView, const engine::Size& size,
                                             const std::string& rollerImage, const std::string& trackImage) {
    return engine::createAutoreleased<VerticalScrollBar>(scrollView, size, rollerImage, trackImage);
}

VerticalScrollBar::~VerticalScrollBar() = default;

bool VerticalScrollBar::init(engine::ScrollView* view, const engine::Size& size, const std::string& rollerImage,
                             const std::string& trackImage) {
    if (!engine::Node::init()) {
        return false;
    }
    if (!view) {
        engine::log("VerticalScrollBar: no scroll view to follow");
        return false;
    }
    scrollView = view;
    setContentSize(size);
    // Lets a fade applied to the bar reach its track.
    setCascadeOpacityEnabled(true);

    track = engine::Scale9Sprite::create(trackImage);
    track->setContentSize(size);
    track->setPosition(size.width * 0.5f, size.height * 0.5f);
    addChild(track);

    // The first update gives the roller its real length and place.
    roller = engine::Scale9Sprite::create(rollerImage);
    roller->setContentSize(engine::Size(size.width, kFirstRollerHeight));
    // Anchored at its bottom edge, so the roller's y is the height of that edge above the track's
    // bottom. On a 300 high track the first y is 280, and the 20 high roller ends exactly at the
    // top.
    roller->setAnchorPoint(engine::Vec2(0.5f, 0.f));
    roller->setPosition(size.width * 0.5f, size.height - kFirstRollerHeight);
    track->addChild(roller);

    scheduleUpdate();
    return true;
}

bool VerticalScrollBar::hasMeasurableView() const {
    return scrollView->getContentSize().height > 0.f && scrollView->getInnerContainerSize().height > 0.f;
}

void VerticalScrollBar::update(float) {
    // Shown whenever there is something to measure, also when the content fits the view.
    const bool measurable = hasMeasurableView();
    setVisible(measurable);
    if (!measurable) {
        return;
    }
    // The size must come first, because updateRollerPos reads the roller's new height.
    updateRollerSize();
    updateRollerPos();
}

void VerticalScrollBar::updateRollerSize() {
    const float height = rollerHeight(scrollView->getContentSize().height,
                                      scrollView->getInnerContainerSize().height, track->getContentSize().height);
    // The width is read back from the roller, so only its length changes.
    roller->setContentSize(engine::Size(roller->getContentSize().width, height));
}

void VerticalScrollBar::updateRollerPos() {
    roller->setPositionY(rollerY(scrollView->getContentSize().height, scrollView->getInnerContainerSize().height,
                                 track->getContentSize().height, scrollView->getInnerContainerPosition().y,
                                 roller->getContentSize().height));
}

}  // namespace Game
