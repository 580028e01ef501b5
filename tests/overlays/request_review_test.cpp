/*
 * Checks the social buttons, the texts they share and the window that asks for a review. Button
 * tests put one button on a running screen, press it with simulated touches and a clock moved by
 * hand, and then read which bridge calls the harness recorded. Window tests open the layer through
 * ReviewWindow and search its node tree for buttons, labels and the panel, comparing their order
 * and boxes. The rest cover how the window is left: by close button or back key, in exit or normal
 * mode.
 */
#include <gtest/gtest.h>

#include "OverlayTestSupport.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"
#include "engine/Label.h"
#include "engine/Scale9Sprite.h"
#include "engine/Widget.h"
#include "overlays/RequestReviewLayer.h"
#include "overlays/ShareTexts.h"
#include "overlays/SocialButton.h"
#include "overlays/SuggestButton.h"
#include "services/SettingsManager.h"
#include "skeleton/SkeletonNode.h"
#include "ui/IconButton.h"
#include "ui/WarningMessageBox.h"

namespace {

using overlaytest::OverlayHarness;
using Game::SocialButton;
using Game::SocialButtonType;

const char* const kSettings = R"({"storeUrl": "https://store.test/toy", "websiteUrl": "https://site.test/",
    "supportEmail": "help@mail.test", "shareImageUrl": "https://img.test/p.png"})";

template <class T>
T* findChild(engine::Node* root) {
    // The root itself can be the match; after that the search goes down each branch in child order
    // and stops at the first hit, or gives null.
    if (auto* found = dynamic_cast<T*>(root)) return found;
    for (engine::Node* child : root->getChildren()) {
        if (T* found = findChild<T>(child)) return found;
    }
    return nullptr;
}

template <class T>
void findAll(engine::Node* root, std::vector<T*>& out) {
    // A node is added before its children, and siblings keep their child order, so the result can
    // be compared with an expected sequence. Matches are appended to whatever `out` already holds.
    if (auto* found = dynamic_cast<T*>(root)) out.push_back(found);
    for (engine::Node* child : root->getChildren()) findAll(child, out);
}

// A button alone on a running screen; press and hold for `ms`, then release on it.
void pressFor(OverlayHarness& h, engine::Node* button, int64_t ms) {
    const engine::Vec2 at = OverlayHarness::centreOf(button);
    h.touchDown(at.x, at.y);
    // No frame runs while the button is down, so the hold lasts just as long as the clock is
    // moved. The division is done in double: 2999 ms becomes 2.999 s, where whole numbers would
    // give 2 and blur the three-second limit.
    engine::Clock::advance(double(ms) / 1000.0);
    h.touchUp(at.x, at.y);
    h.frame();
}

SocialButton* showSocialButton(OverlayHarness& h, SocialButtonType type, bool gate) {
    engine::Scene* scene = h.showScreen();
    SocialButton* button = SocialButton::create(type, gate);
    button->setPosition(400, 800);
    scene->addChild(button);
    h.frame();
    return button;
}

TEST(SocialButton, GateNeedsThreeFullSecondsOtherwiseWarns) {
    struct Case {
        bool gate;
        int64_t heldMs;
        bool shares;
    } cases[] = {{true, 2900, false}, {true, 2999, false}, {true, 3000, true}, {true, 4200, true},
                 {false, 0, true},    {false, 2900, true}};
    // The limit is inclusive: with the gate on, 2999 ms only brings up the warning and 3000 ms
    // shares. With the gate off even a hold of 0 ms shares.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "gate " << c.gate << " held " << c.heldMs);
        OverlayHarness h;
        SocialButton* button = showSocialButton(h, SocialButtonType::Share, c.gate);
        pressFor(h, button, c.heldMs);
        EXPECT_EQ(h.bridgeCalls("sharedNativeShareText"), c.shares ? 1 : 0);
        Game::WarningMessageBox* warning = findChild<Game::WarningMessageBox>(h.runningScene());
        // Sharing and warning exclude each other, so a press that does both, or neither, fails in
        // one of these two checks.
        EXPECT_EQ(warning != nullptr, !c.shares);
        if (warning) {
            EXPECT_EQ(warning->getMessageLabel()->getString(), "Long press and hold for 3 seconds to open");
        }
    }
}

TEST(SocialButton, MovingTheFingerDoesNotCancelTheTap) {
    OverlayHarness h;
    SocialButton* button = showSocialButton(h, SocialButtonType::Twitter, false);
    const engine::Vec2 at = OverlayHarness::centreOf(button);
    h.touchDown(at.x, at.y);
    h.touchMove(at.x + 4, at.y - 3);
    h.touchMove(at.x + 8, at.y + 2);
    // The release comes 8 units to the right of the press, and the tap must still count, once and
    // not once per move.
    h.touchUp(at.x + 8, at.y + 2);
    h.frame();
    EXPECT_EQ(h.bridgeCalls("shareTwitter"), 1)
        << testing::PrintToString(h.bridgeMethods());
}

TEST(SocialButton, EachTypeCallsItsOwnBridgeMethod) {
    struct Case {
        SocialButtonType type;
        const char* method;  // empty: nothing leaves the app
    } cases[] = {
        {SocialButtonType::Facebook, "shareFacebook"},
        {SocialButtonType::Twitter, "shareTwitter"},
        {SocialButtonType::GooglePlus, "shareGP"},
        {SocialButtonType::Email, "sharedPresentEmailComposer"},
        {SocialButtonType::Website, "sharedOpenUrl"},
        {SocialButtonType::Rate, "sharedOpenUrl"},
        {SocialButtonType::Share, "sharedNativeShareText"},
        {SocialButtonType::None, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << int(c.type));
        OverlayHarness h;
        // The addresses are needed here, since a button whose address is empty makes no bridge
        // call and the Website case would fail.
        h.useSettings(kSettings);
        SocialButton* button = showSocialButton(h, c.type, false);
        pressFor(h, button, 0);
        const std::vector<std::string> methods = h.bridgeMethods();
        // Tests the first character: an empty method name starts with the terminating zero, so
        // None takes the branch that expects no calls at all.
        if (*c.method) {
            // Exactly one call is required before methods[0] is read; with an empty list the test
            // stops here instead of indexing past the end.
            ASSERT_EQ(methods.size(), 1u) << testing::PrintToString(methods);
            EXPECT_NE(methods[0].find(c.method), std::string::npos) << methods[0];
        } else {
            EXPECT_TRUE(methods.empty()) << testing::PrintToString(methods);
        }
    }
}

TEST(SocialButton, RateRecordsTheFlagBeforeTheStorePageEvenWhenItCannotOpen) {
    OverlayHarness h;
    h.useSettings(kSettings);
    SocialButton* button = showSocialButton(h, SocialButtonType::Rate, false);
    // The flag has to start out false, or finding it true later would prove nothing about the
    // press.
    ASSERT_FALSE(Game::SettingsManager::shared()->isRated());
    bool ratedWhenOpened = false;
    // No Java side runs here: the page cannot open, the call is only traced.
    engine::Trace::setSink([&](const std::string& kind, const std::string& body) {
        if (kind == "jni" && body.find("sharedOpenUrl") != std::string::npos) {
            // The flag is read inside the sink, at the moment the call is traced. Reading it only
            // after the press could not tell whether it was set before or after the attempt to
            // open the page.
            ratedWhenOpened = Game::SettingsManager::shared()->isRated();
            EXPECT_NE(body.find("\"found\":false"), std::string::npos);
        }
    });
    pressFor(h, button, 0);
    EXPECT_TRUE(ratedWhenOpened);
    // Persisted: the next launch still knows.
    Game::SettingsManager::releaseShared();
    EXPECT_TRUE(Game::SettingsManager::shared()->isRated());
}

TEST(SocialButton, AnAddressLeftEmptyOpensNothing) {
    OverlayHarness h;  // no settings file: every address is empty
    SocialButton* button = showSocialButton(h, SocialButtonType::Website, false);
    pressFor(h, button, 0);
    EXPECT_EQ(h.bridgeCalls("sharedOpenUrl"), 0);
    EXPECT_TRUE(h.logContains("SocialButton: no address configured"));
}

TEST(ShareTexts, LinkGoesOnItsOwnLineBeforeTheLastLine) {
    struct Case {
        const char* text;
        const char* link;
        const char* message;
    } cases[] = {
        {"A toy phone.\nTry it!", "https://s.test/x", "A toy phone.\n(https://s.test/x)\n\nTry it!"},
        {"One\nTwo\nThree", "L", "One\nTwo\n(L)\n\nThree"},
        // No line feed: the link still gets a line of its own, at the end.
        {"Just one line", "L", "Just one line\n(L)"},
        // No address in the settings: no empty brackets.
        {"A\nB", "", "A\nB"},
    };
    // The split is at the last line feed: "One\nTwo\nThree" with link "L" keeps "One\nTwo", adds
    // "(L)" and a blank line, and ends with "Three".
    for (const Case& c : cases) EXPECT_EQ(Game::shareMessage(c.text, c.link), c.message) << c.text;
}

TEST(ShareTexts, MailBodyIsHtmlWithTheNameLinked) {
    // Line feeds turn into <br>, and the name is replaced at both places where it occurs, before a
    // full stop and at the start of a line, by a link whose text is the third argument.
    EXPECT_EQ(Game::shareEmailBody("Hi!\nI found Fun Tootleberry.\nFun Tootleberry again", "https://s.test/x", "T"),
              "<!DOCTYPE html><html><body>Hi!<br>I found <strong><a href=\"https://s.test/x\">T</a></strong>."
              "<br><strong><a href=\"https://s.test/x\">T</a></strong> again</body></html>");
    EXPECT_EQ(Game::suggestionSubject(), "Suggestion: Tootleberry, games and more - Android");
}

struct ReviewWindow {
    ReviewWindow(OverlayHarness& h, bool exitMode) {
        scene = h.showScreen();
        layer = Game::RequestReviewLayer::create(exitMode);
        scene->addChild(layer.get());
        layer->appear();
        h.step(0.5f);
    }
    Game::IconButton* closeButton() const {
        // Only direct children are looked at, so an icon button nested deeper in the window would
        // not be mistaken for the close button.
        for (engine::Node* child : layer->getChildren()) {
            if (auto* button = dynamic_cast<Game::IconButton*>(child)) return button;
        }
        return nullptr;
    }
    engine::Scene* scene = nullptr;
    engine::RefPtr<Game::RequestReviewLayer> layer;
};

TEST(RequestReviewLayer, HoldsTheRateShareAndSuggestRowsInEnglish) {
    OverlayHarness h;
    ReviewWindow window(h, false);
    std::vector<SocialButton*> buttons;
    findAll(window.layer.get(), buttons);
    std::vector<SocialButtonType> types;
    for (SocialButton* b : buttons) types.push_back(b->getType());
    EXPECT_EQ(types, (std::vector<SocialButtonType>{SocialButtonType::Rate, SocialButtonType::Facebook,
                                                     SocialButtonType::Twitter, SocialButtonType::GooglePlus,
                                                     SocialButtonType::Share, SocialButtonType::Website}));
    for (SocialButton* b : buttons) EXPECT_FALSE(b->needsLongPress());
    // The share row runs left to right without overlaps, 20 apart.
    for (std::size_t i = 2; i < buttons.size(); ++i) {
        // Index 0 is Rate, which has a row of its own, and index 1 starts the share row, so the
        // first pair compared is 1 and 2. A button at x 100 with width 80 would put the next one
        // at 200.
        EXPECT_NEAR(buttons[i]->getPositionX(),
                    buttons[i - 1]->getPositionX() + buttons[i - 1]->getContentSize().width + 20.f, 0.01f);
    }
    std::vector<engine::Label*> labels;
    overlaytest::collectLabels(window.layer.get(), labels);
    std::vector<std::string> texts;
    for (engine::Label* l : labels) texts.push_back(l->getString());
    for (const char* text : {"Rate us", "Share with your friends", "What else can we do to improve?", "Suggest"}) {
        EXPECT_NE(std::find(texts.begin(), texts.end(), text), texts.end()) << text;
    }
    EXPECT_NE(findChild<Game::SuggestButton>(window.layer.get()), nullptr);
}

TEST(RequestReviewLayer, APanelLiesBehindEveryWordAndButtonInEveryLanguage) {
    OverlayHarness h(engine::Size(450, 900));
    for (Game::Language language : Game::SettingsManager::getSupportedLanguages()) {
        SCOPED_TRACE(int(language));
        // The language is set before the window is built, so the layer is created with that
        // language's texts already in force.
        Game::SettingsManager::shared()->setLanguage(language);
        ReviewWindow window(h, false);
        engine::Scale9Sprite* panel = window.layer->getPanel();
        ASSERT_NE(panel, nullptr);
        engine::Node* container = panel->getParent();
        const engine::Rect behind = panel->getBoundingBox();
        std::vector<engine::Node*> front;
        std::vector<engine::Label*> labels;
        overlaytest::collectLabels(container, labels);
        front.insert(front.end(), labels.begin(), labels.end());
        std::vector<engine::Widget*> widgets;
        findAll(container, widgets);
        front.insert(front.end(), widgets.begin(), widgets.end());
        // Guards the loop below, which would pass without checking anything if the searches came
        // back empty.
        ASSERT_GE(front.size(), 10u);
        for (engine::Node* node : front) {
            // Boxes are compared in the container's space, so a node with another parent can't be
            // measured against the panel here.
            if (node->getParent() != container) continue;  // the word on the suggestion button rides it
            const engine::Rect box = node->getBoundingBox();
            EXPECT_GT(node->getLocalZOrder(), panel->getLocalZOrder());
            EXPECT_GE(box.getMinX(), behind.getMinX());
            EXPECT_LE(box.getMaxX(), behind.getMaxX());
            EXPECT_GE(box.getMinY(), behind.getMinY());
            EXPECT_LE(box.getMaxY(), behind.getMaxY());
        }
        // and it stays on the window
        const engine::Vec2 low = container->convertToWorldSpace(behind.origin);
        const engine::Vec2 high = container->convertToWorldSpace(engine::Vec2(behind.getMaxX(), behind.getMaxY()));
        EXPECT_GE(low.x, 0.f);
        EXPECT_LE(high.x, 450.f);
        // One harness serves all the languages, so each window is taken down before the next one
        // opens.
        window.layer->removeFromParent();
    }
    // The language lives in the shared settings manager and not in the window, so it is put back
    // once the loop is done.
    Game::SettingsManager::shared()->setLanguage(Game::English);
}

TEST(RequestReviewLayer, OnACutCanvasEverythingStaysOnTheWindow) {
    // 800 x 1100: the canvas loses 250 at top and bottom.
    OverlayHarness h(engine::Size(800, 1100));
    ReviewWindow window(h, false);
    const engine::Rect covered = window.layer->getBoundingBox();
    EXPECT_LE(covered.getMinY(), 0.f);
    EXPECT_GE(covered.getMaxY(), 1100.f);
    std::vector<engine::Widget*> widgets;
    findAll(window.layer.get(), widgets);
    for (engine::Widget* widget : widgets) {
        const engine::Size size = widget->getContentSize();
        // Both corners are converted from the widget's own space, so the offsets and scales of its
        // parents count in the result.
        const engine::Vec2 low = widget->convertToWorldSpace(engine::Vec2::ZERO);
        const engine::Vec2 high = widget->convertToWorldSpace(engine::Vec2(size.width, size.height));
        EXPECT_GE(low.y, 0.f);
        EXPECT_LE(high.y, 1100.f);
    }
    EXPECT_GE(widgets.size(), 8u) << "close, rate, five share buttons, suggest";
    // The background lines up with the home screen's, which screens move down by the offset.
    for (engine::Node* child : window.layer->getChildren()) {
        if (dynamic_cast<skeleton::SkeletonNode*>(child)) {
            // The canvas is 1600 high and the window 1100, so (1600 - 1100) / 2 = 250 is cut off
            // at each end.
            EXPECT_FLOAT_EQ(child->getPositionY(), -250.f);
        }
    }
    h.tapNode(window.closeButton());
    h.step(0.25f);
    EXPECT_EQ(window.layer->getParent(), nullptr);
}

TEST(RequestReviewLayer, ExitModeEndsTheAppByCloseAndByBack) {
    for (bool byBack : {false, true}) {
        SCOPED_TRACE(byBack ? "back key" : "close button");
        OverlayHarness h;
        ReviewWindow window(h, true);
        ASSERT_FALSE(h.director().hasEnded());
        if (byBack) {
            h.pressBack();
        } else {
            h.tapNode(window.closeButton());
        }
        h.frame();
        EXPECT_TRUE(h.director().hasEnded());
    }
}

TEST(RequestReviewLayer, NormalModeBackRemovesAtOnceAndCloseAnimates) {
    {
        OverlayHarness h;
        ReviewWindow window(h, false);
        h.pressBack();
        // No time is run between the key press and this check, so even a short animation would
        // fail it. The close button in the next block does get 0.25 s.
        EXPECT_EQ(window.layer->getParent(), nullptr) << "no closing animation";
        EXPECT_FALSE(h.director().hasEnded());
    }
    {
        OverlayHarness h;
        ReviewWindow window(h, false);
        h.tapNode(window.closeButton());
        EXPECT_EQ(window.layer->getParent(), window.scene) << "still closing";
        h.step(0.25f);
        EXPECT_EQ(window.layer->getParent(), nullptr);
        EXPECT_FALSE(h.director().hasEnded());
    }
}

TEST(RequestReviewLayer, BackKeyStopsAtTheWindow) {
    OverlayHarness h;
    ReviewWindow window(h, false);
    // A screen listener behind the window must not see the back key the window took.
    int screenSaw = 0;
    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyReleased = [&](engine::EventKeyboard::KeyCode, engine::Event*) { ++screenSaw; };
    // Scene graph priority hands the key to nodes in front first, so the window gets its turn
    // before this node and can stop the event there.
    h.director().getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, window.scene->getChildren()[1]);
    h.pressBack();
    EXPECT_EQ(screenSaw, 0);
    // The first press removed the window at once, so the second can follow without running any
    // time.
    h.pressBack();
    EXPECT_EQ(screenSaw, 1) << "with the window gone the screen gets it";
}

}  // namespace
