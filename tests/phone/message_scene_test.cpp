/*
 * Plays the chat screen through touches, back presses and frames, and checks its messages, sounds,
 * keypad and timers. One exchange runs in a fixed order: the child's message arrives within 0.6 s,
 * a pause of 1.2 s follows, and then the answer comes in; until it has arrived, new messages are
 * dropped. The fixture opens the chat, lets the opening answer arrive and clears the recorded
 * audio, so counts start after the opening. Places of messages and avatar are compared with bones
 * of the chat skeleton, since those carry them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "MessageChargerHarness.h"
#include "SceneProbe.h"
#include "phone/MessageScene.h"
#include "skeleton/Animation.h"
#include "skeleton/SkeletonData.h"
#include "skeleton/SkeletonNode.h"

namespace {

using Game::MessageScene;
using Game::MessageTouchResult;
using phonetest::PhoneHarness;

// An empty track gives an empty string, so a comparison with a name fails and nothing is read
// through a null entry.
std::string animationOf(skeleton::SkeletonNode* node) {
    skeleton::TrackEntry* entry = node->getCurrent(0);
    return entry ? entry->getAnimation()->getName() : std::string();
}

// rfind with position 0 tests only the start of the name. message/smiley_sound_3 and message/text7
// match; message/message_sent and message/message_entry, the sounds of sending and arriving, do
// not.
bool isMessageSound(const std::string& name) {
    return name.rfind("message/smiley_sound_", 0) == 0 || name.rfind("message/text", 0) == 0;
}

// Where the bone of a chat slot puts a node, in the layer.
engine::Vec2 slotBone(skeleton::SkeletonNode* chat, const std::string& slot) {
    const skeleton::Bone& bone = chat->findSlot(slot)->getBone();
    return engine::Vec2(bone.getWorldX(), bone.getWorldY());
}

class MessageTest : public ::testing::Test {
protected:
    void SetUp() override {
        chat = h.open<MessageScene>();
        ASSERT_NE(chat, nullptr);
        settle();
        ASSERT_FALSE(chat->isAnimating());
        h.audio.clear();
    }

    // Steps until no message animates (at most 5 s).
    void settle() {
        for (int i = 0; i < 300 && chat->isAnimating(); ++i) h.frame();
    }
    // A tap on the middle of a keypad slot; false when the slot shows nothing.
    bool tapKey(const std::string& slot) { return h.tapSlot(*chat->getKeypadSkeleton(), slot); }
    engine::Vec2 slotPoint(skeleton::SkeletonNode* node, const std::string& slot) {
        engine::Vec2 at;
        std::string why;
        EXPECT_TRUE(host::slotCentreInWindow(*node, slot, at, why)) << why;
        return at;
    }
    // A window point on the chat, below its top strip and above the keypad.
    engine::Vec2 chatPoint() {
        const engine::Rect box = chat->getChatSkeleton()->getBoundingBox();
        // With a scale of 1 the point lies 270 units below the upper edge of the chat, while the
        // tests of the top strip touch 100 below it.
        const float g = Game::ViewSettings::getGuiScale();
        return PhoneHarness::toWindow(engine::Vec2(box.getMidX(), box.getMaxY() - g * 230.f - 40.f));
    }
    // The child's message, the pause, the answer and its animation.
    void exchange() {
        h.tap(chatPoint().x, chatPoint().y);
        // 0.6 s for the child's message and 1.2 s of pause bring it to the start of the answer,
        // whose length settle then waits out.
        h.step(0.6f + 1.2f);
        settle();
    }
    std::vector<std::string> messageSounds() const {
        std::vector<std::string> sounds;
        for (const std::string& name : h.effectNames())
            if (isMessageSound(name)) sounds.push_back(name);
        return sounds;
    }
    bool closedToTheBottom() const {
        return dynamic_cast<phonetest::BottomScreen*>(h.runningScreen()) && h.sceneStack().size() == 1;
    }

    PhoneHarness h;
    MessageScene* chat = nullptr;
};

// Works without the fixture, whose SetUp would already have waited out the opening that is checked
// here.
TEST(MessageOpening, TheCharacterOpensAndItsSoundWaitsForTheAnimation) {
    PhoneHarness h;
    h.director().runWithScene(MessageScene::createScene());
    h.frame();
    auto* chat = dynamic_cast<MessageScene*>(h.runningScreen());
    ASSERT_NE(chat, nullptr);
    EXPECT_EQ(animationOf(chat->getChatSkeleton()), "chat_start");
    EXPECT_EQ(animationOf(chat->getKeypadSkeleton()), "keypad1_sart");
    ASSERT_NE(chat->getFirstAnswerContent(), nullptr);
    EXPECT_EQ(chat->getAnswerContent(), nullptr);
    EXPECT_TRUE(chat->isAnimating());
    EXPECT_TRUE(chat->isAvatarInFirstPlace());
    EXPECT_EQ(h.timesPlayed("message/message_entry"), 1) << "the opening answer and the screen share one";
    EXPECT_EQ(h.loopsPlaying(), std::vector<std::string>{"message/message_screen_default"});
    // At this point the opening answer is still moving, so none of its own sounds may have
    // started; a second later exactly one has.
    for (const std::string& name : h.effectNames()) EXPECT_FALSE(isMessageSound(name)) << name;

    h.step(1.f);
    EXPECT_FALSE(chat->isAnimating());
    EXPECT_FALSE(chat->isAwaitingFirstAnswer());
    int messageSounds = 0;
    for (const std::string& name : h.effectNames()) messageSounds += isMessageSound(name);
    EXPECT_EQ(messageSounds, 1);
    EXPECT_EQ(chat->getFirstAnswerContent()->getPosition(), slotBone(chat->getChatSkeleton(), "massage1"));
    EXPECT_EQ(chat->getAvatar()->getPosition(), slotBone(chat->getChatSkeleton(), "gigi2"));
    h.step(3.f);
    EXPECT_EQ(animationOf(chat->getKeypadSkeleton()), "keypad1_default");
}

TEST_F(MessageTest, AKeySendsItsMessageAndTheCharacterAnswers) {
    ASSERT_TRUE(tapKey("key3"));
    EXPECT_EQ(h.timesPlayed("message/key_tap"), 1);
    EXPECT_EQ(h.timesPlayed("message/message_sent"), 1);
    EXPECT_EQ(messageSounds(), std::vector<std::string>{"message/smiley_sound_3"});
    EXPECT_EQ(h.loopsPlaying(), std::vector<std::string>{"message/smiley_sound_3"}) << "a sticker's sound loops";
    auto* sticker = dynamic_cast<skeleton::SkeletonNode*>(chat->getFirstUserContent());
    ASSERT_NE(sticker, nullptr);
    EXPECT_NE(sticker->getJsonPath().find("message_style1"), std::string::npos);
    EXPECT_EQ(sticker->getSkeleton()->getSkin()->getName(), "key3");
    EXPECT_EQ(animationOf(sticker), "key3_defualt");
    EXPECT_EQ(animationOf(chat->getChatSkeleton()), "message_user_start");

    // The first 0.6 s only bring in the child's message. The answer starts after 1.8 s in all,
    // which the two steps show from both sides.
    h.step(0.6f);
    EXPECT_EQ(h.timesPlayed("message/message_entry"), 0) << "the answer waits 1.2 s";
    h.step(1.2f);
    EXPECT_EQ(h.timesPlayed("message/message_entry"), 1);
    EXPECT_EQ(animationOf(chat->getChatSkeleton()), "message_app");
    EXPECT_FALSE(chat->isAvatarInFirstPlace());
    ASSERT_NE(chat->getAnswerContent(), nullptr);
    EXPECT_EQ(messageSounds().size(), 2u) << "an answer's sound starts with it";
    settle();
    // An exchange fills the slots in turn: the child's message sits on massage2, the answer on
    // massage3, and the avatar has moved from gigi2 to gigi3.
    EXPECT_EQ(chat->getAnswerContent()->getPosition(), slotBone(chat->getChatSkeleton(), "massage3"));
    EXPECT_EQ(chat->getAvatar()->getPosition(), slotBone(chat->getChatSkeleton(), "gigi3"));
    EXPECT_EQ(chat->getFirstUserContent()->getPosition(), slotBone(chat->getChatSkeleton(), "massage2"));
}

TEST_F(MessageTest, TheFirstMessagesLeaveOnlyWhenTheSecondOnesHaveArrived) {
    // The RefPtr keeps the node alive after the chat has let it go, so its parent can still be
    // read; a plain pointer could dangle.
    engine::RefPtr<engine::Node> firstAnswer(chat->getFirstAnswerContent());
    h.tap(chatPoint().x, chatPoint().y);
    h.step(0.6f + 1.2f);
    ASSERT_TRUE(chat->isAnimating()) << "the second answer is arriving";
    EXPECT_EQ(firstAnswer->getParent(), chat) << "the first answer stays until the second has arrived";
    settle();
    EXPECT_EQ(chat->getFirstAnswerContent(), nullptr);
    EXPECT_EQ(firstAnswer->getParent(), nullptr);

    engine::RefPtr<engine::Node> firstUser(chat->getFirstUserContent());
    ASSERT_TRUE(firstUser);
    // From the second message on the animation is message_user. The new message comes in at
    // massage4 and, once the answer has come, rests at massage2.
    h.tap(chatPoint().x, chatPoint().y);
    EXPECT_EQ(animationOf(chat->getChatSkeleton()), "message_user");
    EXPECT_EQ(firstUser->getParent(), chat) << "the child's first message stays while the second arrives";
    ASSERT_NE(chat->getUserContent(), nullptr);
    EXPECT_FALSE(chat->isUserMessageLifted());
    h.step(0.6f);
    EXPECT_EQ(firstUser->getParent(), nullptr);
    EXPECT_EQ(chat->getFirstUserContent(), nullptr);
    EXPECT_EQ(chat->getUserContent()->getPosition(), slotBone(chat->getChatSkeleton(), "massage4"));
    h.step(1.2f);
    settle();
    EXPECT_TRUE(chat->isUserMessageLifted());
    EXPECT_EQ(chat->getUserContent()->getPosition(), slotBone(chat->getChatSkeleton(), "massage2"));
}

TEST_F(MessageTest, MessagesSentWhileOneAnimatesAreDropped) {
    ASSERT_TRUE(tapKey("key1"));
    ASSERT_TRUE(tapKey("key2"));
    // 0.8 s is 0.2 s into the pause; 1.1 s more make 1.9 s, just past the start of the answer at
    // 1.8 s. Both taps thus fall into times when nothing is accepted.
    h.step(0.8f);
    h.tap(chatPoint().x, chatPoint().y);  // during the pause before the answer
    h.step(1.1f);
    ASSERT_TRUE(chat->isAnimating());
    h.tap(chatPoint().x, chatPoint().y);  // during the answer
    settle();
    EXPECT_EQ(h.timesPlayed("message/message_sent"), 1);
    EXPECT_EQ(h.timesPlayed("message/smiley_sound_2"), 0);
    EXPECT_EQ(h.timesPlayed("message/key_tap"), 2) << "the keys still answer the tap";
    ASSERT_TRUE(tapKey("key2"));
    EXPECT_EQ(h.timesPlayed("message/smiley_sound_2"), 1) << "accepted once the answer has arrived";
}

// Slides from `from` (reached by sliding forward) with the arrow of `previous`.
struct Slide {
    int from;
    bool previous;
    const char* transition;
    int to;
    const char* loop;
};

class KeypadSlides : public MessageTest, public ::testing::WithParamInterface<Slide> {};

TEST_P(KeypadSlides, LandOnTheWrappedPageWithItsLoop) {
    const Slide& slide = GetParam();
    // changeKeypad(false) goes forward, true goes back. Each slide gets 0.6 s to end, since a call
    // during a slide is refused and returns false.
    for (int i = 0; i < slide.from; ++i) {
        ASSERT_TRUE(chat->changeKeypad(false));
        h.step(0.6f);
    }
    ASSERT_EQ(chat->getKeypadPage(), slide.from);
    h.audio.clear();
    ASSERT_TRUE(tapKey(slide.previous ? "next_normal2" : "next_normal"));
    EXPECT_EQ(animationOf(chat->getKeypadSkeleton()), slide.transition);
    EXPECT_TRUE(chat->isKeypadSliding());
    EXPECT_EQ(h.timesPlayed("message/key_pad_sliding"), 1);

    EXPECT_FALSE(chat->changeKeypad(!slide.previous)) << "one slide at a time";
    EXPECT_EQ(h.timesPlayed("message/key_pad_sliding"), 1);
    h.step(0.6f);
    EXPECT_FALSE(chat->isKeypadSliding());
    EXPECT_EQ(chat->getKeypadPage(), slide.to);
    EXPECT_EQ(animationOf(chat->getKeypadSkeleton()), slide.loop);
}

// Pages run from 0 to 3 and wrap at both ends. A forward transition is named after the page that
// comes, a backward one after the page that goes, numbered from 1: from 0 forward plays
// keypad2_next, from 0 back plays keypad1_previous and ends on keypad4_default.
INSTANTIATE_TEST_SUITE_P(
    Wraps, KeypadSlides,
    ::testing::Values(Slide{0, false, "keypad2_next", 1, "keypad2_default"},
                      Slide{3, false, "keypad1_next", 0, "keypad1_default"},
                      Slide{0, true, "keypad1_previous", 3, "keypad4_default"},
                      Slide{2, true, "keypad3_previous", 1, "keypad2_default"}),
    [](const ::testing::TestParamInfo<Slide>& info) {
        // Gives names such as NextFrom0 and PreviousFrom2. They must differ within the suite, so a
        // page and direction may appear only once in the list.
        return std::string(info.param.previous ? "Previous" : "Next") + "From" + std::to_string(info.param.from);
    });

int pressEffects(engine::Node* layer) {
    int n = 0;
    for (engine::Node* child : layer->getChildren()) {
        auto* node = dynamic_cast<skeleton::SkeletonNode*>(child);
        n += node && node->getJsonPath().find("animations/skeleton.json") != std::string::npos;
    }
    return n;
}

TEST_F(MessageTest, AnArrowTappedDuringASlideShowsNoPressEffect) {
    ASSERT_TRUE(tapKey("next_normal"));
    EXPECT_EQ(pressEffects(chat), 1);
    // Calls the handler directly with kind 2, the next arrow. The first arrow's effect is still
    // there, so the count stays 1, and the keypad moves on by one page, not two.
    chat->onButtonTap(MessageTouchResult{2, 0, 0});
    EXPECT_EQ(pressEffects(chat), 1);
    h.step(1.f);
    EXPECT_EQ(chat->getKeypadPage(), 1);
}

// kind is 1 for the previous arrow, 2 for the next, 3 for a key, 4 for the chat and 0 for nothing.
// index counts keys within their page from 0: key8 gives 7, and key9, first on page 1, gives index
// 0 with page 1.
TEST_F(MessageTest, TouchesFindArrowsKeysOfTheShownPageAndTheChat) {
    const float g = Game::ViewSettings::getGuiScale();
    const engine::Rect box = chat->getChatSkeleton()->getBoundingBox();
    struct Case {
        const char* what;
        engine::Vec2 at;
        MessageTouchResult expected;
    };
    skeleton::SkeletonNode* keypad = chat->getKeypadSkeleton();
    const Case cases[] = {
        {"next arrow", slotPoint(keypad, "next_normal"), {2, 0, 0}},
        {"previous arrow", slotPoint(keypad, "next_normal2"), {1, 0, 0}},
        {"first key", slotPoint(keypad, "key1"), {3, 0, 0}},
        {"last key", slotPoint(keypad, "key8"), {3, 7, 0}},
        {"chat", chatPoint(), {4, 0, 0}},
        {"top strip of the chat", PhoneHarness::toWindow(engine::Vec2(box.getMidX(), box.getMaxY() - g * 100.f)),
         {0, 0, 0}},
        {"below everything", engine::Vec2(2.f, 2.f), {0, 0, 0}},
    };
    for (const Case& c : cases) {
        const MessageTouchResult got = chat->getTouchResult(PhoneHarness::touchAt(c.at).get());
        EXPECT_EQ(got.kind, c.expected.kind) << c.what;
        EXPECT_EQ(got.index, c.expected.index) << c.what;
        EXPECT_EQ(got.page, c.expected.page) << c.what;
    }

    ASSERT_TRUE(chat->changeKeypad(false));
    h.step(0.6f);
    const MessageTouchResult key9 = chat->getTouchResult(PhoneHarness::touchAt(slotPoint(keypad, "key9")).get());
    EXPECT_EQ(key9.kind, 3);
    EXPECT_EQ(key9.index, 0);
    EXPECT_EQ(key9.page, 1);
    engine::Vec2 hidden;
    std::string why;
    EXPECT_FALSE(host::slotCentreInWindow(*keypad, "key1", hidden, why)) << "the keys of page 0 are hidden";
}

TEST_F(MessageTest, TheTopStripOfTheChatSendsNothing) {
    const float g = Game::ViewSettings::getGuiScale();
    const engine::Rect box = chat->getChatSkeleton()->getBoundingBox();
    const engine::Vec2 strip = PhoneHarness::toWindow(engine::Vec2(box.getMidX(), box.getMaxY() - g * 100.f));
    h.tap(strip.x, strip.y);
    EXPECT_EQ(h.timesPlayed("message/message_sent"), 0);
    h.tap(chatPoint().x, chatPoint().y);
    EXPECT_EQ(h.timesPlayed("message/message_sent"), 1);
}

// A swipe across the keys slides the keypad; one that ends where it began counts as a tap.
TEST_F(MessageTest, SwipesAcrossTheKeysSlideTheKeypad) {
    skeleton::SkeletonNode* keypad = chat->getKeypadSkeleton();
    const engine::Vec2 left = slotPoint(keypad, "key1");
    const engine::Vec2 right = slotPoint(keypad, "key4");
    h.touchDown(right.x, right.y);
    h.frame();
    h.touchMove(left.x, left.y);
    h.touchUp(left.x, left.y);
    h.step(0.6f);
    EXPECT_EQ(chat->getKeypadPage(), 1) << "a swipe to the left shows the next page";
    // Page 1 now shows, so the points come from its own keys; those of page 0 are hidden and have
    // no centre to touch.
    const engine::Vec2 left9 = slotPoint(keypad, "key9");
    const engine::Vec2 right11 = slotPoint(keypad, "key11");
    h.touchDown(left9.x, left9.y);
    h.frame();
    h.touchUp(right11.x, right11.y);
    h.step(0.6f);
    EXPECT_EQ(chat->getKeypadPage(), 0);
    EXPECT_EQ(h.timesPlayed("message/message_sent"), 0) << "a swipe sends nothing";

    const engine::Vec2 chatStart = chatPoint();
    // The path is 400 units wide but both its ends lie on the chat, so distance alone must not
    // make it a swipe.
    h.touchDown(chatStart.x + 200.f, chatStart.y);
    h.frame();
    h.touchUp(chatStart.x - 200.f, chatStart.y);
    h.step(0.6f);
    EXPECT_EQ(chat->getKeypadPage(), 0);
    EXPECT_EQ(h.timesPlayed("message/message_sent"), 1) << "within the chat it is a tap on the chat";
}

TEST_F(MessageTest, ASecondFingerIsRefusedAndACancelledTouchFreesTheScreen) {
    const engine::Vec2 key = slotPoint(chat->getKeypadSkeleton(), "key4");
    // Finger 0 holds the chat while finger 1 taps a key, which must not even make the tap sound.
    // The cancel then ends finger 0 without sending; if it left the touch open, the last tap would
    // be refused too.
    h.touchDown(chatPoint().x, chatPoint().y, 0);
    h.touchDown(key.x, key.y, 1);
    h.touchUp(key.x, key.y, 1);
    EXPECT_EQ(h.timesPlayed("message/key_tap"), 0);
    h.view().handleTouchCancel(0, chatPoint().x, chatPoint().y);
    h.frame();
    EXPECT_EQ(h.timesPlayed("message/message_sent"), 0);
    ASSERT_TRUE(tapKey("key4"));
    EXPECT_EQ(h.timesPlayed("message/smiley_sound_4"), 1);
}

TEST_F(MessageTest, AFingerHeldWhenAnotherScreenCameDoesNotLockTheChat) {
    h.touchDown(chatPoint().x, chatPoint().y);
    h.frame();
    Game::pushScreen(phonetest::BottomScreen::createScene(), Game::SlideFrom::Top);
    h.step(0.6f);
    // The finger lifts while the other screen is in front. If the chat went on waiting for this
    // release, the key tap after the return would be refused.
    h.touchUp(chatPoint().x, chatPoint().y);
    Game::popScreen(Game::SlideFrom::Bottom);
    h.step(0.6f);
    ASSERT_EQ(h.runningScreen(), chat);
    ASSERT_TRUE(tapKey("key6"));
    EXPECT_EQ(h.timesPlayed("message/smiley_sound_6"), 1);
}

TEST_F(MessageTest, ACoveringScreenStopsTheLoopsWhichComeBackOnceWithTheChat) {
    const struct {
        int page;
        std::vector<std::string> loopsBack;  // the message's own sound loops, or plays once
    } cases[] = {
        {0, {"message/message_screen_default", "message/smiley_sound_3"}},
        {3, {"message/message_screen_default", "message/smiley_sound_11"}},
        {1, {"message/message_screen_default"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("page " + std::to_string(c.page));
        // Index 2 is the third message of the page: smiley_sound_3 on page 0 and smiley_sound_11
        // on page 3, both looping, and on page 1 a sound that plays once.
        chat->showMessage(c.page, 2, false);
        settle();
        h.audio.clear();
        Game::pushScreen(phonetest::BottomScreen::createScene(), Game::SlideFrom::Top);
        h.step(0.6f);
        EXPECT_TRUE(h.loopsPlaying().empty());
        Game::popScreen(Game::SlideFrom::Bottom);
        h.step(0.6f);
        ASSERT_EQ(h.runningScreen(), chat);
        std::vector<std::string> loops = h.loopsPlaying();
        std::sort(loops.begin(), loops.end());
        EXPECT_EQ(loops, c.loopsBack);
        EXPECT_EQ(h.timesPlayed("message/message_entry"), 1);
        // One is taken off for the screen's own loop, which is not a message sound: 1 stays for a
        // sticker, 0 for page 1.
        EXPECT_EQ(messageSounds().size(), c.loopsBack.size() - 1) << "a one-off sound is not repeated";
    }
    h.pressBack();
    h.step(0.6f);
    EXPECT_TRUE(closedToTheBottom());
    EXPECT_TRUE(h.loopsPlaying().empty());
}

TEST_F(MessageTest, ThirtySecondsOfSilenceSendAMessageThatGetsAnswered) {
    // The timer runs from the start of the last answer, about a second ago.
    h.step(27.5f);
    EXPECT_EQ(h.timesPlayed("message/message_sent"), 0);
    // At 60 frames a second this is up to 2 s more, which with the second already gone covers the
    // 30 s mark. Stopping at the first message lets the waits below count from that very frame.
    for (int i = 0; i < 120 && h.timesPlayed("message/message_sent") == 0; ++i) h.frame();
    EXPECT_EQ(h.timesPlayed("message/message_sent"), 1);
    EXPECT_TRUE(chat->isAnimating());
    // 1.6 s after the message the answer is still out; at 1.8 s, the 0.6 and 1.2 of an exchange,
    // it has begun.
    h.step(0.5f + 1.1f);
    EXPECT_EQ(h.timesPlayed("message/message_entry"), 0);
    h.step(0.2f);
    EXPECT_EQ(h.timesPlayed("message/message_entry"), 1);
    settle();
    // And so on: the answer restarts the timer.
    h.step(30.5f);
    EXPECT_EQ(h.timesPlayed("message/message_sent"), 2);
}

TEST_F(MessageTest, RandomAnswersStayWithinTheirPage) {
    const std::vector<std::pair<int, std::set<std::string>>> pages = {
        {1, {"message/text1", "message/text2", "message/text3", "message/text4", "message/text5", "message/text6"}},
        {2, {"message/text7", "message/text8", "message/text9", "message/text10", "message/text11", "message/text12"}},
    };
    for (const auto& [page, allowed] : pages) {
        h.audio.clear();
        // -1 leaves the choice of message to the chat. 200 draws among six leave practically no
        // chance that an even choice misses one, so the sets can be compared for equality.
        for (int i = 0; i < 200; ++i) chat->showMessage(page, -1, false);
        const std::vector<std::string> sounds = messageSounds();
        ASSERT_EQ(sounds.size(), 200u);
        const std::set<std::string> seen(sounds.begin(), sounds.end());
        EXPECT_EQ(seen, allowed) << "page " << page;
    }
}

TEST_F(MessageTest, ALongConversationKeepsGoingWithABoundedScreen) {
    exchange();
    exchange();
    // The count is taken after two exchanges, because the first answer and the child's first
    // message leave only in the course of them.
    const std::size_t children = chat->getChildren().size();
    for (int i = 0; i < 30; ++i) {
        exchange();
        ASSERT_FALSE(chat->isAnimating()) << "exchange " << i;
        ASSERT_TRUE(chat->isUserMessageLifted());
        ASSERT_EQ(chat->getUserContent()->getPosition(), slotBone(chat->getChatSkeleton(), "massage2"));
        ASSERT_EQ(chat->getAnswerContent()->getPosition(), slotBone(chat->getChatSkeleton(), "massage3"));
    }
    EXPECT_EQ(h.timesPlayed("message/message_sent"), 32);
    EXPECT_EQ(h.timesPlayed("message/message_entry"), 32);
    // Press sparkles come and go; messages and avatars are replaced, never piled up.
    h.step(1.f);
    EXPECT_EQ(chat->getChildren().size(), children);
    EXPECT_LE(h.loopsPlaying().size(), 2u) << "the screen loop and at most one sticker";
}

TEST_F(MessageTest, BackDuringAnAnswerClosesQuietlyOnce) {
    h.tap(chatPoint().x, chatPoint().y);
    // 1.85 s is 0.05 s into the answer, which starts at 1.8 s.
    h.step(0.6f + 1.25f);
    ASSERT_TRUE(chat->isAnimating()) << "the answer is arriving";
    h.pressBack();
    // No frame runs between the presses, so the second comes while the chat is already closing and
    // must not act on the screen beneath.
    h.pressBack();
    h.step(0.6f);
    EXPECT_TRUE(closedToTheBottom()) << "two backs in one frame close only the chat";
    EXPECT_FALSE(h.director().hasEnded());
    EXPECT_TRUE(h.loopsPlaying().empty());
}

TEST_F(MessageTest, BackDuringThePauseLeavesNoAnswerSound) {
    h.tap(chatPoint().x, chatPoint().y);
    h.step(0.8f);
    h.audio.clear();
    h.pressBack();
    // The answer was due 1 s after the back key; 2 s would show its sound if the pause outlived
    // the chat.
    h.step(2.f);
    EXPECT_TRUE(closedToTheBottom());
    EXPECT_TRUE(h.loopsPlaying().empty());
    EXPECT_TRUE(messageSounds().empty());
    EXPECT_EQ(h.timesPlayed("message/message_entry"), 0);
}

}  // namespace
