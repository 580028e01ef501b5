#pragma once
// Scripts of --script: one command a line, parsed whole before the run so a
// typo on the last line fails before anything happens.
#include <string>
#include <vector>

namespace host {

struct ScriptCommand {
    enum class Kind { Wait, Skip, WaitLog, Tap, Down, Move, Up, Hold, TapSlot, TapBone, Back, Screenshot, ExpectScreen };
    Kind kind = Kind::Wait;
    int line = 0;           // 1-based line in the file
    std::string text;       // the line as written, for messages and the event log
    float x = 0.f, y = 0.f; // window points, origin bottom-left
    bool onCanvas = false;  // x, y are points of the design canvas (tap-canvas, hold-canvas)
    double seconds = 0.0;   // wait, skip, hold
    std::string name;       // skeleton (tap-slot, tap-bone), file (screenshot), class (expect-screen),
                            // text (wait-log)
    std::string part;       // slot or bone
};

struct Script {
    std::string file;
    std::vector<ScriptCommand> commands;
};

// Parses the text of a script; false with "FILE:LINE: what is wrong" in `error`.
bool parseScript(const std::string& text, const std::string& fileName, Script& out, std::string& error);

// Reads and parses the file; an unreadable file is an error as well.
bool loadScript(const std::string& path, Script& out, std::string& error);

}  // namespace host
