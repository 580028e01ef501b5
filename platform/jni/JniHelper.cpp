/*
 * Holds the process's VM pointer and does the JNI work the bridges share. getEnv() gives the
 * calling thread its environment and attaches the thread if necessary; the static method lookup
 * builds on it. Strings cross as UTF-16 units, converted by toUtf16() and toUtf8(). Failed JNI
 * calls have their exception cleared before the code goes on, since few JNI functions may be
 * called while one is pending.
 */
#include "jni/JniHelper.h"

#include <pthread.h>
#include <utf8cpp/utf8.h>

#include <atomic>

#include "engine/Log.h"

namespace engine {
namespace {

std::atomic<JavaVM*> javaVM{nullptr};
// Per-thread slot whose only job is to run detachOnExit() when an attached thread ends.
pthread_key_t detachKey;
pthread_once_t detachKeyOnce = PTHREAD_ONCE_INIT;

// Threads we attached are detached when they end, or the VM waits for them.
void detachOnExit(void* vm) { static_cast<JavaVM*>(vm)->DetachCurrentThread(); }
void makeDetachKey() { pthread_key_create(&detachKey, detachOnExit); }

std::u16string toUtf16(const std::string& utf8) {
    std::string valid;
    const std::string* source = &utf8;
    // utf8to16 throws on malformed input, so bad sequences are replaced in a copy first; valid
    // text is used without copying.
    if (!utf8::is_valid(utf8.begin(), utf8.end())) {
        utf8::replace_invalid(utf8.begin(), utf8.end(), std::back_inserter(valid));
        source = &valid;
    }
    std::u16string out;
    out.reserve(source->size());
    utf8::utf8to16(source->begin(), source->end(), std::back_inserter(out));
    return out;
}

// Unpaired surrogates (legal in a Java string) become U+FFFD.
std::string toUtf8(const jchar* units, jsize length) {
    std::string out;
    out.reserve(static_cast<size_t>(length));
    for (jsize i = 0; i < length; ++i) {
        uint32_t cp = units[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < length && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            // Joins a surrogate pair: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            // The extra increment then skips the second unit.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = 0xFFFD;
        }
        utf8::append(cp, std::back_inserter(out));
    }
    return out;
}

}  // namespace

void JniHelper::setJavaVM(JavaVM* vm) { javaVM.store(vm); }

JavaVM* JniHelper::getJavaVM() { return javaVM.load(); }

JNIEnv* JniHelper::getEnv() {
    JavaVM* vm = javaVM.load();
    if (!vm) return nullptr;
    JNIEnv* env = nullptr;
    const jint status = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    if (status == JNI_OK) return env;
    // Only a detached thread can be helped by attaching it; any other status is final.
    if (status != JNI_EDETACHED) {
        log("JniHelper: the Java VM refused an environment (%d)", static_cast<int>(status));
        return nullptr;
    }
    if (vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) {
        log("JniHelper: could not attach the thread to the Java VM");
        return nullptr;
    }
    pthread_once(&detachKeyOnce, makeDetachKey);
    // The destructor runs only for a non-null value, so just the threads attached here are
    // detached. Threads that were already attached return earlier and are left alone.
    pthread_setspecific(detachKey, vm);
    return env;
}

bool JniHelper::getStaticMethodInfo(JniMethodInfo& info, const char* className, const char* methodName,
                                    const char* signature) {
    // Emptied first, so a reused info never keeps an earlier lookup's result on failure.
    info = JniMethodInfo{};
    JNIEnv* env = getEnv();
    if (!env) {
        log("JniHelper: no Java VM for %s.%s", className, methodName);
        return false;
    }
    jclass cls = env->FindClass(className);
    if (!cls) {
        // A failed FindClass leaves an exception pending, which would upset the next JNI call.
        env->ExceptionClear();
        log("JniHelper: class %s not found", className);
        return false;
    }
    jmethodID method = env->GetStaticMethodID(cls, methodName, signature);
    if (!method) {
        env->ExceptionClear();
        env->DeleteLocalRef(cls);
        log("JniHelper: static method %s.%s%s not found", className, methodName, signature);
        return false;
    }
    // Filled only when both lookups succeeded; JniCall takes a non-null env as proof of that.
    info.env = env;
    info.classID = cls;
    info.methodID = method;
    return true;
}

std::string JniHelper::jstring2string(JNIEnv* env, jstring text) {
    if (!env || !text) return "";
    const jsize length = env->GetStringLength(text);
    const jchar* units = env->GetStringChars(text, nullptr);
    if (!units) {
        clearException(env, "GetStringChars");
        return "";
    }
    std::string out = toUtf8(units, length);
    // Must follow the conversion, as units may not be read after the release.
    env->ReleaseStringChars(text, units);
    return out;
}

std::string JniHelper::jstring2string(jstring text) { return jstring2string(getEnv(), text); }

jstring JniHelper::newString(JNIEnv* env, const std::string& utf8) {
    const std::u16string units = toUtf16(utf8);
    static_assert(sizeof(char16_t) == sizeof(jchar), "jchar holds one UTF-16 unit");
    // The length counts UTF-16 units, not bytes or characters: U+1F600 is four bytes in UTF-8 but
    // two units here.
    jstring out = env->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size()));
    if (!out) clearException(env, "NewString");
    return out;
}

jobjectArray JniHelper::newStringArray(JNIEnv* env, const std::vector<std::string>& texts) {
    jclass stringClass = env->FindClass("java/lang/String");
    if (!stringClass) {
        clearException(env, "FindClass java/lang/String");
        return nullptr;
    }
    jobjectArray array = env->NewObjectArray(static_cast<jsize>(texts.size()), stringClass, nullptr);
    env->DeleteLocalRef(stringClass);
    if (!array) {
        clearException(env, "NewObjectArray");
        return nullptr;
    }
    for (size_t i = 0; i < texts.size(); ++i) {
        jstring element = newString(env, texts[i]);
        // A text that could not be converted leaves a null element; the rest of the array is still
        // filled.
        env->SetObjectArrayElement(array, static_cast<jsize>(i), element);
        // Deleted on each pass, so a long list does not fill the local reference table; the array
        // keeps the string alive.
        if (element) env->DeleteLocalRef(element);
    }
    return array;
}

bool JniHelper::clearException(JNIEnv* env, const char* what) {
    if (!env || !env->ExceptionCheck()) return false;
    env->ExceptionClear();
    log("JniHelper: Java exception in %s", what);
    return true;
}

}  // namespace engine

// When the Java side loads this library (System.loadLibrary) the VM that
// loaded it becomes the one the bridges call.
extern "C" JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void*) {
    // A VM that is already set stays, such as one JavaHost has registered.
    if (!engine::JniHelper::getJavaVM()) engine::JniHelper::setJavaVM(vm);
    return JNI_VERSION_1_6;
}
