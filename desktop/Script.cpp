/*
 * Turns the text of a script into a list of commands, or into one message about the first bad
 * line. loadScript hands the file's text to parseScript, which looks up the first word of each
 * line in the grammar table and lets readArguments check and store the rest. The caller's Script
 * is assigned only once every line has passed, so a failed parse leaves it as it was.
 */
#include "Script.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/FileUtils.h"

namespace host {
namespace {

using Kind = ScriptCommand::Kind;

// How each command's arguments read: n = number, s = seconds, w = word, r = the rest of the line.
struct Grammar {
    Kind kind;
    // Either "r" alone or one letter of n, s and w for each expected word; readArguments does not
    // handle an r beside other letters.
    const char* args;
    const char* usage;
    bool onCanvas = false;
};

const std::map<std::string, Grammar>& grammar() {
    static const std::map<std::string, Grammar> table = {
        {"wait", {Kind::Wait, "s", "wait SECONDS"}},
        // A wait whose frames are stepped without being drawn: minutes of idling pass in moments.
        {"skip", {Kind::Skip, "s", "skip SECONDS"}},
        {"wait-log", {Kind::WaitLog, "r", "wait-log TEXT"}},
        {"tap", {Kind::Tap, "nn", "tap X Y"}},
        {"down", {Kind::Down, "nn", "down X Y"}},
        {"move", {Kind::Move, "nn", "move X Y"}},
        {"up", {Kind::Up, "nn", "up X Y"}},
        {"hold", {Kind::Hold, "nns", "hold X Y SECONDS"}},
        // The same at a point of the game's design canvas, wherever the window's shape puts it.
        {"tap-canvas", {Kind::Tap, "nn", "tap-canvas X Y", true}},
        {"hold-canvas", {Kind::Hold, "nns", "hold-canvas X Y SECONDS", true}},
        {"tap-slot", {Kind::TapSlot, "ww", "tap-slot SKELETON SLOT"}},
        {"tap-bone", {Kind::TapBone, "ww", "tap-bone SKELETON BONE"}},
        {"back", {Kind::Back, "", "back"}},
        {"screenshot", {Kind::Screenshot, "r", "screenshot FILE"}},
        {"expect-screen", {Kind::ExpectScreen, "w", "expect-screen CLASS"}},
    };
    return table;
}

// Takes a word only if strtod uses it up whole and the result is finite: "5x" stops at the x, and
// "1e999" overflows to infinity. The empty word needs its own test, since its end is a '\0' too.
bool number(const std::string& word, double& out) {
    char* end = nullptr;
    out = std::strtod(word.c_str(), &end);
    return !word.empty() && *end == '\0' && std::isfinite(out);
}

std::string trim(const std::string& s) {
    // The \r is in the set because getline can leave one at the end of each line of a file with
    // CRLF line ends.
    const auto b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return "";
    return s.substr(b, s.find_last_not_of(" \t\r") - b + 1);
}

// Fills the command from the words after the command name; returns the problem, or "".
std::string readArguments(const Grammar& g, const std::vector<std::string>& words, const std::string& rest,
                          ScriptCommand& c) {
    const std::string args = g.args;
    if (args == "r") {
        if (rest.empty()) return std::string("expected ") + g.usage;
        c.name = rest;
        return "";
    }
    if (words.size() != args.size()) return std::string("expected ") + g.usage;
    // Numbers fill x then y, words fill name then part: "hold 10 20 1.5" gives x 10, y 20 and
    // seconds 1.5.
    int numbers = 0;
    int names = 0;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& w = words[i];
        double v = 0;
        switch (args[i]) {
            case 'n':
                if (!number(w, v)) return "not a number: \"" + w + "\" (" + g.usage + ")";
                (numbers++ == 0 ? c.x : c.y) = float(v);
                break;
            case 's':
                if (!number(w, v) || v < 0) return "not a duration in seconds: \"" + w + "\" (" + g.usage + ")";
                c.seconds = v;
                break;
            case 'w':
                (names++ == 0 ? c.name : c.part) = w;
                break;
        }
    }
    return "";
}

}  // namespace

bool parseScript(const std::string& text, const std::string& fileName, Script& out, std::string& error) {
    Script script;
    script.file = fileName;
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        ++lineNo;
        const std::string line = trim(raw);
        // A # opens a comment only at the start of a line; "back # x" fails on the word count.
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        std::string name;
        words >> name;
        const auto g = grammar().find(name);
        auto fail = [&](const std::string& what) {
            error = fileName + ":" + std::to_string(lineNo) + ": " + what;
            return false;
        };
        if (g == grammar().end()) return fail("unknown command \"" + name + "\"");
        std::vector<std::string> args;
        for (std::string w; words >> w;) args.push_back(w);
        ScriptCommand c;
        c.kind = g->second.kind;
        c.onCanvas = g->second.onCanvas;
        c.line = lineNo;
        c.text = line;
        // The rest is cut from the line, not joined from the words, so inner spaces of a text
        // survive. The line is already trimmed, so the name starts at index 0.
        const std::string problem = readArguments(g->second, args, trim(line.substr(name.size())), c);
        if (!problem.empty()) return fail(problem);
        script.commands.push_back(std::move(c));
    }
    out = std::move(script);
    return true;
}

bool loadScript(const std::string& path, Script& out, std::string& error) {
    std::string text, why;
    // A FIFO in the script's place is refused at once, never waited on.
    if (!engine::readRegularFile(path, text, why)) {
        error = "cannot read the script " + path + " (" + why + ")";
        return false;
    }
    // The path doubles as the file name, so parse errors start with it.
    return parseScript(text, path, out, error);
}

}  // namespace host
