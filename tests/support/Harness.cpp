/*
 * Drives the engine without a window by advancing a virtual clock together with the stage's
 * frames. Time helpers end in frame(), touches and keys go straight to the view, and the tap
 * helpers combine both. Log lines are gathered through a sink from construction to destruction.
 */
#include "support/Harness.h"

#include <gtest/gtest.h>

#include <cmath>

#include "SceneProbe.h"
#include "backend/SdlRenderer.h"
#include "engine/Clock.h"
#include "engine/Event.h"
#include "engine/Log.h"
#include "engine/Ref.h"

namespace testsupport {

using namespace engine;

Harness::Harness(Size window) : stage_(window, &renderer_) {
    Clock::setVirtual(true);
    // The sink holds a pointer to this harness, so it must be removed before log_ is destroyed.
    sink_ = Log::addSink([this](const std::string& line) { log_.push_back(line); });
}

Harness::~Harness() {
    // log_ is destroyed before stage_, so a line logged while the stage shuts down must no longer
    // reach the sink.
    Log::removeSink(sink_);
    Clock::setVirtual(false);
}

// The cast gives both branches one type, as the two renderers are different classes.
void Harness::setDrawFrames(bool draw) { director().setRenderer(draw ? static_cast<Renderer*>(&renderer_) : &discard_); }

void Harness::frame(float dt) {
    // The clock moves first, so code that reads it during the frame sees the new time.
    Clock::advance(dt);
    stage_.frame(dt);
}

void Harness::frames(int count) {
    for (int i = 0; i < count; ++i) frame();
}

void Harness::step(float seconds) { frames(int(std::lround(seconds / kFrame))); }

void Harness::touchDown(float x, float y, int id) { view().handleTouchBegin(id, x, y); }

void Harness::touchMove(float x, float y, int id) { view().handleTouchMove(id, x, y); }

void Harness::touchUp(float x, float y, int id) { view().handleTouchEnd(id, x, y); }

void Harness::tap(float x, float y, int id) {
    touchDown(x, y, id);
    // Lets the screen run a frame with the finger down, so press and release fall in different
    // frames.
    frame();
    touchUp(x, y, id);
    frame();
}

bool Harness::tapSlot(const skeleton::SkeletonNode& node, const std::string& slot) {
    Vec2 at;
    std::string why;
    // The reason in why is dropped here; the caller gets just false, unlike in boneCentre().
    if (!host::slotCentreInWindow(node, slot, at, why)) return false;
    tap(at.x, at.y);
    return true;
}

bool Harness::tapBone(const skeleton::SkeletonNode& node, const std::string& bone) {
    Vec2 at;
    std::string why;
    if (!host::boneCentreInWindow(node, bone, at, why)) return false;
    tap(at.x, at.y);
    return true;
}

Vec2 Harness::boneCentre(const skeleton::SkeletonNode& node, const std::string& bone) {
    Vec2 at;
    std::string why;
    // A non-fatal failure: the test goes on with the default point.
    if (!host::boneCentreInWindow(node, bone, at, why)) ADD_FAILURE() << why;
    return at;
}

void Harness::key(int code, bool pressed) { view().handleKey(code, pressed); }

void Harness::pressBack() {
    key(int(EventKeyboard::KeyCode::KEY_BACK), true);
    key(int(EventKeyboard::KeyCode::KEY_BACK), false);
}

std::vector<Scene*> Harness::sceneStack() const { return director().getSceneStack(); }

Scene* Harness::runningScene() const { return director().getRunningScene(); }

Node* Harness::runningScreen() const { return host::shownScreen(); }

std::string Harness::runningScreenName() const { return host::runningScreenClass(); }

bool Harness::saveScreenshot(const std::string& path) {
    const Size size = director().getWinSize();
    // Made on the first call and reused, so it keeps the window size of that moment.
    if (!screenshots_) screenshots_ = SdlRenderer::createSoftware(int(size.width), int(size.height));
    if (!screenshots_) return false;
    director().drawWith(*screenshots_);
    return screenshots_->saveScreenshot(path);
}

bool Harness::logContains(const std::string& part) const {
    for (const std::string& line : log_)
        if (line.find(part) != std::string::npos) return true;
    return false;
}

std::string Harness::fixtureDir() { return TOYPHONE_FIXTURE_DIR; }

}  // namespace testsupport
