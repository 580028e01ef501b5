#pragma once
// Taps on the areas of a screen: a finger that presses an area is followed alone, and taps
// that area when it lifts on it again. Touches that press no area are left to the listeners
// after; none is swallowed.
#include <memory>

#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"
#include "engine/Node.h"
#include "engine/Touch.h"
#include "ui/HeldTouch.h"

namespace Game {

// `hit(touch)` names the area under a touch, `none` where there is none; `tap(area)` answers a
// tap. Listens for as long as `owner` does.
template <typename Area, typename Hit, typename Tap>
void listenForAreaTaps(engine::Node* owner, Area none, Hit hit, Tap tap) {
    struct Press {
        HeldTouch finger;
        Area area;
    };
    auto press = std::make_shared<Press>(Press{HeldTouch(), none});
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [press, none, hit](engine::Touch* touch, engine::Event*) {
        if (!press->finger.isFree()) return false;
        const Area area = hit(touch);
        if (area == none) return false;
        press->area = area;
        return press->finger.take(touch);
    };
    listener->onTouchEnded = [press, hit, tap](engine::Touch* touch, engine::Event*) {
        if (press->finger.release(touch) && hit(touch) == press->area) tap(press->area);
    };
    listener->onTouchCancelled = [press](engine::Touch* touch, engine::Event*) { press->finger.release(touch); };
    owner->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, owner);
}

}  // namespace Game
