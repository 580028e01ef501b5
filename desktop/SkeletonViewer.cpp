/*
 * Shows one skeleton in a scene of its own and logs the slots under a click. Start-up loads the
 * node, fills in and checks the skin and animation names, centres the setup pose, and only then
 * starts the animation and runs the scene. A failed step returns false with the reason in error_
 * before any scene exists.
 */
#include "SkeletonViewer.h"

#include "SceneProbe.h"
#include "SkeletonFiles.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"
#include "engine/Layer.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Touch.h"
#include "skeleton/Animation.h"
#include "skeleton/SkeletonNode.h"

namespace host {

namespace {
// A neutral grey: light and dark art both stay visible on it.
const engine::Color4B kBackground(96, 96, 104, 255);

// Lists the animation names or the skin names, separated by commas, for the log and the error
// messages; an empty list reads "none".
std::string names(const skeleton::SkeletonData& data, bool animations) {
    std::string out;
    auto add = [&out](const std::string& n) { out += (out.empty() ? "" : ", ") + n; };
    if (animations)
        for (const auto& a : data.animations) add(a->getName());
    else
        for (const auto& s : data.skins) add(s->getName());
    return out.empty() ? "none" : out;
}
}  // namespace

bool SkeletonViewer::applicationDidFinishLaunching() {
    engine::Director* director = engine::Director::getInstance();
    const engine::Size win = director->getWinSize();
    // The GUI is laid out for a width of 800: a window 1200 wide gives a scale of 1.5.
    const float guiScale = win.width / 800.f;

    skeleton::SkeletonNode* node = loadSkeletonNode(options_.name, guiScale, error_);
    if (!node) return false;
    const skeleton::SkeletonData& data = *node->getSkeletonData();
    // The test for an empty options_.skin also ends the search: once a name is stored, later skins
    // are passed over. If there is only the default skin, the option stays empty and no skin is
    // set below.
    if (options_.showcase) {
        for (const auto& skin : data.skins)
            if (options_.skin.empty() && skin.get() != data.defaultSkin) options_.skin = skin->getName();
        if (options_.animation.empty() && !data.animations.empty()) {
            options_.animation = data.animations.front()->getName();
            options_.loop = true;
        }
    }
    // Checked after the showcase choice and before the node is given either name, so a mistyped
    // name ends in a message that lists the valid ones.
    if (!options_.skin.empty() && !data.findSkin(options_.skin)) {
        error_ = "no skin " + options_.skin + " (skins: " + names(data, false) + ")";
        return false;
    }
    if (!options_.animation.empty() && !data.findAnimation(options_.animation)) {
        error_ = "no animation " + options_.animation + " (animations: " + names(data, true) + ")";
        return false;
    }
    if (!options_.skin.empty()) node->setSkin(options_.skin);
    // No time passes in this update. It has to stay between setting the skin and measuring the
    // box, and the animation must not be set until the box is taken.
    node->update(0.f);
    // Centred on the box of the setup pose, so that the art, not the skeleton's origin, is in the
    // middle, and where it rests: an entry animation starts away from there.
    const engine::Rect box = node->getBoundingBox();
    // For a window 800 wide and a box from x = 10 with width 100, the centre of the box is 60, so
    // the node goes to 400 - 60 = 340.
    node->setPosition(win.width / 2 - (box.origin.x + box.size.width / 2),
                      win.height / 2 - (box.origin.y + box.size.height / 2));
    if (!options_.animation.empty()) node->setAnimation(0, options_.animation, options_.loop);
    node->update(0.f);
    engine::log("SkeletonViewer: %s, skins: %s; animations: %s", node->getJsonPath().c_str(),
                names(data, false).c_str(), names(data, true).c_str());

    // A click names the slots under the finger: asset authors find their parts this way.
    auto* clicks = engine::EventListenerTouchOneByOne::create();
    // The listener holds the plain node pointer and is registered on that same node below.
    clicks->onTouchBegan = [node](engine::Touch* touch, engine::Event*) {
        const engine::Vec2 at = touch->getLocation();
        std::string list;
        for (const std::string& slot : slotsAt(*node, at)) list += (list.empty() ? "" : ", ") + slot;
        engine::log("SkeletonViewer: at %.0f, %.0f: %s", at.x, at.y, list.empty() ? "no slot" : list.c_str());
        return false;
    };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(clicks, node);

    engine::Scene* scene = engine::Scene::create();
    // Added before the skeleton, to lie behind it.
    scene->addChild(engine::LayerColor::create(kBackground, win.width, win.height));
    scene->addChild(node);
    // Set only here, so node() stays null after each of the failed returns above.
    node_ = node;
    director->runWithScene(scene);
    return true;
}

void SkeletonViewer::applicationDidEnterBackground() { engine::Director::getInstance()->stopAnimation(); }

void SkeletonViewer::applicationWillEnterForeground() { engine::Director::getInstance()->startAnimation(); }

}  // namespace host
