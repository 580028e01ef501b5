/*
 * Runs the chat as a cycle of message and answer. A key, a tap on the chat or the silence timer
 * calls showMessage() for the child; when its animation ends, onUserMessageArrived() waits a
 * moment and calls showMessage() for the answer, and onAnswerArrived() then clears `animating`,
 * which had blocked further messages from the child. Message pictures are separate nodes, which
 * updateContent() keeps on slots of the chat skeleton while it animates. The first message of each
 * side has its own animation and member and stays until that side's second one has landed. The
 * keypad slides independently, guarded by `keypadSliding`.
 */
#include "phone/MessageScene.h"

#include <cstdlib>
#include <vector>

#include "Controls.h"
#include "engine/Actions.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"
#include "services/SoundManager.h"
#include "shell/ScreenFlow.h"

namespace Game {

namespace {

// One keypad page of the message catalogue. Stickers are skeletons showing skin "key" + (index + 1)
// and looping "key" + (index + 1) + animationSuffix; pictures are textures numbered from firstNumber.
struct MessagePage {
    int count;
    const char* sticker;          // skeleton base name, or null for pictures
    const char* animationSuffix;  // as the sticker files spell it
    // On sticker pages it numbers just the sound: page 3, index 0 shows skin "key1" but plays
    // "message/smiley_sound_9".
    int firstNumber;              // of the picture file and of the sound
    const char* soundPrefix;
    bool soundLoops;
};

const MessagePage kCatalogue[MessageScene::kPages] = {
    {8, "message_style1", "_defualt", 1, "message/smiley_sound_", true},
    {6, nullptr, nullptr, 1, "message/text", false},
    {6, nullptr, nullptr, 7, "message/text", false},
    {8, "message_style2", "_default", 9, "message/smiley_sound_", true},
};

// Four pages of eight keys. Pages 1 and 2 hold six messages each, so keys 15, 16, 23 and 24 have a
// number but no message.
constexpr int kKeySlots = 32;
constexpr int kKeysPerPage = 8;
constexpr int kAvatarSkins = 10;
constexpr float kAnswerDelay = 1.2f;
// Counted from the start of the latest answer, not from the child's last tap.
constexpr float kAutoMessageDelay = 30.f;
constexpr float kChatTopStrip = 230.f;
constexpr float kBackButtonScale = 1.2f;
constexpr float kPageArrowEffectScale = 0.8f;
// The chat and its message nodes share the lowest layer, so the frame covers them where they
// overlap.
constexpr int kChatZ = 0;
constexpr int kFrameZ = 1;
constexpr int kKeypadZ = 2;
constexpr int kHeaderZ = 2;
constexpr int kBackButtonZ = 3;

// updateContent() uses these same slots as places for the message and avatar nodes.
const char* const kChatSlots[] = {"massage4", "massage2", "massage1", "massage3", "gigi2", "gigi3"};
const std::vector<std::string> kNextSlots = {"next_hide", "next_normal"};
const std::vector<std::string> kPreviousSlots = {"next_hide2", "next_normal2"};

const char* const kSentSound = "message/message_sent";
const char* const kEntrySound = "message/message_entry";
const char* const kScreenSound = "message/message_screen_default";
const char* const kSlidingSound = "message/key_pad_sliding";
const char* const kKeyTapSound = "message/key_tap";

// Gives 0 to n - 1; lrand48() is never negative. `n` must be above 0, as the remainder by zero is
// undefined.
int randomBelow(int n) { return static_cast<int>(lrand48() % n); }

bool validMessage(int page, int index) {
    return page >= 0 && page < MessageScene::kPages && index >= 0 && index < kCatalogue[page].count;
}

}  // namespace

MessageScene* MessageScene::create() { return createScreen<MessageScene>(); }

engine::Scene* MessageScene::createScene() { return createScreenScene<MessageScene>(); }

MessageScene::MessageScene() : BaseLayer(SlideFrom::Bottom, CloseSounds::AllEffects) {}

MessageScene::~MessageScene() = default;

int MessageScene::messagesOnPage(int page) {
    return page >= 0 && page < kPages ? kCatalogue[page].count : 0;
}

// Page 2, index 3 gives 8 * 2 + 3 + 1, "key20". getTouchResult() does the reverse, so the two must
// change together.
std::string MessageScene::keySlot(int page, int index) {
    return "key" + std::to_string(kKeysPerPage * page + index + 1);
}

bool MessageScene::init() {
    if (!BaseLayer::init()) {
        return false;
    }
    const float g = ViewSettings::getGuiScale();
    placeScreenLayer(this);

    addScreenBackground(this, "boy_home");

    chat = createNamedSkeleton("chat_screen", g);
    chat->setSkin("boy");
    addChild(chat, kChatZ);
    // Empties the slots of their own pictures before the first message node is placed on one.
    cleanChatSlots();

    // The opening message comes from the character. It needs `chat` to exist, plays "chat_start"
    // because `awaitingFirstAnswer` is still true, and starts the silence timer.
    showMessage(-1, -1, false);

    skeleton::SkeletonNode* frame = createNamedSkeleton("chat_screen_bg", g);
    frame->setSkin("boy");
    addChild(frame, kFrameZ);

    keypad = createNamedSkeleton("message_keypad", g);
    addChild(keypad, kKeypadZ);
    keypad->setAnimation(0, "keypad1_sart", false);
    // Queued on the same track, so the looping page follows once the intro has played.
    keypad->addAnimation(0, "keypad1_default", true, 0.f);

    addChild(Header::create(), kHeaderZ);

    IconButton* back = IconButton::create(IconButtonType::Home, [this](IconButton*, bool) { close(); });
    back->setScale(g * kBackButtonScale);
    back->setAnchorPoint(engine::Vec2(1.f, 1.f));
    back->setPosition(ViewSettings::getExitPos());
    addChild(back, kBackButtonZ);

    // Must exist before touches are enabled, because onTouchBegan() uses it without a null test.
    swipe = SwipeRecogniser::create();
    setTouchEnabled(true);
    scheduleUpdate();
    return true;
}

void MessageScene::cleanChatSlots() {
    for (const char* slot : kChatSlots) {
        chat->setAttachment(slot, nullptr);
    }
}

// The indices must have passed validMessage(), as the catalogue is read unchecked. The node comes
// back without a parent, and the caller has to add it.
engine::Node* MessageScene::createContent(int page, int index) const {
    const MessagePage& entry = kCatalogue[page];
    if (entry.sticker) {
        skeleton::SkeletonNode* sticker = createNamedSkeleton(entry.sticker, 1.f);
        const std::string key = "key" + std::to_string(index + 1);
        // Page 0, index 2 gives skin "key3" and animation "key3_defualt"; the suffix has to match
        // the sticker file letter for letter.
        sticker->setSkin(key);
        sticker->setAnimation(0, key + entry.animationSuffix, true);
        return sticker;
    }
    // Page 2, index 2 gives 2 + 7, "text9.png".
    const std::string file = "textures/message_text/text" + std::to_string(index + entry.firstNumber) + ".png";
    engine::Sprite* picture = engine::Sprite::create(file);
    picture->setScale(ViewSettings::getGuiScale());
    return picture;
}

void MessageScene::showMessage(int page, int index, bool fromUser) {
    // Only the child's messages are held back. `animating` stays true from the child's message
    // until its answer has arrived, so the answer itself must get through here.
    if (fromUser && animating) {
        return;
    }
    // The page is settled first, because the range for a random index depends on it.
    if (page == -1) {
        page = randomBelow(kPages);
    }
    if (index == -1) {
        index = randomBelow(messagesOnPage(page));
    }
    if (!validMessage(page, index)) {
        engine::log("MessageScene: no message %d on page %d", index, page);
        return;
    }
    engine::Node* content = createContent(page, index);
    addChild(content, kChatZ);

    if (fromUser) {
        // Holds the child's previous message from the third one on. The first sits in
        // `firstUserContent` and is removed by onUserMessageArrived().
        if (userContent) {
            userContent->removeFromParent();
            userContent = nullptr;
        }
        skeleton::TrackEntry* entry = nullptr;
        if (firstUserMessagePending) {
            firstUserContent = content;
            entry = chat->setAnimation(0, "message_user_start", false);
        } else {
            userContent = content;
            entry = chat->setAnimation(0, "message_user", false);
        }
        animating = true;
        // Puts the new message on slot "massage4"; the answer sets the flag again and moves it to
        // "massage2".
        userMessageLifted = false;
        // Without an animation the message counts as arrived at once; otherwise no answer would
        // follow and `animating` would stay set.
        if (entry) {
            chat->setTrackCompleteListener(entry, [this](int, int) { onUserMessageArrived(); });
        } else {
            onUserMessageArrived();
        }
        SoundManager::shared()->playEffectByName(kSentSound, false);
    } else {
        if (answerContent) {
            answerContent->removeFromParent();
            answerContent = nullptr;
        }
        skeleton::TrackEntry* entry = nullptr;
        if (awaitingFirstAnswer) {
            firstAnswerContent = content;
            entry = chat->setAnimation(0, "chat_start", false);
        } else {
            // From the second answer on the avatar follows "gigi3" instead of "gigi2", and nothing
            // switches it back.
            avatarInFirstPlace = false;
            answerContent = content;
            entry = chat->setAnimation(0, "message_app", false);
        }
        animating = true;
        userMessageLifted = true;
        replaceAvatar();
        // The opening message arrives in the same frame as the screen, whose entry sound is this one.
        if (!awaitingFirstAnswer) {
            SoundManager::shared()->playEffectByName(kEntrySound, false);
        }
        // Without its animation the answer arrives at once, so input is never locked for good.
        if (entry) {
            chat->setTrackCompleteListener(entry, [this, page, index](int, int) { onAnswerArrived(page, index); });
        }
        // Later answers start their sound together with the animation; the opening one waits for
        // onAnswerArrived().
        if (!awaitingFirstAnswer) {
            updateAdditionalSound(page, index);
        }
        // Places the new message and the new avatar now, instead of leaving them where they were
        // created until the next update().
        updateContent();
        restartAutoMessage();
        // This has to stay last: onAnswerArrived() clears `awaitingFirstAnswer`, and if it ran
        // before the sound check above, the opening sound would be started twice.
        if (!entry) {
            onAnswerArrived(page, index);
        }
        return;
    }
    if (!awaitingFirstAnswer) {
        updateAdditionalSound(page, index);
    }
    updateContent();
}

void MessageScene::onUserMessageArrived() {
    // Tested before the flag is cleared below. At the first message the flag is still set and the
    // node stays; when the second has landed, the first is removed. Clearing the flag earlier
    // would remove the first message on its own arrival.
    if (!firstUserMessagePending && firstUserContent) {
        firstUserContent->removeFromParent();
        firstUserContent = nullptr;
    }
    firstUserMessagePending = false;
    // `animating` is left set during the wait, so the child cannot send another message before the
    // answer.
    runAction(engine::Sequence::create(engine::DelayTime::create(kAnswerDelay),
                                       engine::CallFunc::create([this] { showMessage(-1, -1, false); })));
}

void MessageScene::onAnswerArrived(int page, int index) {
    animating = false;
    // The same order matters here: the opening message survives its own arrival, because
    // `awaitingFirstAnswer` is cleared only further down, and goes when the second answer has
    // landed.
    if (!awaitingFirstAnswer && firstAnswerContent) {
        firstAnswerContent->removeFromParent();
        firstAnswerContent = nullptr;
    }
    if (awaitingFirstAnswer) {
        updateAdditionalSound(page, index);
        awaitingFirstAnswer = false;
    }
}

// Runs for every answer, so the character changes at random between "character1" and "character10"
// and may repeat. The new node has no place until updateContent() runs.
void MessageScene::replaceAvatar() {
    if (avatar) {
        avatar->removeFromParent();
    }
    avatar = createNamedSkeleton("message_character", 1.f);
    addChild(avatar.get(), kChatZ);
    avatar->setSkin("character" + std::to_string(randomBelow(kAvatarSkins) + 1));
}

// Stopping the old timer keeps a single one running. If it runs out between a child's message and
// the answer, showMessage() drops the automatic message, and that answer starts the next 30 s.
void MessageScene::restartAutoMessage() {
    if (pendingAutoMessage) {
        stopAction(pendingAutoMessage.get());
    }
    pendingAutoMessage = runAction(engine::Sequence::create(
        engine::DelayTime::create(kAutoMessageDelay), engine::CallFunc::create([this] { showMessage(-1, -1, true); })));
}

// Each node that exists is tied to one slot. A later message of the child starts on "massage4" and
// takes "massage2" once its answer begins; the first one is on "massage2" from the start.
void MessageScene::updateContent() {
    if (userContent) {
        updateNodeWithSlot(userContent.get(), chat, userMessageLifted ? "massage2" : "massage4");
    }
    if (firstUserContent) {
        updateNodeWithSlot(firstUserContent.get(), chat, "massage2");
    }
    if (firstAnswerContent) {
        updateNodeWithSlot(firstAnswerContent.get(), chat, "massage1");
    }
    if (answerContent) {
        updateNodeWithSlot(answerContent.get(), chat, "massage3");
    }
    if (avatar) {
        updateNodeWithSlot(avatar.get(), chat, avatarInFirstPlace ? "gigi2" : "gigi3");
    }
}

void MessageScene::updateAdditionalSound(int page, int index) {
    if (!validMessage(page, index)) {
        messageSound.stop();
        return;
    }
    const MessagePage& entry = kCatalogue[page];
    // Page 2, index 5 gives 5 + 7, "message/text12", played once; sticker sounds loop.
    const std::string name = entry.soundPrefix + std::to_string(index + entry.firstNumber);
    if (entry.soundLoops) {
        messageSound.play(name);
    } else {
        messageSound.playOnce(name);
    }
}

bool MessageScene::changeKeypad(bool previous) {
    if (keypadSliding) {
        return false;
    }
    // A "next" name carries the number of the page arriving, a "previous" name that of the page
    // leaving. From page 0, next is "keypad2_next" and previous "keypad1_previous"; from page 3,
    // next wraps to "keypad1_next".
    const std::string transition = previous ? "keypad" + std::to_string(keypadPage + 1) + "_previous"
                                   : keypadPage == kPages - 1 ? std::string("keypad1_next")
                                                              : "keypad" + std::to_string(keypadPage + 2) + "_next";
    // Going back adds 3 instead of subtracting 1, so the remainder is never taken of a negative
    // number: from page 0, (0 + 3) % 4 is 3.
    const int target = (keypadPage + (previous ? kPages - 1 : 1)) % kPages;
    skeleton::TrackEntry* entry = keypad->setAnimation(0, transition, false);
    keypad->addAnimation(0, "keypad" + std::to_string(target + 1) + "_default", true, 0.f);
    keypadSliding = true;
    // The page number changes when the slide has finished, so getKeypadPage() gives the old page
    // until then. Without an animation the change is immediate, or the keypad would stay locked.
    if (entry) {
        keypad->setTrackCompleteListener(entry, [this, target](int, int) {
            keypadPage = target;
            keypadSliding = false;
        });
    } else {
        keypadPage = target;
        keypadSliding = false;
    }
    SoundManager::shared()->playEffectByName(kSlidingSound, false);
    return true;
}

// The order decides overlaps: arrows win over keys, and keys over the chat area behind them.
MessageTouchResult MessageScene::getTouchResult(engine::Touch* touch) const {
    const engine::Point location = touch->getLocation();
    MessageTouchResult result;
    if (getSlotContainsPoint(keypad, kNextSlots, location)) {
        result.kind = 2;
        return result;
    }
    if (getSlotContainsPoint(keypad, kPreviousSlots, location)) {
        result.kind = 1;
        return result;
    }
    for (int k = 1; k <= kKeySlots; ++k) {
        if (getSlotContainsPoint(keypad, {"key" + std::to_string(k)}, location)) {
            result.kind = 3;
            // "key20" gives index 19 % 8 = 3 on page 19 / 8 = 2.
            result.index = (k - 1) % kKeysPerPage;
            result.page = (k - 1) / kKeysPerPage;
            return result;
        }
    }
    engine::Rect area = chat->getBoundingBox();
    // Shortens a copy of the box, so the skeleton itself is unchanged. The strip is scaled like
    // the rest of the interface.
    area.size.height -= ViewSettings::getGuiScale() * kChatTopStrip;
    if (area.containsPoint(touchToScreenLayer(location))) {
        result.kind = 4;
    }
    return result;
}

void MessageScene::onButtonTap(const MessageTouchResult& result) {
    switch (result.kind) {
        case 1:
        case 2:
            // The arrow's effect plays only if a slide really began, not while one is running.
            if (changeKeypad(result.kind == 1)) {
                playPressEffectByBone(this, keypad, result.kind == 1 ? "previous" : "next", kPageArrowEffectScale);
            }
            break;
        case 3:
            // Drops the keys without a message, such as key 15, before any sound or effect.
            if (!validMessage(result.page, result.index)) {
                break;
            }
            SoundManager::shared()->playEffectByName(kKeyTapSound, false);
            playPressEffectBySlot(this, keypad, keySlot(result.page, result.index), 1.f);
            // While a message is animating this is ignored, though the key has already sounded and
            // shown its effect.
            showMessage(result.page, result.index, true);
            break;
        case 4:
            showMessage(-1, -1, true);
            break;
        default:
            break;
    }
}

bool MessageScene::onTouchBegan(engine::Touch* touch, engine::Event*) {
    // One finger at a time: a touch that cannot be taken is refused and gets no further handling
    // here.
    if (!heldTouch.take(touch)) {
        return false;
    }
    pressedResult = getTouchResult(touch);
    swipe->onTouchBegan(touch);
    return true;
}

void MessageScene::onTouchEnded(engine::Touch* touch, engine::Event*) {
    if (!heldTouch.release(touch)) {
        return;
    }
    const MessageTouchResult pressed = pressedResult;
    // Cleared before anything is acted on, so the next touch starts from kind 0.
    pressedResult = MessageTouchResult();
    // A tap must end on the target it began on. Sliding from one key to another is therefore tried
    // as a swipe, while a drag that starts and ends on the chat area still counts as a tap.
    if (pressed.kind != 0 && getTouchResult(touch) == pressed) {
        onButtonTap(pressed);
        return;
    }
    const SwipeResult swiped = swipe->onTouchEnd(touch);
    // Swiping right brings the previous page, swiping left the next.
    if (swiped == SwipeRight) {
        changeKeypad(true);
    } else if (swiped == SwipeLeft) {
        changeKeypad(false);
    } else if (swiped == NoSwipe && pressed.kind == 0) {
        answerUntakenTap(touch->getLocation());
    }
}

// A cancelled touch does nothing, but frees the screen for the next one.
void MessageScene::onTouchCancelled(engine::Touch* touch, engine::Event*) {
    if (heldTouch.release(touch)) {
        pressedResult = MessageTouchResult();
    }
}

void MessageScene::update(float) {
    // The nodes have to follow the slots only while a message animation moves them.
    if (animating) {
        updateContent();
    }
}

void MessageScene::onShown() {
    SoundManager::shared()->playEffectByName(kEntrySound, false);
    screenSound.play(kScreenSound);
}

// The loops come back right after the entry sound.
void MessageScene::onUncovered() { SoundManager::shared()->playEffectByName(kEntrySound, false); }

}  // namespace Game
