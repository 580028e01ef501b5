#pragma once
// The headless stage of the tests and the benchmarks: a director on a
// headless window of a chosen size, drawn by a given renderer or not at all,
// the generated fallback fonts, the log kept off the terminal and a scratch
// folder; on request the game's files as the host sets them (the generated
// assets as the resource root, the scratch folder as the writable path, a
// fresh store). Its end returns the engine to its first state and drops every
// game service, so that the next stage starts as a new process would. One
// stage at a time.
#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/GLView.h"
#include "engine/Renderer.h"

namespace testsupport {

// The generated assets (TOYPHONE_ASSET_DIR from the environment, else the build's).
std::string assetDir();

class HeadlessStage {
public:
    static constexpr float kFrame = 1.f / 60.f;

    explicit HeadlessStage(engine::Size window = engine::Size(800, 1600), engine::Renderer* renderer = nullptr);
    ~HeadlessStage();
    HeadlessStage(const HeadlessStage&) = delete;
    HeadlessStage& operator=(const HeadlessStage&) = delete;

    // The game's files and a fresh store and services, put back as they were at the end.
    void useGameFiles();

    engine::Director& director() const { return *engine::Director::getInstance(); }
    engine::GLView& view() const { return *view_; }
    // Null: frames are walked without drawing.
    void setRenderer(engine::Renderer* renderer) { director().setRenderer(renderer); }
    // One frame of the director; the engine clock is left alone.
    void frame(float dt = kFrame) { director().mainLoop(dt); }
    // A fresh folder, removed with the stage (ends with '/').
    const std::string& writableDir() const { return writableDir_; }

private:
    engine::GLView* view_ = nullptr;
    std::string writableDir_;
    bool gameFiles_ = false;
    std::vector<std::string> savedPaths_;
    std::string savedRoot_;
};

}  // namespace testsupport
