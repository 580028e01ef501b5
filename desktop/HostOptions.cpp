/*
 * Turns the command line into a HostOptions and supplies the defaults that come from the
 * environment or the build. parseHostOptions looks each argument up in two tables, one for flags
 * and one for options with a value, whose setters check the text and store it. When all arguments
 * are read, it tests which options may go together, so their order on the command line does not
 * matter. The first problem ends parsing with a message in error. Device languages pass through
 * languageFromLocale, whether typed as an option or read from the environment.
 */
#include "HostOptions.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <functional>
#include <map>
#include <vector>

#include "services/Language.h"

namespace host {
namespace {

// Accepts digits, one lowercase x and digits, so "450x900" gives 450 and 900. A sign, a space or a
// second x is refused by the digit test. A zero side is refused last, when w and h have already
// been written.
bool parseSize(const std::string& text, int& w, int& h) {
    const auto x = text.find('x');
    if (x == std::string::npos || x == 0 || x + 1 >= text.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (i != x && !std::isdigit(static_cast<unsigned char>(text[i]))) return false;
    // With x at index 3 in "450x900", the sides have 3 and 3 digits. Five are allowed for each, so
    // the largest is 99999, well within what atoi can return as an int.
    if (x > 5 || text.size() - x - 1 > 5) return false;  // keeps the numbers far from overflow
    w = std::atoi(text.substr(0, x).c_str());
    h = std::atoi(text.substr(x + 1).c_str());
    return w > 0 && h > 0;
}

bool parseSeconds(const std::string& text, double& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    // strtod stops at the first character it cannot use, so "5s" leaves end on the s and fails.
    // Writing the test as !(v >= 0.0) also refuses NaN, for which every ordering comparison is
    // false; the upper limit refuses infinity.
    if (*end != '\0' || !(v >= 0.0) || v > 1e7) return false;
    out = v;
    return true;
}

// A seed of up to nine digits.
bool parseSeed(const std::string& text, long& out) {
    // Nine digits reach at most 999999999, which fits even a 32-bit long. A sign is not a digit,
    // so a parsed seed is never negative, and the checks in parseHostOptions can read a negative
    // seed as not given.
    if (text.empty() || text.size() > 9) return false;
    for (char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    out = std::atol(text.c_str());
    return true;
}

// "en zh fr ...": the device languages the game knows.
std::string languageCodeList() {
    std::string list;
    for (const std::string& code : Game::deviceLanguageCodes()) list += (list.empty() ? "" : " ") + code;
    return list;
}

// The value is reduced to its language code before the lookup, so a full locale such as "pt_BR" is
// judged by "pt" alone.
bool knownDeviceLanguage(const std::string& value) {
    const std::vector<std::string> codes = Game::deviceLanguageCodes();
    return std::find(codes.begin(), codes.end(), languageFromLocale(value)) != codes.end();
}

using Setter = std::function<bool(HostOptions&, const std::string&)>;

// Makes a setter for any plain text field from a pointer to that member. An empty value makes it
// return false, so "--assets=" is reported as an error instead of silently clearing the folder.
Setter text(std::string HostOptions::*field) {
    return [field](HostOptions& o, const std::string& v) {
        o.*field = v;
        return !v.empty();
    };
}

// The setter returns false to refuse a value; expects then completes the message "NAME needs ...",
// so it has to read as a noun phrase.
struct ValueOption {
    Setter set;
    std::string expects;
};

const std::map<std::string, ValueOption>& valueOptions() {
    // Built on the first call and kept, so deviceLanguageCodes() is not called during static
    // initialisation, and the references handed out stay valid.
    static const std::map<std::string, ValueOption> table = {
        {"--size", {[](HostOptions& o, const std::string& v) { return parseSize(v, o.width, o.height); }, "WxH"}},
        {"--data-dir", {text(&HostOptions::dataDir), "a folder"}},
        {"--assets", {text(&HostOptions::assets), "a folder"}},
        {"--device-language",
         {[](HostOptions& o, const std::string& v) {
              // Stored as typed, not shortened: "pt_BR" stays "pt_BR" here, although the check
              // looks at its language code.
              o.deviceLanguage = v;
              return !v.empty() && knownDeviceLanguage(v);
          },
          "one of the language codes " + languageCodeList()}},
        {"--settings", {text(&HostOptions::settings), "a file"}},
        {"--seconds", {[](HostOptions& o, const std::string& v) { return parseSeconds(v, o.seconds); }, "seconds"}},
        {"--screenshot", {text(&HostOptions::screenshot), "a file"}},
        {"--script", {text(&HostOptions::script), "a file"}},
        {"--event-log", {text(&HostOptions::eventLog), "a file"}},
        {"--memory-stats", {text(&HostOptions::memoryStats), "a file"}},
        {"--download-pack", {text(&HostOptions::downloadPack), "a language code"}},
        {"--soak", {[](HostOptions& o, const std::string& v) { return parseSeed(v, o.soakSeed); }, "a seed"}},
        {"--seed", {[](HostOptions& o, const std::string& v) { return parseSeed(v, o.seed); }, "a seed"}},
        {"--view-skeleton", {text(&HostOptions::viewSkeleton), "a skeleton name"}},
        {"--skin", {text(&HostOptions::skin), "a skin name"}},
        {"--animation", {text(&HostOptions::animation), "an animation name"}},
        {"--dump-skeleton", {text(&HostOptions::dumpSkeleton), "a skeleton name"}},
    };
    return table;
}

// A flag can be switched on but not off from the command line, and giving it twice changes
// nothing.
const std::map<std::string, bool HostOptions::*>& flagOptions() {
    static const std::map<std::string, bool HostOptions::*> table = {
        {"--headless", &HostOptions::headless},
        {"--help", &HostOptions::help},
        {"--fixed-frames", &HostOptions::fixedFrames},
        {"--loop", &HostOptions::loop},
        {"--no-java", &HostOptions::noJava},
    };
    return table;
}

}  // namespace

// On false, out may already hold the options read before the failure, even the refused value, so a
// caller should use it only after true. When an option is repeated, the later value replaces the
// earlier one.
bool parseHostOptions(int argc, const char* const* argv, HostOptions& out, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string name = argv[i];
        std::string value;
        bool inlineValue = false;
        // Splits "--name=value" at the first equals sign, so the value may contain more of them.
        // An argument that does not start with two dashes is left whole and ends up as an unknown
        // option.
        if (const auto eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
            inlineValue = true;
        }
        if (auto flag = flagOptions().find(name); flag != flagOptions().end()) {
            if (inlineValue) {
                error = name + " takes no value";
                return false;
            }
            out.*(flag->second) = true;
            continue;
        }
        auto option = valueOptions().find(name);
        if (option == valueOptions().end()) {
            error = "unknown option " + name + " (see --help)";
            return false;
        }
        if (!inlineValue) {
            if (i + 1 >= argc) {
                error = name + " needs " + option->second.expects;
                return false;
            }
            // Takes the next argument whatever it looks like and moves i past it: in "--data-dir
            // --headless" the folder becomes "--headless" and the flag is not set.
            value = argv[++i];
        }
        if (!option->second.set(out, value)) {
            error = name + " needs " + option->second.expects + ", not \"" + value + "\"";
            return false;
        }
    }
    // From here on the options are judged together. An empty string or a negative number stands
    // for an option that was not given, which works because the setters refuse both.
    if (out.viewSkeleton.empty() && (!out.animation.empty() || out.loop)) {
        error = "--animation and --loop go with --view-skeleton";
        return false;
    }
    if (out.viewSkeleton.empty() && out.dumpSkeleton.empty() && !out.skin.empty()) {
        error = "--skin goes with --view-skeleton or --dump-skeleton";
        return false;
    }
    // Without a window nobody can close the run: it needs an end.
    if (out.headless && out.seconds < 0.0 && out.script.empty() && out.dumpSkeleton.empty() && !out.help) {
        // A soak is not exempt: "--headless --soak 5" stops here, before the soak's own check
        // below.
        error = "--headless needs --seconds or --script";
        return false;
    }
    // "--soak 5 --seconds 60" passes; the script and the skeleton view are refused even when a
    // length is given.
    if (out.soakSeed >= 0 && (out.seconds < 0.0 || !out.script.empty() || !out.viewSkeleton.empty())) {
        error = "--soak needs --seconds and goes without --script and --view-skeleton";
        return false;
    }
    if (out.soakSeed >= 0 && out.seed >= 0) {
        error = "--seed goes without --soak (a soak replays from its own seed)";
        return false;
    }
    if (!out.viewSkeleton.empty() && !out.dumpSkeleton.empty()) {
        error = "--view-skeleton and --dump-skeleton cannot be used together";
        return false;
    }
    return true;
}

// The option names and defaults in this text are typed by hand, apart from the tables above, so a
// new option needs a row there and a line here. The language codes are the exception: they are
// filled in from the game's list.
std::string hostUsage() {
    return "Usage: toyphone [options]\n"
           "  --size WxH              window size in points (default 450x900)\n"
           "  --data-dir DIR          writable folder for the store and downloads\n"
           "                          (default $XDG_DATA_HOME/toyphone or ~/.local/share/toyphone)\n"
           "  --assets DIR            asset folder (default: the build's generated assets)\n"
           "  --device-language CODE  device language seen at first launch (default from the locale;\n"
           "                          other locales start in English); one of:\n"
           "                          " + languageCodeList() + "\n"
           "  --settings FILE         build settings (web addresses, network identifiers)\n"
           "  --headless              no window and no sound device; software drawing\n"
           "                          (needs --seconds or --script to end); game time runs as\n"
           "                          fast as the machine allows (about 160 times real time)\n"
           "  --seconds S             stop after S seconds of game time\n"
           "  --seed N                the game's random choices (characters, ring tones, balloons)\n"
           "                          from seed N, so that a script plays alike on every run\n"
           "  --fixed-frames          a window steps game time by the frame time (1/60 s), however\n"
           "                          long a frame takes to draw, draws without waiting and ends\n"
           "                          with its script: with --seed, a window run shows what a\n"
           "                          headless run shows\n"
           "  --screenshot FILE       save the last frame as PNG\n"
           "  --script FILE           run a script (one command a line, # starts a comment):\n"
           "                            wait S | tap X Y | down X Y | move X Y | up X Y | hold X Y S\n"
           "                            tap-slot SKELETON SLOT | tap-bone SKELETON BONE | back\n"
           "                            screenshot FILE | expect-screen CLASS | wait-log TEXT\n"
           "                            skip SECONDS (a wait whose frames are not drawn: minutes\n"
           "                            of idling pass in moments, in a window too)\n"
           "                            tap-canvas X Y | hold-canvas X Y S (a point of the game's\n"
           "                            800x1600 design canvas, wherever the window's shape puts it)\n"
           "                          (points, origin at the bottom left of the window; SLOT and\n"
           "                          BONE are spelt as in the assets, e.g. cotact_list, key_hase:\n"
           "                          --dump-skeleton lists them). Headless, the run ends with\n"
           "                          the script; a window stays open after it until it is\n"
           "                          closed or --seconds ends the run. wait-log waits, in real\n"
           "                          time even headless, for a log line holding TEXT (a download\n"
           "                          finishing) and fails after 60 s without one\n"
           "  --event-log FILE        write scene changes, sounds, bridge calls, store writes and\n"
           "                          log lines as JSON lines\n"
           "  --memory-stats FILE     write the peak and final resident memory and malloc heap\n"
           "                          (sampled every frame) as JSON when the run ends\n"
           "  --download-pack CODE    fetch that language's voice pack once the home screen shows\n"
           "                          (from the settings' voicePackServer)\n"
           "  --no-java               start no Java VM: the phone services (addresses, mail, sharing)\n"
           "                          take their defaults; lets a leak checker watch the whole run\n"
           "  --soak SEED             a child plays at random (taps, swipes, presses, back, pauses) for\n"
           "                          --seconds; ends with status 1 and one line per fault found\n"
           "  --view-skeleton NAME    show a skeleton (e.g. animations/home_screen) centred in the window\n"
           "      [--skin S] [--animation A] [--loop]\n"
           "  --dump-skeleton NAME    print a skeleton's bones, slots, skins, animations, events and\n"
           "      [--skin S]          setup-pose bounds as JSON (bounds with skin S, else the default\n"
           "                          skin, else the first skin that shows anything)\n"
           "  --help                  this text\n";
}

// Keeps the leading letters in lower case: "pt_BR.UTF-8" stops at the underscore and gives "pt".
// Results that are not two or three letters long become "en", which covers an empty text, "C" and
// "POSIX". The code is not compared with the languages the game knows; knownDeviceLanguage does
// that.
std::string languageFromLocale(const std::string& locale) {
    std::string code;
    for (char c : locale) {
        // isalpha is undefined for negative values, which a plain char above 127 can have, hence
        // the cast.
        if (!std::isalpha(static_cast<unsigned char>(c))) break;
        code += char(std::tolower(static_cast<unsigned char>(c)));
    }
    if (code.size() < 2 || code.size() > 3 || code == "c" || code == "posix") return "en";
    return code;
}

// The first variable that is set and not empty decides, in the order POSIX gives them. With
// LC_ALL=C and LANG=fr_FR the answer is "en", since the search does not go on to LANG.
std::string environmentLanguage() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(name);
        if (v && *v) return languageFromLocale(v);
    }
    return "en";
}

// An empty variable counts as unset. With neither variable usable, the folder is relative to the
// working directory. The path is only composed here, not created.
std::string defaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/toyphone";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/toyphone";
    return "toyphone-data";
}

// The build can fix the folder through the macro; without it, "assets" is looked up from the
// working directory.
std::string defaultAssetDir() {
#ifdef TOYPHONE_DEFAULT_ASSET_DIR
    return TOYPHONE_DEFAULT_ASSET_DIR;
#else
    return "assets";
#endif
}

}  // namespace host
