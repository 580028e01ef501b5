#pragma once
// Plays a parsed script against the running game, a few commands per frame:
// `tap` presses for one frame, `hold` and `wait` let game time pass.
#include <atomic>
#include <chrono>
#include <mutex>
#include <string>

#include "Script.h"
#include "engine/Types.h"

namespace host {

// What the runner needs from the running game.
class ScriptTarget {
public:
    virtual ~ScriptTarget() = default;
    virtual void touchBegan(const engine::Vec2& at) = 0;
    virtual void touchMoved(const engine::Vec2& at) = 0;
    virtual void touchEnded(const engine::Vec2& at) = 0;
    virtual void backKey() = 0;
    virtual bool screenshot(const std::string& path) = 0;
    // The class of the running screen, e.g. "Game::HomeScene"; "" with no scene.
    virtual std::string runningScreen() = 0;
    // Centre in window points of a slot or bone of the first skeleton node from file `skeleton`;
    // false with the reason in `why`.
    virtual bool slotCentre(const std::string& skeleton, const std::string& slot, engine::Vec2& out,
                            std::string& why) = 0;
    virtual bool boneCentre(const std::string& skeleton, const std::string& bone, engine::Vec2& out,
                            std::string& why) = 0;
    // A point of the game's design canvas in window points, as the screens place the canvas.
    virtual engine::Vec2 canvasToWindow(const engine::Vec2& canvasPoint) = 0;
    // The window's size in points: a part of the game found outside it is no place a finger can reach.
    virtual engine::Size windowSize() = 0;
    // Called as each command runs (the event log); `point` is where a tap or hold presses, else null.
    virtual void commandStarted(const ScriptCommand&, const engine::Vec2* /*point*/) {}
};

class ScriptRunner {
public:
    ScriptRunner(Script script, ScriptTarget& target);
    ~ScriptRunner();
    ScriptRunner(const ScriptRunner&) = delete;
    ScriptRunner& operator=(const ScriptRunner&) = delete;

    // Runs what is due before the frame that starts at game time `now`.
    void beforeFrame(double now);
    bool finished() const {
        return failed_ || (next_ >= script_.commands.size() && !pendingUp_ && !waiting_ && !waitingForLog_);
    }
    // True while a wait-log waits on something outside the game (a download): the host then paces
    // its frames to real time, so game time does not race ahead of it.
    bool waitsInRealTime() const { return waitingForLog_; }
    // True while a skip lets game time pass: the host steps those frames by the frame time, without
    // drawing them or pacing them to the clock.
    bool skipsFrames() const { return waiting_ && skipping_; }
    // How long a wait-log waits, in real time, before it fails (60 s unless set).
    void setLogWaitLimit(std::chrono::milliseconds limit) { logWaitLimit_ = limit; }
    bool failed() const { return failed_; }
    // "FILE:LINE: command: what went wrong".
    const std::string& error() const { return error_; }

    // An expect-screen CLASS matches the class with or without its namespace.
    static bool screenMatches(const std::string& running, const std::string& expected);

private:
    // False when the runner must wait for later frames.
    bool run(const ScriptCommand& c, double now);
    static bool pressesAPoint(const ScriptCommand& c);
    void fail(const ScriptCommand& c, const std::string& what);
    void awaitLogLine(const std::string& text);

    Script script_;
    ScriptTarget& target_;
    std::size_t next_ = 0;
    bool failed_ = false;
    std::string error_;

    bool waiting_ = false;
    bool skipping_ = false;       // the wait is a skip
    double waitUntil_ = 0.0;
    bool pendingUp_ = false;      // a tap or hold still has its finger down
    double upAt_ = 0.0;           // hold: when to lift; tap: lifted at the next frame
    bool upNextFrame_ = false;
    engine::Vec2 upAtPoint_;

    // wait-log: the log sink runs on any thread, so the text and the sighting sit under a lock.
    int logSink_ = 0;
    std::mutex logMutex_;
    std::string awaitedText_;
    std::atomic<bool> logSeen_{false};
    bool waitingForLog_ = false;
    const ScriptCommand* logCommand_ = nullptr;
    std::chrono::steady_clock::time_point logDeadline_;
    std::chrono::milliseconds logWaitLimit_{60000};
};

}  // namespace host
