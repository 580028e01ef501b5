/*
 * Plays the commands of a script in order as frames go by. beforeFrame first settles what an
 * earlier command left open (a finger to lift, a wait, an awaited log line) and returns while that
 * is not yet due; then it runs commands until one needs a later frame. The first failure ends the
 * run for good. The log sink shares the awaited text and the sighting with the frame code.
 */
#include "ScriptRunner.h"

#include <cstdio>

#include "engine/Log.h"

namespace host {
namespace {
// Frame times add up with rounding errors: a wait of 1 s at 1/60 s a frame ends after 60 frames.
constexpr double kTimeSlack = 1e-6;
}  // namespace

ScriptRunner::ScriptRunner(Script script, ScriptTarget& target) : script_(std::move(script)), target_(target) {
    // The sink captures this and stays registered for the runner's whole life; an empty
    // awaitedText_ keeps it idle between waits.
    logSink_ = engine::Log::addSink([this](const std::string& line) {
        std::lock_guard<std::mutex> lock(logMutex_);
        if (!awaitedText_.empty() && line.find(awaitedText_) != std::string::npos) logSeen_ = true;
    });
}

ScriptRunner::~ScriptRunner() {
    // Must come before the members are destroyed, or a later log line would reach a dead runner.
    engine::Log::removeSink(logSink_);
}

void ScriptRunner::awaitLogLine(const std::string& text) {
    // Text and flag change under one lock, so a line still being matched against the old text
    // cannot set the flag after it is cleared.
    std::lock_guard<std::mutex> lock(logMutex_);
    awaitedText_ = text;
    logSeen_ = false;
}

bool ScriptRunner::screenMatches(const std::string& running, const std::string& expected) {
    if (running == expected) return true;
    // Only the last part counts: "A::B::C" matches "C" but not "B::C".
    const auto colon = running.rfind("::");
    return colon != std::string::npos && running.substr(colon + 2) == expected;
}

void ScriptRunner::fail(const ScriptCommand& c, const std::string& what) {
    failed_ = true;
    error_ = script_.file + ":" + std::to_string(c.line) + ": " + c.text + ": " + what;
}

void ScriptRunner::beforeFrame(double now) {
    if (failed_) return;
    if (pendingUp_) {
        // A tap lifts at the next call whatever the time; a hold of 1.5 s pressed at 2.0 lifts
        // once `now` reaches 3.5, less the slack.
        if (!upNextFrame_ && now + kTimeSlack < upAt_) return;
        upNextFrame_ = false;
        target_.touchEnded(upAtPoint_);
        pendingUp_ = false;
    }
    if (waiting_) {
        if (now + kTimeSlack < waitUntil_) return;
        waiting_ = false;
    }
    if (waitingForLog_) {
        // The sighting is tested before the deadline, so a line that has arrived counts even if
        // this frame comes late.
        if (!logSeen_) {
            if (std::chrono::steady_clock::now() >= logDeadline_) {
                char limit[32];
                std::snprintf(limit, sizeof limit, "%g", double(logWaitLimit_.count()) / 1000.0);
                fail(*logCommand_, std::string("no log line held it within ") + limit + " s");
            }
            return;
        }
        waitingForLog_ = false;
        awaitLogLine("");
    }
    while (!failed_ && next_ < script_.commands.size()) {
        // next_ moves on before the command runs, so one that waits is not run again afterwards.
        const ScriptCommand& c = script_.commands[next_++];
        // Pressing commands are reported by run() instead, once their point is known.
        if (!pressesAPoint(c)) target_.commandStarted(c, nullptr);
        if (!run(c, now)) return;
    }
}

bool ScriptRunner::pressesAPoint(const ScriptCommand& c) {
    using Kind = ScriptCommand::Kind;
    return c.kind == Kind::Tap || c.kind == Kind::Hold || c.kind == Kind::TapSlot || c.kind == Kind::TapBone;
}

bool ScriptRunner::run(const ScriptCommand& c, double now) {
    using Kind = ScriptCommand::Kind;
    const engine::Vec2 at(c.x, c.y);
    switch (c.kind) {
        case Kind::Wait:
        case Kind::Skip:
            waiting_ = true;
            skipping_ = c.kind == Kind::Skip;
            waitUntil_ = now + c.seconds;
            return false;
        case Kind::WaitLog:
            // Only lines logged from now on count: the run's earlier lines are not kept.
            awaitLogLine(c.name);
            waitingForLog_ = true;
            // The pointer stays valid because script_.commands is not changed after construction.
            logCommand_ = &c;
            logDeadline_ = std::chrono::steady_clock::now() + logWaitLimit_;
            return false;
        case Kind::Down:
            target_.touchBegan(at);
            return true;
        case Kind::Move:
            target_.touchMoved(at);
            return true;
        case Kind::Up:
            target_.touchEnded(at);
            return true;
        case Kind::Tap:
        case Kind::Hold:
        case Kind::TapSlot:
        case Kind::TapBone: {
            engine::Vec2 point = c.onCanvas ? target_.canvasToWindow(at) : at;
            std::string why;
            if (c.kind == Kind::TapSlot && !target_.slotCentre(c.name, c.part, point, why)) {
                // Reported without a point, so that a command that fails here is still announced.
                target_.commandStarted(c, nullptr);
                fail(c, why);
                return false;
            }
            if (c.kind == Kind::TapBone && !target_.boneCentre(c.name, c.part, point, why)) {
                target_.commandStarted(c, nullptr);
                fail(c, why);
                return false;
            }
            target_.commandStarted(c, &point);
            const engine::Size window = target_.windowSize();
            // Only found parts are checked, not points the script gives. The far edges are
            // outside: in a window 800 wide, x 800 is off.
            if ((c.kind == Kind::TapSlot || c.kind == Kind::TapBone) &&
                !(point.x >= 0.f && point.y >= 0.f && point.x < window.width && point.y < window.height)) {
                char where[64];
                std::snprintf(where, sizeof where, "%.0f, %.0f", double(point.x), double(point.y));
                fail(c, c.part + " is off the window at " + where);
                return false;
            }
            target_.touchBegan(point);
            pendingUp_ = true;
            upAtPoint_ = point;
            // A plain tap has no seconds, so this flag, not upAt_, decides its lift.
            upNextFrame_ = c.kind != Kind::Hold;
            upAt_ = now + c.seconds;
            return false;
        }
        case Kind::Back:
            target_.backKey();
            return true;
        case Kind::Screenshot:
            if (!target_.screenshot(c.name)) fail(c, "cannot save the screenshot");
            return !failed_;
        case Kind::ExpectScreen: {
            const std::string running = target_.runningScreen();
            // Checked once, in this frame; a mismatch fails at once rather than waiting for the
            // screen.
            if (!screenMatches(running, c.name))
                fail(c, "the running screen is " + (running.empty() ? std::string("none") : running));
            return !failed_;
        }
    }
    return true;
}

}  // namespace host
