#include "jni/JavaHost.h"

#include <dlfcn.h>
#include <jni.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <mutex>

#include "engine/Log.h"
#include "jni/JniHelper.h"

namespace engine {
namespace {

using CreateJavaVM = jint (*)(JavaVM**, void**, void*);
using GetCreatedJavaVMs = jint (*)(JavaVM**, jsize, jsize*);

std::mutex hostMutex;
// Stays true after a failed start too, so a failure is not retried.
bool attempted = false;
bool running = false;
// Null for an adopted VM, which is left for its creator to destroy.
JavaVM* createdVM = nullptr;
// Set once the process is exiting: the log may be gone by then.
std::atomic<bool> exiting{false};

// The VM's own messages (warnings, -Xcheck:jni reports) become log lines.
std::mutex messageMutex;
// Text the VM has printed without a closing newline so far.
std::string pendingMessage;

jint JNICALL vmMessage(FILE*, const char* format, va_list args) {
    if (exiting) return std::vfprintf(stderr, format, args);
    char buffer[1024];
    const int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    if (n <= 0) return n;
    std::lock_guard<std::mutex> lock(messageMutex);
    // vsnprintf returns the full length even when it cut the text: for 1500 characters only the
    // 1023 in the buffer are appended.
    pendingMessage.append(buffer, std::min<size_t>(static_cast<size_t>(n), sizeof buffer - 1));
    size_t newline;
    // The VM may print a line in pieces: "WARN" then "ING: x\n" is logged once, as "WARNING: x".
    while ((newline = pendingMessage.find('\n')) != std::string::npos) {
        const std::string line = pendingMessage.substr(0, newline);
        pendingMessage.erase(0, newline + 1);
        if (!line.empty()) log("JavaHost: %s", line.c_str());
    }
    return n;
}

// A VM left running while the process exits keeps its threads going through the destruction of
// libjvm's own statics and ours: its signal check then finds its handler table gone ("SIGSEGV
// handler modified!"), and a thread may crash after the last line of main. Registered after the
// VM is created, this runs before those destructors.
void destroyAtExit() {
    exiting = true;
    JavaVM* vm = nullptr;
    {
        std::lock_guard<std::mutex> lock(hostMutex);
        // Taken under the lock but destroyed outside it: DestroyJavaVM() waits for running Java
        // threads, and one of them may need hostMutex, for example in isRunning().
        std::swap(vm, createdVM);
        running = false;
    }
    if (!vm) return;
    // Cleared before the shutdown, so new bridge calls find no VM and take their defaults.
    JniHelper::setJavaVM(nullptr);
    vm->DestroyJavaVM();
}

// The VM ends the process after a fatal error report; the status says so, whatever else is exiting.
void JNICALL vmAborted() { _exit(134); }

std::string joinPath(const std::vector<std::string>& parts) {
    std::string out;
    for (const std::string& part : parts) {
        if (!out.empty()) out += ':';
        out += part;
    }
    return out;
}

// The Java side only answers a few bridge calls: a small VM is enough. A few MB of heap on the
// one-thread collector, the quick compiler alone, small stacks and code cache, no shared
// performance file, and the JDK's class data archive when it has one. Options of the caller come
// later and win.
const char* const kLeanOptions[] = {
    "-Xms4m", "-Xmx64m", "-XX:+UseSerialGC", "-XX:TieredStopAtLevel=1", "-XX:CICompilerCount=1",
    "-Xss512k", "-XX:ReservedCodeCacheSize=16m", "-XX:-UsePerfData", "-Xshare:auto",
};

bool createVM(const JavaHost::Options& options) {
    // Without the app's classes a new VM would only cost its start-up and memory, so only one
    // already running in the process is joined; its libjvm is loaded then, and none is loaded here.
    const bool hasClasses = !options.classPath.empty() || access(JavaHost::defaultJarPath().c_str(), R_OK) == 0;
    auto noJar = [] {
        log("JavaHost: no app jar at %s; Java calls take their defaults", JavaHost::defaultJarPath().c_str());
        return false;
    };
    void* libjvm = nullptr;
    std::string loadedFrom;
    for (const std::string& candidate : JavaHost::libjvmCandidates()) {
        libjvm = dlopen(candidate.c_str(), RTLD_NOW | RTLD_GLOBAL | (hasClasses ? 0 : RTLD_NOLOAD));
        if (libjvm) {
            loadedFrom = candidate;
            break;
        }
    }
    if (!libjvm) {
        if (!hasClasses) return noJar();
        log("JavaHost: no Java VM found (set JAVA_HOME); Java calls take their defaults");
        return false;
    }
    auto getCreated = reinterpret_cast<GetCreatedJavaVMs>(dlsym(libjvm, "JNI_GetCreatedJavaVMs"));
    auto create = reinterpret_cast<CreateJavaVM>(dlsym(libjvm, "JNI_CreateJavaVM"));
    if (!create || !getCreated) {
        log("JavaHost: %s lacks the invocation interface", loadedFrom.c_str());
        return false;
    }
    JavaVM* vm = nullptr;
    jsize count = 0;
    if (getCreated(&vm, 1, &count) == JNI_OK && count > 0) {
        JniHelper::setJavaVM(vm);
        return true;
    }
    if (!hasClasses) return noJar();

    const std::string classPath =
        "-Djava.class.path=" + (options.classPath.empty() ? JavaHost::defaultJarPath() : joinPath(options.classPath));
    const std::string libraryPath =
        "-Djava.library.path=" + (options.libraryPath.empty() ? JavaHost::libraryFolder() : options.libraryPath);
    std::vector<std::string> texts = {classPath, libraryPath, "-Xrs", "-Djava.awt.headless=true"};
    texts.insert(texts.end(), std::begin(kLeanOptions), std::end(kLeanOptions));
    texts.insert(texts.end(), options.vmOptions.begin(), options.vmOptions.end());
    std::vector<JavaVMOption> vmOptions;
    for (std::string& text : texts) vmOptions.push_back(JavaVMOption{text.data(), nullptr});
    vmOptions.push_back(JavaVMOption{const_cast<char*>("vfprintf"), reinterpret_cast<void*>(&vmMessage)});
    vmOptions.push_back(JavaVMOption{const_cast<char*>("abort"), reinterpret_cast<void*>(&vmAborted)});

    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_6;
    args.nOptions = static_cast<jint>(vmOptions.size());
    args.options = vmOptions.data();
    args.ignoreUnrecognized = JNI_FALSE;
    JNIEnv* env = nullptr;
    const jint status = create(&vm, reinterpret_cast<void**>(&env), &args);
    if (status != JNI_OK) {
        log("JavaHost: the Java VM did not start (%d); Java calls take their defaults", static_cast<int>(status));
        return false;
    }
    JniHelper::setJavaVM(vm);
    createdVM = vm;
    std::atexit(destroyAtExit);
    return true;
}

}  // namespace

bool JavaHost::start(const Options& options) {
    std::lock_guard<std::mutex> lock(hostMutex);
    if (attempted) return running;
    attempted = true;
    running = createVM(options);
    return running;
}

bool JavaHost::isRunning() {
    std::lock_guard<std::mutex> lock(hostMutex);
    return running;
}

std::vector<std::string> JavaHost::libjvmCandidates() {
    std::vector<std::string> out;
    const char* javaHome = std::getenv("JAVA_HOME");
    // An empty JAVA_HOME counts as unset.
    if (javaHome && *javaHome) out.push_back(std::string(javaHome) + "/lib/server/libjvm.so");
    out.push_back("/usr/lib/jvm/default-java/lib/server/libjvm.so");
    out.push_back("/usr/lib/jvm/java-17-openjdk-amd64/lib/server/libjvm.so");
    return out;
}

std::string JavaHost::libraryFolder() {
    Dl_info info{};
    // Looks up the loaded file that contains this very function. A path of "/app/lib/libx.so"
    // gives "/app/lib", a bare file name gives ".".
    if (!dladdr(reinterpret_cast<void*>(&JavaHost::libraryFolder), &info) || !info.dli_fname) return ".";
    std::string path = info.dli_fname;
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

std::string JavaHost::defaultJarPath() { return libraryFolder() + "/../java/toyphone.jar"; }

}  // namespace engine
