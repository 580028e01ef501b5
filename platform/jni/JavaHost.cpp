#include "jni/JavaHost.h"

#include <dlfcn.h>
#include <jni.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "engine/Log.h"
#include "jni/JniHelper.h"

namespace engine {
namespace {

using CreateJavaVM = jint (*)(JavaVM**, void**, void*);
using GetCreatedJavaVMs = jint (*)(JavaVM**, jsize, jsize*);

std::mutex hostMutex;
bool attempted = false;
bool running = false;

// The VM's own messages (warnings, -Xcheck:jni reports) become log lines.
std::mutex messageMutex;
std::string pendingMessage;

jint JNICALL vmMessage(FILE*, const char* format, va_list args) {
    char buffer[1024];
    const int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    if (n <= 0) return n;
    std::lock_guard<std::mutex> lock(messageMutex);
    pendingMessage.append(buffer, std::min<size_t>(static_cast<size_t>(n), sizeof buffer - 1));
    size_t newline;
    while ((newline = pendingMessage.find('\n')) != std::string::npos) {
        const std::string line = pendingMessage.substr(0, newline);
        pendingMessage.erase(0, newline + 1);
        if (!line.empty()) log("JavaHost: %s", line.c_str());
    }
    return n;
}

std::string joinPath(const std::vector<std::string>& parts) {
    std::string out;
    for (const std::string& part : parts) {
        if (!out.empty()) out += ':';
        out += part;
    }
    return out;
}

bool createVM(const JavaHost::Options& options) {
    void* libjvm = nullptr;
    std::string loadedFrom;
    for (const std::string& candidate : JavaHost::libjvmCandidates()) {
        libjvm = dlopen(candidate.c_str(), RTLD_NOW | RTLD_GLOBAL);
        if (libjvm) {
            loadedFrom = candidate;
            break;
        }
    }
    if (!libjvm) {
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

    const std::string classPath =
        "-Djava.class.path=" + (options.classPath.empty() ? JavaHost::defaultJarPath() : joinPath(options.classPath));
    const std::string libraryPath =
        "-Djava.library.path=" + (options.libraryPath.empty() ? JavaHost::libraryFolder() : options.libraryPath);
    std::vector<std::string> texts = {classPath, libraryPath, "-Xrs", "-Djava.awt.headless=true"};
    texts.insert(texts.end(), options.vmOptions.begin(), options.vmOptions.end());
    std::vector<JavaVMOption> vmOptions;
    for (std::string& text : texts) vmOptions.push_back(JavaVMOption{text.data(), nullptr});
    vmOptions.push_back(JavaVMOption{const_cast<char*>("vfprintf"), reinterpret_cast<void*>(&vmMessage)});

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
    if (javaHome && *javaHome) out.push_back(std::string(javaHome) + "/lib/server/libjvm.so");
    out.push_back("/usr/lib/jvm/default-java/lib/server/libjvm.so");
    out.push_back("/usr/lib/jvm/java-17-openjdk-amd64/lib/server/libjvm.so");
    return out;
}

std::string JavaHost::libraryFolder() {
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void*>(&JavaHost::libraryFolder), &info) || !info.dli_fname) return ".";
    std::string path = info.dli_fname;
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

std::string JavaHost::defaultJarPath() { return libraryFolder() + "/../java/toyphone.jar"; }

}  // namespace engine
