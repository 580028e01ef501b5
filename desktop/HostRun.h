#pragma once
// One run of the toyphone executable: sets the engine up as the phone would
// (files, language, settings, fonts, sound, window), creates the application
// object, steps the director from real time (or, headless, from a fixed frame
// time) and plays the script. The tools (--view-skeleton, --dump-skeleton)
// run through it too.
#include <cstdio>
#include <memory>
#include <string>

#include "EventLog.h"
#include "PackDownload.h"
#include "HostOptions.h"
#include "MemoryStats.h"
#include "ScriptRunner.h"
#include "SoakPlayer.h"
#include "SoakWatch.h"
#include "engine/Application.h"
#include "engine/AudioBackend.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "engine/Renderer.h"

namespace engine {
class GLView;
class Scene;
class Renderer;
class SdlRenderer;
class SdlWindowView;
}  // namespace engine

namespace host {

class HostRun : public ScriptTarget {
public:
    // Messages for the user (errors, the dump) go to `out` and `err`.
    explicit HostRun(HostOptions options, std::FILE* out = stdout, std::FILE* err = stderr);
    ~HostRun() override;
    HostRun(const HostRun&) = delete;
    HostRun& operator=(const HostRun&) = delete;

    // The exit status: 0 when all went well, 1 with one line on `err` otherwise.
    int run();

    // ScriptTarget
    void touchBegan(const engine::Vec2& at) override;
    void touchMoved(const engine::Vec2& at) override;
    void touchEnded(const engine::Vec2& at) override;
    void backKey() override;
    bool screenshot(const std::string& path) override;
    std::string runningScreen() override;
    bool slotCentre(const std::string& skeleton, const std::string& slot, engine::Vec2& out,
                    std::string& why) override;
    bool boneCentre(const std::string& skeleton, const std::string& bone, engine::Vec2& out,
                    std::string& why) override;
    engine::Vec2 canvasToWindow(const engine::Vec2& canvasPoint) override;
    engine::Size windowSize() override;
    void commandStarted(const ScriptCommand& command, const engine::Vec2* point) override;

private:
    int fail(const std::string& message);
    bool setUpFiles(std::string& why);
    bool setUpView(std::string& why);
    void setUpAudio();
    int dump();
    int loop();
    // The soak's child ended the app: it starts again, as a child opens it again.
    bool relaunch();
    // A "first-frame" event when the frame just drawn is the first of a new scene.
    void noteFirstFrame();
    int finishSoak(int status);
    // --screenshot: the last frame of the run.
    bool saveLastFrame(const std::string& path);
    // Game time by the fixed frame time, not by the clock: headless, or a window asked so.
    bool steppedByFrames() const;
    // The seed the game's random choices replay from after each launch's first frame; < 0: none.
    long replaySeed() const;
    bool writeMemoryStats();
    void tearDown();

    HostOptions options_;
    std::FILE* out_;
    std::FILE* err_;
    std::string assets_;

    std::unique_ptr<EventLog> eventLog_;
    std::unique_ptr<ScriptRunner> script_;
    std::unique_ptr<PackDownload> packDownload_;
    std::unique_ptr<MemoryStats> memoryStats_;
    std::unique_ptr<engine::AudioBackend> audio_;
    std::unique_ptr<SoakWatch> soakWatch_;  // in front of audio_ in soak runs
    std::unique_ptr<SoakPlayer> soak_;
    // Headless drawing, on demand only: screenshots and the first frame of each new scene.
    std::unique_ptr<engine::SdlRenderer> software_;
    engine::DiscardingRenderer undrawn_;
    // The software renderer's frame count when the loop last looked.
    uint64_t rendererFrames_ = 0;
    engine::SdlWindowView* window_ = nullptr;        // retained, windowed runs
    engine::GLView* view_ = nullptr;                 // retained
    engine::SdlRenderer* renderer_ = nullptr;
    // The renderer still drawing: a window's goes when the game ends the window.
    engine::SdlRenderer* liveRenderer() const;
    std::unique_ptr<engine::Application> app_;
    engine::RefPtr<engine::Scene> lastShown_;  // kept, so a new scene at a freed one's address still counts
    double lastFrameEndMs_ = 0.0;
    double gameTime_ = 0.0;
    // The game seeds its random choices with the time on start; a soak or --seed reseeds them after
    // the first frame of each launch, so that a seed replays the same run.
    bool reseedPending_ = true;
    long launches_ = 0;
    bool sdlStarted_ = false;
};

}  // namespace host
