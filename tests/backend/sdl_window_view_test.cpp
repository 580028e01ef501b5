// The host's window (SDL's dummy video driver): mouse, keys and focus reach the engine as a
// phone would deliver them, and the frame shown stays readable for screenshots.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "SdlEvents.h"
#include "backend/SdlWindowView.h"
#include "engine/Application.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"
#include "engine/Touch.h"
#include "support/Harness.h"

using namespace engine;
using namespace backendtest;

namespace {

// Notes the background and foreground calls in the order they arrive.
class CountingApp : public Application {
public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override { events.push_back("background"); }
    void applicationWillEnterForeground() override { events.push_back("foreground"); }
    std::vector<std::string> events;
};

// Gives each test an open window of 100x200 points and a harness of the same size. The harness is
// a member, so it is there before SetUp creates the view and outlasts the release in TearDown.
class WindowViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        // SDL picks its video driver when video starts, so this has to come before create().
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        view = SdlWindowView::create("test", Size(100, 200), false);
        ASSERT_NE(view, nullptr) << "the dummy video driver always has a display";
        // Holds the view for the whole test, even if the autorelease pool is emptied meanwhile.
        view->retain();
    }
    void TearDown() override {
        // TearDown also runs after a failed SetUp, when there is no view.
        if (view) view->release();
    }
    testsupport::Harness harness{Size(100, 200)};
    SdlWindowView* view = nullptr;
};

}  // namespace

TEST_F(WindowViewTest, MouseKeysAndFocusReachTheEngine) {
    // Never handed to the view: being constructed is enough for the engine to send it the focus
    // changes checked below.
    CountingApp app;
    std::vector<std::string> seen;
    auto* touches = EventListenerTouchOneByOne::create();
    // Returning true claims the touch; otherwise the listener would get no moved or ended call for
    // it.
    touches->onTouchBegan = [&](Touch* t, Event*) {
        seen.push_back("began " + std::to_string(int(t->getLocation().x)) + "," + std::to_string(int(t->getLocation().y)));
        return true;
    };
    touches->onTouchMoved = [&](Touch* t, Event*) { seen.push_back("moved " + std::to_string(int(t->getLocation().y))); };
    touches->onTouchEnded = [&](Touch*, Event*) { seen.push_back("ended"); };
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyPressed = [&](EventKeyboard::KeyCode c, Event*) { seen.push_back("pressed " + std::to_string(int(c))); };
    keys->onKeyReleased = [&](EventKeyboard::KeyCode c, Event*) { seen.push_back("released " + std::to_string(int(c))); };
    EventDispatcher* events = Director::getInstance()->getEventDispatcher();
    events->addEventListenerWithFixedPriority(touches, -1);
    events->addEventListenerWithFixedPriority(keys, -1);

    // The window is as large as the view here: window y 20 is 180 points up from the bottom.
    view->handleEvent(mouseButton(SDL_MOUSEBUTTONDOWN, 10, 20));
    // The window's y of 50 is 200 - 50 = 150 in the view.
    view->handleEvent(mouseMotion(12, 50, SDL_BUTTON_LMASK));
    view->handleEvent(mouseButton(SDL_MOUSEBUTTONUP, 12, 50));
    // Only key-down events are sent, yet each must arrive as a press and a release, since a back
    // key is one complete action. Both keys give the same code.
    view->handleEvent(keyDown(SDLK_ESCAPE));
    view->handleEvent(keyDown(SDLK_BACKSPACE));
    view->handleEvent(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    view->handleEvent(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    EXPECT_EQ(seen, (std::vector<std::string>{"began 10,180", "moved 150", "ended", "pressed 6", "released 6",
                                              "pressed 6", "released 6"}));
    EXPECT_EQ(app.events, (std::vector<std::string>{"background", "foreground"}));

    // Losing focus must not close the window; the quit event below is what sets this.
    EXPECT_FALSE(view->windowShouldClose());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    view->handleEvent(quit);
    EXPECT_TRUE(view->windowShouldClose());
    // The callbacks refer to the local vector, and listeners with a fixed priority belong to no
    // node that would remove them, so they must go before the test ends.
    events->removeEventListener(touches);
    events->removeEventListener(keys);
}

TEST_F(WindowViewTest, ShownFrameStaysReadableForScreenshots) {
    SdlRenderer* renderer = view->renderer();
    ASSERT_NE(renderer, nullptr);
    // Switched on before the frame is drawn, because SDL does not promise the back buffer's
    // contents once it has been shown.
    renderer->setKeepLastFrame(true);
    renderer->beginFrame(Size(100, 200), Color4B(0, 0, 255, 255));
    const Color4B red(255, 0, 0, 255);
    // Covers points 0 to 100 of 200 in height, the lower half.
    const Vertex quad[4] = {{0, 0, 0, 1, red}, {0, 100, 0, 0, red}, {100, 100, 1, 0, red}, {100, 0, 1, 1, red}};
    renderer->drawQuad(nullptr, BlendMode::Opaque, quad);
    renderer->endFrame();

    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    ASSERT_TRUE(renderer->readLastFrame(rgba, w, h));
    ASSERT_GT(w, 0);
    ASSERT_GT(h, 0);
    // Rows count from the top and a pixel has four bytes, of which alpha is left out. Sampling at
    // fractions of w and h keeps the checks independent of how many pixels the window has per
    // point.
    auto pixel = [&](int x, int y) { return std::vector<int>(rgba.begin() + (y * w + x) * 4, rgba.begin() + (y * w + x) * 4 + 3); };
    EXPECT_EQ(pixel(w / 2, h / 4), (std::vector<int>{0, 0, 255})) << "top half: the clear colour";
    EXPECT_EQ(pixel(w / 2, h * 3 / 4), (std::vector<int>{255, 0, 0})) << "bottom half: the quad";
}

TEST_F(WindowViewTest, EndingTheWindowDetachesItsRendererFromTheDirector) {
    Director* director = Director::getInstance();
    Renderer* before = director->getRenderer();
    // Another renderer than the window's is left alone.
    view->end();
    // The Director never got this window's renderer, so ending the window must not clear the one
    // it has.
    EXPECT_EQ(director->getRenderer(), before);

    SdlWindowView* second = SdlWindowView::create("test", Size(100, 200), false);
    ASSERT_NE(second, nullptr);
    second->retain();
    director->setRenderer(second->renderer());
    // Ending a window gives up its renderer, so the Director must forget it too or it would keep a
    // dangling pointer.
    second->end();
    EXPECT_EQ(second->renderer(), nullptr);
    EXPECT_EQ(director->getRenderer(), nullptr);
    // The frames after the game ended the window draw nothing, and touch nothing freed.
    harness.frames(2);
    second->end();  // twice is harmless
    // end() leaves the caller's reference in place, so the retain above still needs its release.
    second->release();
}
