/*
 * Sends touches through the event dispatcher of a running scene to check how a Button answers
 * them, what it shows and what it draws. The button and any plain listeners write short words into
 * one log, so a single list shows both which callbacks ran and their order across nodes. Drawing
 * is checked by measuring the vertices that the recording renderer holds after a frame, which is
 * why tests run a frame between changing a button and looking at the renderer.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Button.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"
#include "engine/Layer.h"
#include "engine/TextureCache.h"
#include "support/Harness.h"

using namespace engine;
using testsupport::Harness;

namespace {

std::string image(const std::string& name) { return Harness::fixtureDir() + "/engine/" + name; }

const char* name(Widget::TouchEventType t) {
    switch (t) {
        case Widget::TouchEventType::BEGAN: return "began";
        case Widget::TouchEventType::MOVED: return "moved";
        case Widget::TouchEventType::ENDED: return "ended";
        case Widget::TouchEventType::CANCELED: return "cancelled";
    }
    return "?";
}

using Log = std::vector<std::string>;

struct ButtonTest : ::testing::Test {
    ButtonTest() {
        scene = Scene::create();
        h.director().runWithScene(scene);
        // runWithScene takes effect in the next frame, so one is run here to have the scene live
        // before a test sends touches.
        h.frame();
    }
    // The texture cache is shared between tests; emptying it makes the next test load its images
    // anew.
    ~ButtonTest() override { TextureCache::getInstance()->removeAllTextures(); }

    // A 16 x 8 button scaled by 4: it covers (100..164, 200..232) in the window.
    Button* button(Node* parent, const std::string& pressed = "", const std::string& disabled = "") {
        Button* b = Button::create(image("white_16x8.png"), pressed, disabled);
        b->setAnchorPoint(Vec2::ZERO);
        b->setPosition(100, 200);
        b->setScale(4);
        b->addTouchEventListener([this](Ref*, Widget::TouchEventType t) { log.push_back(name(t)); });
        b->addClickEventListener([this](Ref*) { log.push_back("click"); });
        parent->addChild(b, 1);
        return b;
    }
    // A listener on `node` that writes "<tag>:<phase>" and claims every touch.
    void listenOn(Node* node, const std::string& tag, bool swallow) {
        auto* l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(swallow);
        l->onTouchBegan = [this, tag](Touch*, Event*) {
            log.push_back(tag + ":began");
            // Returning true claims the touch, which is what lets the ended callback follow.
            return true;
        };
        l->onTouchEnded = [this, tag](Touch*, Event*) { log.push_back(tag + ":ended"); };
        h.director().getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, node);
    }

    Harness h{Size(400, 800)};
    Scene* scene = nullptr;
    Log log;
};

TEST_F(ButtonTest, ReleaseOnTheButtonEndsAndClicksReleaseElsewhereCancels) {
    struct Step {
        char kind;  // d(own), m(ove), u(p)
        float x, y;
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
        Log expected;
    };
    // The button spans 16 * 4 = 64 by 8 * 4 = 32 from (100, 200), and the far edges count as
    // inside, so (164, 232) clicks while (110, 233) is one unit out and cancels. A touch that
    // begins at x = 99 is not claimed, so lifting it on the button gives nothing. Moves are
    // reported on or off the button; the place of the lift decides between click and cancel.
    const Case cases[] = {
        {"tap", {{'d', 110, 210}, {'u', 110, 210}}, {"began", "ended", "click"}},
        {"tap on the far corner edge", {{'d', 164, 232}, {'u', 164, 232}}, {"began", "ended", "click"}},
        {"slide off and lift elsewhere", {{'d', 110, 210}, {'m', 300, 210}, {'u', 300, 210}},
         {"began", "moved", "cancelled"}},
        {"slide off and back", {{'d', 110, 210}, {'m', 300, 210}, {'m', 120, 220}, {'u', 120, 220}},
         {"began", "moved", "moved", "ended", "click"}},
        {"lift just outside", {{'d', 110, 210}, {'u', 110, 233}}, {"began", "cancelled"}},
        {"down outside", {{'d', 99, 210}, {'u', 110, 210}}, {}},
    };
    button(scene);
    for (const Case& c : cases) {
        log.clear();
        for (const Step& s : c.steps) {
            if (s.kind == 'd') h.touchDown(s.x, s.y);
            if (s.kind == 'm') h.touchMove(s.x, s.y);
            if (s.kind == 'u') h.touchUp(s.x, s.y);
        }
        EXPECT_EQ(log, c.expected) << c.what;
    }
}

TEST_F(ButtonTest, DisabledOrHiddenButtonsClaimNothing) {
    Node* holder = Node::create();
    scene->addChild(holder);
    Button* b = button(holder);
    listenOn(scene, "behind", false);

    b->setEnabled(false);
    h.tap(110, 210);
    EXPECT_EQ(log, (Log{"behind:began", "behind:ended"}));

    log.clear();
    // The button is enabled again before its parent is hidden, so only the hidden parent can keep
    // it from claiming the touch.
    b->setEnabled(true);
    holder->setVisible(false);
    h.tap(110, 210);
    EXPECT_EQ(log, (Log{"behind:began", "behind:ended"}));

    log.clear();
    holder->setVisible(true);
    h.tap(110, 210);
    EXPECT_EQ(log, (Log{"began", "ended", "click"})) << "a claimed touch is swallowed by default";

    log.clear();
    b->setSwallowTouches(false);
    h.tap(110, 210);
    // Both listeners see the touch now, and the button, being a child of the scene, comes first in
    // each phase.
    EXPECT_EQ(log, (Log{"began", "behind:began", "ended", "click", "behind:ended"}));
}

TEST_F(ButtonTest, PressedLookFollowsTheFingerWithImagesAndZoom) {
    struct Case {
        const char* what;
        const char* pressed;
        const char* disabled;
        bool pressedAction;
        const char* shownWhilePressed;
        float zoomWhilePressed;
        const char* shownWhileDisabled;
    };
    // A pressed image replaces the zoom unless the pressed action is on; with no pressed image the
    // button zooms even though the action is off. Without a disabled image the normal one stays in
    // use.
    const Case cases[] = {
        {"pressed image", "rgba_4x2.png", "", false, "rgba_4x2.png", 1.f, "white_16x8.png"},
        {"pressed image and action", "rgba_4x2.png", "", true, "rgba_4x2.png", 1.1f, "white_16x8.png"},
        {"no pressed image zooms the normal one", "", "", false, "white_16x8.png", 1.1f, "white_16x8.png"},
        {"disabled image", "", "rgba_4x2.png", false, "white_16x8.png", 1.1f, "rgba_4x2.png"},
    };
    for (const Case& c : cases) {
        // An empty name must stay empty: image("") would give the path of a directory, not "no
        // image".
        Button* b = button(scene, *c.pressed ? image(c.pressed) : "", *c.disabled ? image(c.disabled) : "");
        b->setPressedActionEnabled(c.pressedAction);
        TextureCache& cache = *TextureCache::getInstance();
        EXPECT_EQ(b->getContentSize(), Size(16, 8)) << c.what;
        // The cache hands back the same texture for the same path, so comparing pointers tells
        // which image is shown.
        EXPECT_EQ(b->getShownTexture(), cache.addImage(image("white_16x8.png"))) << c.what;

        h.touchDown(110, 210);
        EXPECT_EQ(b->getShownState(), Button::State::PRESSED) << c.what;
        EXPECT_EQ(b->getShownTexture(), cache.addImage(image(c.shownWhilePressed))) << c.what;
        EXPECT_FLOAT_EQ(b->getShownZoom(), c.zoomWhilePressed) << c.what;
        h.touchMove(300, 210);
        EXPECT_EQ(b->getShownState(), Button::State::NORMAL) << c.what << ": finger off the button";
        EXPECT_FLOAT_EQ(b->getShownZoom(), 1.f) << c.what;
        h.touchUp(300, 210);

        b->setEnabled(false);
        EXPECT_EQ(b->getShownTexture(), cache.addImage(image(c.shownWhileDisabled))) << c.what;
        // Takes this button away so that the next case's button is alone at that spot.
        b->removeFromParent();
    }
}

TEST_F(ButtonTest, ZoomedPressIsDrawnAboutTheCentre) {
    Button* b = button(scene);
    b->setZoomScale(0.5f);
    h.frame();
    // Vertices 0 and 2 are opposite corners of the single quad, so their difference is its size.
    auto box = [this] {
        const RecordingRenderer& r = h.renderer();
        EXPECT_EQ(r.commands().size(), 1u);
        const auto& v = r.vertices();
        return Rect(v[0].x, v[0].y, v[2].x - v[0].x, v[2].y - v[0].y);
    };
    EXPECT_EQ(box(), Rect(100, 200, 64, 32));
    h.touchDown(110, 210);
    h.frame();
    // The zoom is 1 + 0.5, so 64 x 32 becomes 96 x 48. The centre (132, 216) stays put: 132 - 48 =
    // 84 and 216 - 24 = 192. The anchor in the corner plays no part.
    EXPECT_EQ(box(), Rect(84, 192, 96, 48));
    h.touchUp(110, 210);
}

TEST_F(ButtonTest, NineSliceButtonKeepsTheSizeItIsGiven) {
    Button* b = Button::create(image("white_16x8.png"));
    b->setContentSize(Size(100, 50));
    EXPECT_EQ(b->getContentSize(), Size(16, 8)) << "a plain button takes its image's size";
    b->setScale9Enabled(true);
    b->setContentSize(Size(100, 50));
    b->setAnchorPoint(Vec2::ZERO);
    scene->addChild(b);
    h.frame();
    const RecordingRenderer& r = h.renderer();
    ASSERT_FALSE(r.vertices().empty());
    // A nine-slice image is drawn in several pieces, so its outline is found as the bounds over
    // all vertices.
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (const Vertex& v : r.vertices()) {
        minX = std::min(minX, v.x), maxX = std::max(maxX, v.x);
        minY = std::min(minY, v.y), maxY = std::max(maxY, v.y);
    }
    EXPECT_EQ(Rect(minX, minY, maxX - minX, maxY - minY), Rect(0, 0, 100, 50));
}

TEST_F(ButtonTest, MissingImagesGiveAnEmptyButtonAndOneLogLine) {
    h.clearLog();
    Button* b = Button::create(image("no_such_button.png"));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->getContentSize(), Size::ZERO);
    EXPECT_EQ(b->getShownTexture(), nullptr);
    int lines = 0;
    for (const std::string& l : h.logLines()) lines += l.find("no_such_button.png") != std::string::npos;
    EXPECT_EQ(lines, 1);
    scene->addChild(b);
    h.frame();
    EXPECT_TRUE(h.renderer().commands().empty());
}

TEST_F(ButtonTest, ModalColourLayerSwallowsTouchesButItsOwnButtonWorks) {
    Layer* screen = Layer::create();
    scene->addChild(screen);
    listenOn(screen, "screen", false);
    LayerColor* modal = LayerColor::create(Color4B(0, 0, 0, 128));
    scene->addChild(modal, 5);
    listenOn(modal, "modal", true);
    // The button is a child of the modal layer, so it is asked first and swallows its taps; taps
    // elsewhere stop at the modal listener, and the screen sees neither.
    button(modal);

    h.tap(110, 210);
    EXPECT_EQ(log, (Log{"began", "ended", "click"}));
    log.clear();
    h.tap(300, 600);
    EXPECT_EQ(log, (Log{"modal:began", "modal:ended"}));

    log.clear();
    modal->removeFromParent();
    h.tap(110, 210);
    EXPECT_EQ(log, (Log{"screen:began", "screen:ended"})) << "the button went with the modal layer";
}

TEST_F(ButtonTest, CallbackMayRemoveTheButton) {
    Button* b = button(scene);
    // This listener takes the place of the one that logs "click", hence no such entry in the
    // expected log. It removes the button from its parent while the button is still handling the
    // touch.
    b->addClickEventListener([b](Ref*) { b->removeFromParent(); });
    ASSERT_EQ(scene->getChildrenCount(), 2u);
    h.tap(110, 210);
    EXPECT_EQ(scene->getChildrenCount(), 1u) << "only the camera is left";
    h.tap(110, 210);
    EXPECT_EQ(log, (Log{"began", "ended"})) << "nothing answers the second tap";
}

}  // namespace
