#pragma once
// The command line of the toyphone executable.
#include <string>

namespace host {

struct HostOptions {
    int width = 450;  // window points
    int height = 900;
    std::string dataDir;          // writable directory; default under XDG_DATA_HOME
    std::string assets;           // asset folder put on the search path
    std::string deviceLanguage;   // two-letter code; default from the locale
    std::string settings;         // build settings file
    bool headless = false;
    double seconds = -1.0;        // game seconds to run; < 0: no limit
    std::string screenshot;       // PNG of the last frame
    std::string script;
    std::string eventLog;
    std::string memoryStats;      // JSON of peak and final resident memory and malloc heap
    std::string downloadPack;     // locale code of a voice pack to fetch once the home screen shows
    long soakSeed = -1;           // >= 0: a child plays at random from this seed (needs seconds)
    long seed = -1;               // >= 0: the game's random choices replay from this seed
    bool fixedFrames = false;     // a window steps game time by the frame time, as headless does
    bool help = false;
    bool noJava = false;          // no Java VM: every bridge call takes its default

    // Asset tools.
    std::string viewSkeleton;     // e.g. animations/home_screen
    std::string skin;
    std::string animation;
    bool loop = false;
    std::string dumpSkeleton;
};

// Fills `out` from argv; false with a one-line `error` on an unknown option, a missing or
// malformed value, or options that do not go together. Files are checked later, when read.
bool parseHostOptions(int argc, const char* const* argv, HostOptions& out, std::string& error);

// The text of --help.
std::string hostUsage();

// "de_DE.UTF-8" -> "de"; "C", "POSIX" and empty -> "en".
std::string languageFromLocale(const std::string& locale);
// From LC_ALL, LC_MESSAGES or LANG, the first one set.
std::string environmentLanguage();
// $XDG_DATA_HOME/toyphone, else $HOME/.local/share/toyphone.
std::string defaultDataDir();
// Where this build's asset generator writes.
std::string defaultAssetDir();

}  // namespace host
