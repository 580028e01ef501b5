/*
 * Taps, drags and scrolls the contact list and checks which touches start a call and which don't.
 * Contacts are found by the bones of one skeleton inside a scroll view, so touch points depend on
 * how far the list has scrolled. A tap pushes the ringer with the contact's index over the list,
 * which makes three scenes with the bottom screen. Some tests send input without a frame in
 * between, to reach the moment after a tap and before the push. The rest follow the list's sounds
 * as it opens, is covered, returns and closes.
 */
#include <gtest/gtest.h>

#include "CallsHarness.h"
#include "engine/ScrollView.h"
#include "phone/CallerScene.h"
#include "phone/ContactsListScene.h"
#include "phone/RingerScene.h"
#include "skeleton/SkeletonNode.h"
#include "ui/IconButton.h"
#include "ui/VerticalScrollBar.h"

namespace {

using callstest::BottomScreen;
using callstest::CallsHarness;
using Game::ContactsListScene;
using From = engine::SlideInTransition::From;

// The position in this table is the contact's index and must equal the character index that the
// ringer reports. The names have to match the skeleton's bones exactly, because contactPoint uses
// the bone it finds without a check.
const char* const kBones[] = {"contact1_gigi", "contact2_chi-chi",    "contact3_pet-a-peter", "contact4_lel-lo",
                              "contact5_willie-wee", "contact6_gaga", "contact7_na-na",       "contact8_moo",
                              "contact9_lio",        "contact10_daw"};

engine::Scene* contactsScene() {
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(ContactsListScene::create());
    return scene;
}

ContactsListScene* openContacts(CallsHarness& h) {
    h.open(contactsScene());
    // Null when the list is not the running screen, so callers assert on the result before using
    // it.
    return h.screen<ContactsListScene>();
}

// Where the contact's bone is, in window points.
engine::Vec2 contactPoint(ContactsListScene* list, int index) {
    skeleton::SkeletonNode* node = list->getContactSkeleton();
    const skeleton::Bone* bone = node->findBone(kBones[index]);
    // The bone's position is in the skeleton's own space, and the conversion takes in the scroll
    // position. A point taken before the list moved is out of date afterwards and has to be read
    // again.
    return node->convertToWorldSpace(engine::Vec2(bone->getWorldX(), bone->getWorldY()));
}

// Scrolls the list so that the contact sits in the middle of the view.
void bringIntoView(CallsHarness& h, ContactsListScene* list, int index) {
    engine::ScrollView* view = list->getScrollView();
    // The distance from the contact to the middle of the view, added to the list's position. With
    // a view 1400 high and the contact at y -100 the offset is 800, which lifts the list by 800.
    const float offset = view->getContentSize().height * 0.5f - contactPoint(list, index).y;
    view->setInnerContainerPosition(view->getInnerContainerPosition() + engine::Vec2(0.f, offset));
    h.frame();
}

Game::RingerScene* ringerOnTop(const CallsHarness& h) {
    return h.screen<Game::RingerScene>();
}

TEST(Contacts, TheListFitsBelowTheHeaderAndScrolls) {
    CallsHarness h;
    ContactsListScene* list = openContacts(h);
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->getContactSkeleton()->isLoaded());
    engine::ScrollView* view = list->getScrollView();
    const float viewHeight = view->getContentSize().height;
    // The view must leave room for the header, so it is shorter than the 1600 high window by more
    // than 10.
    EXPECT_LT(viewHeight, 1600.f - 10.f);
    EXPECT_FLOAT_EQ(view->getInnerContainerSize().height,
                    10.f + list->getContactSkeleton()->getBoundingBox().size.height);
    EXPECT_GT(view->getInnerContainerSize().height, viewHeight) << "ten contacts do not fit at once";
    ASSERT_NE(list->getScrollBar(), nullptr);
    EXPECT_FLOAT_EQ(list->getScrollBar()->getContentSize().height, viewHeight - 250.f);
    // The last contact is out of sight until the list is dragged up.
    EXPECT_LT(contactPoint(list, 9).y, 0.f);
    const engine::Vec2 from = contactPoint(list, 1);
    h.touchDown(from.x, from.y);
    // Twenty moves of 50 with a frame after each make a drag of 1000, so the view sees a moving
    // finger and not a single jump. The release is at the last point, and the 2 s that follow let
    // the list come to rest.
    for (int i = 1; i <= 20; ++i) {
        h.touchMove(from.x, from.y + 50.f * float(i));
        h.frame();
    }
    h.touchUp(from.x, from.y + 1000.f);
    h.step(2.f);
    EXPECT_GT(contactPoint(list, 9).y, 0.f);
    EXPECT_EQ(ringerOnTop(h), nullptr) << "a drag calls nobody";
}

TEST(Contacts, EachContactCallsItsCharacter) {
    for (int index = 0; index < 10; ++index) {
        // A new harness for each contact, so that every call starts from an unscrolled list with
        // no ringer on the stack.
        CallsHarness h;
        ContactsListScene* list = openContacts(h);
        ASSERT_NE(list, nullptr);
        // The lower contacts start out of sight and could not be tapped without this.
        bringIntoView(h, list, index);
        ASSERT_TRUE(h.tapBone(*list->getContactSkeleton(), kBones[index])) << kBones[index];
        ASSERT_NE(h.slide(), nullptr) << kBones[index];
        EXPECT_EQ(h.slide()->getFrom(), From::Right);
        Game::RingerScene* ringer = ringerOnTop(h);
        ASSERT_NE(ringer, nullptr) << kBones[index];
        EXPECT_EQ(ringer->getType(), Game::CallingContact);
        EXPECT_EQ(ringer->getCharacterIndex(), index) << kBones[index];
    }
}

TEST(Contacts, TouchesThatScrolledCallNobody) {
    struct Case {
        float downDy;     // from the contact's bone
        float listMoves;  // the list moves this much while the finger is down (an earlier fling)
        float fingerDy;   // between down and up
        bool calls;
        const char* what;
    };
    // Each limit is tried from both sides: a list moved by 39 still calls and by 45 doesn't, a
    // finger moved by 29 still calls and by 30 doesn't. The finger cases start 10 below the bone
    // and end 19 or 20 above it, so the release stays close to the same contact and the distance
    // decides.
    const Case cases[] = {
        {-40.f, 45.f, 0.f, false, "the list moved 45 under a still finger"},
        {-40.f, 39.f, 0.f, true, "the list moved 39"},
        {-10.f, 0.f, 30.f, false, "the finger moved 30"},
        {-10.f, 0.f, 29.f, true, "the finger moved 29"},
    };
    for (const Case& c : cases) {
        CallsHarness h;
        ContactsListScene* list = openContacts(h);
        ASSERT_NE(list, nullptr);
        const engine::Vec2 bone = contactPoint(list, 2);
        const engine::Vec2 down(bone.x, bone.y + c.downDy);
        h.touchDown(down.x, down.y);
        h.frame();
        engine::ScrollView* view = list->getScrollView();
        // Moves the list directly while the finger rests, as a fling still running would. The
        // touch itself reports no movement, so the screen has to compare the list's position too.
        if (c.listMoves != 0.f)
            view->setInnerContainerPosition(view->getInnerContainerPosition() + engine::Vec2(0.f, c.listMoves));
        // Left out when the finger is still, so those cases have a press and a release with no
        // move event between them.
        if (c.fingerDy != 0.f) h.touchMove(down.x, down.y + c.fingerDy);
        h.touchUp(down.x, down.y + c.fingerDy);
        h.frame();
        Game::RingerScene* ringer = ringerOnTop(h);
        EXPECT_EQ(ringer != nullptr, c.calls) << c.what;
        if (ringer) {
            EXPECT_EQ(ringer->getCharacterIndex(), 2) << c.what;
        }
    }
}

TEST(Contacts, ATouchFromOneContactToAnotherCallsNobody) {
    CallsHarness h;
    ContactsListScene* list = openContacts(h);
    ASSERT_NE(list, nullptr);
    const engine::Vec2 first = contactPoint(list, 0);
    const engine::Vec2 second = contactPoint(list, 1);
    h.touchDown(first.x, first.y);
    h.frame();
    // No move is sent first, so the release point alone has to show that the finger ended on
    // another contact.
    h.touchUp(second.x, second.y);
    h.frames(2);
    EXPECT_EQ(ringerOnTop(h), nullptr);
}

TEST(Contacts, ASecondFingerNeitherCallsNorSpoilsTheFirstOnesTap) {
    CallsHarness h;
    ContactsListScene* list = openContacts(h);
    ASSERT_NE(list, nullptr);
    const engine::Vec2 gigi = contactPoint(list, 0);
    const engine::Vec2 chichi = contactPoint(list, 1);
    h.touchDown(gigi.x, gigi.y, 0);
    h.frame();
    // A complete tap on another contact while finger 0 is still down. It must neither start a call
    // nor clear what was remembered for the first finger.
    h.tap(chichi.x, chichi.y, 1);
    EXPECT_EQ(ringerOnTop(h), nullptr) << "the second finger called";
    h.touchUp(gigi.x, gigi.y, 0);
    h.step(0.6f);
    ASSERT_NE(ringerOnTop(h), nullptr) << "the first finger's tap was lost";
    EXPECT_EQ(ringerOnTop(h)->getCharacterIndex(), 0);
}

TEST(Contacts, ASecondTapBeforeThePushDoesNothing) {
    CallsHarness h;
    ContactsListScene* list = openContacts(h);
    ASSERT_NE(list, nullptr);
    const engine::Vec2 gigi = contactPoint(list, 0);
    const engine::Vec2 chichi = contactPoint(list, 1);
    h.touchDown(gigi.x, gigi.y);
    h.touchUp(gigi.x, gigi.y);
    // No frame runs between the two taps, so the second one arrives while the first call's push is
    // still to come.
    h.touchDown(chichi.x, chichi.y);
    h.touchUp(chichi.x, chichi.y);
    h.step(0.6f);
    // The bottom screen, the list and a single ringer; a fourth scene would be a second call.
    EXPECT_EQ(h.sceneStack().size(), 3u);
    ASSERT_NE(ringerOnTop(h), nullptr);
    EXPECT_EQ(ringerOnTop(h)->getCharacterIndex(), 0);
}

TEST(Contacts, TheBackKeyRightAfterATapLetsTheCallGoOn) {
    CallsHarness h;
    ContactsListScene* list = openContacts(h);
    ASSERT_NE(list, nullptr);
    const engine::Vec2 at = contactPoint(list, 3);
    h.touchDown(at.x, at.y);
    h.touchUp(at.x, at.y);
    // Sent in the same frame as the tap. If the list closed on the key now, the close and the call
    // would both change the stack.
    h.pressBack();
    h.step(0.6f);
    ASSERT_NE(ringerOnTop(h), nullptr);
    EXPECT_EQ(ringerOnTop(h)->getCharacterIndex(), 3);
    // The list is still under the ringer, so the key was ignored and not carried out late.
    EXPECT_EQ(h.sceneStack().size(), 3u);
}

TEST(Contacts, OpeningSoundThenTheLoopWhichAReturnRestarts) {
    CallsHarness h;
    h.open(contactsScene());
    ContactsListScene* list = h.screen<ContactsListScene>();
    ASSERT_NE(list, nullptr);
    const auto plays = h.audio.callsOf("playEffect");
    ASSERT_EQ(h.effectNames(), (std::vector<std::string>{"contact/contact_list_open", "contact/contact_list_default"}));
    EXPECT_FALSE(plays[0].loop);
    EXPECT_TRUE(plays[1].loop);
    // The screen keeps the id of the loop, not of the opening sound, since the loop is what has to
    // be stopped later.
    EXPECT_EQ(list->getListSound(), plays[1].id);

    // A call, which runs out, and the list again.
    ASSERT_TRUE(h.tapBone(*list->getContactSkeleton(), kBones[1]));
    h.step(0.6f);
    EXPECT_TRUE(h.loopsPlaying() == std::vector<std::string>{"ringing/ringing"}) << "the list's loop stopped";
    // With the 0.6 s before it the ringer has had about 4 s, enough for it to give way to the call
    // by itself.
    h.step(3.5f);
    ASSERT_NE(h.screen<Game::CallerScene>(), nullptr);
    EXPECT_EQ(h.screen<Game::CallerScene>()->getCharacterIndex(), 1);
    h.step(2.f);
    ASSERT_EQ(h.loopsPlaying(), std::vector<std::string>{"calling/character_sound_2"});
    // Forgets the effects so far, so the checks below see only what starts from here on.
    h.audio.clear();
    // Takes the call past its 30 s and leaves time for the slide back to the list.
    h.step(28.f);
    ASSERT_EQ(h.screen<ContactsListScene>(), list);
    // Only the loop starts on the return; the opening sound belongs to the first showing of the
    // list.
    EXPECT_EQ(h.effectNames(), std::vector<std::string>{"contact/contact_list_default"});
    EXPECT_EQ(h.loopsPlaying(), std::vector<std::string>{"contact/contact_list_default"});
    // A tap makes the list ignore further input, so that state must be lifted on the return or no
    // contact could be called again.
    EXPECT_FALSE(list->isBusy());

    // Calls work again.
    ASSERT_TRUE(h.tapBone(*list->getContactSkeleton(), kBones[0]));
    ASSERT_NE(ringerOnTop(h), nullptr);
}

TEST(Contacts, BackKeyAndBackButtonGoBackAndStopTheLoop) {
    // The key and the button must behave alike, so both go through the same checks with a harness
    // of their own.
    for (bool key : {true, false}) {
        CallsHarness h;
        ContactsListScene* list = openContacts(h);
        ASSERT_NE(list, nullptr);
        if (key) {
            h.pressBack();
            h.frame();
        } else {
            Game::IconButton* back = list->getBackButton();
            const engine::Vec2 at = back->convertToWorldSpace(
                engine::Vec2(back->getContentSize().width * 0.5f, back->getContentSize().height * 0.5f));
            h.tap(at.x, at.y);
        }
        ASSERT_NE(h.slide(), nullptr);
        EXPECT_EQ(h.slide()->getFrom(), From::Right);
        // Read while the slide is still running, and again once it is over, so a loop that starts
        // late is caught as well.
        EXPECT_TRUE(h.loopsPlaying().empty()) << "stopped as the slide starts, not under the screen below";
        h.step(0.6f);
        EXPECT_NE(h.screen<BottomScreen>(), nullptr);
        EXPECT_TRUE(h.loopsPlaying().empty());
    }
}

TEST(Contacts, AListBuiltButNeverShownIsSilentAndLetGo) {
    CallsHarness h;
    engine::Scene* bottom = engine::Scene::create();
    bottom->addChild(BottomScreen::create());
    h.director().runWithScene(bottom);
    h.frame();
    // Made but never added to a scene, so it is created without ever being entered.
    ContactsListScene* list = ContactsListScene::create();
    ASSERT_NE(list, nullptr);
    // A scheduled action or listener that kept a reference would raise the count and keep an
    // unshown list alive.
    EXPECT_EQ(list->getReferenceCount(), 1u) << "only the pool holds it: nothing waits on it";
    h.step(0.5f);
    // Sounds belong to showing the list, not to building it, so half a second of frames must pass
    // in silence.
    EXPECT_TRUE(h.effectNames().empty());
}

}  // namespace
