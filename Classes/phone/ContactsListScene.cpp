/*
 * Builds the scrolling contact list and turns a steady tap on one of its figures into a call. init
 * lays out the scroll view, the animated skeleton inside it and the bar beside it, then registers
 * a touch listener that follows one finger at a time. The press stores the contact under the
 * finger and the scroll offset; the release compares both with their new values, and
 * selectCharacter opens the ringer only if little has moved. The contact index links the steps: it
 * picks the bone for the hit test and is what the ringer receives.
 */
#include "phone/ContactsListScene.h"

#include <cmath>
#include <new>

#include "Controls.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"
#include "engine/ScrollView.h"
#include "engine/Touch.h"
#include "phone/RingerScene.h"
#include "services/SoundManager.h"
#include "shell/ScreenFlow.h"

namespace Game {

namespace {

const char* const kBgSkin = "boy_home";
const char* const kListJson = "animations/contactlist.json";
const char* const kListAtlas = "animations/contactlist.atlas";
const char* const kListSkin = "boy";
const char* const kListAnimation = "default";
const char* const kRollerImage = "textures/contact_list/scroll.png";
const char* const kTrackImage = "textures/contact_list/scroll_bar.png";
const char* const kOpenSound = "contact/contact_list_open";
const char* const kListLoopSound = "contact/contact_list_default";
constexpr float kLoopDelay = 0.1f;
constexpr float kListY = 883.f;
constexpr float kBottomGap = 10.f;
constexpr float kBarWidth = 19.f;
constexpr float kBarShorter = 250.f;
constexpr float kBarRight = 30.f;
constexpr float kBarBottom = 125.f;

// "lel-lo" differs from the roster's "lel-io": it is the skeleton's bone name.
const char* const kContactBones[] = {
    "contact1_gigi", "contact2_chi-chi", "contact3_pet-a-peter", "contact4_lel-lo", "contact5_willie-wee",
    "contact6_gaga", "contact7_na-na",   "contact8_moo",         "contact9_lio",    "contact10_daw",
};
constexpr int kContacts = int(sizeof(kContactBones) / sizeof(kContactBones[0]));

}  // namespace

// An index outside 0 to kContacts - 1, such as the -1 of a missed hit test, gives null instead of
// reading past the table.
const char* ContactsListScene::contactBone(int index) {
    return index >= 0 && index < kContacts ? kContactBones[index] : nullptr;
}

ContactsListScene::ContactsListScene() : BaseLayer(SlideFrom::Right) {}

ContactsListScene* ContactsListScene::create() {
    ContactsListScene* screen = new (std::nothrow) ContactsListScene();
    if (!screen) return nullptr;
    if (!screen->init()) {
        delete screen;
        return nullptr;
    }
    screen->autorelease();
    return screen;
}

bool ContactsListScene::init() {
    if (!BaseLayer::init()) return false;
    const engine::Size window = ViewSettings::getScreenSize();
    const float g = ViewSettings::getGuiScale();
    const float originY = ViewSettings::getOriginY();
    placeScreenLayer(this);

    addScreenBackground(this, kBgSkin);
    Header* header = addScreenHeader(this);

    scrollView = engine::ScrollView::create();
    addChild(scrollView, 0);
    scrollView->setAnchorPoint(engine::Vec2(0.f, 0.f));
    scrollView->setPositionY(originY);
    scrollView->setDirection(engine::ScrollView::Direction::VERTICAL);
    scrollView->setInertiaScrollEnabled(true);
    scrollView->setTouchEnabled(true);
    scrollView->setContentSize(
        engine::Size(window.width, window.height - g * header->getContentSize().height - kBottomGap * g));
    // The scroll view lets touches through, so the listener registered below on this layer sees
    // the same finger that drags the list.
    scrollView->setSwallowTouches(false);

    contactSkeleton = createScrambledSkeleton(kListJson, kListAtlas, g);
    scrollView->addChild(contactSkeleton);
    contactSkeleton->setAnimation(0, kListAnimation, true);
    contactSkeleton->setSkin(kListSkin);
    contactSkeleton->setPositionY(g * kListY);
    // A zero-length step poses the skeleton with its skin and animation, so that the bounding box
    // read next for the scroll height is that of the posed figures.
    contactSkeleton->update(0.f);
    scrollView->setInnerContainerSize(
        engine::Size(window.width, kBottomGap * g + contactSkeleton->getBoundingBox().size.height));

    scrollBar = VerticalScrollBar::create(scrollView, engine::Size(kBarWidth, scrollView->getContentSize().height - g * kBarShorter),
                                          kRollerImage, kTrackImage);
    if (scrollBar) {
        addChild(scrollBar, 0);
        scrollBar->setAnchorPoint(engine::Vec2(1.f, 0.f));
        scrollBar->setPosition(window.width - g * kBarRight, g * kBarBottom + originY);
    }

    backButton = addHomeButton(this, [this] { close(); });

    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
        // While one finger is held a second is refused here, before it can overwrite the contact
        // and offset stored for the first.
        if (!heldTouch.isFree()) return false;
        touchedContact = getTouchedPersIndex(touch);
        scrollStartY = scrollView->getInnerContainerPosition().y;
        // Every touch is followed: one between the contacts that neither scrolls nor lands on a
        // contact gets the small answer of an untaken tap (the list itself takes every touch).
        return heldTouch.take(touch);
    };
    listener->onTouchEnded = [this](engine::Touch* touch, engine::Event*) {
        if (!heldTouch.release(touch)) return;
        const float currentY = scrollView->getInnerContainerPosition().y;
        const int endContact = getTouchedPersIndex(touch);
        const bool sameContact = endContact == touchedContact;
        const bool listStill = std::fabs(currentY - scrollStartY) < kMaxScroll;
        const bool fingerStill = std::fabs(touch->getStartLocation().y - touch->getLocation().y) < kMaxFingerTravel;
        // A call needs the same contact at both ends and little movement of list and finger. A
        // contact released with the list moved 12 and the finger 10 is a tap; with the list moved
        // 40 it is a scroll, since the limits are exclusive.
        if (sameContact && touchedContact != -1 && listStill && fingerStill) {
            selectCharacter(touchedContact);
        } else if (touchedContact == -1 && endContact == -1 && listStill && fingerStill) {
            answerUntakenTap(touch->getLocation());
        }
        touchedContact = -1;
    };
    listener->onTouchCancelled = [this](engine::Touch* touch, engine::Event*) {
        if (heldTouch.release(touch)) touchedContact = -1;
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}

void ContactsListScene::onShown() { listSound.playAfter(kLoopDelay, kListLoopSound, kOpenSound); }

// Shifts the touch from window height to height inside the scrolled list, then returns the first
// contact whose bone contains it. With the container at -300 and an origin of 0, a touch at 500
// becomes 500 - (-300) = 800. Only y changes, because the list scrolls vertically.
int ContactsListScene::getTouchedPersIndex(engine::Touch* touch) const {
    engine::Point location = touch->getLocation();
    location.y -= scrollView->getInnerContainerPosition().y + ViewSettings::getOriginY();
    for (int i = 0; i < kContacts; ++i) {
        if (getBoneContainsPoint(contactSkeleton, kContactBones[i], location)) return i;
    }
    return -1;
}

// The index is copied into the closure, so it does not depend on touchedContact, which the
// listener resets right after this call.
void ContactsListScene::selectCharacter(int index) {
    openScreen([index] { return RingerScene::createScene(CallingContact, index, ""); }, SlideFrom::Right);
}

}  // namespace Game
