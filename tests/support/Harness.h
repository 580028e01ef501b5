#pragma once
// The headless harness: a virtual window of a chosen size, a recording
// renderer, a virtual clock stepped with the frames, a temporary writable
// directory, the generated fallback fonts, and helpers to step time, touch,
// tap skeleton parts, press keys, look at the scene stack, the running screen
// and the log, and save screenshots. One harness at a time; its destructor
// returns the engine to its first state.
#include <memory>
#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/GLView.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "support/HeadlessStage.h"

namespace engine {
class SdlRenderer;
}
namespace skeleton {
class SkeletonNode;
}

namespace testsupport {

class Harness {
public:
    static constexpr float kFrame = 1.f / 60.f;

    explicit Harness(engine::Size window = engine::Size(800, 1600));
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    engine::Director& director() const { return stage_.director(); }
    engine::GLView& view() const { return stage_.view(); }
    HeadlessStage& stage() { return stage_; }
    engine::RecordingRenderer& renderer() { return renderer_; }
    // Frames are recorded by renderer() as they run (the default), or walked without drawing: runs
    // that only look at what they save with saveScreenshot(), which draws the scene as it stands.
    void setDrawFrames(bool draw);

    // Runs whole frames of 1/60 s: `seconds` is rounded to the nearest number of frames, so that
    // every test sees the same frame times.
    void step(float seconds);
    void frames(int count);
    // One frame of a given length.
    void frame(float dt = kFrame);

    // Touches in window points, origin bottom-left. Each only delivers the event; no frame runs.
    void touchDown(float x, float y, int id = 0);
    void touchMove(float x, float y, int id = 0);
    void touchUp(float x, float y, int id = 0);
    // Down, one frame, up, one frame (of finger `id`, e.g. a second one while the first is held).
    void tap(float x, float y, int id = 0);
    // A tap on the middle of what a slot of the node shows, or of the first slot on the bone that
    // shows something (as the host's tap-slot and tap-bone do); false, touching nothing, without one.
    bool tapSlot(const skeleton::SkeletonNode& node, const std::string& slot);
    bool tapBone(const skeleton::SkeletonNode& node, const std::string& bone);
    // The window point that tapBone touches; without one the test fails and (0, 0) comes back.
    static engine::Vec2 boneCentre(const skeleton::SkeletonNode& node, const std::string& bone);
    // The back key: pressed, then released.
    void pressBack();
    void key(int code, bool pressed);

    std::vector<engine::Scene*> sceneStack() const;
    engine::Scene* runningScene() const;
    // The screen layer of the scene on top (the child after the camera); during a transition,
    // that of the incoming scene. Null when there is none.
    engine::Node* runningScreen() const;
    std::string runningScreenName() const;

    // Every log line since the harness started (or since clearLog()).
    const std::vector<std::string>& logLines() const { return log_; }
    bool logContains(const std::string& part) const;
    void clearLog() { log_.clear(); }

    // Draws the running scene as it stands (no frame runs) with the headless software renderer
    // and saves it as PNG; false with one log line when it cannot.
    bool saveScreenshot(const std::string& path);

    // A fresh directory, removed with the harness (ends with '/').
    const std::string& writableDir() const { return stage_.writableDir(); }
    // The generated assets (TOYPHONE_ASSET_DIR).
    static std::string assetDir() { return testsupport::assetDir(); }
    // Source fixtures (tests/fixtures).
    static std::string fixtureDir();

private:
    engine::RecordingRenderer renderer_;
    engine::DiscardingRenderer discard_;
    std::unique_ptr<engine::SdlRenderer> screenshots_;
    // After the renderers: its end lets go of them first.
    HeadlessStage stage_;
    std::vector<std::string> log_;
    int sink_ = 0;
};

}  // namespace testsupport
