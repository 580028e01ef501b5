#pragma once
// Starts the Java VM inside this process, once: libjvm is loaded at run time,
// so the program runs (with every bridge call taking its default) on a
// machine without a JDK.
#include <string>
#include <vector>

namespace engine {

class JavaHost {
public:
    struct Options {
        // Jars and folders; empty means the app's jar beside the library.
        std::vector<std::string> classPath;
        // Where System.loadLibrary finds this library; empty means its own folder.
        std::string libraryPath;
        // Further VM options, e.g. "-Xcheck:jni" or "-Dname=value".
        std::vector<std::string> vmOptions;
    };

    // True when a VM runs afterwards. Only the first call starts one (a
    // process can hold one VM); later calls report the outcome of the first.
    static bool start(const Options& options);
    static bool start() { return start(Options{}); }
    static bool isRunning();

    // libjvm candidates in the order tried: $JAVA_HOME, the default JDK, JDK 17.
    static std::vector<std::string> libjvmCandidates();
    // The folder holding libtoyphone.so.
    static std::string libraryFolder();
    // build/java/toyphone.jar seen from build/lib.
    static std::string defaultJarPath();
};

}  // namespace engine
